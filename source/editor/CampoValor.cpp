#include "CampoValor.h"

#include "EstiloFervox.h"
#include "Vocabulario.h"

namespace fervox
{
namespace
{
constexpr int margenTexto = 6;        // the text's inset from the field's edges
constexpr int caracteresMaximos = 64; // as many as a value's text or a preset's name may hold
constexpr float alturaRelativa = 0.4f;
constexpr float alturaMinima = 14.0f;
constexpr float alturaMaxima = 32.0f;
} // namespace

const char* CampoValor::textoAviso()
{
    return "No es un valor";
}

CampoValor::CampoValor()
{
    setMultiLine (false);
    setReturnKeyStartsNewLine (false);
    setJustification (juce::Justification::centred);
    setInputRestrictions (caracteresMaximos);
    setIndents (margenTexto, 0);
    setColour (juce::TextEditor::backgroundColourId, col::oscuro);
    setColour (juce::TextEditor::textColourId, col::blanco);
    setColour (juce::TextEditor::highlightColourId, col::amarillo.withAlpha ((juce::uint8) 0x66));
    setColour (juce::TextEditor::highlightedTextColourId, col::blanco);
    setColour (juce::TextEditor::outlineColourId, col::amarillo);
    setColour (juce::TextEditor::focusedOutlineColourId, col::amarillo);
    setColour (juce::CaretComponent::caretColourId, col::amarillo);
    onReturnKey = [this] { aceptar(); };
    onEscapeKey = [this] { cerrar(); };
    onFocusLost = [this] { cerrar(); };
    onTextChange = [this]
    {
        if (aviso)
            ponerAviso (false);
    };
    setVisible (false);
}

void CampoValor::abrir (juce::Rectangle<int> zona, const juce::String& inicial, Lector lector, Escritor escritor)
{
    abrir (zona, inicial, juce::String::fromUTF8 ("Valor"),
           [lector = std::move (lector), escritor = std::move (escritor)] (const juce::String& t)
           {
               const auto valor = lector (t);
               if (!valor)
                   return std::optional<juce::String> (juce::String::fromUTF8 (textoAviso()));
               escritor (*valor);
               return std::optional<juce::String>();
           });
}

void CampoValor::abrir (juce::Rectangle<int> zona, const juce::String& inicial, const juce::String& titulo,
                        Receptor receptor)
{
    recibir = std::move (receptor);
    setTitle (titulo);
    // The text in proportion to the value it stands over: the drive's large number, the others' small one.
    if (auto* estilo = dynamic_cast<EstiloFervox*> (&getLookAndFeel()))
        applyFontToAllText (
            estilo->fuenteMedia (juce::jlimit (alturaMinima, alturaMaxima, (float) zona.getHeight() * alturaRelativa)));
    setBounds (zona);
    ponerAviso (false);
    setText (inicial, false);
    setVisible (true);
    toFront (true);
    grabKeyboardFocus();
    selectAll();
}

void CampoValor::cerrar()
{
    if (!isVisible())
        return;
    setVisible (false);
    recibir = nullptr;
}

void CampoValor::aceptar()
{
    if (aviso)
    {
        selectAll(); // the message itself is not taken: it waits to be typed over
        return;
    }
    // Held here: what it does may close the field, which lets go of its own.
    const auto receptor = recibir;
    const auto porque = receptor ? receptor (getText()) : std::nullopt;
    if (porque && isVisible())
    {
        // Said in the field itself, selected, so that the next key types over it.
        setText (*porque, false);
        ponerAviso (true);
        selectAll();
        return;
    }
    cerrar();
}

void CampoValor::ponerAviso (bool avisar)
{
    aviso = avisar;
    applyColourToAllText (avisar ? col::rojo : col::blanco, true);
}
} // namespace fervox

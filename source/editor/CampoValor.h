#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>

namespace fervox
{
// The field a knob's value or a preset's name is typed into, over where the
// window writes it, in the window's style. Return hands the text on: text that
// is taken closes the field; text that is not changes nothing, and the field
// says why, ready to be typed over. Escape, or a click elsewhere, closes it
// with nothing changed.
class CampoValor : public juce::TextEditor
{
public:
    // Takes the text, or says why it cannot.
    using Receptor = std::function<std::optional<juce::String> (const juce::String&)>;
    // For a value: a reader of the text and what is done with what it reads.
    using Lector = std::function<std::optional<float> (const juce::String&)>;
    using Escritor = std::function<void (float)>;

    CampoValor();

    // Opens over `zona` (in the parent's coordinates) with `inicial` selected,
    // named `titulo` for screen readers.
    void abrir (juce::Rectangle<int> zona, const juce::String& inicial, const juce::String& titulo, Receptor);
    // For a value, saying textoAviso() for text that reads as none.
    void abrir (juce::Rectangle<int> zona, const juce::String& inicial, Lector, Escritor);
    void cerrar();
    bool abierto() const { return isVisible(); }
    // Whether it is saying that the last text could not be read.
    bool avisando() const { return aviso; }

    // What it says when a text cannot be read.
    static const char* textoAviso();

private:
    void aceptar();
    void ponerAviso (bool);

    Receptor recibir;
    bool aviso = false;
};
} // namespace fervox

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>

namespace fervox
{
// The field a knob's value is typed into, over its read-out, in the window's
// style. Return reads the text: a value it can read is handed on and the field
// closes; one it cannot changes nothing and says so in the field, ready to be
// typed over. Escape, or a click elsewhere, closes it with nothing changed.
class CampoValor : public juce::TextEditor
{
public:
    using Lector = std::function<std::optional<float> (const juce::String&)>;
    using Escritor = std::function<void (float)>;

    CampoValor();

    // Opens over `zona` (in the parent's coordinates) with `inicial` selected.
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

    Lector leer;
    Escritor escribir;
    bool aviso = false;
};
} // namespace fervox

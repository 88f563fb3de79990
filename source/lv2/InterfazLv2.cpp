// The painted window as the LV2 plug-in's X11 UI. It reaches the processor
// through the host's instance access; every change made in the window goes
// to the host through its port-write function (so the host's control value,
// automation and undo follow it), and every control the host changes comes
// back through port_event. While a window is open, the host's UI thread runs
// the framework's messages from the idle callback.

#include "InstanciaLv2.h"
#include "Prestaciones.h"

#include <lv2/atom/atom.h>
#include <lv2/instance-access/instance-access.h>
#include <lv2/ui/ui.h>

#include <cstring>
#include <vector>

namespace fervox::lv2
{
namespace
{
// The display scale the host offers through the options, or 1.
float escalaDelAnfitrion (const LV2_Feature* const* prestaciones)
{
    const auto v = opcion<float> (prestaciones, LV2_UI__scaleFactor, LV2_ATOM__Float);
    return v.has_value() && *v >= 0.5f && *v <= 8.0f ? *v : 1.0f;
}

// What the host gives the window to reach it: writing a port, resizing, and
// telling the start and end of a gesture.
struct LlamadasDelAnfitrion
{
    LV2UI_Write_Function escribir;
    LV2UI_Controller controlador;
    const LV2UI_Resize* redimensionar; // optional
    const LV2UI_Touch* tocar;          // optional
};

class VentanaLv2 : public juce::Component, private juce::AudioProcessorParameter::Listener
{
public:
    VentanaLv2 (InstanciaLv2& i, const LlamadasDelAnfitrion& a, void* padre, float escala)
        : instancia (i)
        , anfitrion (a)
        , editor (i.procesador().createEditorIfNeeded())
    {
        if (editor == nullptr)
            return;
        editor->setScaleFactor (escala);
        addAndMakeVisible (*editor);
        const auto area = getLocalArea (editor.get(), editor->getLocalBounds());
        setSize (area.getWidth(), area.getHeight());
        setOpaque (true);
        addToDesktop (0, padre);
        setVisible (true);
        if (anfitrion.redimensionar != nullptr)
            anfitrion.redimensionar->ui_resize (anfitrion.redimensionar->handle, getWidth(), getHeight());
        for (int k = 0; k < instancia.numParametros(); ++k)
            instancia.parametro (k).addListener (this);
    }

    ~VentanaLv2() override
    {
        // A drag still under way when the window closes ends its gesture, so
        // the host does not keep the control touched.
        for (int k = 0; k < instancia.numParametros(); ++k)
            if (tocando[(size_t) k])
                instancia.parametro (k).endChangeGesture();
        for (int k = 0; k < instancia.numParametros(); ++k)
            instancia.parametro (k).removeListener (this);
        if (editor != nullptr)
            instancia.procesador().editorBeingDeleted (editor.get());
        editor.reset();
    }

    bool valida() const { return editor != nullptr; }

    // A control the host changed: the parameter follows, and the window with it.
    void puertoCambiado (std::uint32_t puerto, std::uint32_t tamano, std::uint32_t formato, const void* datos)
    {
        const auto k = (int) puerto - (int) primerParametro;
        if (formato != 0 || tamano != sizeof (float) || datos == nullptr || k < 0 || k >= instancia.numParametros())
            return;
        auto& p = instancia.parametro (k);
        const float normalizado = p.convertTo0to1 (*static_cast<const float*> (datos));
        if (normalizado == p.getValue())
            return;
        const juce::ScopedValueSetter<bool> delAnfitrion (aplicandoDelAnfitrion, true);
        p.setValueNotifyingHost (normalizado);
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }

private:
    // Changes made here, on the message thread, go to the host; those the
    // audio thread makes from the ports, and those the host just sent, do not.
    bool delaVentana() const
    {
        return !aplicandoDelAnfitrion && juce::MessageManager::getInstance()->isThisTheMessageThread();
    }

    void parameterValueChanged (int indice, float normalizado) override
    {
        if (!delaVentana())
            return;
        const float valor = instancia.parametro (indice).convertFrom0to1 (normalizado);
        anfitrion.escribir (anfitrion.controlador, primerParametro + (std::uint32_t) indice, sizeof (float), 0, &valor);
    }

    void parameterGestureChanged (int indice, bool empieza) override
    {
        if (!delaVentana())
            return;
        tocando[(size_t) indice] = empieza;
        if (anfitrion.tocar != nullptr)
            anfitrion.tocar->touch (anfitrion.tocar->handle, primerParametro + (std::uint32_t) indice, empieza);
    }

    InstanciaLv2& instancia;
    const LlamadasDelAnfitrion anfitrion;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    std::vector<bool> tocando = std::vector<bool> ((size_t) instancia.numParametros()); // gestures under way
    bool aplicandoDelAnfitrion = false;
};

// The window and the host's turn at the framework's messages, for as long as it is open.
struct Interfaz
{
#if JUCE_LINUX || JUCE_BSD
    juce::SharedResourcePointer<juce::HostDrivenEventLoop> bucle;
#endif
    std::unique_ptr<VentanaLv2> ventana;
};

LV2UI_Handle instanciar (const LV2UI_Descriptor*, const char*, const char*, LV2UI_Write_Function escribir,
                         LV2UI_Controller controlador, LV2UI_Widget* widget, const LV2_Feature* const* prestaciones)
{
    auto* instancia =
        static_cast<InstanciaLv2*> (const_cast<void*> (prestacion (prestaciones, LV2_INSTANCE_ACCESS_URI)));
    auto* padre = const_cast<void*> (prestacion (prestaciones, LV2_UI__parent));
    // One window per instance: the processor has one editor at a time.
    if (instancia == nullptr || padre == nullptr || escribir == nullptr || widget == nullptr ||
        instancia->procesador().getActiveEditor() != nullptr)
        return nullptr;

    auto interfaz = std::make_unique<Interfaz>();
    const LlamadasDelAnfitrion anfitrion { escribir, controlador,
                                           static_cast<const LV2UI_Resize*> (prestacion (prestaciones, LV2_UI__resize)),
                                           static_cast<const LV2UI_Touch*> (prestacion (prestaciones, LV2_UI__touch)) };
    interfaz->ventana = std::make_unique<VentanaLv2> (*instancia, anfitrion, padre, escalaDelAnfitrion (prestaciones));
    if (!interfaz->ventana->valida())
        return nullptr;
    *widget = interfaz->ventana->getWindowHandle();
    return interfaz.release();
}

Interfaz& de (LV2UI_Handle h)
{
    return *static_cast<Interfaz*> (h);
}

int ocio (LV2UI_Handle h)
{
#if JUCE_LINUX || JUCE_BSD
    de (h).bucle->processPendingEvents();
#else
    juce::ignoreUnused (h);
#endif
    return 0;
}

const LV2UI_Idle_Interface interfazDeOcio { ocio };

const LV2UI_Descriptor descriptor {
    uriVentana,
    instanciar,
    [] (LV2UI_Handle h) { delete &de (h); },
    [] (LV2UI_Handle h, std::uint32_t puerto, std::uint32_t tamano, std::uint32_t formato, const void* datos)
    { de (h).ventana->puertoCambiado (puerto, tamano, formato, datos); },
    [] (const char* uri) -> const void*
    { return std::strcmp (uri, LV2_UI__idleInterface) == 0 ? &interfazDeOcio : nullptr; },
};
} // namespace
} // namespace fervox::lv2

extern "C" LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor (std::uint32_t indice)
{
    return indice == 0 ? &fervox::lv2::descriptor : nullptr;
}

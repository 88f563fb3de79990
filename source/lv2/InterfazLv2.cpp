// The painted window as the LV2 plug-in's X11 UI. It reaches the processor
// through the host's instance access; every change made in the window goes
// to the host through its port-write function (so the host's control value,
// automation and undo follow it), and every control the host changes comes
// back through port_event. While a window is open, the host's UI thread runs
// the framework's messages from the idle callback.
//
// The window's size goes both ways. A zoom chosen in the window resizes our X
// window and is told to the host through its ui:resize feature. The host may
// resize us in three ways, all taken alike: through the ui:resize interface
// we give as extension data, by resizing our X window (the framework hears of
// that), or by resizing its parent window alone (VigiaDelPadre hears of that).
// Any size it gives is held to the editor's limits and shape; the size taken
// is the one our X window gets, and the host is told it when it differs.

#include "InstanciaLv2.h"
#include "Prestaciones.h"
#include "VigiaDelPadre.h"

#include <lv2/atom/atom.h>
#include <lv2/instance-access/instance-access.h>
#include <lv2/ui/ui.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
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

// The largest size of the editor's shape within `ancho` x `alto` (in its own
// units), held to its limits; the editor's own size if it takes none other. As
// the VST3 wrapper answers a host's checkSizeConstraint, but in whole pixels: a
// size of the shape is a width and the height it gives, rounded, so that a size
// taken here is taken again as it is, and a host given it back has its answer.
juce::Rectangle<int> tamanoAdmitido (juce::AudioProcessorEditor& editor, double ancho, double alto)
{
    const auto* c = editor.getConstrainer();
    if (!editor.isResizable() || c == nullptr)
        return editor.getLocalBounds();
    const int minAncho = c->getMinimumWidth(), maxAncho = c->getMaximumWidth();
    const int minAlto = c->getMinimumHeight(), maxAlto = c->getMaximumHeight();
    // A host's number, whole and within what the sizes below hold.
    const auto cabe = [] (double v) { return juce::jlimit (-1.0e6, 1.0e6, std::floor (v)); };
    const double forma = c->getFixedAspectRatio();
    if (forma <= 0.0)
        return { juce::jlimit (minAncho, maxAncho, (int) cabe (ancho)),
                 juce::jlimit (minAlto, maxAlto, (int) cabe (alto)) };
    const auto altoDe = [forma] (double w) { return std::floor (w / forma + 0.5); };
    // The widest whose height fits: altoDe (w) <= h while w < (h + 1/2) * forma.
    const auto anchoHasta = [forma] (double h) { return std::ceil ((h + 0.5) * forma) - 1.0; };
    const double mayor = std::min ({ (double) maxAncho, anchoHasta (maxAlto), cabe (ancho), anchoHasta (cabe (alto)) });
    const double menor = std::max ((double) minAncho, std::ceil ((minAlto - 0.5) * forma));
    const double w = std::max (menor, mayor);
    return { (int) w, (int) altoDe (w) };
}

class VentanaLv2 : public juce::Component,
                   private juce::AudioProcessorParameter::Listener,
                   private juce::ComponentListener
{
public:
    VentanaLv2 (InstanciaLv2& i, const LlamadasDelAnfitrion& a, void* padre, float e)
        : instancia (i)
        , anfitrion (a)
        , escala (e)
        , editor (i.procesador().createEditorIfNeeded())
    {
        if (editor == nullptr)
            return;
        editor->setScaleFactor (escala);
        addAndMakeVisible (*editor);
        {
            const juce::ScopedValueSetter<bool> propio (ajustando, true);
            ajustarAlEditor();
        }
        setOpaque (true);
        addToDesktop (0, padre);
        setVisible (true);
        vigia = std::make_unique<VigiaDelPadre> (padre);
        editor->addComponentListener (this);
        avisar(); // the size it opens at, the user's last zoom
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
        {
            editor->removeComponentListener (this);
            instancia.procesador().editorBeingDeleted (editor.get());
        }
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

    // A size the host gave the window, in its pixels: the editor takes the
    // nearest it allows, our X window the same, and the host hears of it if it
    // is not what it gave. The same size given again after that answer gets
    // none, so that a host that insists on a size cannot start an endless
    // exchange with us.
    void tamanoDelAnfitrion (int ancho, int alto)
    {
        const auto tomado = tamanoAdmitido (*editor, ancho / (double) escala, alto / (double) escala);
        {
            const juce::ScopedValueSetter<bool> propio (ajustando, true);
            editor->setSize (tomado.getWidth(), tomado.getHeight());
            ajustarAlEditor();
        }
        const juce::Rectangle<int> dado (ancho, alto);
        const Respuesta respuesta { dado, getLocalBounds() };
        if (respuesta.tomado != dado && !(ultimaRespuesta.has_value() && *ultimaRespuesta == respuesta))
            avisar();
        ultimaRespuesta = respuesta;
    }

    // Once an idle call: the parent's new size, if it has one. A parent that
    // takes the size we asked the host for changes nothing; one resized behind
    // an older request of ours is followed until the host's last answer comes.
    void vigilarPadre()
    {
        if (const auto tamano = vigia != nullptr ? vigia->tamanoNuevo() : std::nullopt; tamano.has_value())
            tamanoDelAnfitrion (tamano->getWidth(), tamano->getHeight());
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }

private:
    struct Respuesta
    {
        juce::Rectangle<int> dado, tomado;
        bool operator== (const Respuesta& o) const { return dado == o.dado && tomado == o.tomado; }
    };

    // Our X window resized by the host: the framework hears of it and sizes us here.
    void resized() override
    {
        if (!ajustando && editor != nullptr)
            tamanoDelAnfitrion (getWidth(), getHeight());
    }

    // The editor resized itself (a zoom chosen in it): our window follows, and the host is told.
    void componentMovedOrResized (juce::Component&, bool, bool redimensionado) override
    {
        if (!redimensionado || ajustando)
            return;
        {
            const juce::ScopedValueSetter<bool> propio (ajustando, true);
            ajustarAlEditor();
        }
        avisar();
    }

    void ajustarAlEditor()
    {
        const auto area = getLocalArea (editor.get(), editor->getLocalBounds());
        setSize (area.getWidth(), area.getHeight());
    }

    // Our size to the host, through its ui:resize feature if it gave one.
    void avisar()
    {
        if (anfitrion.redimensionar != nullptr)
            anfitrion.redimensionar->ui_resize (anfitrion.redimensionar->handle, getWidth(), getHeight());
    }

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
    const float escala; // the host's display scale: the editor's units to our pixels
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    std::vector<bool> tocando = std::vector<bool> ((size_t) instancia.numParametros()); // gestures under way
    bool aplicandoDelAnfitrion = false;
    bool ajustando = false; // sizing ourselves, not the host
    std::unique_ptr<VigiaDelPadre> vigia;
    std::optional<Respuesta> ultimaRespuesta; // the last size the host gave, and the one taken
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
#endif
    de (h).ventana->vigilarPadre();
    return 0;
}

const LV2UI_Idle_Interface interfazDeOcio { ocio };

// The host resized our window, and tells us: its handle is the UI's.
int tamanoPedido (LV2UI_Feature_Handle h, int ancho, int alto)
{
    de (h).ventana->tamanoDelAnfitrion (ancho, alto);
    return 0;
}

const LV2UI_Resize interfazDeTamano { nullptr, tamanoPedido };

const void* datosDeExtension (const char* uri)
{
    if (std::strcmp (uri, LV2_UI__idleInterface) == 0)
        return &interfazDeOcio;
    if (std::strcmp (uri, LV2_UI__resize) == 0)
        return &interfazDeTamano;
    return nullptr;
}

const LV2UI_Descriptor descriptor {
    uriVentana,
    instanciar,
    [] (LV2UI_Handle h) { delete &de (h); },
    [] (LV2UI_Handle h, std::uint32_t puerto, std::uint32_t tamano, std::uint32_t formato, const void* datos)
    { de (h).ventana->puertoCambiado (puerto, tamano, formato, datos); },
    datosDeExtension,
};
} // namespace
} // namespace fervox::lv2

extern "C" LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor (std::uint32_t indice)
{
    return indice == 0 ? &fervox::lv2::descriptor : nullptr;
}

#pragma once

#include "Aviso.h"
#include "CampoValor.h"
#include "CapaEstatica.h"
#include "Controles.h"
#include "EstiloFervox.h"
#include "Historial.h"
#include "Lecturas.h"
#include "Perilla.h"
#include "Primitivas.h"
#include "SelectorAB.h"
#include "SelectorPresets.h"
#include "processor/BibliotecaPresets.h"
#include "processor/Comparacion.h"
#include "processor/Parametros.h"
#include "processor/Procesador.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The plug-in's window: a 900 x 480 canvas with four knobs, two switches and the
// logo link, bound to the processor's parameters, drawn at a zoom the user picks
// or the host's resizing gives. A 30 Hz timer turns the processor's held peaks
// into meter positions and drives the repaint cadence. Tab walks the controls in
// reading order, with a focus ring drawn while the keyboard is in use.
class Editor : public juce::AudioProcessorEditor, public juce::TooltipClient, private juce::Timer
{
public:
    // One knob: its parameter's row, a rotary slider and the attachment that keeps
    // it on its parameter. The attachment is declared last so that it goes before
    // its slider.
    struct Mando
    {
        const fervox::DescripcionParametro* fila = nullptr;
        fervox::Perilla slider;
        std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> adjunto;
    };

    // A transparent area over the painted logo that opens the maker's page when clicked.
    struct EnlaceLogo : juce::Component, juce::SettableTooltipClient
    {
        EnlaceLogo();
        ~EnlaceLogo() override;
        void mouseUp (const juce::MouseEvent&) override;
        bool keyPressed (const juce::KeyPress&) override; // space or Return opens the page
        std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;
        void abrirPagina();

        // How the page is opened: the default browser. Replaceable, so that a click
        // can be observed without starting one.
        std::function<void (const juce::URL&)> abrir;
    };

    explicit Editor (Procesador&);
    ~Editor() override;

    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override; // the focus ring
    void resized() override;
    bool keyPressed (const juce::KeyPress&) override;
    // The help for what lies under the pointer on the canvas itself: the
    // character names, the meters, the compensation line, the curve, the badge.
    juce::String getTooltip() override;
    juce::String ayudaEn (juce::Point<float> enElLienzo);

    // The controls Tab walks, in reading order.
    std::vector<juce::Component*> controlesEnOrden();
    // Moves the keyboard's focus to the next control, or the one before.
    void moverFoco (bool adelante);
    bool tecladoEnUso() const { return conTeclado; }
    fervox::Historial& historialDeCambios() { return historial; }

    // The zoom the window is drawn at (its width over the canvas's), and a new
    // one, which sizes the window. A zoom the user gives, from the menu or by
    // resizing the window in the host, is remembered for the next window opened.
    float zoom() const;
    void ponerZoom (float);
    // The background's menu: the window's sizes, the one in force marked.
    juce::PopupMenu menuZoom();
    void elegirZoom (int idItem);

    // A knob's menu: type a value, back to the initial value, and the host's own
    // entries for its parameter where the host offers them.
    juce::PopupMenu menuMando (Mando&);
    void elegirEnMando (Mando&, int idItem);
    // Where a knob's value is written, on the canvas.
    juce::Rectangle<float> zonaLectura (const Mando&) const;
    // Opens the field for typing a knob's value over its read-out.
    void escribirValor (Mando&);
    juce::TextEditor& campoDeValor() { return campo; }
    // The knob of a parameter ID; nullptr for a parameter with none.
    Mando* mandoDe (const juce::String& id);

    // Cell i (0 to 3) of the row of character names above the curve screen.
    static juce::Rectangle<float> celdaCaracter (int indice);

    // The badge's menu: both oversampling choices, each parameter's section
    // named by its caption, its value in force marked. Choosing an item sets
    // its parameter as one host gesture.
    juce::PopupMenu menuCalidad();
    void elegirCalidad (int idItem);

    // The presets (Presets.cpp). Every one the menu lists, in its order: the
    // factory's, then the user's by group; `Siguiente` and `Anterior` step
    // through it, round from either end.
    struct EntradaPreset
    {
        fervox::Comparacion::Origen origen;
        int deFabrica = -1; // the factory table's row; -1 for a user's file
        juce::File archivo;
    };
    std::vector<EntradaPreset> listaPresets() const;
    // The header's name's menu: the presets, saving one, stepping, and the A/B copy.
    juce::PopupMenu menuPresets();
    void elegirEnPresets (int idItem);
    // Loads the preset `paso` places from the one in use (+1 the next, -1 the one before).
    void pasoPreset (int paso);
    bool cargarPreset (const EntradaPreset&);
    // Opens the field for naming the setting in use, to save it as a user's preset.
    void guardarPreset();
    // A/B: switch to the other setting, and copy the one in use over it.
    void cambiarAB();
    void copiarAB();
    fervox::SelectorPresets& selectorDePresets() { return selectorPresets; }
    fervox::SelectorAB& selectorDeAB() { return selectorAB; }
    const fervox::Aviso& avisoDePresets() const { return aviso; }
    // Where the user's presets are read and written: their folder, unless set otherwise.
    juce::File carpetaPresets = fervox::presets::carpetaUsuario();

    // For pictures of the window made offscreen: the backdrop's clock at a given
    // time, and the meters brought to rest on the processor's current peaks by
    // the timer's own ticks (which move the clock too: set it afterwards).
    void ponerReloj (double segundos);
    void asentarMedidores();
    // The focus ring on a control as the keyboard would put it there, for a window
    // that holds no real focus (offscreen).
    void mostrarFoco (juce::Component&);

private:
    void timerCallback() override;
    // The character in force marked on its name's button, for screen readers.
    void marcarCaracter();
    // The pointer pressed anywhere: the keyboard is no longer in use.
    void dejarTeclado (const juce::Component* donde);

public:
    // What a help text must leave in view around a point of the canvas.
    juce::Rectangle<float> zonaDeAyuda (juce::Point<float>) const;

private:
    // Where the focus ring goes around a control, on the canvas.
    juce::Rectangle<float> zonaDeFoco (const juce::Component&) const;
    static juce::Rectangle<float> zonaCompensacion(); // the meter screen's compensation line
    // A point of the window in the canvas's coordinates.
    juce::Point<float> enLienzo (juce::Point<float>) const;
    void mostrarMenu (juce::PopupMenu, juce::Rectangle<float> zonaEnLienzo, std::function<void (Editor&, int)>);
    // Sets a parameter, in its own units, as one host gesture.
    void escribirComoGesto (const char* id, float valor);
    void prepararMando (Mando&, const fervox::DescripcionParametro&);
    // A change to one of the two settings (the one in force, or the other),
    // made as one step of the history.
    void pasoDeComparacion (const std::function<void (fervox::Comparacion&)>&, bool laOtra);
    // The header's selectors brought up to date with the settings.
    void mostrarPreset();
    void guardarComo (const juce::String& nombre, bool reemplazar);
    std::optional<fervox::presets::Fallo> escribirPreset (const juce::String& nombre, bool reemplazar);

    // Painting, in layers (Capas.cpp): the static layer at the display's physical
    // resolution, the animated backdrop drawn small and stretched, the live layer (the
    // texts, the curve and the four knobs, which change only with the parameters), and
    // the composite of the three, which the paint copies.
    // The scale, four parameters, four knob positions and the oversampling factor heard.
    using FirmaViva = std::array<double, 10>;
    // The static layer kept for `escala`, or one made into `nueva`, whose helper thread ends with it.
    void ponerCapaEstatica (float escala, std::optional<fervox::CapaEstatica>& nueva);
    fervox::CapaEstatica::Pintores pintoresEstaticos (float escala);
    void componerFondo (float escala);
    void construirCapaViva (float escala);
    void pintarMandos (juce::Graphics&);
    FirmaViva firmaViva (float escala) const;
    static const juce::Image& tesela();

    // The masks of the static layer's shadows, which its painters would otherwise make
    // first as they draw, made ahead on any thread while this one draws the backdrop's
    // marks, and kept where the painters find them. Each holds copies of all it reads;
    // `recorte` is the clip the painters will draw in, `escala` the display scale.
    using Previo = std::function<void()>;
    Previo previoLogo() const;
    Previo previoDrive (juce::Rectangle<int> recorte, float escala) const;

    // The painters. Each card painter draws the parts of one layer: its static parts
    // (only while the static layer is built) or its live ones.
    enum class Capa
    {
        estatica,
        viva
    };
    void pintarFondo (juce::Graphics&);
    void pintarCabecera (juce::Graphics&, Capa);
    void pintarPie (juce::Graphics&);
    void pintarDrive (juce::Graphics&, Capa);
    void pintarCaracter (juce::Graphics&, Capa);
    void pintarCurva (juce::Graphics&);
    void pintarDerecha (juce::Graphics&, Capa);
    void pintarMedidor (juce::Graphics&); // the meter screen's bars, numbers and compensation line
    // All that the meter screen shows, as plain values: the bars' lengths in
    // thousandths of a pixel (finer than the rasteriser's 1/256), the peaks'
    // numbers and colours, and the compensation line.
    struct FirmaMedidor
    {
        std::array<double, 2> milesimas;
        std::array<fervox::lectura::Decimas, 2> numeros;
        std::array<bool, 2> infinitos, alTope;
        bool activa, conSigno;
        fervox::lectura::Decimas compensacion;
        bool operator== (const FirmaMedidor& o) const;
    };
    FirmaMedidor firmaMedidor() const;
    float valorParametro (const char* id) const;

    double tiempo = 0.0;            // backdrop clock, about seconds
    juce::Image fondoCache;         // static layer of the window
    float escalaCache = 1.0f;       // display scale fondoCache was made for
    juce::Image fondoReducido;      // 150 x 80 sketch of the animated backdrop
    juce::Image fondoAnimado;       // backdrop, static layer and live layer composed, opaque
    double tiempoFondo = -1.0;      // `tiempo` of fondoAnimado; -1 is never drawn
    juce::Image capaViva;           // live texts, curve and knobs on transparent, at physical resolution
    std::vector<bool> teselasVivas; // which of capaViva's square tiles hold anything, row by row
    FirmaViva firmaCapaViva {};     // what capaViva was drawn for
    FirmaMedidor medidorPedido {};  // what the meter screen was last asked to show
    int contadorTicks = 0;

    Procesador& procesador;
    fervox::Historial historial { procesador }; // the window's steps, for Ctrl+Z and Ctrl+Shift+Z
    EstiloFervox estilo;                        // before every control: it must outlive them

    // Holds every control on the canvas's coordinates and carries the zoom, so that
    // all inside it is laid out, hit and painted at 900 x 480 whatever the size.
    // It takes no clicks of its own: those on the background reach the editor.
    juce::Component lienzoZoom;
    bool tamanoPropio = false;   // the editor is sizing itself, not the host
    float zoomDelUsuario = 0.0f; // a zoom the host's resizing gave, to remember on closing; 0: none

    Mando mandoDrive;
    Mando mandoCaracter;
    Mando mandoMezcla;
    Mando mandoSalida;
    fervox::Interruptor botonCompensar, botonTecho; // captioned from the parameter table
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> adjuntoCompensar;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> adjuntoTecho;

    juce::Image logo;
    EnlaceLogo enlaceLogo;
    std::array<fervox::BotonCaracter, fervox::numCaracteres> botonesCaracter;

    // Sees every press in the window, its children's too.
    struct OyenteRaton : juce::MouseListener
    {
        explicit OyenteRaton (Editor& e)
            : editor (e)
        {
        }
        void mouseDown (const juce::MouseEvent& e) override { editor.dejarTeclado (e.eventComponent); }
        Editor& editor;
    } oyenteRaton { *this };
    bool conTeclado = false;                 // the keyboard moved the focus, and the pointer has not been pressed since
    juce::Component* focoMostrado = nullptr; // a ring shown for a picture (mostrarFoco)

    float picoEntrada = 0.0f; // last held peaks read from the processor, linear
    float picoSalida = 0.0f;
    float medidorEntrada = 0.0f; // smoothed bar positions, 0 to 1
    float medidorSalida = 0.0f;

    fervox::SelectorPresets selectorPresets;
    fervox::SelectorAB selectorAB;
    fervox::CampoValor campo; // a knob's value or a preset's name typed in
    fervox::Aviso aviso;      // why a preset could not be read or saved

    // Pops the controls' help texts up inside the window. Declared last: it goes first.
    juce::TooltipWindow ayuda;

    friend class SondaEditor; // the tests' view of the internals

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Editor)
};

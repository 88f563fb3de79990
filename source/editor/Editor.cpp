#include "Editor.h"

#include "Ayudas.h"
#include "GeometriaMandos.h"
#include "Preferencias.h"
#include "Vocabulario.h"
#include "Zoom.h"
#include "processor/Parametros.h"

#include <BinaryData.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>

using namespace fervox;

namespace
{
constexpr int frecuenciaTimer = 30;

// The row of character names: four cells 6 px apart spanning the curve screen's width.
constexpr float yCeldas = 240.0f;
constexpr float altoCeldas = 30.0f;
constexpr float separacionCeldas = 6.0f;

// Meter scale: -48 dB and below is an empty bar, 0 dB and above a full one.
constexpr float rangoMedidorDb = 48.0f;
constexpr float subida = 0.6f;       // fast rise
constexpr float caida = 0.1f;        // slow fall
constexpr int ticksPorFotograma = 3; // a full repaint and a backdrop step every third tick
constexpr double pasoTiempo = 0.1;
constexpr int margenMedidor = 2;
constexpr int ticksParaAsentar = 200; // a falling bar is within 1e-9 of its rest after this many

float posicionMedidor (float nivel)
{
    const float db = juce::Decibels::gainToDecibels (nivel, Procesador::sueloMedidoresDb);
    return (juce::jlimit (-rangoMedidorDb, 0.0f, db) + rangoMedidorDb) / rangoMedidorDb;
}

// A knob's picture is drawn into the editor's live layer (Capas.cpp), which is redrawn
// when a knob moves; the knob itself then paints nothing of its own over it.
struct PintadoEnLaCapaViva : juce::CachedComponentImage
{
    void paint (juce::Graphics&) override {}
    bool invalidateAll() override { return true; } // the editor's area is repainted as usual
    bool invalidate (const juce::Rectangle<int>&) override { return true; }
    void releaseResources() override {}
};

juce::String ayudaDe (const DescripcionParametro& d)
{
    return d.ayuda != nullptr ? texto (d.ayuda) : juce::String();
}

// A control's accessible name and help, and its tooltip.
void presentar (juce::Component& c, juce::SettableTooltipClient& t, const juce::String& titulo,
                const juce::String& ayuda)
{
    c.setTitle (titulo);
    c.setHelpText (ayuda);
    t.setTooltip (ayuda);
}

void suavizar (float& medidor, float objetivo)
{
    medidor += (objetivo - medidor) * (objetivo > medidor ? subida : caida);
}
} // namespace

Editor::Editor (Procesador& p)
    : juce::AudioProcessorEditor (p)
    , procesador (p)
{
    setLookAndFeel (&estilo);
    setOpaque (true);
    lienzoZoom.setInterceptsMouseClicks (false, true);
    addAndMakeVisible (lienzoZoom);
    logo = juce::ImageCache::getFromMemory (BinaryData::fervox808_png, BinaryData::fervox808_pngSize);
    lienzoZoom.addAndMakeVisible (enlaceLogo);
    enlaceLogo.setTitle ("Fervox 808");
    enlaceLogo.setHelpText (texto (ayudas::logo));

    prepararMando (mandoDrive, param::drive);
    prepararMando (mandoCaracter, param::caracter);
    prepararMando (mandoMezcla, param::mezcla);
    prepararMando (mandoSalida, param::salida);
    mandoDrive.slider.setComponentID ("heroe");

    using AdjuntoBoton = juce::AudioProcessorValueTreeState::ButtonAttachment;
    for (auto [boton, adjunto, parametro] : { std::tuple (&botonCompensar, &adjuntoCompensar, &param::compensar),
                                              std::tuple (&botonTecho, &adjuntoTecho, &param::techo) })
    {
        boton->setButtonText (texto (parametro->rotulo));
        boton->setBufferedToImage (true); // redrawn when it changes, copied on every other repaint
        presentar (*boton, *boton, parametro->nombre, ayudaDe (*parametro));
        *adjunto = std::make_unique<AdjuntoBoton> (procesador.parametros, parametro->id, *boton);
        boton->onStateChange = [this] { mostrarPreset(); };
        lienzoZoom.addAndMakeVisible (boton);
    }

    // The presets and A/B, in the header's middle.
    presentar (selectorPresets.botonAnterior(), selectorPresets.botonAnterior(), texto ("Preset anterior"),
               texto (ayudas::anterior));
    presentar (selectorPresets.botonSiguiente(), selectorPresets.botonSiguiente(), texto ("Preset siguiente"),
               texto (ayudas::siguiente));
    selectorPresets.botonNombre().setHelpText (texto (ayudas::presets));
    selectorPresets.botonNombre().setTooltip (texto (ayudas::presets));
    selectorPresets.alAnterior = [this] { pasoPreset (-1); };
    selectorPresets.alSiguiente = [this] { pasoPreset (+1); };
    selectorPresets.alMenu = [this]
    {
        mostrarMenu (menuPresets(), selectorPresetsZona.toFloat(),
                     [] (Editor& editor, int id) { editor.elegirEnPresets (id); });
    };
    selectorPresets.setBufferedToImage (true);
    lienzoZoom.addAndMakeVisible (selectorPresets);
    selectorAB.setHelpText (texto (ayudas::ab));
    selectorAB.setTooltip (texto (ayudas::ab));
    selectorAB.onClick = [this] { cambiarAB(); };
    selectorAB.setBufferedToImage (true);
    lienzoZoom.addAndMakeVisible (selectorAB);
    mostrarPreset();

    for (int i = 0; i < numCaracteres; ++i)
    {
        auto& boton = botonesCaracter[(size_t) i];
        const float valor = caracteres[i].valor;
        presentar (boton, boton, texto (caracteres[i].nombre), texto (ayudas::caracteres[i]));
        boton.onClick = [this, valor] { escribirComoGesto (idParam::caracter, valor); };
        lienzoZoom.addAndMakeVisible (boton);
    }
    marcarCaracter();

    // The keyboard: every control takes the focus from Tab only, never from a click,
    // so that no key acts on a control the user cannot see is focused.
    setWantsKeyboardFocus (true);
    for (auto* c : controlesEnOrden())
    {
        c->setWantsKeyboardFocus (true);
        c->setMouseClickGrabsKeyboardFocus (false);
    }
    addMouseListener (&oyenteRaton, true);
    estilo.zonaDeAyuda = [this] (juce::Point<float> punto) { return zonaDeAyuda (punto); };

    lienzoZoom.addChildComponent (campo);
    lienzoZoom.addChildComponent (aviso);
    lienzoZoom.addChildComponent (ayuda); // frontmost, shown only while a tip is up

    // The host may resize the window by its edge, keeping its shape; no corner of ours is drawn.
    const juce::ScopedValueSetter<bool> propio (tamanoPropio, true);
    setResizable (true, false);
    const auto menor = zoom::tamano (zoom::minimo), mayor = zoom::tamano (zoom::maximo);
    setResizeLimits (menor.getWidth(), menor.getHeight(), mayor.getWidth(), mayor.getHeight());
    getConstrainer()->setFixedAspectRatio ((double) lienzo.getWidth() / lienzo.getHeight());
    ponerZoom (preferencias::zoomGuardado().value_or (1.0f));
    startTimerHz (frecuenciaTimer);
}

Editor::~Editor()
{
    removeMouseListener (&oyenteRaton);
    estilo.zonaDeAyuda = nullptr;
    if (zoomDelUsuario != 0.0f)
        preferencias::guardarZoom (zoomDelUsuario);
    setLookAndFeel (nullptr);
}

float Editor::zoom() const
{
    return (float) getWidth() / lienzo.getWidth();
}

void Editor::ponerZoom (float z)
{
    const auto tamano = zoom::tamano (zoom::acotado (z));
    const juce::ScopedValueSetter<bool> propio (tamanoPropio, true);
    setSize (tamano.getWidth(), tamano.getHeight());
}

juce::Point<float> Editor::enLienzo (juce::Point<float> punto) const
{
    return lienzoZoom.getLocalPoint (this, punto);
}

namespace
{
// A wheel notch or an arrow key moves a round amount in the parameter's unit.
double muescaDe (Unidad unidad)
{
    return unidad == Unidad::decibelios ? 0.5 : 1.0;
}
} // namespace

void Editor::prepararMando (Mando& m, const DescripcionParametro& descripcion)
{
    const juce::String idParametro = descripcion.id;
    m.fila = &descripcion;
    auto& s = m.slider;
    presentar (s, s, descripcion.nombre, ayudaDe (descripcion) + " " + texto (ayudas::comoMando));
    s.ponerMuesca (muescaDe (descripcion.unidad));
    s.alMenu = [this, &m] (const juce::MouseEvent& e)
    {
        const auto punto = enLienzo (e.getEventRelativeTo (this).position);
        mostrarMenu (menuMando (m), juce::Rectangle<float> (punto, punto),
                     [&m] (Editor& editor, int id) { editor.elegirEnMando (m, id); });
    };
    s.alClicLectura = [this, &m] { escribirValor (m); };
    s.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    s.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    s.setRotaryParameters (geometria::anguloInicio, geometria::anguloFin, true);
    s.setPopupDisplayEnabled (false, false, nullptr);

    if (auto* parametro = procesador.parametros.getParameter (idParametro))
        s.setDoubleClickReturnValue (true, parametro->convertFrom0to1 (parametro->getDefaultValue()));

    m.adjunto =
        std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (procesador.parametros, idParametro, s);
    s.setCachedComponentImage (new PintadoEnLaCapaViva()); // the slider owns it
    s.onValueChange = [this]
    {
        mostrarPreset(); // the preset's mark in the same paint as the knob
        repaint();
    };
    lienzoZoom.addAndMakeVisible (s);
}

juce::Rectangle<float> Editor::zonaLectura (const Mando& m) const
{
    if (&m == &mandoDrive)
    {
        const auto centro = mandoDriveZona.toFloat().getCentre();
        return geometria::cajaValorHeroe (centro).getUnion (geometria::cajaUnidadHeroe (centro));
    }
    return &m == &mandoCaracter ? lecturaCaracterZona : &m == &mandoMezcla ? lecturaMezclaZona : lecturaSalidaZona;
}

void Editor::resized()
{
    // Whatever size the host gives is filled: the canvas is stretched to it, by
    // at most a pixel's worth more in one direction than in the other.
    lienzoZoom.setBounds (lienzo.toNearestInt());
    lienzoZoom.setTransform (juce::AffineTransform::scale ((float) getWidth() / lienzo.getWidth(),
                                                           (float) getHeight() / lienzo.getHeight()));
    if (!tamanoPropio)
        zoomDelUsuario = zoom::acotado (zoom());

    const float anchoLogo = logo.isValid() ? (float) logo.getWidth() * altoLogo / (float) logo.getHeight() : 0.0f;
    enlaceLogo.setBounds (juce::Rectangle<float> (xLogo, yLogo, anchoLogo, altoLogo).getSmallestIntegerContainer());

    selectorPresets.setBounds (selectorPresetsZona);
    selectorAB.setBounds (selectorABZona);
    botonCompensar.setBounds (botonCompensarZona);
    botonTecho.setBounds (botonTechoZona);
    for (int i = 0; i < numCaracteres; ++i)
        botonesCaracter[(size_t) i].setBounds (celdaCaracter (i).toNearestInt());
    mandoDrive.slider.setBounds (mandoDriveZona);
    mandoCaracter.slider.setBounds (mandoCaracterZona);
    mandoMezcla.slider.setBounds (mandoMezclaZona);
    mandoSalida.slider.setBounds (mandoSalidaZona);
    // The drive's value is written on the knob: a click there types it.
    mandoDrive.slider.lectura = zonaLectura (mandoDrive) - mandoDriveZona.getPosition().toFloat();
}

float Editor::valorParametro (const char* id) const
{
    return procesador.parametros.getRawParameterValue (id)->load();
}

juce::Rectangle<float> Editor::celdaCaracter (int indice)
{
    const float ancho = (pantallaCurva.getWidth() - (numCaracteres - 1) * separacionCeldas) / numCaracteres;
    return { pantallaCurva.getX() + (float) indice * (ancho + separacionCeldas), yCeldas, ancho, altoCeldas };
}

void Editor::escribirComoGesto (const char* id, float valor)
{
    if (auto* parametro = procesador.parametros.getParameter (id))
    {
        parametro->beginChangeGesture();
        parametro->setValueNotifyingHost (parametro->convertTo0to1 (valor));
        parametro->endChangeGesture();
    }
}

void Editor::mouseUp (const juce::MouseEvent& e)
{
    const auto punto = enLienzo (e.position);
    if (insigniaZona.contains (punto))
    {
        mostrarMenu (menuCalidad(), insigniaZona, [] (Editor& editor, int id) { editor.elegirCalidad (id); });
        return;
    }
    if (e.mods.isPopupMenu())
    {
        mostrarMenu (menuZoom(), juce::Rectangle<float> (punto, punto),
                     [] (Editor& editor, int id) { editor.elegirZoom (id); });
        return;
    }

    // A click on a knob's value written beside it types a new one.
    if (!e.mouseWasDraggedSinceMouseDown())
        for (auto* m : { &mandoCaracter, &mandoMezcla, &mandoSalida })
            if (zonaLectura (*m).contains (punto))
                return escribirValor (*m);

    // Only where the button was released counts, wherever it was pressed.
    for (int i = 0; i < numCaracteres; ++i)
        if (celdaCaracter (i).contains (punto))
            escribirComoGesto (idParam::caracter, caracteres[i].valor);
}

void Editor::marcarCaracter()
{
    const int enUso = indiceCaracter (valorParametro (idParam::caracter));
    for (int i = 0; i < numCaracteres; ++i)
        if (botonesCaracter[(size_t) i].getToggleState() != (i == enUso))
            botonesCaracter[(size_t) i].setToggleState (i == enUso, juce::dontSendNotification);
}

Editor::Mando* Editor::mandoDe (const juce::String& id)
{
    for (auto* m : { &mandoDrive, &mandoCaracter, &mandoMezcla, &mandoSalida })
        if (id == m->fila->id)
            return m;
    return nullptr;
}

void Editor::timerCallback()
{
    marcarCaracter(); // as the host may have moved it
    mostrarPreset();  // as may a host, or automation, have moved a setting from its preset
    picoEntrada = procesador.nivelEntrada.load();
    picoSalida = procesador.nivelSalida.load();
    suavizar (medidorEntrada, posicionMedidor (picoEntrada));
    suavizar (medidorSalida, posicionMedidor (picoSalida));

    // The meter screen is repainted only when what it shows has changed (at rest it stays).
    const auto medidor = firmaMedidor();
    const bool medidorCambia = !(medidor == medidorPedido);
    medidorPedido = medidor;

    if (++contadorTicks % ticksPorFotograma == 0)
    {
        tiempo += pasoTiempo;
        repaint();
    }
    else if (medidorCambia)
    {
        lienzoZoom.repaint (pantallaMedidor.toNearestInt().expanded (margenMedidor));
    }
}

void Editor::ponerReloj (double segundos)
{
    tiempo = segundos;
}

void Editor::asentarMedidores()
{
    for (int i = 0; i < ticksParaAsentar; ++i)
        timerCallback();
}

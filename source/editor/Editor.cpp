#include "Editor.h"

#include "Ayudas.h"
#include "GeometriaMandos.h"
#include "Preferencias.h"
#include "Vocabulario.h"
#include "Zoom.h"
#include "processor/Parametros.h"
#include "processor/TextoParametro.h"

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

// The focus ring: a dark band with a yellow line inside it, seen on the yellow
// backdrop and on the dark screens alike, 5 px clear of its control.
constexpr float holguraFoco = 5.0f;
constexpr float bandaFoco = 6.0f;
constexpr float lineaFoco = 2.5f;
const juce::Colour colorBandaFoco = col::tinta.withAlpha ((juce::uint8) 0xB0);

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
        lienzoZoom.addAndMakeVisible (boton);
    }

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

// A knob menu's items.
enum ItemMando
{
    itemEscribir = 1,
    itemInicial
};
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
                     [&m] (Editor& editor, int id)
                     {
                         if (id == itemEscribir)
                             editor.escribirValor (m);
                         else if (id == itemInicial)
                             editor.escribirComoGesto (m.fila->id, m.fila->defecto);
                     });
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
    s.onValueChange = [this] { repaint(); };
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

juce::PopupMenu Editor::menuMando (Mando& m)
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&estilo);
    menu.addSectionHeader (texto (m.fila->rotulo));
    menu.addItem (itemEscribir, texto ("Escribir valor…"));
    menu.addItem (itemInicial, texto ("Valor inicial"));
    // The host's entries carry their own actions.
    if (auto* contexto = getHostContext())
    {
        if (auto delAnfitrion = contexto->getContextMenuForParameter (procesador.parametros.getParameter (m.fila->id)))
        {
            const auto entradas = delAnfitrion->getEquivalentPopupMenu();
            if (entradas.getNumItems() > 0)
            {
                menu.addSectionHeader (texto ("ANFITRIÓN"));
                for (juce::PopupMenu::MenuItemIterator i (entradas); i.next();)
                    menu.addItem (i.getItem());
            }
        }
    }
    return menu;
}

void Editor::escribirValor (Mando& m)
{
    // A field a little larger than the text it replaces, kept on the canvas.
    constexpr float anchoMinimo = 120.0f, altoMinimo = 26.0f;
    const auto lectura = zonaLectura (m);
    const auto zona = lectura
                          .withSizeKeepingCentre (std::max (lectura.getWidth(), anchoMinimo),
                                                  std::max (lectura.getHeight(), altoMinimo))
                          .constrainedWithin (lienzo);
    const auto& fila = *m.fila;
    campo.abrir (
        zona.toNearestInt(), textoParametro::escribir (fila, valorParametro (fila.id)),
        [&fila] (const juce::String& t) { return textoParametro::leer (fila, t); },
        [this, &fila] (float v) { escribirComoGesto (fila.id, v); });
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

namespace
{
// The menu's items: each parameter of choices in its own range of IDs, the
// choice's index after it (an ID is never 0).
constexpr int idsPorParametro = 100;
const DescripcionParametro* const parametrosDelMenu[] = { &param::calidad, &param::exportacion };
} // namespace

juce::PopupMenu Editor::menuCalidad()
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&estilo);
    for (int p = 0; p < (int) std::size (parametrosDelMenu); ++p)
    {
        const auto& fila = *parametrosDelMenu[p];
        const float actual = valorParametro (fila.id);
        menu.addSectionHeader (texto (fila.rotulo));
        for (int k = 0; k < fila.numElecciones; ++k)
            menu.addItem ((p + 1) * idsPorParametro + k, texto (fila.elecciones[k].nombre), true,
                          fila.elecciones[k].valor == actual);
    }
    return menu;
}

void Editor::elegirCalidad (int idItem)
{
    const int p = idItem / idsPorParametro - 1, k = idItem % idsPorParametro;
    if (p < 0 || p >= (int) std::size (parametrosDelMenu) || k >= parametrosDelMenu[p]->numElecciones)
        return; // dismissed (0), or no item of ours
    escribirComoGesto (parametrosDelMenu[p]->id, parametrosDelMenu[p]->elecciones[k].valor);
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

namespace
{
// The zoom menu's items: the percentage itself is the ID.
bool esZoomDelMenu (int id)
{
    return std::find (std::begin (zoom::porcentajes), std::end (zoom::porcentajes), id) != std::end (zoom::porcentajes);
}
} // namespace

juce::PopupMenu Editor::menuZoom()
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&estilo);
    menu.addSectionHeader (texto ("TAMAÑO DE LA VENTANA"));
    const int actual = juce::roundToInt (zoom() * 100.0f);
    for (int porcentaje : zoom::porcentajes)
        menu.addItem (porcentaje, juce::String (porcentaje) + " %", true, porcentaje == actual);
    return menu;
}

void Editor::elegirZoom (int idItem)
{
    if (!esZoomDelMenu (idItem))
        return; // dismissed (0), or no item of ours
    const float z = (float) idItem / 100.0f;
    ponerZoom (z);
    preferencias::guardarZoom (z);
    zoomDelUsuario = 0.0f; // written already
}

void Editor::mostrarMenu (juce::PopupMenu menu, juce::Rectangle<float> zonaEnLienzo,
                          std::function<void (Editor&, int)> elegir)
{
    // The editor may be gone when the menu ends: the callback checks.
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this).withTargetScreenArea (
                            lienzoZoom.localAreaToGlobal (zonaEnLienzo.toNearestInt())),
                        [seguro = juce::Component::SafePointer<Editor> (this), elegir = std::move (elegir)] (int id)
                        {
                            if (seguro != nullptr)
                                elegir (*seguro, id);
                        });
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

std::vector<juce::Component*> Editor::controlesEnOrden()
{
    // The header from the left, then the cards from the left: the character's knob
    // and its names, the drive, mix and output.
    std::vector<juce::Component*> orden { &enlaceLogo, &botonCompensar, &botonTecho, &mandoCaracter.slider };
    for (auto& b : botonesCaracter)
        orden.push_back (&b);
    for (auto* m : { &mandoDrive, &mandoMezcla, &mandoSalida })
        orden.push_back (&m->slider);
    return orden;
}

void Editor::moverFoco (bool adelante)
{
    const auto orden = controlesEnOrden();
    const auto donde = std::find (orden.begin(), orden.end(), juce::Component::getCurrentlyFocusedComponent());
    const int n = (int) orden.size();
    // From outside the controls, the first or the last; past either end, round again.
    const int actual = donde == orden.end() ? (adelante ? -1 : n) : (int) (donde - orden.begin());
    conTeclado = true;
    orden[(size_t) ((actual + (adelante ? 1 : -1) + n) % n)]->grabKeyboardFocus();
    repaint();
}

bool Editor::keyPressed (const juce::KeyPress& tecla)
{
    // Keys the focused control did not take come here: Tab, and undo and redo
    // (Ctrl+Z, Ctrl+Shift+Z, Ctrl+Y; Cmd on macOS). With nothing to undo or
    // redo the key is left to the host.
    const auto teclas = tecla.getModifiers();
    if (teclas.isAltDown())
        return false;
    if (teclas.isCommandDown())
    {
        const auto letra = juce::CharacterFunctions::toUpperCase ((juce::juce_wchar) tecla.getKeyCode());
        if (letra == 'Z')
            return teclas.isShiftDown() ? historial.rehacer() : historial.deshacer();
        if (letra == 'Y' && !teclas.isShiftDown())
            return historial.rehacer();
        return false;
    }
    if (!tecla.isKeyCode (juce::KeyPress::tabKey))
        return false;
    moverFoco (!teclas.isShiftDown());
    return true;
}

void Editor::dejarTeclado (const juce::Component* donde)
{
    if (donde == &campo || campo.isParentOf (donde))
        return; // placing the caret in the field
    focoMostrado = nullptr;
    if (conTeclado)
    {
        conTeclado = false;
        repaint();
    }
    // A control keeps no focus the user cannot see: the window takes it back.
    const auto orden = controlesEnOrden();
    if (std::find (orden.begin(), orden.end(), juce::Component::getCurrentlyFocusedComponent()) != orden.end())
        grabKeyboardFocus();
}

juce::Rectangle<float> Editor::zonaDeFoco (const juce::Component& c) const
{
    for (int i = 0; i < numCaracteres; ++i)
        if (&c == &botonesCaracter[(size_t) i])
            return celdaCaracter (i);
    if (&c == &mandoDrive.slider)
    {
        const auto heroe = geometria::medirHeroe (mandoDriveZona.toFloat());
        return juce::Rectangle<float> (2.0f * heroe.R, 2.0f * heroe.R).withCentre (heroe.centro);
    }
    return c.getBounds().toFloat();
}

void Editor::mostrarFoco (juce::Component& c)
{
    conTeclado = true;
    focoMostrado = &c;
    repaint();
}

Editor::Mando* Editor::mandoDe (const juce::String& id)
{
    for (auto* m : { &mandoDrive, &mandoCaracter, &mandoMezcla, &mandoSalida })
        if (id == m->fila->id)
            return m;
    return nullptr;
}

void Editor::paintOverChildren (juce::Graphics& g)
{
    if (!conTeclado)
        return;
    const auto orden = controlesEnOrden();
    auto* foco = focoMostrado != nullptr ? focoMostrado : juce::Component::getCurrentlyFocusedComponent();
    if (std::find (orden.begin(), orden.end(), foco) == orden.end())
        return;
    g.addTransform (lienzoZoom.getTransform());
    const bool redondo = dynamic_cast<juce::Slider*> (foco) != nullptr;
    const auto zona = zonaDeFoco (*foco).expanded (holguraFoco + bandaFoco / 2.0f);
    const float esquina = redondo ? zona.getHeight() / 2.0f : std::min (zona.getHeight() / 2.0f, radio::pantalla);
    g.setColour (colorBandaFoco);
    g.drawRoundedRectangle (zona, esquina, bandaFoco);
    g.setColour (col::amarillo);
    g.drawRoundedRectangle (zona, esquina, lineaFoco);
}

juce::Rectangle<float> Editor::zonaDeAyuda (juce::Point<float> p) const
{
    // A knob with the value it writes; a switch; a character's name; the screens.
    for (const auto* m : { &mandoDrive, &mandoCaracter, &mandoMezcla, &mandoSalida })
    {
        const auto mando = m->slider.getBounds().toFloat();
        const auto lectura = zonaLectura (*m);
        if (mando.contains (p) || lectura.contains (p))
            return mando.getUnion (lectura);
    }
    for (const auto* b : { &botonCompensar, &botonTecho })
        if (b->getBounds().toFloat().contains (p))
            return b->getBounds().toFloat();
    for (int i = 0; i < numCaracteres; ++i)
        if (celdaCaracter (i).contains (p))
            return celdaCaracter (i);
    for (const auto& zona : { pantallaMedidor, pantallaCurva, insigniaZona, enlaceLogo.getBounds().toFloat() })
        if (zona.contains (p))
            return zona;
    return {};
}

juce::String Editor::getTooltip()
{
    return ayudaEn (enLienzo (getMouseXYRelative().toFloat()));
}

juce::String Editor::ayudaEn (juce::Point<float> p)
{
    // A value written beside its knob speaks as the knob does.
    for (auto* m : { &mandoCaracter, &mandoMezcla, &mandoSalida })
        if (zonaLectura (*m).contains (p))
            return m->slider.getTooltip();
    for (int i = 0; i < numCaracteres; ++i)
        if (celdaCaracter (i).contains (p))
            return texto (ayudas::caracteres[i]);
    if (zonaCompensacion().contains (p))
        return texto (ayudas::compensacion);
    if (pantallaMedidor.contains (p))
        return texto (ayudas::medidores);
    if (pantallaCurva.contains (p))
        return texto (ayudas::curva);
    if (insigniaZona.contains (p))
        return texto (ayudas::insignia);
    return {};
}

void Editor::timerCallback()
{
    marcarCaracter(); // as the host may have moved it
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

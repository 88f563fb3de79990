// The plug-in's window as an LV2 X11 UI in a host of the test's own, on the X
// server the test runs under (ventana_lv2.sh starts a virtual one): its pixels
// against the reference pictures, the drive knob dragged with the mouse,
// controls the host changes, the window resized by the host and zoomed from its
// own menu, its presets and A/B used from its header with the mouse and the
// keys, and the window opened and closed over and over while the plug-in's
// audio runs.
//
//   fervox-ventana-lv2 --bundle DIR --instantanea FERVOX_SNAPSHOT --render FERVOX_RENDER
//                      --referencias DIR --capturas DIR [--servidor-desnudo]
//
// Every capture is left in the --capturas folder, beside the fervox-snapshot
// pictures it was compared with. The window remembers the user's zoom in
// $XDG_CONFIG_HOME and keeps the user's presets in $XDG_DATA_HOME: here those
// are the folder's ajustes/ and datos/, emptied before every test, so that
// each opens at 100 % with no preset of the user's, and the user's own files
// are never touched.
//
// Without --servidor-desnudo the host is a toolkit's: it makes the window
// manager's atoms, gives its parent window their protocols, and notes the
// errors on the window's own X connection without dying of them. With it, the
// host is a plain Xlib program on a server where no window manager or toolkit
// has run (which it checks before anything): it makes none of those atoms and
// keeps Xlib's own error handler, so that one X error of the window's ends the
// process with status 1.

// Before Xlib, whose macros (None, Bool) would clash with its names.
#include <gtest/gtest.h>

#include "Anfitrion.h"
#include "Proceso.h"
#include "Referencias.h"

#include <lv2/instance-access/instance-access.h>
#include <lv2/ui/ui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <set>
#include <tuple>

namespace
{
using namespace ventana_lv2;

struct Configuracion
{
    std::string bundle, instantanea, render, referencias, capturas;
    bool servidorDesnudo = false;
};
Configuracion configuracion;
Display* pantalla = nullptr;
Mundo* mundo = nullptr;
Referencias* referencias = nullptr;

Padre padre()
{
    return configuracion.servidorDesnudo ? Padre::xlibSolo : Padre::deToolkit;
}

// The drive knob's centre in the 900 x 480 canvas (Editor::resized), and a
// point of the background, off every control.
constexpr int xDrive = 450;
constexpr int yDrive = 262;
constexpr int xFondo = 20;
constexpr int yFondo = 240;

// The window's sizes at the zooms its menu offers.
struct Zoom
{
    int porcentaje, ancho, alto;
};
constexpr Zoom zooms[] = {
    { 75, 675, 360 }, { 100, 900, 480 }, { 125, 1125, 600 }, { 150, 1350, 720 }, { 200, 1800, 960 },
};

// The longest waits, for a loaded machine; a healthy run takes a small part of them.
constexpr double esperaPrimeraPintura = 30.0;
constexpr double esperaRepintado = 10.0;

// Under a sanitizer the allocator is the sanitizer's: the heap reads nothing and
// freed memory is held back on purpose, so the process's memory tells nothing.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool memoriaMedible = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool memoriaMedible = false;
#else
constexpr bool memoriaMedible = true;
#endif
#else
constexpr bool memoriaMedible = true;
#endif

std::string numero (float valor)
{
    char texto[32];
    std::snprintf (texto, sizeof texto, "%g", (double) valor);
    return texto;
}

std::string ajuste (const char* simbolo, float valor)
{
    return std::string (simbolo) + "=" + numero (valor);
}

// A fresh instance with its audio running on silence (so that the meters stay
// at rest), and its window opened as a host opens it, up to its first complete paint.
struct VentanaAbierta
{
    explicit VentanaAbierta (float escala = 1.0f, Contenedor contenedor = Contenedor::sigueALaVentana)
    {
        if (!instancia.valida() || !audio.esperarBloques (4))
            return;
        ventana = std::make_unique<Ventana> (*mundo, instancia, pantalla, escala, padre(), contenedor);
        if (!ventana->abierta())
            return;
        ventana->enviarTodos();
        pintada = ventana->esperarPintura (esperaPrimeraPintura);
    }

    Instancia instancia { *mundo };
    HiloDeAudio audio { { &instancia }, false };
    std::unique_ptr<Ventana> ventana;
    bool pintada = false;
};

// Every test starts with no zoom remembered and no preset of the user's.
std::string carpetaAjustes()
{
    return configuracion.capturas + "/ajustes";
}
std::string carpetaDatos()
{
    return configuracion.capturas + "/datos";
}

class Olvidar : public ::testing::EmptyTestEventListener
{
    void OnTestStart (const ::testing::TestInfo&) override
    {
        std::filesystem::remove_all (carpetaAjustes());
        std::filesystem::remove_all (carpetaDatos());
    }
};

#define ASSERT_ABIERTA(a)                                                                                              \
    ASSERT_TRUE ((a).instancia.valida());                                                                              \
    ASSERT_TRUE ((a).ventana != nullptr && (a).ventana->abierta()) << "instantiate gave no window";                    \
    ASSERT_TRUE ((a).pintada) << "no complete paint in " << esperaPrimeraPintura << " s";                              \
    ASSERT_TRUE (manejadorXDelAnfitrion()) << "the window put another X error handler in the host's place"

// A capture against the pictures of the given settings (and zoom, in percent)
// at every clock the window may show, from the last one seen in it; the capture
// is kept as `nombre`.png.
::testing::AssertionResult pareceA (const Imagen& captura, const std::vector<std::string>& ajustes, int escala,
                                    Ventana& v, const std::string& nombre, int zoom = 100)
{
    escribirPng (captura, configuracion.capturas + "/" + nombre + ".png");
    const int desde = v.pasosDeRelojVistos, hasta = std::max (desde, v.pasosDeRelojPosibles());
    const auto c = referencias->buscar (captura, ajustes, escala, desde, hasta, zoom);
    std::cout << "[ " << nombre << " ] against " << std::filesystem::path (c.archivo).filename().string() << ": "
              << c.diferencia.describir() << std::endl;
    if (!c.diferencia.dentroDeTolerancia())
        return ::testing::AssertionFailure()
               << nombre << ".png is none of the pictures for clocks " << desde / 10.0 << " to " << hasta / 10.0
               << "; the closest, " << c.archivo << ": " << c.diferencia.describir();
    v.pasosDeRelojVistos = c.pasos;
    return ::testing::AssertionSuccess();
}

// The same once the window has had time to repaint: after it shrinks nothing
// shows that a paint is due (no part of the parent is bared), so the capture is
// taken again until it matches or `segundos` pass.
::testing::AssertionResult llegaA (Ventana& v, const std::vector<std::string>& ajustes, const std::string& nombre,
                                   int zoom, double segundos)
{
    const auto fin =
        std::chrono::steady_clock::now() +
        std::chrono::duration_cast<std::chrono::steady_clock::duration> (std::chrono::duration<double> (segundos));
    for (;;)
    {
        const auto captura = v.capturar();
        const int desde = v.pasosDeRelojVistos, hasta = std::max (desde, v.pasosDeRelojPosibles());
        if (referencias->buscar (captura, ajustes, 1, desde, hasta, zoom).diferencia.dentroDeTolerancia() ||
            std::chrono::steady_clock::now() > fin)
            return pareceA (captura, ajustes, 1, v, nombre, zoom);
        v.ocioDurante (std::chrono::milliseconds (30));
    }
}

// The pictures of these settings and of the defaults told apart, or a check
// against them would prove nothing.
::testing::AssertionResult seDistingue (const std::vector<std::string>& ajustes)
{
    const auto d = comparar (referencias->de (ajustes, 1, 0), referencias->de ({}, 1, 0));
    if (d.mismoTamano && !d.dentroDeTolerancia())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "fervox-snapshot paints " << ajustes.front()
                                         << " as the defaults: " << d.describir();
}

//==============================================================================
class PrimeraPintura : public ::testing::TestWithParam<int>
{
};

TEST_P (PrimeraPintura, TheWindowOpensInTheHostsParentAndLooksAsItsReferencePicture)
{
    const int escala = GetParam();
    // It must ask for nothing more than this host gives: an X parent, instance access, idle calls.
    const std::set<std::string> dadas { LV2_UI__parent, LV2_INSTANCE_ACCESS_URI, LV2_UI__idleInterface };
    for (const auto& f : mundo->funcionesRequeridas())
        ASSERT_EQ (dadas.count (f), 1u) << "the window requires " << f;

    VentanaAbierta a ((float) escala);
    ASSERT_ABIERTA (a);
    auto& v = *a.ventana;

    EXPECT_TRUE (pareceA (v.capturar(), {}, escala, v, "primera-" + std::to_string (escala)));

    // Its size through ui:resize, and its own X window in the parent, at that size and shown.
    EXPECT_EQ (v.anchoPedido, 900 * escala);
    EXPECT_EQ (v.altoPedido, 480 * escala);
    Window raiz = 0, padre = 0, *hijas = nullptr;
    unsigned int n = 0;
    ASSERT_NE (XQueryTree (pantalla, v.widget, &raiz, &padre, &hijas, &n), 0) << "no X window " << v.widget;
    if (hijas != nullptr)
        XFree (hijas);
    EXPECT_EQ (padre, v.padre);
    XWindowAttributes atributos;
    ASSERT_NE (XGetWindowAttributes (pantalla, v.widget, &atributos), 0);
    EXPECT_EQ (atributos.width, 900 * escala);
    EXPECT_EQ (atributos.height, 480 * escala);
    EXPECT_EQ (atributos.map_state, IsViewable);

    // Opening it, and the host's values sent to it, change no control.
    EXPECT_TRUE (v.escrituras.empty()) << v.escrituras.size() << " writes, the first to port "
                                       << v.escrituras.front().puerto;
    EXPECT_EQ (v.ocio(), 0) << "the window asks to be closed";
}

INSTANTIATE_TEST_SUITE_P (Escalas, PrimeraPintura, ::testing::Values (1, 2),
                          [] (const ::testing::TestParamInfo<int>& e) { return "Scale" + std::to_string (e.param); });

//==============================================================================
// The drive knob dragged with the mouse from its centre: up for more, down for
// less, and the range's ends stop it.
struct Arrastre
{
    const char* nombre;
    int dy;              // pixels, up is negative
    int sentido;         // +1 the value must grow, -1 it must fall
    float finalEsperado; // the end of the range it must reach, or NaN
};

const Arrastre arrastres[] = {
    { "Up", -60, +1, NAN },
    { "Down", 60, -1, NAN },
    { "UpPastTheTop", -320, +1, 30.0f },
    { "DownPastTheBottom", 320, -1, 0.0f },
};

class ArrastreDrive : public ::testing::TestWithParam<Arrastre>
{
};

TEST_P (ArrastreDrive, TheHostGetsTheDraggedValueAndTheWindowShowsIt)
{
    const auto caso = GetParam();
    const auto drive = mundo->puerto ("drive");
    ASSERT_LT (drive, mundo->numPuertos());
    VentanaAbierta a;
    ASSERT_ABIERTA (a);
    auto& v = *a.ventana;
    const float inicial = a.instancia.valor (drive);

    v.arrastrar (xDrive, yDrive, 0, caso.dy);

    // The host follows the drag through write_function, step by step, from the UI's thread.
    ASSERT_FALSE (v.escrituras.empty()) << "the drag wrote nothing to the host";
    float anterior = inicial;
    for (const auto& e : v.escrituras)
    {
        ASSERT_EQ (e.puerto, drive) << "a drag on the drive knob wrote to another port";
        EXPECT_EQ (e.tamano, sizeof (float));
        EXPECT_EQ (e.formato, 0u);
        EXPECT_TRUE (e.desdeSuHilo) << "written from another thread than the UI's";
        EXPECT_GE (e.valor, mundo->minimo (drive));
        EXPECT_LE (e.valor, mundo->maximo (drive));
        EXPECT_GE ((e.valor - anterior) * (float) caso.sentido, 0.0f)
            << "the value went back against the drag: " << anterior << " then " << e.valor;
        anterior = e.valor;
    }
    const float final = v.escrituras.back().valor;
    std::cout << "[ drag " << caso.dy << " px ] drive " << inicial << " -> " << final << " dB in "
              << v.escrituras.size() << " writes" << std::endl;
    EXPECT_GE ((final - inicial) * (float) caso.sentido, 1.0f) << "drive hardly moved: " << inicial << " to " << final;
    if (!std::isnan (caso.finalEsperado))
    {
        EXPECT_EQ (final, caso.finalEsperado);
    }

    // One gesture around the writes, through ui:touch.
    ASSERT_EQ (v.toques.size(), 2u);
    EXPECT_EQ (v.toques[0].puerto, drive);
    EXPECT_TRUE (v.toques[0].empieza);
    EXPECT_EQ (v.toques[1].puerto, drive);
    EXPECT_FALSE (v.toques[1].empieza);

    // Once the plug-in has run with the host's new value, the window shows that
    // value, and has nothing more to write.
    const auto escrituras = v.escrituras.size();
    const std::vector<std::string> ajustes { ajuste ("drive", final) };
    ASSERT_TRUE (seDistingue (ajustes));
    ASSERT_TRUE (a.audio.esperarBloques (4));
    v.ocioDurante (std::chrono::milliseconds (50));
    EXPECT_TRUE (pareceA (v.capturar(), ajustes, 1, v, std::string ("arrastre-") + caso.nombre));
    EXPECT_EQ (v.escrituras.size(), escrituras) << "the window wrote again after the drag";
}

INSTANTIATE_TEST_SUITE_P (Arrastres, ArrastreDrive, ::testing::ValuesIn (arrastres),
                          [] (const ::testing::TestParamInfo<Arrastre>& c) { return std::string (c.param.nombre); });

//==============================================================================
// A control the host changes reaches the window through port_event: alone, or
// with the control port the plug-in reads set too, as a host does.
struct CambioDelAnfitrion
{
    const char* nombre;
    const char* simbolo;
    float valor;
    bool tambienElPuerto;
};

const CambioDelAnfitrion cambios[] = {
    { "DriveByPortEventAlone", "drive", 25.0f, false },
    { "Drive", "drive", 25.0f, true },
    { "Caracter", "caracter", 80.0f, true },
    { "Salida", "salida", -9.5f, true },
    { "TechoOff", "techo", 0.0f, true },
};

class CambioDesdeElAnfitrion : public ::testing::TestWithParam<CambioDelAnfitrion>
{
};

TEST_P (CambioDesdeElAnfitrion, TheWindowFollowsAndWritesNothingBack)
{
    const auto caso = GetParam();
    const auto puerto = mundo->puerto (caso.simbolo);
    ASSERT_LT (puerto, mundo->numPuertos()) << caso.simbolo;
    const std::vector<std::string> ajustes { ajuste (caso.simbolo, caso.valor) };
    const std::string nombre = std::string ("cambio-") + caso.nombre;
    ASSERT_TRUE (seDistingue (ajustes));
    VentanaAbierta a;
    ASSERT_ABIERTA (a);
    auto& v = *a.ventana;
    const auto antes = v.capturar();
    EXPECT_TRUE (pareceA (antes, {}, 1, v, nombre + "-antes"));

    if (caso.tambienElPuerto)
        a.instancia.fijar (puerto, caso.valor);
    v.enviar (puerto, caso.valor);
    // Every paint from here on shows the new value: the first one is enough.
    ASSERT_TRUE (v.esperarCambio (antes, esperaRepintado)) << "the window never changed";
    EXPECT_TRUE (pareceA (v.capturar(), ajustes, 1, v, nombre));

    // And it stays so while the plug-in runs.
    ASSERT_TRUE (a.audio.esperarBloques (8));
    v.ocioDurante (std::chrono::milliseconds (150));
    EXPECT_TRUE (pareceA (v.capturar(), ajustes, 1, v, nombre + "-despues"));

    EXPECT_TRUE (v.escrituras.empty()) << "the window sent back " << v.escrituras.size() << " writes, the first "
                                       << v.escrituras.front().valor << " to port " << v.escrituras.front().puerto;
    EXPECT_TRUE (v.toques.empty());
}

INSTANTIATE_TEST_SUITE_P (Cambios, CambioDesdeElAnfitrion, ::testing::ValuesIn (cambios),
                          [] (const ::testing::TestParamInfo<CambioDelAnfitrion>& c)
                          { return std::string (c.param.nombre); });

//==============================================================================
// The window resized by the host, in each of the ways hosts resize it: through
// the ui:resize interface the window gives, by resizing the parent alone, or by
// resizing the window's own X window in a parent of a fixed size (by a host
// that may insist on that size). Only the first reaches the window by a call:
// the others it must hear of from the X server, each through another window's
// events.
enum class Via
{
    interfaz,
    padre,
    ventanaX,
    ventanaXInsistente
};

const char* nombreVia (Via via)
{
    const char* const nombres[] = { "Interface", "Parent", "XWindow", "XWindowInsisting" };
    return nombres[(int) via];
}

::testing::AssertionResult redimensionar (Ventana& v, Via via, int ancho, int alto)
{
    if (via == Via::interfaz)
    {
        if (!v.redimensionarPorInterfaz (ancho, alto))
            return ::testing::AssertionFailure() << "the window gives no ui:resize interface, or refused the size";
    }
    else if (via == Via::padre)
    {
        v.redimensionarPadre (ancho, alto);
    }
    else
    {
        v.redimensionarVentanaX (ancho, alto); // both kinds of fixed container
    }
    return ::testing::AssertionSuccess();
}

Contenedor contenedorDe (Via via)
{
    return via == Via::ventanaX             ? Contenedor::fijo
           : via == Via::ventanaXInsistente ? Contenedor::fijoInsistente
                                            : Contenedor::sigueALaVentana;
}

std::string describir (const std::pair<int, int>& tamano)
{
    return std::to_string (tamano.first) + " x " + std::to_string (tamano.second);
}

// A black margin: a whole row or column of the picture near black. The
// window's own picture has none (its dark screens lie inside cards).
::testing::AssertionResult sinMargenNegro (const Imagen& imagen)
{
    // A line of `largo` pixels, the i-th at punto (i), all near black.
    const auto negra = [&] (int largo, auto punto)
    {
        for (int i = 0; i < largo; ++i)
        {
            const auto [x, y] = punto (i);
            const auto* p = imagen.pixel (x, y);
            if (std::max ({ p[0], p[1], p[2] }) > 8)
                return false;
        }
        return true;
    };
    for (int y = 0; y < imagen.alto; ++y)
        if (negra (imagen.ancho, [y] (int i) { return std::make_pair (i, y); }))
            return ::testing::AssertionFailure() << "row " << y << " is black";
    for (int x = 0; x < imagen.ancho; ++x)
        if (negra (imagen.alto, [x] (int i) { return std::make_pair (x, i); }))
            return ::testing::AssertionFailure() << "column " << x << " is black";
    return ::testing::AssertionSuccess();
}

// The drive knob, dragged up at its place in the window at `zoom`, moves the
// host's control up, as at 100 %.
void arrastrarDriveEnZoom (Ventana& v, const Zoom& zoom)
{
    const auto drive = mundo->puerto ("drive");
    const double z = zoom.porcentaje / 100.0;
    const auto escrituras = v.escrituras.size();
    const float inicial = mundo->defecto (drive);
    v.arrastrar ((int) std::lround (xDrive * z), (int) std::lround (yDrive * z), 0, (int) std::lround (-60 * z));
    ASSERT_GT (v.escrituras.size(), escrituras) << "the drag wrote nothing to the host";
    for (size_t i = escrituras; i < v.escrituras.size(); ++i)
        ASSERT_EQ (v.escrituras[i].puerto, drive) << "a drag on the drive knob wrote to another port";
    EXPECT_GE (v.escrituras.back().valor - inicial, 1.0f)
        << "drive hardly moved: " << inicial << " to " << v.escrituras.back().valor;
}

// Hosts read from the description whether the window may be resized: it
// gives the ui:resize interface, and asks for neither of the features that
// keep a window at one size.
TEST (Descripcion, TheWindowIsResizable)
{
    const auto tiene = [] (const std::vector<std::string>& lista, const char* uri)
    { return std::find (lista.begin(), lista.end(), uri) != lista.end(); };
    EXPECT_TRUE (tiene (mundo->datosDeExtension(), LV2_UI__resize));
    EXPECT_TRUE (tiene (mundo->datosDeExtension(), LV2_UI__idleInterface));
    EXPECT_TRUE (tiene (mundo->funcionesOpcionales(), LV2_UI__resize));
    for (const char* fijo : { LV2_UI__noUserResize, LV2_UI__fixedSize })
    {
        EXPECT_FALSE (tiene (mundo->funcionesOpcionales(), fijo)) << fijo;
        EXPECT_FALSE (tiene (mundo->funcionesRequeridas(), fijo)) << fijo;
    }
}

class RedimensionDelAnfitrion : public ::testing::TestWithParam<std::tuple<Via, Zoom>>
{
};

// Every size is reached from another: from 200 %, or 75 % for 200 % itself, so
// that each case grows or shrinks the window twice.
TEST_P (RedimensionDelAnfitrion, TheWindowTakesTheSizeIsItsPictureThereAndItsKnobStillWorks)
{
    const auto [via, zoom] = GetParam();
    const auto& desde = zoom.porcentaje == 200 ? zooms[0] : zooms[4];
    const std::string nombre = std::string ("zoom-") + nombreVia (via) + "-" + std::to_string (zoom.porcentaje);
    VentanaAbierta a (1.0f, contenedorDe (via));
    ASSERT_ABIERTA (a);
    auto& v = *a.ventana;

    for (const auto* z : { &desde, &zoom })
    {
        const auto pedidos = v.tamanosPedidos.size();
        ASSERT_TRUE (redimensionar (v, via, z->ancho, z->alto));
        ASSERT_TRUE (v.esperarTamano (z->ancho, z->alto, esperaRepintado))
            << "the window is " << describir (v.tamanoVentanaX()) << " in a parent of " << v.ancho << " x " << v.alto
            << ", not " << z->ancho << " x " << z->alto << " and painted over";
        // The size given is the zoom's: the window takes it as it is, and tells the host no other.
        for (size_t i = pedidos; i < v.tamanosPedidos.size(); ++i)
            EXPECT_EQ (v.tamanosPedidos[i], std::make_pair (z->ancho, z->alto))
                << "the window asked for " << describir (v.tamanosPedidos[i]);
        EXPECT_TRUE (sinMargenNegro (v.capturar())) << "at " << z->porcentaje << " %";
    }

    EXPECT_TRUE (llegaA (v, {}, nombre, zoom.porcentaje, esperaRepintado));
    EXPECT_TRUE (sinMargenNegro (v.capturar()));
    arrastrarDriveEnZoom (v, zoom);
    EXPECT_TRUE (manejadorXDelAnfitrion());
}

INSTANTIATE_TEST_SUITE_P (Zooms, RedimensionDelAnfitrion,
                          ::testing::Combine (::testing::Values (Via::interfaz, Via::padre, Via::ventanaX),
                                              ::testing::ValuesIn (zooms)),
                          [] (const ::testing::TestParamInfo<std::tuple<Via, Zoom>>& c) {
                              return std::string (nombreVia (std::get<0> (c.param))) + "_" +
                                     std::to_string (std::get<1> (c.param).porcentaje);
                          });

// Sizes of another shape, or beyond the limits: the window takes the largest of
// its own shape inside them, within 675 x 360 and 1800 x 960, tells the host
// that size once, and the exchange ends there, even with a host that gives the
// window its size again on every request. Through the interface a host may tell
// any numbers.
struct TamanoAjeno
{
    const char* nombre;
    int ancho, alto; // given by the host
    int anchoTomado, altoTomado;
    bool soloPorInterfaz; // no X window can have this size
};

const TamanoAjeno tamanosAjenos[] = {
    { "Wide", 1200, 480, 900, 480, false },
    { "Tall", 900, 900, 900, 480, false },
    { "AlmostTheShape", 1000, 540, 1000, 533, false },
    { "BelowTheSmallest", 300, 200, 675, 360, false },
    { "AboveTheLargest", 1990, 1190, 1800, 960, false },
    { "Nothing", 0, 0, 675, 360, true },
    { "Negative", -10, -40, 675, 360, true },
    { "AbsurdlyWide", 100000, 10, 675, 360, true },
};

class TamanoDeOtraForma : public ::testing::TestWithParam<Via>
{
};

TEST_P (TamanoDeOtraForma, TheWindowTakesTheNearestSizeItAllowsAndTellsTheHostOnce)
{
    const auto via = GetParam();
    VentanaAbierta a (1.0f, contenedorDe (via));
    ASSERT_ABIERTA (a);
    auto& v = *a.ventana;
    for (const auto& caso : tamanosAjenos)
    {
        if (caso.soloPorInterfaz && via != Via::interfaz)
            continue;
        SCOPED_TRACE (caso.nombre);
        const auto pedidos = v.tamanosPedidos.size();
        ASSERT_TRUE (redimensionar (v, via, caso.ancho, caso.alto));
        ASSERT_TRUE (v.esperarTamano (caso.anchoTomado, caso.altoTomado, esperaRepintado))
            << "the window is " << describir (v.tamanoVentanaX()) << " in a parent of " << v.ancho << " x " << v.alto
            << ", not " << caso.anchoTomado << " x " << caso.altoTomado;
        v.ocioDurante (std::chrono::milliseconds (200)); // time for any further exchange
        ASSERT_EQ (v.tamanosPedidos.size(), pedidos + 1) << "the window should tell the host its size once";
        EXPECT_EQ (v.tamanosPedidos.back(), std::make_pair (caso.anchoTomado, caso.altoTomado));
        EXPECT_EQ (v.tamanoVentanaX(), std::make_pair (caso.anchoTomado, caso.altoTomado));
        EXPECT_TRUE (sinMargenNegro (v.capturar()));
    }
}

INSTANTIATE_TEST_SUITE_P (Vias, TamanoDeOtraForma,
                          ::testing::Values (Via::interfaz, Via::padre, Via::ventanaX, Via::ventanaXInsistente),
                          [] (const ::testing::TestParamInfo<Via>& c) { return std::string (nombreVia (c.param)); });

//==============================================================================
// The windows shown on the screen, children of the root.
std::set<Window> ventanasVisibles()
{
    std::set<Window> visibles;
    Window raiz = 0, padre = 0, *hijas = nullptr;
    unsigned int n = 0;
    if (XQueryTree (pantalla, DefaultRootWindow (pantalla), &raiz, &padre, &hijas, &n) == 0)
        return visibles;
    for (unsigned int i = 0; i < n; ++i)
    {
        XWindowAttributes atributos;
        if (XGetWindowAttributes (pantalla, hijas[i], &atributos) != 0 && atributos.map_state == IsViewable)
            visibles.insert (hijas[i]);
    }
    if (hijas != nullptr)
        XFree (hijas);
    return visibles;
}

// Idle calls until a window shows that was not on the screen before (a menu
// the window opened); what the server has of it, of width 0 if none came in 5 s.
XWindowAttributes esperarMenu (Ventana& v, const std::set<Window>& antes)
{
    XWindowAttributes menu {};
    const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds (5);
    while (menu.width == 0 && std::chrono::steady_clock::now() < fin)
    {
        v.ocio();
        for (auto w : ventanasVisibles())
            if (antes.count (w) == 0)
                XGetWindowAttributes (pantalla, w, &menu);
    }
    return menu;
}

// A zoom chosen from the window's own menu (a right click on its background)
// resizes the window, which asks the host for its new size; the next window
// opened on the instance opens at that zoom, and asks for it from the start.
TEST (ZoomElegido, TheWindowAsksTheHostForItAndTheNextWindowOpensAtIt)
{
    const auto& mayor = zooms[4];
    {
        VentanaAbierta a;
        ASSERT_ABIERTA (a);
        auto& v = *a.ventana;
        const auto antes = ventanasVisibles();
        v.clicDerecho (xFondo, yFondo);
        const auto menu = esperarMenu (v, antes);
        ASSERT_GT (menu.width, 0) << "no menu came up";
        // Its last item, the largest zoom: inside its bottom edge.
        v.clicEnPantalla (menu.x + menu.width / 2, menu.y + menu.height - 8, std::chrono::milliseconds (400));
        ASSERT_TRUE (v.esperarTamano (mayor.ancho, mayor.alto, esperaRepintado))
            << "the window is " << describir (v.tamanoVentanaX()) << " in a parent of " << v.ancho << " x " << v.alto;
        EXPECT_EQ (std::make_pair (v.anchoPedido, v.altoPedido), std::make_pair (mayor.ancho, mayor.alto));
        EXPECT_TRUE (llegaA (v, {}, "zoom-menu", mayor.porcentaje, esperaRepintado));
    }

    Instancia instancia (*mundo);
    HiloDeAudio audio ({ &instancia }, false);
    ASSERT_TRUE (instancia.valida() && audio.esperarBloques (4));
    Ventana v (*mundo, instancia, pantalla, 1.0f, padre());
    ASSERT_TRUE (v.abierta());
    ASSERT_FALSE (v.tamanosPedidos.empty()) << "the window told the host no size as it opened";
    EXPECT_EQ (v.tamanosPedidos.front(), std::make_pair (mayor.ancho, mayor.alto));
    v.enviarTodos();
    ASSERT_TRUE (v.esperarTamano (mayor.ancho, mayor.alto, esperaPrimeraPintura))
        << "the window is " << describir (v.tamanoVentanaX());
    EXPECT_TRUE (llegaA (v, {}, "zoom-recordado", mayor.porcentaje, esperaRepintado));
}

//==============================================================================
// The header's presets and A/B used through the window, as a user uses them,
// and what the host gets of each step: every control at the value the step
// sets, each one that moves written within one touch (ui:touch), and no other
// written or touched. A factory preset's values are the bundle's preset's of
// that label, as lilv reads them for any host.

// The preset selector's arrows and name and the A/B pair in the 900 x 480
// canvas: Vocabulario.h's selectorPresetsZona { 300, 26, 232, 40 } and
// selectorABZona { 538, 26, 62, 40 }, the arrows the first and last 34 px of
// the selector (SelectorPresets.cpp).
constexpr int ySelector = 46;
constexpr int xAnterior = 317;
constexpr int xNombre = 416;
constexpr int xSiguiente = 515;
constexpr int xAB = 569;

enum class Accion
{
    siguiente, // a click on the preset selector's right arrow
    anterior,  // on its left arrow
    guardar,   // "Guardar preset…" from its menu by the keyboard, a name typed and Return
    ab         // a click on the A/B pair
};

struct Paso
{
    const char* nombre;
    Accion accion;
    const char* preset; // the bundle's preset whose values the host then holds,
    float drive;        // but for drive, if this is not NaN
};

// The user's presets follow the factory's, by name: "Prueba", saved on the
// way, then "Saturado", a state of fervox-render's at this drive.
constexpr float driveSaturado = 25.0f;
const char* const nombreGuardado = "Prueba";

const Paso pasos[] = {
    { "NextIsSuave", Accion::siguiente, "Suave", NAN },
    { "PreviousIsDefecto", Accion::anterior, "Defecto", NAN },
    { "SavingMovesNothing", Accion::guardar, "Defecto", NAN },
    { "NextIsTheUsersSaturado", Accion::siguiente, "Defecto", driveSaturado },
    { "BIsAtTheDefaults", Accion::ab, "Defecto", NAN },
    { "BackToA", Accion::ab, "Defecto", driveSaturado },
};

constexpr float toleranciaValor = 1e-4f; // in the control's units

bool delAnfitrion (std::uint32_t p)
{
    return p < mundo->numPuertos() && mundo->esControl (p) && mundo->esEntrada (p);
}

// Each port's value after a step: the preset's, the port's default where it names none.
std::vector<float> esperados (const Paso& paso)
{
    std::vector<float> v (mundo->numPuertos());
    for (std::uint32_t p = 0; p < mundo->numPuertos(); ++p)
        v[p] = mundo->defecto (p);
    for (const auto& [simbolo, valor] : mundo->preset (paso.preset))
        if (const auto p = mundo->puerto (simbolo.c_str()); p < mundo->numPuertos())
            v[p] = valor;
    if (!std::isnan (paso.drive))
        v[mundo->puerto ("drive")] = paso.drive;
    return v;
}

// The writes and touches of a step (from the given places in the window's
// lists), against the values the host held before it and must hold after.
::testing::AssertionResult recibido (const Ventana& v, size_t escrituras, size_t toques,
                                     const std::vector<float>& antes, const std::vector<float>& despues)
{
    for (auto k = escrituras; k < v.escrituras.size(); ++k)
        if (!delAnfitrion (v.escrituras[k].puerto))
            return ::testing::AssertionFailure() << "a write to port " << v.escrituras[k].puerto << ", no control";
    for (auto k = toques; k < v.toques.size(); ++k)
        if (!delAnfitrion (v.toques[k].puerto))
            return ::testing::AssertionFailure() << "a touch of port " << v.toques[k].puerto << ", no control";
    for (std::uint32_t p = 0; p < mundo->numPuertos(); ++p)
    {
        if (!delAnfitrion (p))
            continue;
        std::vector<float> valores;
        for (auto k = escrituras; k < v.escrituras.size(); ++k)
            if (v.escrituras[k].puerto == p)
                valores.push_back (v.escrituras[k].valor);
        std::vector<bool> empiezan;
        for (auto k = toques; k < v.toques.size(); ++k)
            if (v.toques[k].puerto == p)
                empiezan.push_back (v.toques[k].empieza);
        const auto& simbolo = mundo->simbolo (p);
        if (std::abs (despues[p] - antes[p]) <= toleranciaValor)
        {
            if (!valores.empty() || !empiezan.empty())
                return ::testing::AssertionFailure()
                       << simbolo << " was written or touched, though it stays at " << antes[p];
            continue;
        }
        if (valores.empty() || empiezan != std::vector<bool> { true, false })
            return ::testing::AssertionFailure() << simbolo << " should move from " << antes[p] << " to " << despues[p]
                                                 << " within one touch, and got " << valores.size() << " writes and "
                                                 << empiezan.size() << " touches";
        if (std::abs (valores.back() - despues[p]) > toleranciaValor)
            return ::testing::AssertionFailure() << simbolo << " is " << valores.back() << ", not " << despues[p];
    }
    return ::testing::AssertionSuccess();
}

TEST (PresetsYAB, StepsSavesAndComparesFromTheHeaderAndTheHostGetsEachStepWithinTouches)
{
    for (const auto* preset : { "Defecto", "Suave" })
        ASSERT_FALSE (mundo->preset (preset).empty()) << "the bundle has no preset " << preset;
    const auto carpeta = carpetaDatos() + "/Fervox 808/Presets";
    std::filesystem::create_directories (carpeta);
    ASSERT_TRUE (ejecutar ({ configuracion.render, "-q", "--drive", numero (driveSaturado), "--state-out",
                             carpeta + "/Saturado.fervox" }));

    VentanaAbierta a;
    ASSERT_ABIERTA (a);
    auto& v = *a.ventana;
    std::vector<float> valores (mundo->numPuertos());
    for (std::uint32_t p = 0; p < mundo->numPuertos(); ++p)
        valores[p] = a.instancia.valor (p);
    for (const auto& paso : pasos)
    {
        SCOPED_TRACE (paso.nombre);
        const auto escrituras = v.escrituras.size(), toques = v.toques.size();
        switch (paso.accion)
        {
            case Accion::siguiente:
                v.clicIzquierdo (xSiguiente, ySelector);
                break;
            case Accion::anterior:
                v.clicIzquierdo (xAnterior, ySelector);
                break;
            case Accion::ab:
                v.clicIzquierdo (xAB, ySelector);
                break;
            case Accion::guardar:
            {
                const auto antes = ventanasVisibles();
                v.clicIzquierdo (xNombre, ySelector);
                ASSERT_GT (esperarMenu (v, antes).width, 0) << "no preset menu came up";
                // Up from no item goes to the last: "Copiar A → B", "Siguiente", "Anterior", "Guardar preset…".
                for (int k = 0; k < 4; ++k)
                    v.pulsarTecla ("Up");
                v.pulsarTecla ("Return");
                v.ocioDurante (std::chrono::milliseconds (100)); // the name's field opens
                v.teclear (nombreGuardado);
                v.pulsarTecla ("Return");
                const auto archivo = carpeta + "/" + nombreGuardado + ".fervox";
                for (const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds (5);
                     !std::filesystem::exists (archivo) && std::chrono::steady_clock::now() < fin;)
                    v.ocioDurante (std::chrono::milliseconds (20));
                ASSERT_TRUE (std::filesystem::is_regular_file (archivo)) << "nothing saved as " << archivo;
                std::ifstream leido (archivo, std::ios::binary);
                std::string cabecera (4, '\0');
                leido.read (cabecera.data(), 4);
                EXPECT_EQ (cabecera, "VC2!") << archivo << " is no state block of the plug-in's";
                break;
            }
        }
        // The writes come as the click is handled; a loaded machine may take a while.
        const auto despues = esperados (paso);
        auto r = ::testing::AssertionFailure();
        for (const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds (5);
             !r && std::chrono::steady_clock::now() < fin;)
        {
            r = recibido (v, escrituras, toques, valores, despues);
            if (!r)
                v.ocioDurante (std::chrono::milliseconds (20));
        }
        EXPECT_TRUE (r);
        valores = despues;
    }
}

//==============================================================================
// The window opened and closed on one instance while its audio runs, beside a
// twin instance that never has a window. The host automates drive on both, so
// that the plug-in's parameters move on the audio thread while windows come
// and go. Both must sound the same, sample for sample; the windows must write
// nothing back; and nothing may pile up in the process or on the X server.
TEST (AbrirYCerrar, OverAndOverOnOneInstanceWhileItsAudioRuns)
{
    // The first windows make the caches every later one shares; the
    // framework's glyph cache then still grows a little for a while, less
    // each round (about 16, 9 and 4 KiB a round over rounds 5-20, 20-40 and
    // 40-60), where a window or a typeface left behind costs 90 KiB or more
    // every round.
    constexpr int vueltas = 40;
    constexpr int asentamiento = 20;
    // Half the windows closed at once, before any idle call; half after their first paint.
    const bool pintarAntesDeCerrar[] = { false, true };

    Instancia conVentana (*mundo), gemela (*mundo);
    ASSERT_TRUE (conVentana.valida() && gemela.valida());
    Automatizacion automatizacion;
    automatizacion.puerto = mundo->puerto ("drive");
    ASSERT_LT (automatizacion.puerto, mundo->numPuertos());
    automatizacion.valores[0] = 6.0f;
    automatizacion.valores[1] = 24.0f;
    automatizacion.bloquesPorValor = 20; // about a tenth of a second
    HiloDeAudio audio ({ &conVentana, &gemela }, true, automatizacion);
    ASSERT_TRUE (audio.esperarBloques (4));

    std::vector<Recursos> medidas;
    for (int vuelta = 0; vuelta < vueltas; ++vuelta)
    {
        {
            Ventana v (*mundo, conVentana, pantalla, 1.0f, padre());
            ASSERT_TRUE (v.abierta()) << "round " << vuelta;
            v.enviarTodos();
            if (pintarAntesDeCerrar[vuelta % 2])
            {
                ASSERT_TRUE (v.esperarPintura (esperaPrimeraPintura)) << "round " << vuelta;
                v.ocioDurante (std::chrono::milliseconds (60)); // the knob follows the automation
            }
            v.cerrar();
            EXPECT_TRUE (manejadorXDelAnfitrion()) << "round " << vuelta << ": another X error handler";
            EXPECT_TRUE (v.escrituras.empty()) << "round " << vuelta << ": " << v.escrituras.size()
                                               << " writes, the first to port " << v.escrituras.front().puerto;
            EXPECT_TRUE (v.toques.empty()) << "round " << vuelta;
        }
        ASSERT_TRUE (audio.esperarBloques (8)) << "the audio stopped after round " << vuelta;
        medidas.push_back (Recursos::medir (pantalla));
    }

    std::cout << "[ open and close ] " << audio.bloques() << " blocks run, the slowest run() "
              << audio.peorEjecucionMs() << " ms\n";
    for (int i : { 0, asentamiento - 1, vueltas - 1 })
        std::cout << "[ open and close ] after round " << i + 1 << ": " << medidas[(size_t) i].describir() << "\n";

    EXPECT_EQ (audio.bloquesNoFinitos(), 0);
    EXPECT_EQ (audio.bloquesSilenciosos(), 0) << "the plug-in fell silent";
    EXPECT_EQ (audio.bloquesDistintos(), 0) << "the instance with a window sounded unlike its twin";

    const auto& desde = medidas[asentamiento - 1];
    const auto& hasta = medidas.back();
    EXPECT_EQ (hasta.hilos, desde.hilos);
    EXPECT_EQ (hasta.descriptores, desde.descriptores);
    EXPECT_EQ (hasta.segmentosCompartidos, desde.segmentosCompartidos);
    EXPECT_EQ (hasta.ventanasX, desde.ventanasX);
    if (memoriaMedible)
    {
        // A window left behind would hold megabytes (each of its pictures is 900 x 480 x 4
        // bytes); what the framework's caches still take is a few KiB a round.
        constexpr long crecimientoMaximo = 512 * 1024;
        EXPECT_LT (hasta.montonUsado - desde.montonUsado, crecimientoMaximo)
            << "the heap grows, " << (hasta.montonUsado - desde.montonUsado) / (vueltas - asentamiento) / 1024
            << " KiB a round";
        EXPECT_LT (hasta.residente - desde.residente, 4 * crecimientoMaximo) << "the resident memory grows";
    }
    else
    {
        std::cout << "[ open and close ] memory not measured under a sanitizer\n";
    }
}

// A window closed while its knob is being dragged: the gesture it began for the
// host (ui:touch) must end, or the host keeps the control as touched.
TEST (AbrirYCerrar, AWindowClosedInTheMiddleOfADragEndsItsGesture)
{
    const auto drive = mundo->puerto ("drive");
    ASSERT_LT (drive, mundo->numPuertos());
    VentanaAbierta a;
    ASSERT_ABIERTA (a);
    auto& v = *a.ventana;
    v.pulsar (xDrive, yDrive);
    v.moverA (xDrive, yDrive - 40);
    ASSERT_FALSE (v.escrituras.empty()) << "the drag wrote nothing to the host";
    ASSERT_EQ (v.toques.size(), 1u);
    EXPECT_EQ (v.toques[0].puerto, drive);
    EXPECT_TRUE (v.toques[0].empieza);

    v.cerrar(); // the button still down
    ASSERT_EQ (v.toques.size(), 2u) << "the host was left with drive touched";
    EXPECT_EQ (v.toques[1].puerto, drive);
    EXPECT_FALSE (v.toques[1].empieza);
}
} // namespace

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    for (int i = 1; i < argc; ++i)
    {
        const std::string clave = argv[i];
        if (clave == "--servidor-desnudo")
        {
            configuracion.servidorDesnudo = true;
            continue;
        }
        std::string* destino = clave == "--bundle"        ? &configuracion.bundle
                               : clave == "--instantanea" ? &configuracion.instantanea
                               : clave == "--render"      ? &configuracion.render
                               : clave == "--referencias" ? &configuracion.referencias
                               : clave == "--capturas"    ? &configuracion.capturas
                                                          : nullptr;
        if (destino == nullptr || i + 1 == argc)
        {
            std::cerr << "unknown argument " << clave << "\n";
            return 2;
        }
        *destino = argv[++i];
    }
    if (configuracion.bundle.empty() || configuracion.instantanea.empty() || configuracion.render.empty() ||
        configuracion.referencias.empty() || configuracion.capturas.empty())
    {
        std::cerr << "usage: " << argv[0]
                  << " --bundle DIR --instantanea FERVOX_SNAPSHOT --render FERVOX_RENDER --referencias DIR"
                     " --capturas DIR [--servidor-desnudo]\n";
        return 2;
    }
    configuracion.capturas = std::filesystem::absolute (configuracion.capturas).string();
    std::filesystem::create_directories (configuracion.capturas);
    setenv ("XDG_CONFIG_HOME", carpetaAjustes().c_str(), 1);
    setenv ("XDG_DATA_HOME", carpetaDatos().c_str(), 1);
    ::testing::UnitTest::GetInstance()->listeners().Append (new Olvidar);

    XInitThreads(); // as suil does for X11 windows: their framework may use X from more than one thread
    pantalla = XOpenDisplay (nullptr);
    if (pantalla == nullptr)
    {
        const char* nombre = std::getenv ("DISPLAY");
        std::cerr << "no X display (DISPLAY=" << (nombre != nullptr ? nombre : "") << ")\n";
        return 1;
    }
    if (configuracion.servidorDesnudo)
    {
        conservarManejadorDeXlib();
        // What a window manager or a toolkit makes as it starts: none of it may be
        // there yet, or the window would not meet the server it is tried on.
        for (const char* nombre : { "WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_TAKE_FOCUS", "WM_STATE", "WM_CHANGE_STATE",
                                    "_NET_SUPPORTED", "_NET_WM_STATE", "_NET_WM_WINDOW_TYPE" })
            if (XInternAtom (pantalla, nombre, True) != 0)
            {
                std::cerr << "not a bare X server: the atom " << nombre << " is there already\n";
                return 1;
            }
    }
    else
    {
        vigilarErroresX (pantalla);
        // A toolkit makes these atoms as it starts, before any plug-in is loaded.
        XInternAtom (pantalla, "WM_PROTOCOLS", False);
        XInternAtom (pantalla, "WM_DELETE_WINDOW", False);
    }

    Mundo m (configuracion.bundle);
    if (!m.error().empty())
    {
        std::cerr << m.error() << "\n";
        return 1;
    }
    Referencias r (configuracion.instantanea, configuracion.referencias, configuracion.capturas);
    mundo = &m;
    referencias = &r;

    int resultado = RUN_ALL_TESTS();
    const auto errores = erroresX();
    for (const auto& [tipo, n] : errores.ajenosPorTipo)
        std::cout << "X errors on the window's own connection (ignored): " << n << " x " << tipo << "\n";
    if (errores.propios > 0)
    {
        std::cout << errores.propios << " X errors on the host's own connection\n";
        resultado = 1;
    }
    if (!manejadorXDelAnfitrion())
    {
        std::cout << "the window left another X error handler in the host's place\n";
        resultado = 1;
    }
    XSync (pantalla, False);
    if (configuracion.servidorDesnudo)
        std::cout << "[ bare server ] the host is still running, under Xlib's own X error handler\n";
    XCloseDisplay (pantalla);
    return resultado;
}

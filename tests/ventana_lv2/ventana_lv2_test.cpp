// The plug-in's window as an LV2 X11 UI in a host of the test's own, on the X
// server the test runs under (ventana_lv2.sh starts a virtual one): its pixels
// against the reference pictures, the drive knob dragged with the mouse,
// controls the host changes, and the window opened and closed over and over
// while the plug-in's audio runs.
//
//   fervox-ventana-lv2 --bundle DIR --instantanea FERVOX_SNAPSHOT --referencias DIR --capturas DIR
//                      [--servidor-desnudo]
//
// Every capture is left in the --capturas folder, beside the fervox-snapshot
// pictures it was compared with.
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
#include <iostream>
#include <memory>
#include <set>

namespace
{
using namespace ventana_lv2;

struct Configuracion
{
    std::string bundle, instantanea, referencias, capturas;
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

// The drive knob's centre in the 900 x 480 canvas (Editor::resized).
constexpr int xDrive = 450;
constexpr int yDrive = 262;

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

std::string ajuste (const char* simbolo, float valor)
{
    char texto[64];
    std::snprintf (texto, sizeof texto, "%s=%g", simbolo, (double) valor);
    return texto;
}

// A fresh instance with its audio running on silence (so that the meters stay
// at rest), and its window opened as a host opens it, up to its first complete paint.
struct VentanaAbierta
{
    explicit VentanaAbierta (float escala = 1.0f)
    {
        if (!instancia.valida() || !audio.esperarBloques (4))
            return;
        ventana = std::make_unique<Ventana> (*mundo, instancia, pantalla, escala, padre());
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

#define ASSERT_ABIERTA(a)                                                                                              \
    ASSERT_TRUE ((a).instancia.valida());                                                                              \
    ASSERT_TRUE ((a).ventana != nullptr && (a).ventana->abierta()) << "instantiate gave no window";                    \
    ASSERT_TRUE ((a).pintada) << "no complete paint in " << esperaPrimeraPintura << " s";                              \
    ASSERT_TRUE (manejadorXDelAnfitrion()) << "the window put another X error handler in the host's place"

// A capture against the pictures of the given settings at every clock the window
// may show, from the last one seen in it; the capture is kept as `nombre`.png.
::testing::AssertionResult pareceA (const Imagen& captura, const std::vector<std::string>& ajustes, int escala,
                                    Ventana& v, const std::string& nombre)
{
    escribirPng (captura, configuracion.capturas + "/" + nombre + ".png");
    const int desde = v.pasosDeRelojVistos, hasta = std::max (desde, v.pasosDeRelojPosibles());
    const auto c = referencias->buscar (captura, ajustes, escala, desde, hasta);
    std::cout << "[ " << nombre << " ] against " << std::filesystem::path (c.archivo).filename().string() << ": "
              << c.diferencia.describir() << std::endl;
    if (!c.diferencia.dentroDeTolerancia())
        return ::testing::AssertionFailure()
               << nombre << ".png is none of the pictures for clocks " << desde / 10.0 << " to " << hasta / 10.0
               << "; the closest, " << c.archivo << ": " << c.diferencia.describir();
    v.pasosDeRelojVistos = c.pasos;
    return ::testing::AssertionSuccess();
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
    if (configuracion.bundle.empty() || configuracion.instantanea.empty() || configuracion.referencias.empty() ||
        configuracion.capturas.empty())
    {
        std::cerr << "usage: " << argv[0]
                  << " --bundle DIR --instantanea FERVOX_SNAPSHOT --referencias DIR --capturas DIR"
                     " [--servidor-desnudo]\n";
        return 2;
    }
    std::filesystem::create_directories (configuracion.capturas);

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

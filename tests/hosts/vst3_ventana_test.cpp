// The plug-in's window as a VST3 host embeds it on Linux, written out: the
// module's entry points, its factory, the component and the controller
// connected, the "editor" view set in a frame of the test's own that gives
// the plug-in a run loop, attached to an X window of the test's own and
// resized as a host resizes it, and used with XTest's pointer and keys while
// the host notes the edits the controller sends it. It needs an X server:
// ctest runs these under xvfb-run (Vst3Vista); with no DISPLAY they are skipped.

#include "Anfitrion.h"
#include "VentanaX11.h"
#include "editor/Vocabulario.h"
#include "processor/PresetsFabrica.h"

#include <juce_audio_processors/juce_audio_processors.h>

#ifndef JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY
#define JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY 1
#endif
#include <juce_audio_processors/format_types/juce_VST3Headers.h>

#include <dlfcn.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace
{
namespace sb = Steinberg;
namespace vst = Steinberg::Vst;
using Reloj = std::chrono::steady_clock;

bool mismoIid (const sb::TUID a, const sb::TUID b)
{
    return std::memcmp (a, b, sizeof (sb::TUID)) == 0;
}

// A host's object on the test's stack: the plug-in may count references to it,
// and it outlives every one of them.
#define FERVOX_SIN_RECUENTO                                                                                            \
    sb::uint32 PLUGIN_API addRef() override                                                                            \
    {                                                                                                                  \
        return 1;                                                                                                      \
    }                                                                                                                  \
    sb::uint32 PLUGIN_API release() override                                                                           \
    {                                                                                                                  \
        return 1;                                                                                                      \
    }

// The host's application, as the plug-in's objects are initialised with it.
class Aplicacion : public vst::IHostApplication
{
public:
    sb::tresult PLUGIN_API queryInterface (const sb::TUID id, void** objeto) override
    {
        *objeto = mismoIid (id, vst::IHostApplication::iid) || mismoIid (id, sb::FUnknown::iid) ? this : nullptr;
        return *objeto != nullptr ? sb::kResultOk : sb::kNoInterface;
    }
    FERVOX_SIN_RECUENTO
    sb::tresult PLUGIN_API getName (vst::String128 nombre) override
    {
        const char* const propio = "fervox-host-tests";
        for (size_t i = 0; i <= std::strlen (propio); ++i)
            nombre[i] = (vst::TChar) propio[i];
        return sb::kResultOk;
    }
    sb::tresult PLUGIN_API createInstance (sb::TUID, sb::TUID, void** objeto) override
    {
        *objeto = nullptr;
        return sb::kNotImplemented;
    }
};

// The host's end of the controller's edits: every beginEdit, performEdit and
// endEdit, in the order they came.
class Ediciones : public vst::IComponentHandler
{
public:
    enum class Tipo
    {
        empieza,
        valor,
        termina
    };
    struct Edicion
    {
        Tipo tipo;
        vst::ParamID id;
        vst::ParamValue normalizado;
    };

    sb::tresult PLUGIN_API queryInterface (const sb::TUID id, void** objeto) override
    {
        *objeto = mismoIid (id, vst::IComponentHandler::iid) || mismoIid (id, sb::FUnknown::iid) ? this : nullptr;
        return *objeto != nullptr ? sb::kResultOk : sb::kNoInterface;
    }
    FERVOX_SIN_RECUENTO
    sb::tresult PLUGIN_API beginEdit (vst::ParamID id) override { return anotar ({ Tipo::empieza, id, 0.0 }); }
    sb::tresult PLUGIN_API performEdit (vst::ParamID id, vst::ParamValue v) override
    {
        return anotar ({ Tipo::valor, id, v });
    }
    sb::tresult PLUGIN_API endEdit (vst::ParamID id) override { return anotar ({ Tipo::termina, id, 0.0 }); }
    sb::tresult PLUGIN_API restartComponent (sb::int32) override { return sb::kResultOk; }

    std::vector<Edicion> lista;

private:
    sb::tresult anotar (const Edicion& e)
    {
        lista.push_back (e);
        return sb::kResultOk;
    }
};

// The bundle's binary, entered as a host enters it. It stays loaded for the
// rest of the process, as hosts keep theirs: the framework inside starts
// threads of its own that outlive the module's exit.
class Modulo
{
public:
    explicit Modulo (const char* ruta)
    {
        biblioteca = dlopen (ruta, RTLD_NOW | RTLD_LOCAL);
        if (biblioteca == nullptr)
        {
            error = dlerror();
            return;
        }
        using Entrada = bool (*) (void*);
        using Fabrica = sb::IPluginFactory*(PLUGIN_API*) ();
        const auto entrada = reinterpret_cast<Entrada> (dlsym (biblioteca, "ModuleEntry"));
        const auto fabricaDe = reinterpret_cast<Fabrica> (dlsym (biblioteca, "GetPluginFactory"));
        salida = reinterpret_cast<bool (*)()> (dlsym (biblioteca, "ModuleExit"));
        if (entrada == nullptr || fabricaDe == nullptr || salida == nullptr || !entrada (biblioteca))
        {
            error = "no VST3 entry points in " + std::string (ruta);
            salida = nullptr;
            return;
        }
        fabrica = fabricaDe();
    }
    ~Modulo()
    {
        if (fabrica != nullptr)
            fabrica->release();
        if (salida != nullptr)
            salida();
    }
    Modulo (const Modulo&) = delete;
    Modulo& operator= (const Modulo&) = delete;

    void* biblioteca = nullptr;
    sb::IPluginFactory* fabrica = nullptr;
    std::string error;

private:
    bool (*salida)() = nullptr;
};

// The component and its controller, made by the factory, initialised and
// connected to each other, as a host sets a plug-in up.
class Plugin
{
public:
    Plugin (sb::IPluginFactory& fabrica, Aplicacion& aplicacion)
    {
        for (sb::int32 i = 0; i < fabrica.countClasses() && componente == nullptr; ++i)
        {
            sb::PClassInfo clase;
            if (fabrica.getClassInfo (i, &clase) == sb::kResultOk &&
                std::strcmp (clase.category, kVstAudioEffectClass) == 0)
                fabrica.createInstance (clase.cid, vst::IComponent::iid, reinterpret_cast<void**> (&componente));
        }
        sb::TUID clase {};
        if (componente == nullptr || componente->initialize (&aplicacion) != sb::kResultOk ||
            componente->getControllerClassId (clase) != sb::kResultOk)
            return;
        fabrica.createInstance (clase, vst::IEditController::iid, reinterpret_cast<void**> (&controlador));
        if (controlador == nullptr || controlador->initialize (&aplicacion) != sb::kResultOk)
            return;
        componente->queryInterface (vst::IConnectionPoint::iid, reinterpret_cast<void**> (&puntoComponente));
        controlador->queryInterface (vst::IConnectionPoint::iid, reinterpret_cast<void**> (&puntoControlador));
        if (puntoComponente == nullptr || puntoControlador == nullptr)
            return;
        conectados = puntoComponente->connect (puntoControlador) == sb::kResultOk &&
                     puntoControlador->connect (puntoComponente) == sb::kResultOk;
    }
    ~Plugin()
    {
        if (conectados)
        {
            puntoComponente->disconnect (puntoControlador);
            puntoControlador->disconnect (puntoComponente);
        }
        for (auto* punto : { puntoComponente, puntoControlador })
            if (punto != nullptr)
                punto->release();
        if (controlador != nullptr)
        {
            controlador->terminate();
            controlador->release();
        }
        if (componente != nullptr)
        {
            componente->terminate();
            componente->release();
        }
    }
    Plugin (const Plugin&) = delete;
    Plugin& operator= (const Plugin&) = delete;

    bool valido() const { return conectados; }

    vst::IComponent* componente = nullptr;
    vst::IEditController* controlador = nullptr;

private:
    vst::IConnectionPoint* puntoComponente = nullptr;
    vst::IConnectionPoint* puntoControlador = nullptr;
    bool conectados = false;
};

// The host's frame around the view: a request to resize it is granted, as a
// host grants it (its window resized, then the view told through onSize), and
// the plug-in's file descriptors are served by the host's run loop, which
// runs while the test waits.
class Marco : public sb::IPlugFrame, public sb::Linux::IRunLoop
{
public:
    sb::tresult PLUGIN_API queryInterface (const sb::TUID id, void** objeto) override
    {
        if (mismoIid (id, sb::IPlugFrame::iid) || mismoIid (id, sb::FUnknown::iid))
            *objeto = static_cast<sb::IPlugFrame*> (this);
        else if (mismoIid (id, sb::Linux::IRunLoop::iid))
            *objeto = static_cast<sb::Linux::IRunLoop*> (this);
        else
            *objeto = nullptr;
        return *objeto != nullptr ? sb::kResultOk : sb::kNoInterface;
    }
    FERVOX_SIN_RECUENTO

    sb::tresult PLUGIN_API resizeView (sb::IPlugView* vista, sb::ViewRect* tamano) override
    {
        if (vista == nullptr || tamano == nullptr)
            return sb::kInvalidArgument;
        pedidos.push_back (*tamano);
        if (redimensionarVentana)
            redimensionarVentana (tamano->getWidth(), tamano->getHeight());
        return vista->onSize (tamano);
    }

    sb::tresult PLUGIN_API registerEventHandler (sb::Linux::IEventHandler* manejador,
                                                 sb::Linux::FileDescriptor fd) override
    {
        if (manejador == nullptr)
            return sb::kInvalidArgument;
        manejadores.push_back ({ manejador, fd });
        return sb::kResultTrue;
    }
    sb::tresult PLUGIN_API unregisterEventHandler (sb::Linux::IEventHandler* manejador) override
    {
        quitar (manejadores, manejador);
        return sb::kResultTrue;
    }
    sb::tresult PLUGIN_API registerTimer (sb::Linux::ITimerHandler* manejador, sb::Linux::TimerInterval ms) override
    {
        if (manejador == nullptr || ms == 0)
            return sb::kInvalidArgument;
        temporizadores.push_back ({ manejador, std::chrono::milliseconds (ms), Reloj::now() });
        return sb::kResultTrue;
    }
    sb::tresult PLUGIN_API unregisterTimer (sb::Linux::ITimerHandler* manejador) override
    {
        quitar (temporizadores, manejador);
        return sb::kResultTrue;
    }

    bool conBucle() const { return !manejadores.empty(); }

    // The run loop for a while: every descriptor that can be read, to its
    // handler; every timer that is due. A handler may register or unregister
    // any of them as it runs.
    void correr (std::chrono::milliseconds tiempo)
    {
        const auto fin = Reloj::now() + tiempo;
        do
        {
            std::vector<pollfd> fds;
            for (const auto& m : manejadores)
                fds.push_back ({ m.fd, POLLIN, 0 });
            poll (fds.data(), (nfds_t) fds.size(), 2);
            const auto listos = manejadores;
            for (size_t i = 0; i < fds.size(); ++i)
                if ((fds[i].revents & POLLIN) != 0 && registrado (listos[i]))
                    listos[i].manejador->onFDIsSet (listos[i].fd);
            for (size_t i = 0; i < temporizadores.size(); ++i)
                if (Reloj::now() >= temporizadores[i].siguiente)
                {
                    temporizadores[i].siguiente = Reloj::now() + temporizadores[i].periodo;
                    temporizadores[i].manejador->onTimer();
                }
        } while (Reloj::now() < fin);
    }

    std::function<void (int, int)> redimensionarVentana;
    std::vector<sb::ViewRect> pedidos; // every resizeView, in order

private:
    struct Manejador
    {
        sb::Linux::IEventHandler* manejador;
        sb::Linux::FileDescriptor fd;
    };
    struct Temporizador
    {
        sb::Linux::ITimerHandler* manejador;
        std::chrono::milliseconds periodo;
        Reloj::time_point siguiente;
    };

    // Every entry of a handler's out of its list.
    template <typename Lista, typename Manejado>
    static void quitar (Lista& lista, const Manejado* manejador)
    {
        lista.erase (std::remove_if (lista.begin(), lista.end(),
                                     [manejador] (const auto& e) { return e.manejador == manejador; }),
                     lista.end());
    }

    bool registrado (const Manejador& m) const
    {
        return std::any_of (manejadores.begin(), manejadores.end(),
                            [&] (const Manejador& o) { return o.manejador == m.manejador && o.fd == m.fd; });
    }

    std::vector<Manejador> manejadores;
    std::vector<Temporizador> temporizadores;
};

// The parent's own colour: no pixel of the painted window has it.
constexpr std::uint32_t colorPadre = 0x00FF80;

struct Tamano
{
    int ancho, alto;
};

// What the X server shows of the host's window at a size: that the plug-in's
// window covers it all (none of the parent's colour) and draws no black margin
// (no row or column all near black; the window's own picture has none).
::testing::AssertionResult cubierta (const std::vector<std::uint8_t>& rgb, Tamano t)
{
    if (rgb.size() != (size_t) t.ancho * (size_t) t.alto * 3)
        return ::testing::AssertionFailure() << "no picture of the window";
    const auto pixel = [&] (int x, int y) { return &rgb[((size_t) y * (size_t) t.ancho + (size_t) x) * 3]; };
    const auto negro = [&] (int x, int y)
    {
        const auto* p = pixel (x, y);
        return std::max ({ p[0], p[1], p[2] }) <= 8;
    };
    long delPadre = 0;
    std::vector<int> negrosPorColumna ((size_t) t.ancho);
    for (int y = 0; y < t.alto; ++y)
    {
        int negrosEnFila = 0;
        for (int x = 0; x < t.ancho; ++x)
        {
            const auto* p = pixel (x, y);
            delPadre += ((std::uint32_t) p[0] << 16 | (std::uint32_t) p[1] << 8 | p[2]) == colorPadre ? 1 : 0;
            const bool n = negro (x, y);
            negrosEnFila += n ? 1 : 0;
            negrosPorColumna[(size_t) x] += n ? 1 : 0;
        }
        if (negrosEnFila == t.ancho)
            return ::testing::AssertionFailure() << "row " << y << " is black";
    }
    if (delPadre > 0)
        return ::testing::AssertionFailure() << delPadre << " pixels of the host's window are bare";
    for (int x = 0; x < t.ancho; ++x)
        if (negrosPorColumna[(size_t) x] == t.alto)
            return ::testing::AssertionFailure() << "column " << x << " is black";
    return ::testing::AssertionSuccess();
}

// One of the user's folders, replaced by one of the test's own so that the
// user's files are never touched: the window's settings, where it remembers
// the zoom (so that it opens at 100 %), and its data, where it keeps the
// user's presets (so that the list holds only the test's).
class CarpetaPropia
{
public:
    explicit CarpetaPropia (const char* variableXdg)
        : variable (variableXdg)
    {
        if (const char* v = std::getenv (variable))
            anterior = v;
        carpeta.createDirectory();
        setenv (variable, carpeta.getFullPathName().toRawUTF8(), 1);
    }
    ~CarpetaPropia()
    {
        if (anterior.has_value())
            setenv (variable, anterior->c_str(), 1);
        else
            unsetenv (variable);
        carpeta.deleteRecursively();
    }

    const juce::File& ruta() const { return carpeta; }

private:
    const char* const variable;
    const juce::File carpeta = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                   .getNonexistentChildFile (juce::String ("fervox-vista-") + variable, {}, false);
    std::optional<std::string> anterior;
};

// The plug-in's view made and attached to a window of the host's at 100 %,
// the size it asks for as it opens.
class Vst3Vista : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* pantallaX = std::getenv ("DISPLAY");
        if (pantallaX == nullptr || *pantallaX == '\0')
            GTEST_SKIP() << "no X server (DISPLAY is empty): ctest runs these under xvfb-run";
        ASSERT_TRUE (pantalla.abierta()) << "cannot open DISPLAY " << pantallaX;
        ASSERT_TRUE (modulo.error.empty()) << modulo.error;
        ASSERT_NE (modulo.fabrica, nullptr);
        plugin = std::make_unique<Plugin> (*modulo.fabrica, aplicacion);
        ASSERT_TRUE (plugin->valido()) << "the component and the controller were not made and connected";
        ASSERT_EQ (plugin->controlador->setComponentHandler (&ediciones), sb::kResultTrue);
        vista = plugin->controlador->createView (vst::ViewType::kEditor);
        ASSERT_NE (vista, nullptr) << "no editor view";
        ASSERT_EQ (vista->isPlatformTypeSupported (sb::kPlatformTypeX11EmbedWindowID), sb::kResultTrue);

        padre = pantalla.crearVentana (100, 100, 900, 480, colorPadre);
        marco.redimensionarVentana = [this] (int ancho, int alto) { pantalla.redimensionar (padre, ancho, alto); };
        ASSERT_EQ (vista->setFrame (&marco), sb::kResultTrue);
        ASSERT_EQ (vista->attached (reinterpret_cast<void*> (padre), sb::kPlatformTypeX11EmbedWindowID),
                   sb::kResultTrue);
        adjunta = true;
        ASSERT_TRUE (marco.conBucle()) << "the plug-in registered nothing with the host's run loop";
        ASSERT_TRUE (esperar ({ 900, 480 }, 30.0)) << "the window never painted at 900 x 480";
    }

    void TearDown() override
    {
        if (vista != nullptr)
        {
            if (adjunta)
                vista->removed();
            vista->setFrame (nullptr);
            vista->release();
        }
        plugin.reset();
        if (padre != 0)
            pantalla.destruir (padre);
        if (pantalla.abierta())
        {
            EXPECT_EQ (pantalla.erroresPropios(), 0) << "X errors on the host's own connection";
        }
    }

    // The plug-in's own X window, inside the host's.
    std::uintptr_t ventanaDelPlugin() const
    {
        const auto hijas = pantalla.hijas (padre);
        return hijas.size() == 1 ? hijas.front() : 0;
    }

    // The run loop until the plug-in's window is of this size and covers the
    // host's window, of the same size, with its picture; false after `segundos`.
    bool esperar (Tamano t, double segundos)
    {
        const auto fin =
            Reloj::now() + std::chrono::duration_cast<Reloj::duration> (std::chrono::duration<double> (segundos));
        do
        {
            marco.correr (std::chrono::milliseconds (20));
            const auto propia = ventanaDelPlugin();
            if (propia != 0 && pantalla.tamano (propia) == std::make_pair (t.ancho, t.alto) &&
                pantalla.tamano (padre) == std::make_pair (t.ancho, t.alto) &&
                cubierta (pantalla.capturar (padre, t.ancho, t.alto), t))
                return true;
        } while (Reloj::now() < fin);
        return false;
    }

    // A user's hand on the window at 100 %, in the canvas's points: the
    // pointer brought there, then the button pressed and released, with the
    // host's run loop between as a user's pauses give it. A key pressed and
    // released; a text typed, key by key.
    void clic (juce::Point<int> enLienzo)
    {
        const auto [x, y] = pantalla.enPantalla (ventanaDelPlugin());
        pantalla.moverPuntero (x + enLienzo.x, y + enLienzo.y);
        marco.correr (std::chrono::milliseconds (30));
        pantalla.boton (true);
        marco.correr (std::chrono::milliseconds (30));
        pantalla.boton (false);
        marco.correr (std::chrono::milliseconds (60));
    }
    void pulsar (const std::string& tecla)
    {
        pantalla.tecla (tecla, true);
        marco.correr (std::chrono::milliseconds (15));
        pantalla.tecla (tecla, false);
        marco.correr (std::chrono::milliseconds (15));
    }
    void escribir (const std::string& texto)
    {
        for (const char c : texto)
            pulsar (std::string (1, c));
    }

    // The run loop until a window that was not on the screen before shows (the
    // menu, a window of its own); false after `segundos`.
    bool esperarVentanaNueva (const std::vector<std::uintptr_t>& antes, double segundos)
    {
        const auto fin =
            Reloj::now() + std::chrono::duration_cast<Reloj::duration> (std::chrono::duration<double> (segundos));
        do
        {
            marco.correr (std::chrono::milliseconds (20));
            for (const auto w : pantalla.visibles())
                if (std::find (antes.begin(), antes.end(), w) == antes.end())
                    return true;
        } while (Reloj::now() < fin);
        return false;
    }

    CarpetaPropia ajustes { "XDG_CONFIG_HOME" }, datos { "XDG_DATA_HOME" };
    ventana_x11::Pantalla pantalla;
    Modulo modulo { FERVOX_VST3_SO };
    Aplicacion aplicacion;
    Ediciones ediciones;
    std::unique_ptr<Plugin> plugin;
    Marco marco;
    sb::IPlugView* vista = nullptr;
    std::uintptr_t padre = 0;
    bool adjunta = false;
};

// Rectangles a host may propose as the user drags the window's edge, and what
// the view must answer: its own shape (900 : 480) within 675 x 360 and
// 1800 x 960, at the rectangle's own place. Off the shape the framework rounds
// the height up to a whole pixel: within a pixel.
struct Propuesta
{
    const char* nombre;
    sb::ViewRect propuesta;
    sb::ViewRect respuesta;
    int tolerancia; // pixels, on the width and the height
};

const Propuesta propuestas[] = {
    { "Zoom75", { 0, 0, 675, 360 }, { 0, 0, 675, 360 }, 0 },
    { "Zoom100", { 0, 0, 900, 480 }, { 0, 0, 900, 480 }, 0 },
    { "Zoom125", { 0, 0, 1125, 600 }, { 0, 0, 1125, 600 }, 0 },
    { "Zoom150", { 0, 0, 1350, 720 }, { 0, 0, 1350, 720 }, 0 },
    { "Zoom200", { 0, 0, 1800, 960 }, { 0, 0, 1800, 960 }, 0 },
    { "Wide", { 0, 0, 1200, 480 }, { 0, 0, 900, 480 }, 0 },
    { "Tall", { 0, 0, 900, 900 }, { 0, 0, 900, 480 }, 0 },
    { "AlmostTheShape", { 0, 0, 1000, 540 }, { 0, 0, 1000, 533 }, 1 },
    { "AtAPlace", { 40, 30, 1240, 510 }, { 40, 30, 940, 510 }, 0 },
    { "Huge", { 0, 0, 5000, 5000 }, { 0, 0, 1800, 960 }, 0 },
    { "Nothing", { 0, 0, 0, 0 }, { 0, 0, 675, 360 }, 0 },
    { "AbsurdlyWide", { 0, 0, 100000, 10 }, { 0, 0, 675, 360 }, 0 },
    { "Negative", { 0, 0, -50, -50 }, { 0, 0, 675, 360 }, 0 },
    { "Inverted", { 200, 100, 100, 50 }, { 200, 100, 875, 460 }, 0 },
};

TEST_F (Vst3Vista, IsResizableAndKeepsItsShapeAndLimitsForWhatAHostProposes)
{
    EXPECT_EQ (vista->canResize(), sb::kResultTrue);
    for (const auto& caso : propuestas)
    {
        SCOPED_TRACE (caso.nombre);
        auto r = caso.propuesta;
        ASSERT_EQ (vista->checkSizeConstraint (&r), sb::kResultTrue);
        EXPECT_EQ (r.left, caso.respuesta.left);
        EXPECT_EQ (r.top, caso.respuesta.top);
        EXPECT_NEAR (r.getWidth(), caso.respuesta.getWidth(), caso.tolerancia);
        EXPECT_NEAR (r.getHeight(), caso.respuesta.getHeight(), caso.tolerancia);
        // The answer is one the view takes as it is.
        auto otraVez = r;
        ASSERT_EQ (vista->checkSizeConstraint (&otraVez), sb::kResultTrue);
        EXPECT_EQ (otraVez.getWidth(), r.getWidth());
        EXPECT_EQ (otraVez.getHeight(), r.getHeight());
    }
    // Checking a size changes none.
    sb::ViewRect ahora;
    ASSERT_EQ (vista->getSize (&ahora), sb::kResultTrue);
    EXPECT_EQ (ahora.getWidth(), 900);
    EXPECT_EQ (ahora.getHeight(), 480);
}

// Every zoom's size, each reached from another, growing and shrinking: the
// host resizes its window and tells the view, which takes the size, reports
// it back, and whose X window fills the host's with its picture.
TEST_F (Vst3Vista, TakesEachZoomsSizeThatTheHostGivesAndFillsTheHostsWindow)
{
    const Tamano zooms[] = { { 1800, 960 }, { 675, 360 }, { 1125, 600 }, { 900, 480 }, { 1350, 720 } };
    for (const auto& t : zooms)
    {
        SCOPED_TRACE (std::to_string (t.ancho) + " x " + std::to_string (t.alto));
        const auto pedidos = marco.pedidos.size();
        pantalla.redimensionar (padre, t.ancho, t.alto);
        sb::ViewRect r (0, 0, t.ancho, t.alto);
        ASSERT_EQ (vista->onSize (&r), sb::kResultTrue);
        sb::ViewRect dado;
        ASSERT_EQ (vista->getSize (&dado), sb::kResultTrue);
        EXPECT_EQ (dado.getWidth(), t.ancho);
        EXPECT_EQ (dado.getHeight(), t.alto);
        EXPECT_TRUE (esperar (t, 10.0)) << "the plug-in's X window is " << pantalla.tamano (ventanaDelPlugin()).first
                                        << " x " << pantalla.tamano (ventanaDelPlugin()).second;
        // The size it was given is its own: it asks the host for no other.
        for (size_t i = pedidos; i < marco.pedidos.size(); ++i)
        {
            EXPECT_EQ (marco.pedidos[i].getWidth(), t.ancho);
            EXPECT_EQ (marco.pedidos[i].getHeight(), t.alto);
        }
    }
}

//==============================================================================
// The header's presets and A/B used through the window, as a user uses them,
// and what the host gets of each step: every parameter at the value the step
// sets, each one that moves in one gesture (beginEdit, its values, endEdit),
// and no other edited.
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
    int deFabrica; // the factory preset (its row) whose values the host then holds,
    float drive;   // but for drive, if this is not NaN
};

// The user's presets follow the factory's, by name: "Prueba", saved on the
// way, then "Saturado", a state of fervox-render's at this drive.
constexpr float driveSaturado = 25.0f;
const char* const nombreGuardado = "Prueba";

const Paso pasos[] = {
    { "NextIsSuave", Accion::siguiente, 1, NAN },
    { "PreviousIsDefecto", Accion::anterior, 0, NAN },
    { "SavingMovesNothing", Accion::guardar, 0, NAN },
    { "NextIsTheUsersSaturado", Accion::siguiente, 0, driveSaturado },
    { "BIsAtTheDefaults", Accion::ab, 0, NAN },
    { "BackToA", Accion::ab, 0, driveSaturado },
};

// What the host holds: each of tabla's parameters in its own units.
using ValoresVistos = std::vector<float>;
constexpr float toleranciaValor = 1e-3f; // in the parameter's units: the normalised value's rounding

ValoresVistos esperados (const Paso& paso)
{
    auto v = fervox::presets::valoresDe (fervox::presets::deFabrica[paso.deFabrica]);
    if (!std::isnan (paso.drive))
        v[fervox::idParam::drive] = paso.drive;
    ValoresVistos r;
    for (const auto& fila : anfitrion::tabla)
        r.push_back (v.count (fila.id) != 0 ? v[fila.id] : fila.defecto);
    return r;
}

// The edits of a step, against what the host held before it and what it must hold after.
::testing::AssertionResult recibido (const std::vector<Ediciones::Edicion>& delPaso, const ValoresVistos& antes,
                                     const ValoresVistos& despues)
{
    for (const auto& e : delPaso)
        if (std::none_of (std::begin (anfitrion::tabla), std::end (anfitrion::tabla),
                          [&] (const auto& fila) { return fila.numero == e.id; }))
            return ::testing::AssertionFailure() << "an edit of parameter " << e.id << ", which is none of the table's";
    for (size_t i = 0; i < std::size (anfitrion::tabla); ++i)
    {
        const auto& fila = anfitrion::tabla[i];
        std::vector<Ediciones::Edicion> suyas;
        std::copy_if (delPaso.begin(), delPaso.end(), std::back_inserter (suyas),
                      [&] (const auto& e) { return e.id == fila.numero; });
        if (std::abs (despues[i] - antes[i]) <= toleranciaValor)
        {
            if (!suyas.empty())
                return ::testing::AssertionFailure() << fila.id << " was edited, though it stays at " << antes[i];
            continue;
        }
        const bool unGesto = suyas.size() >= 3 && suyas.front().tipo == Ediciones::Tipo::empieza &&
                             suyas.back().tipo == Ediciones::Tipo::termina &&
                             std::all_of (suyas.begin() + 1, suyas.end() - 1,
                                          [] (const auto& e) { return e.tipo == Ediciones::Tipo::valor; });
        if (!unGesto)
            return ::testing::AssertionFailure() << fila.id << " should move from " << antes[i] << " to " << despues[i]
                                                 << " in one gesture, and got " << suyas.size() << " edits";
        const float final = anfitrion::enUnidades (fila, (float) suyas[suyas.size() - 2].normalizado);
        if (std::abs (final - despues[i]) > toleranciaValor)
            return ::testing::AssertionFailure() << fila.id << " is " << final << ", not " << despues[i];
    }
    return ::testing::AssertionSuccess();
}

TEST_F (Vst3Vista, StepsSavesAndComparesPresetsFromItsHeaderAndTheHostGetsEachStepAsGestures)
{
    const auto carpeta = datos.ruta().getChildFile ("Fervox 808").getChildFile ("Presets");
    ASSERT_TRUE (carpeta.createDirectory());
    juce::ChildProcess render;
    ASSERT_TRUE (
        render.start (juce::StringArray { FERVOX_RENDER, "-q", "--drive", juce::String (driveSaturado), "--state-out",
                                          carpeta.getChildFile ("Saturado.fervox").getFullPathName() }));
    ASSERT_TRUE (render.waitForProcessToFinish (30000));
    ASSERT_EQ (render.getExitCode(), 0u) << render.readAllProcessOutput();

    // The selector's arrows are its first and last 34 px (SelectorPresets.cpp); the name lies between.
    constexpr int flecha = 34;
    const auto& selector = fervox::selectorPresetsZona;
    const juce::Point<int> anterior { selector.getX() + flecha / 2, selector.getCentreY() };
    const juce::Point<int> siguiente { selector.getRight() - flecha / 2, selector.getCentreY() };

    ValoresVistos delAnfitrion;
    for (const auto& fila : anfitrion::tabla)
        delAnfitrion.push_back (fila.defecto);
    for (const auto& paso : pasos)
    {
        SCOPED_TRACE (paso.nombre);
        const auto desde = ediciones.lista.size();
        switch (paso.accion)
        {
            case Accion::siguiente:
                clic (siguiente);
                break;
            case Accion::anterior:
                clic (anterior);
                break;
            case Accion::ab:
                clic (fervox::selectorABZona.getCentre());
                break;
            case Accion::guardar:
            {
                const auto antes = pantalla.visibles();
                clic (selector.getCentre());
                ASSERT_TRUE (esperarVentanaNueva (antes, 5.0)) << "no preset menu came up";
                // Up from no item goes to the last: "Copiar A → B", "Siguiente", "Anterior", "Guardar preset…".
                for (int k = 0; k < 4; ++k)
                    pulsar ("Up");
                pulsar ("Return");
                marco.correr (std::chrono::milliseconds (100)); // the name's field opens
                escribir (nombreGuardado);
                pulsar ("Return");
                const auto archivo = carpeta.getChildFile (juce::String (nombreGuardado) + ".fervox");
                for (const auto fin = Reloj::now() + std::chrono::seconds (5);
                     !archivo.existsAsFile() && Reloj::now() < fin;)
                    marco.correr (std::chrono::milliseconds (20));
                ASSERT_TRUE (archivo.existsAsFile()) << "nothing saved as " << archivo.getFullPathName();
                juce::MemoryBlock bloque;
                ASSERT_TRUE (archivo.loadFileAsData (bloque));
                EXPECT_TRUE (bloque.getSize() > 4 && std::memcmp (bloque.getData(), "VC2!", 4) == 0)
                    << archivo.getFileName() << " is no state block of the plug-in's";
                break;
            }
        }
        // The edits come as the click is handled; a loaded machine may take a while.
        const auto despues = esperados (paso);
        auto r = ::testing::AssertionFailure();
        for (const auto fin = Reloj::now() + std::chrono::seconds (5); !r && Reloj::now() < fin;)
        {
            r = recibido ({ ediciones.lista.begin() + (long) desde, ediciones.lista.end() }, delAnfitrion, despues);
            if (!r)
                marco.correr (std::chrono::milliseconds (20));
        }
        EXPECT_TRUE (r);
        delAnfitrion = despues;
    }
    pantalla.moverPuntero (0, 0);
}
} // namespace

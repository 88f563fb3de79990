// The plug-in's window as a VST3 host embeds it on Linux, written out: the
// module's entry points, its factory, the component and the controller
// connected, the "editor" view set in a frame of the test's own that gives
// the plug-in a run loop, attached to an X window of the test's own and
// resized as a host resizes it. It needs an X server: ctest runs these under
// xvfb-run (Vst3Vista); with no DISPLAY they are skipped.

#include "VentanaX11.h"

#include <juce_audio_processors/juce_audio_processors.h>

#ifndef JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY
#define JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY 1
#endif
#include <juce_audio_processors/format_types/juce_VST3Headers.h>

#include <dlfcn.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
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

// The window's settings, where it remembers the user's zoom: a folder of the
// test's own, so that it opens at 100 % and the user's file is never touched.
class AjustesPropios
{
public:
    AjustesPropios()
    {
        if (const char* v = std::getenv ("XDG_CONFIG_HOME"))
            anterior = v;
        carpeta.createDirectory();
        setenv ("XDG_CONFIG_HOME", carpeta.getFullPathName().toRawUTF8(), 1);
    }
    ~AjustesPropios()
    {
        if (anterior.has_value())
            setenv ("XDG_CONFIG_HOME", anterior->c_str(), 1);
        else
            unsetenv ("XDG_CONFIG_HOME");
        carpeta.deleteRecursively();
    }

private:
    const juce::File carpeta = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                   .getNonexistentChildFile ("fervox-vista-ajustes", {}, false);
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

    AjustesPropios ajustes;
    ventana_x11::Pantalla pantalla;
    Modulo modulo { FERVOX_VST3_SO };
    Aplicacion aplicacion;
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
} // namespace

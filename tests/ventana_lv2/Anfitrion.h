#pragma once

#include "Imagenes.h"

#include <lilv/lilv.h>
#include <lv2/options/options.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include <X11/Xlib.h>

#include <array>
#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// A small LV2 host of the test's own: the plug-in from the built bundle through
// lilv, run block after block on an audio thread of its own, and its X11 window
// loaded with dlopen, embedded in a parent window of the host's and driven, as
// the window asks, by idle calls from the thread that opened it.
namespace ventana_lv2
{
// URIs to numbers, for the plug-in and its window alike, from any thread.
class Mapa
{
public:
    Mapa();
    LV2_URID mapear (const char* uri);
    LV2_Feature* funcion() { return &funcionMapa; }

private:
    std::mutex mutex;
    std::map<std::string, LV2_URID> numeros;
    LV2_URID_Map mapa;
    LV2_Feature funcionMapa;
};

// The lilv world holding the bundle alone: the plug-in, its ports, and its X11 window.
class Mundo
{
public:
    explicit Mundo (const std::string& carpetaBundle);
    ~Mundo();

    // Empty when the plug-in and its window were found, else what was missing.
    const std::string& error() const { return fallo; }

    const LilvPlugin* plugin() const { return plug; }
    std::uint32_t numPuertos() const { return (std::uint32_t) defectos.size(); }
    std::uint32_t puerto (const char* simbolo) const; // the index of a port by its symbol
    const std::string& simbolo (std::uint32_t p) const { return simbolos[p]; }
    bool esControl (std::uint32_t p) const { return control[p]; }
    bool esEntrada (std::uint32_t p) const { return entrada[p]; }
    float defecto (std::uint32_t p) const { return defectos[p]; }
    float minimo (std::uint32_t p) const { return minimos[p]; }
    float maximo (std::uint32_t p) const { return maximos[p]; }
    // The values one of the bundle's presets sets, by port symbol, found by its
    // label as hosts list it ("Suave"); none if there is no such preset.
    std::map<std::string, float> preset (const std::string& etiqueta) const;

    // The window: what it requires of the host, what it may use, what it gives
    // as extension data, its descriptor and its bundle.
    const std::vector<std::string>& funcionesRequeridas() const { return requeridas; }
    const std::vector<std::string>& funcionesOpcionales() const { return opcionales; }
    const std::vector<std::string>& datosDeExtension() const { return extensiones; }
    const LV2UI_Descriptor* descriptorVentana() const { return descriptorUi; }
    const std::string& carpetaVentana() const { return carpetaUi; }

    Mapa mapa;

private:
    // The steps of finding the plug-in and its window; each failure leaves `fallo` set.
    bool cargarPlugin (const std::string& carpeta);
    void leerPuertos();
    std::string buscarVentana(); // the window's binary
    void abrirVentana (const std::string& binario);

    LilvWorld* mundo = nullptr;
    const LilvPlugin* plug = nullptr;
    std::vector<float> defectos, minimos, maximos;
    std::vector<bool> control, entrada;
    std::vector<std::string> simbolos;
    std::string uriUi, carpetaUi;
    std::vector<std::string> requeridas, opcionales, extensiones;
    void* biblioteca = nullptr; // the window's binary, open for as long as the world
    const LV2UI_Descriptor* descriptorUi = nullptr;
    std::string fallo;
};

// One instance of the plug-in, its ports wired to buffers of the host's. The
// host's control values may be set from any thread; the audio thread hands them
// to the plug-in before each run().
class Instancia
{
public:
    static constexpr std::uint32_t bloque = 256;
    static constexpr double frecuencia = 48000.0;

    explicit Instancia (Mundo&);
    ~Instancia();

    bool valida() const { return lilv != nullptr; }
    LV2_Handle handle() const;

    void fijar (std::uint32_t puerto, float valor) { valores[puerto].store (valor); }
    float valor (std::uint32_t puerto) const { return valores[puerto].load(); }

    // Audio thread only: one block of `bloque` samples on the given input.
    void ejecutar (const float* izquierda, const float* derecha);
    const float* salida (int canal) const { return salidas[(size_t) canal].data(); }

private:
    Mundo& mundo;
    // What the host gives the plug-in, valid for as long as it lives.
    const std::int32_t largoDeBloque = (std::int32_t) bloque;
    std::array<LV2_Options_Option, 3> opciones {};
    std::array<LV2_Feature, 2> funciones {};
    LilvInstance* lilv = nullptr;
    std::vector<float> puertos; // what the plug-in reads and writes
    std::unique_ptr<std::atomic<float>[]> valores;
    std::array<std::vector<float>, 2> entradas, salidas;
};

// A control the host automates: set on every instance before each block,
// switching between two values every `bloquesPorValor` blocks.
struct Automatizacion
{
    std::uint32_t puerto = UINT32_MAX; // none
    float valores[2] = {};
    long bloquesPorValor = 1;
};

// The host's audio thread: runs the instances block after block at about the
// real rate, all on the same input (silence, or a 220 Hz tone at -12 dBFS), and
// counts the blocks whose output is not finite and those in which the
// instances' outputs are not the same sample for sample.
class HiloDeAudio
{
public:
    HiloDeAudio (std::vector<Instancia*>, bool conTono, Automatizacion = {});
    ~HiloDeAudio();

    long bloques() const { return hechos.load(); }
    long bloquesDistintos() const { return distintos.load(); }
    long bloquesNoFinitos() const { return noFinitos.load(); }
    long bloquesSilenciosos() const { return silenciosos.load(); }
    double peorEjecucionMs() const { return peorMs.load(); }

    // Waits until `n` more blocks have been run; false if the thread stalls for a second.
    bool esperarBloques (long n) const;

private:
    void correr();

    std::vector<Instancia*> instancias;
    const bool tono;
    const Automatizacion automatizacion;
    std::atomic<bool> seguir { true };
    std::atomic<long> hechos { 0 }, distintos { 0 }, noFinitos { 0 }, silenciosos { 0 };
    std::atomic<double> peorMs { 0.0 };
    std::thread hilo;
};

// How the host makes its parent window: as a toolkit's top-level window, with a
// name and the window manager's protocols (whose atoms it makes on the server,
// as a toolkit does when it starts), or with plain Xlib, a name only, so that
// no window manager's atom is made on a server that has none.
enum class Padre
{
    deToolkit,
    xlibSolo
};

// How the host's parent window is sized: at the window's size and following the
// sizes it asks for through ui:resize, as a host's container does; or made at
// the largest window's size (1800 x 960 at scale 1) and kept so, the window in
// its corner, as a host that gives the window a fixed area does. An insisting
// host of the latter kind gives the window's X window its size again whenever
// the window asks for another (at its next idle call), as a toolkit does that
// lays its widgets out anew on every request.
enum class Contenedor
{
    sigueALaVentana,
    fijo,
    fijoInsistente
};

// One opening of the plug-in's window, in a parent window the host makes at
// (xPadre, yPadre) on the screen.
class Ventana
{
public:
    static constexpr int xPadre = 100;
    static constexpr int yPadre = 100;

    Ventana (Mundo&, Instancia&, Display*, float escala, Padre, Contenedor = Contenedor::sigueALaVentana);
    ~Ventana(); // closes the window, then the parent goes
    Ventana (const Ventana&) = delete;
    Ventana& operator= (const Ventana&) = delete;

    bool abierta() const { return ui != nullptr; }
    void cerrar(); // the window's cleanup; what it wrote stays here to be read
    int ocio();    // one idle call, with its result
    void ocioDurante (std::chrono::milliseconds);

    // port_event for a control port, and for all of them with the host's values as after opening.
    void enviar (std::uint32_t puerto, float valor);
    void enviarTodos();

    // What the window shows: the whole parent if it follows the window, else
    // the parent's corner the window covers.
    Imagen capturar() const;

    // Idle calls until the window's whole area has been painted over the parent's
    // own colour; false after `segundos`.
    bool esperarPintura (double segundos);
    // Idle calls until the window shows something else than `antes`; false after `segundos`.
    bool esperarCambio (const Imagen& antes, double segundos);

    // Synthetic mouse (XTest), in the window's pixels: the left button pressed at
    // a point, the pointer moved in small steps with idle calls between, the
    // button released and the pointer taken away. A button still down when the
    // window goes is released then. A right click, pressed and released at a point.
    void pulsar (int x, int y);
    void moverA (int x, int y);
    void soltar();
    void arrastrar (int x, int y, int dx, int dy);
    void clicDerecho (int x, int y);
    // A left click at a point of the screen (a menu's item), the pointer resting
    // there first for `reposo`, as a user's does.
    void clicEnPantalla (int x, int y, std::chrono::milliseconds reposo);
    // A left click at a point of the window, the pointer left there. A key
    // pressed and released, by its keysym's name ("Up", "Return", "P"), with
    // Shift held around it where its symbol needs it; a text typed, key by key.
    void clicIzquierdo (int x, int y);
    void pulsarTecla (const std::string& nombre);
    void teclear (const std::string& texto);

    // The host resizing the window, in the ways hosts do: its parent resized and
    // the window told through the ui:resize interface it gives (false if it gives
    // none, or answers with an error); the parent alone; or the parent and the
    // window's own X window, as a toolkit's embedding does. Through the interface
    // any size may be told; the parent is resized only to one X allows.
    bool redimensionarPorInterfaz (int ancho, int alto);
    void redimensionarPadre (int ancho, int alto);
    void redimensionarVentanaX (int ancho, int alto);
    // The window's own X window's size, as the server has it.
    std::pair<int, int> tamanoVentanaX() const;
    // Idle calls until the window's X window is of the given size (and the
    // parent too, if it follows the window) and has painted over all it shows;
    // false after `segundos`.
    bool esperarTamano (int ancho, int alto, double segundos);

    // How far the window's clock may have gone since it opened, in tenths of a
    // second: its 30 Hz timer moves it a step every third tick.
    int pasosDeRelojPosibles() const;
    // Where the clock was seen last (it only moves on), for the host to note.
    int pasosDeRelojVistos = 0;

    struct Escritura
    {
        std::uint32_t puerto, tamano, formato;
        float valor;
        bool desdeSuHilo; // from the thread that opened the window
    };
    struct Toque
    {
        std::uint32_t puerto;
        bool empieza;
    };
    std::vector<Escritura> escrituras;
    std::vector<Toque> toques;
    int anchoPedido = 0, altoPedido = 0;             // the last size asked for through ui:resize
    std::vector<std::pair<int, int>> tamanosPedidos; // every one, in order
    int ancho, alto;                                 // the parent's size
    Window padre = 0;
    Window widget = 0;

private:
    static void escribir (LV2UI_Controller, std::uint32_t, std::uint32_t, std::uint32_t, const void*);
    static int redimensionar (LV2UI_Feature_Handle, int, int);
    static void tocar (LV2UI_Feature_Handle, std::uint32_t, bool);
    void raton (int x, int y);
    // A button pressed and released where the pointer is, with idle calls after each.
    void clic (unsigned int boton, std::chrono::milliseconds pausa);
    void tamanoDelPadre (int ancho, int alto);
    bool padreFijo() const { return contenedor != Contenedor::sigueALaVentana; }

    int xRaton = 0, yRaton = 0;
    bool botonPulsado = false;
    Mundo& mundo;
    Instancia& instancia;
    Display* pantalla;
    const float escala;
    const Contenedor contenedor;
    std::pair<int, int> tamanoDado { 0, 0 }; // the size the host last gave the window's X window
    bool insistir = false;                   // it asked for another since
    const std::thread::id hiloPropio = std::this_thread::get_id();
    const std::chrono::steady_clock::time_point abiertaEn;
    // What the host gives the window, valid for as long as the window lives.
    LV2UI_Resize avisoDeTamano { this, redimensionar };
    LV2UI_Touch avisoDeToque { this, tocar };
    std::array<LV2_Options_Option, 2> opciones {};
    std::array<LV2_Feature, 7> funciones {};
    LV2UI_Handle ui = nullptr;
    const LV2UI_Idle_Interface* interfazOcio = nullptr;
    const LV2UI_Resize* interfazTamano = nullptr;
};

// The parent's own colour: no pixel of the painted window has it.
constexpr unsigned long colorPadre = 0x00FF80;

// X errors, from the moment vigilarErroresX is called: those on the host's own
// connection are the host's faults; those on any other (the window's own) are
// noted and otherwise ignored, as GTK does for connections it did not open.
struct ErroresX
{
    int propios = 0;
    std::map<std::string, int> ajenosPorTipo; // "request 20, error 5 (BadAtom ...)": how many
};
void vigilarErroresX (Display* propio);
ErroresX erroresX();

// Or Xlib's own handler kept, as a host that installs none has it: the first X
// error on any connection of the process, the window's too, prints itself and
// ends the process with status 1.
void conservarManejadorDeXlib();

// Whether the X error handler in force is still the one the host chose (by one
// of the two calls above): a window that put another in its place could hide
// its errors from the host. It is the host's again after the call.
bool manejadorXDelAnfitrion();
} // namespace ventana_lv2

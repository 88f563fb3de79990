/*
 * Drives an X server over one connection on behalf of a host test: it makes and inspects windows,
 * reads their pixels and injects pointer and key events. The constructor opens the connection and
 * installs a process-wide error handler, which adds to a shared count whenever an error belongs to
 * that connection. Requests that get no reply are followed by XSync, so their effects and errors
 * have arrived when the method returns. Everything but the destructor and erroresPropios needs a
 * connection that opened, so abierta() has to be checked first.
 */
#include "VentanaX11.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <atomic>

namespace ventana_x11
{
namespace
{
std::atomic<Display*> propia { nullptr };
std::atomic<int> errores { 0 };

// Takes the place of Xlib's default handler, which would end the process on a protocol error. Xlib
// ignores the value returned.
int anotarError (Display* conexion, XErrorEvent*)
{
    if (conexion == propia.load())
        ++errores;
    return 0;
}

// The place of a colour mask's lowest bit and its width, to read a channel out of a pixel.
std::uint8_t canal (unsigned long pixel, unsigned long mascara)
{
    // With no bit set, the loop below would never end.
    if (mascara == 0)
        return 0;
    int desplazamiento = 0;
    while ((mascara & 1) == 0)
    {
        mascara >>= 1;
        ++desplazamiento;
    }
    // Scales the channel to 0 ... 255 whatever its width: for the mask 0xF800 the shift is 11 and
    // the mask becomes 31, so a field of 16 gives 16 * 255 / 31 = 131.
    return (std::uint8_t) (((pixel >> desplazamiento) & mascara) * 255 / mascara);
}
} // namespace

struct Pantalla::Conexion
{
    Display* x = nullptr;
};

Pantalla::Pantalla()
{
    Display* x = XOpenDisplay (nullptr);
    if (x == nullptr)
        return;
    conexion = std::make_unique<Conexion>();
    conexion->x = x;
    // Set before the handler goes in, so that it can already tell this connection's errors apart.
    // There is one slot and one count for the process: another Pantalla would take both over.
    propia.store (x);
    errores.store (0);
    XSetErrorHandler (anotarError);
    for (const char* atomo : { "WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_STATE" })
        XInternAtom (x, atomo, False);
    XSync (x, False);
}

Pantalla::~Pantalla()
{
    if (conexion == nullptr)
        return;
    // Brings in the last errors while propia still names this connection. The handler stays
    // installed afterwards and, with propia null, counts nothing.
    XSync (conexion->x, False);
    XCloseDisplay (conexion->x);
    propia.store (nullptr);
}

std::uintptr_t Pantalla::crearVentana (int x, int y, int ancho, int alto, std::uint32_t color)
{
    auto* d = conexion->x;
    const Window w =
        XCreateSimpleWindow (d, DefaultRootWindow (d), x, y, (unsigned) ancho, (unsigned) alto, 0, 0, color);
    XStoreName (d, w, "Fervox 808 (VST3)");
    XMapWindow (d, w);
    // The server must know the window before its number is used from another connection.
    XSync (d, False);
    return (std::uintptr_t) w;
}

void Pantalla::redimensionar (std::uintptr_t ventana, int ancho, int alto)
{
    XResizeWindow (conexion->x, (Window) ventana, (unsigned) ancho, (unsigned) alto);
    XSync (conexion->x, False);
}

void Pantalla::destruir (std::uintptr_t ventana)
{
    XDestroyWindow (conexion->x, (Window) ventana);
    XSync (conexion->x, False);
}

std::vector<std::uintptr_t> Pantalla::hijas (std::uintptr_t ventana) const
{
    Window raiz = 0, padre = 0, *lista = nullptr;
    unsigned int n = 0;
    std::vector<std::uintptr_t> resultado;
    // A failed query gives an empty list, the same as a window without children.
    if (XQueryTree (conexion->x, (Window) ventana, &raiz, &padre, &lista, &n) == 0)
        return resultado;
    for (unsigned int i = 0; i < n; ++i)
        resultado.push_back ((std::uintptr_t) lista[i]);
    if (lista != nullptr)
        XFree (lista);
    return resultado;
}

std::pair<int, int> Pantalla::tamano (std::uintptr_t ventana) const
{
    XWindowAttributes atributos;
    if (XGetWindowAttributes (conexion->x, (Window) ventana, &atributos) == 0)
        return { 0, 0 };
    return { atributos.width, atributos.height };
}

std::vector<std::uint8_t> Pantalla::capturar (std::uintptr_t ventana, int ancho, int alto) const
{
    // The area must lie within a viewable window and on the screen; otherwise the server answers
    // with an error, the image is null and the result is empty.
    XImage* imagen =
        XGetImage (conexion->x, (Window) ventana, 0, 0, (unsigned) ancho, (unsigned) alto, AllPlanes, ZPixmap);
    std::vector<std::uint8_t> rgb;
    if (imagen == nullptr)
        return rgb;
    rgb.reserve ((size_t) ancho * (size_t) alto * 3);
    for (int y = 0; y < alto; ++y)
        for (int x = 0; x < ancho; ++x)
        {
            const unsigned long p = XGetPixel (imagen, x, y);
            rgb.push_back (canal (p, imagen->red_mask));
            rgb.push_back (canal (p, imagen->green_mask));
            rgb.push_back (canal (p, imagen->blue_mask));
        }
    // Frees the pixel data along with the structure.
    XDestroyImage (imagen);
    return rgb;
}

int Pantalla::erroresPropios() const
{
    return errores.load();
}

std::pair<int, int> Pantalla::enPantalla (std::uintptr_t ventana) const
{
    int x = 0, y = 0;
    Window hija = 0;
    auto* d = conexion->x;
    XTranslateCoordinates (d, (Window) ventana, DefaultRootWindow (d), 0, 0, &x, &y, &hija);
    return { x, y };
}

std::vector<std::uintptr_t> Pantalla::visibles() const
{
    std::vector<std::uintptr_t> resultado;
    for (const auto w : hijas ((std::uintptr_t) DefaultRootWindow (conexion->x)))
    {
        XWindowAttributes atributos;
        // IsViewable also requires every ancestor to be mapped. A window that vanished since the
        // list was read is skipped.
        if (XGetWindowAttributes (conexion->x, (Window) w, &atributos) != 0 && atributos.map_state == IsViewable)
            resultado.push_back (w);
    }
    return resultado;
}

void Pantalla::moverPuntero (int x, int y)
{
    // Screen -1 means the one the pointer is on.
    XTestFakeMotionEvent (conexion->x, -1, x, y, CurrentTime);
    XSync (conexion->x, False);
}

void Pantalla::boton (bool pulsado)
{
    XTestFakeButtonEvent (conexion->x, 1, pulsado ? True : False, CurrentTime);
    XSync (conexion->x, False);
}

void Pantalla::tecla (const std::string& nombre, bool pulsada)
{
    auto* d = conexion->x;
    const KeySym simbolo = XStringToKeysym (nombre.c_str());
    const KeyCode codigo = XKeysymToKeycode (d, simbolo);
    // The key's first level is its symbol with no modifier; any other needs Shift.
    const bool conMayusculas = XkbKeycodeToKeysym (d, codigo, 0, 0) != simbolo;
    const KeyCode mayusculas = XKeysymToKeycode (d, XK_Shift_L);
    // Shift goes down before the key and up after it. For "P" the first level is "p", so Shift is
    // needed; for "Up" it is not.
    if (pulsada && conMayusculas)
        XTestFakeKeyEvent (d, mayusculas, True, CurrentTime);
    XTestFakeKeyEvent (d, codigo, pulsada ? True : False, CurrentTime);
    if (!pulsada && conMayusculas)
        XTestFakeKeyEvent (d, mayusculas, False, CurrentTime);
    XSync (d, False);
}
} // namespace ventana_x11

#pragma once

// The X server a host test embeds a plug-in's window in: Xlib behind plain
// types, in a file of its own, as Xlib's names (None, Bool, Window) clash with
// the framework's. A user's pointer and keys come through XTest.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ventana_x11
{
// A host's connection to the X server of DISPLAY, with windows of its own. As
// a toolkit does when it starts, it makes the window manager's atoms (which the
// framework's windows look up without making) and puts an X error handler in
// place that counts the errors on this connection, the host's faults, and lets
// those on the plug-in's own pass.
class Pantalla
{
public:
    Pantalla();
    ~Pantalla();
    Pantalla (const Pantalla&) = delete;
    Pantalla& operator= (const Pantalla&) = delete;

    bool abierta() const { return conexion != nullptr; }

    // A top-level window at (x, y), painted `color` (0xRRGGBB) and shown.
    std::uintptr_t crearVentana (int x, int y, int ancho, int alto, std::uint32_t color);
    void redimensionar (std::uintptr_t ventana, int ancho, int alto);
    void destruir (std::uintptr_t ventana);

    std::vector<std::uintptr_t> hijas (std::uintptr_t ventana) const;
    std::pair<int, int> tamano (std::uintptr_t ventana) const;
    // Where a window's corner is on the screen.
    std::pair<int, int> enPantalla (std::uintptr_t ventana) const;
    // The windows shown on the screen, children of the root (a menu among them).
    std::vector<std::uintptr_t> visibles() const;
    // The pixels the server shows of a window's corner, three bytes (RGB) a pixel, row by row.
    std::vector<std::uint8_t> capturar (std::uintptr_t ventana, int ancho, int alto) const;

    int erroresPropios() const;

    // Synthetic input, as a user's: the pointer to a point of the screen, the
    // left button, and a key by its keysym's name ("Up", "Return", "P"), with
    // Shift held around it where the key's symbol needs it.
    void moverPuntero (int x, int y);
    void boton (bool pulsado);
    void tecla (const std::string& nombre, bool pulsada);

private:
    struct Conexion;
    std::unique_ptr<Conexion> conexion;
};
} // namespace ventana_x11

#pragma once

#include <X11/Xlib.h>

#include <string>
#include <vector>

namespace ventana_lv2
{
// A program run to its end with this process's environment: whether it
// started and exited with status 0.
bool ejecutar (const std::vector<std::string>& argumentos);

// What this process holds at a moment, to see that opening and closing the
// window leaves nothing behind: memory, threads, files, shared memory segments
// and, on the X server, windows.
struct Recursos
{
    long montonUsado = 0; // bytes allocated and not freed, from the allocator
    long residente = 0;   // bytes of the process in memory
    int hilos = 0;
    int descriptores = 0;
    int segmentosCompartidos = 0; // System V shared memory made by this process and still there
    int ventanasX = 0;            // every window on the X server

    static Recursos medir (Display*);
    std::string describir() const;
};
} // namespace ventana_lv2

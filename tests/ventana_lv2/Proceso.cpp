/*
 * Runs helper programs to their end and takes a snapshot of what this process and the X server
 * hold. A snapshot is plain numbers gathered from the allocator, /proc and the window tree, so two
 * of them taken at different moments can be compared field by field.
 */
#include "Proceso.h"

#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

extern char** environ;

namespace ventana_lv2
{
bool ejecutar (const std::vector<std::string>& argumentos)
{
    std::vector<char*> argv;
    for (const auto& a : argumentos)
        argv.push_back (const_cast<char*> (a.c_str()));
    // posix_spawn needs the closing null, and searches no PATH, so the first argument must be a
    // path. The pointers borrow from `argumentos`.
    argv.push_back (nullptr);
    pid_t pid = 0;
    if (posix_spawn (&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int estado = 0;
    // Waiting also reaps the child. One killed by a signal counts as failed.
    return waitpid (pid, &estado, 0) == pid && WIFEXITED (estado) && WEXITSTATUS (estado) == 0;
}

namespace
{
int entradas (const char* carpeta)
{
    int n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator (carpeta))
        ++n;
    return n;
}

int segmentosDeEsteProceso()
{
    // key shmid perms size cpid ...: the fifth column is the creator's process.
    std::ifstream tabla ("/proc/sysvipc/shm");
    std::string linea;
    std::getline (tabla, linea); // the heading
    int n = 0;
    while (std::getline (tabla, linea))
    {
        std::istringstream campos (linea);
        long clave = 0, id = 0, tamano = 0, creador = 0;
        std::string permisos;
        if (campos >> clave >> id >> permisos >> tamano >> creador && creador == (long) getpid())
            ++n;
    }
    return n;
}

// Counts descendants at every depth but not `ventana` itself: two children, one with three of its
// own, give 5.
int ventanasBajo (Display* pantalla, Window ventana)
{
    Window raiz = 0, padre = 0, *hijas = nullptr;
    unsigned int n = 0;
    if (XQueryTree (pantalla, ventana, &raiz, &padre, &hijas, &n) == 0)
        return 0;
    int total = (int) n;
    for (unsigned int i = 0; i < n; ++i)
        total += ventanasBajo (pantalla, hijas[i]);
    if (hijas != nullptr)
        XFree (hijas);
    return total;
}
} // namespace

Recursos Recursos::medir (Display* pantalla)
{
    Recursos r;
    const auto m = mallinfo2();
    // Large blocks that malloc maps separately are in hblkhd, not in uordblks.
    r.montonUsado = (long) (m.uordblks + m.hblkhd);
    long paginas = 0, residentes = 0;
    // statm counts in pages, with the resident ones second.
    std::ifstream ("/proc/self/statm") >> paginas >> residentes;
    r.residente = residentes * sysconf (_SC_PAGESIZE);
    r.hilos = entradas ("/proc/self/task");
    r.descriptores = entradas ("/proc/self/fd") - 1; // less the one that reads the folder
    r.segmentosCompartidos = segmentosDeEsteProceso();
    // Requests still buffered, such as destroying a window, must reach the server before its
    // windows are counted.
    XSync (pantalla, False);
    r.ventanasX = ventanasBajo (pantalla, DefaultRootWindow (pantalla));
    return r;
}

std::string Recursos::describir() const
{
    std::ostringstream texto;
    texto << "heap " << montonUsado / 1024 << " KiB, resident " << residente / 1024 << " KiB, " << hilos << " threads, "
          << descriptores << " descriptors, " << segmentosCompartidos << " shm segments, " << ventanasX << " X windows";
    return texto.str();
}
} // namespace ventana_lv2

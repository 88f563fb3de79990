/*
 * Runs a program as a child process for the tests and gives back its exit status and what it
 * wrote. The standard output, and the error unless it goes to a terminal, are sent to files beside
 * the working folder, read and deleted once the child has ended. A call to ejecutar starts, waits
 * and collects in one go, while EnMarcha keeps the child running so that a test can stop, signal
 * and resume it before esperar collects. On POSIX both go through lanzar and esperarSalida; lanzar
 * briefly changes the working directory and file size limit of the whole test process, so launches
 * must not overlap between threads.
 */
#include "Proceso.h"

#if JUCE_WINDOWS
#ifndef NOMINMAX
#define NOMINMAX // std::min and std::max, not the macros
#endif
#include <windows.h>
#else
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// POSIX leaves this declaration to the program; it hands the child the test's own environment.
extern char** environ;
#endif

namespace prueba
{
namespace
{
// For a folder "x" the files are "x.out" and "x.err" next to it, not inside, so they do not appear
// among the contents a test may list. Two runs at once in the same folder would share them.
struct Archivos
{
    explicit Archivos (const juce::File& carpeta)
        : salida (carpeta.getSiblingFile (carpeta.getFileName() + ".out"))
        , errores (carpeta.getSiblingFile (carpeta.getFileName() + ".err"))
    {
    }

    // Call it once the child has ended: it reads whatever is there and then deletes both files.
    void leerEn (Ejecucion& e) const
    {
        e.salida = salida.loadFileAsString().toStdString();
        e.errores = errores.loadFileAsString().toStdString();
        salida.deleteFile();
        errores.deleteFile();
    }

    juce::File salida, errores;
};

#if JUCE_WINDOWS
// One argument quoted as the C runtime splits a command line: backslashes
// count only before a quote.
std::wstring citar (const std::string& argumento)
{
    const auto texto = juce::String::fromUTF8 (argumento.c_str());
    const std::wstring a (texto.toWideCharPointer());
    std::wstring r = L"\"";
    // Backslashes seen but not yet written: how many to write depends on the character that
    // follows them.
    size_t barras = 0;
    for (const wchar_t c : a)
    {
        if (c == L'\\')
        {
            ++barras;
            continue;
        }
        // One backslash before a quote becomes 2 * 1 + 1 = 3, read back as a backslash and a
        // literal quote. Before any other character the count is written as it is.
        r.append (c == L'"' ? 2 * barras + 1 : barras, L'\\');
        barras = 0;
        r.push_back (c);
    }
    // The closing quote follows, so trailing backslashes are doubled; otherwise the last one would
    // escape it.
    r.append (2 * barras, L'\\');
    return r + L"\"";
}

HANDLE abrirParaEscribir (const juce::File& f)
{
    // TRUE makes the handle inheritable, without which the child could not write to it.
    SECURITY_ATTRIBUTES heredable { sizeof (SECURITY_ATTRIBUTES), nullptr, TRUE };
    return CreateFileW (f.getFullPathName().toWideCharPointer(), GENERIC_WRITE, FILE_SHARE_READ, &heredable,
                        CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}
#endif
} // namespace

#if JUCE_WINDOWS
// Here ejecutar takes the size limit without applying it, so a test that needs one can ask first.
bool puedeLimitarArchivos()
{
    return false;
}

Ejecucion ejecutar (const std::string& programa, const juce::File& carpeta, const std::vector<std::string>& args,
                    std::uint64_t, double segundosMaximos)
{
    const Archivos archivos (carpeta);
    std::wstring linea = citar (programa);
    for (const auto& a : args)
        linea += L" " + citar (a);

    STARTUPINFOW inicio {};
    inicio.cb = sizeof inicio;
    inicio.dwFlags = STARTF_USESTDHANDLES;
    inicio.hStdInput = GetStdHandle (STD_INPUT_HANDLE);
    inicio.hStdOutput = abrirParaEscribir (archivos.salida);
    inicio.hStdError = abrirParaEscribir (archivos.errores);
    PROCESS_INFORMATION proceso {};
    // CreateProcessW may write to the command line, hence the mutable buffer. With no application
    // name given, the program is the first quoted item of that line.
    const bool empezado = CreateProcessW (nullptr, linea.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                          carpeta.getFullPathName().toWideCharPointer(), &inicio, &proceso) != 0;
    // The child has its own copies; these, left open, would get in the way of reading and deleting
    // the files.
    CloseHandle (inicio.hStdOutput);
    CloseHandle (inicio.hStdError);

    Ejecucion e;
    if (empezado)
    {
        DWORD estado = 0;
        if (WaitForSingleObject (proceso.hProcess, (DWORD) (1000.0 * segundosMaximos)) == WAIT_OBJECT_0 &&
            GetExitCodeProcess (proceso.hProcess, &estado) != 0)
            e.estado = (int) estado;
        else
            TerminateProcess (proceso.hProcess, 1);
        // TerminateProcess returns before the process is gone, so this wait comes before the files
        // are read.
        WaitForSingleObject (proceso.hProcess, INFINITE);
        CloseHandle (proceso.hThread);
        CloseHandle (proceso.hProcess);
    }
    archivos.leerEn (e);
    return e;
}
#else
bool puedeLimitarArchivos()
{
    return true;
}

namespace
{
// Starts `programa` in `carpeta` with its output and error in `archivos` (its
// error on `errores` instead when that is a descriptor); -1 if it did not start.
pid_t lanzar (const std::string& programa, const juce::File& carpeta, const std::vector<std::string>& args,
              const Archivos& archivos, std::uint64_t limiteArchivo, int errores = -1)
{
    // Owns the strings that argv points into, so it must not change after the pointers are taken.
    // The list ends with the null that posix_spawn requires.
    std::vector<std::string> todos { programa };
    todos.insert (todos.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : todos)
        argv.push_back (a.data());
    argv.push_back (nullptr);

    posix_spawn_file_actions_t acciones;
    posix_spawn_file_actions_init (&acciones);
    posix_spawn_file_actions_addopen (&acciones, 1, archivos.salida.getFullPathName().toRawUTF8(),
                                      O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The duplicate on descriptor 2 stays open across the exec, even though the original is marked
    // close-on-exec.
    if (errores >= 0)
        posix_spawn_file_actions_adddup2 (&acciones, errores, 2);
    else
        posix_spawn_file_actions_addopen (&acciones, 2, archivos.errores.getFullPathName().toRawUTF8(),
                                          O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The child inherits the current directory, so it is changed around the launch and then
    // restored. A relative program path is therefore resolved from `carpeta`.
    const auto antes = juce::File::getCurrentWorkingDirectory();
    carpeta.setAsCurrentWorkingDirectory();

    rlimit limiteAnterior {};
    getrlimit (RLIMIT_FSIZE, &limiteAnterior);
    rlimit limite = limiteAnterior;
    // Only the soft limit moves, so the old value can be put back after the launch; 0 asks for no
    // limit.
    limite.rlim_cur = limiteArchivo == 0 ? RLIM_INFINITY : (rlim_t) limiteArchivo;
    setrlimit (RLIMIT_FSIZE, &limite);
    pid_t pid = 0;
    const int r = posix_spawn (&pid, programa.c_str(), &acciones, nullptr, argv.data(), environ);
    setrlimit (RLIMIT_FSIZE, &limiteAnterior);

    antes.setAsCurrentWorkingDirectory();
    posix_spawn_file_actions_destroy (&acciones);
    return r == 0 ? pid : -1;
}

// Waits for `pid` to exit, killing it once `segundosMaximos` have passed.
int esperarSalida (pid_t pid, double segundosMaximos)
{
    int estado = 0;
    const auto plazo = juce::Time::getMillisecondCounterHiRes() + 1000.0 * segundosMaximos;
    // With WNOHANG, 0 means still running, so this checks about every 5 ms until the child ends or
    // the deadline passes.
    while (waitpid (pid, &estado, WNOHANG) == 0)
    {
        if (juce::Time::getMillisecondCounterHiRes() > plazo)
        {
            kill (pid, SIGKILL);
            // Reaps the killed child so that no zombie remains; having ended by a signal, it is
            // reported as -1 below.
            waitpid (pid, &estado, 0);
            break;
        }
        juce::Thread::sleep (5);
    }
    return WIFEXITED (estado) ? WEXITSTATUS (estado) : -1;
}
} // namespace

Ejecucion ejecutar (const std::string& programa, const juce::File& carpeta, const std::vector<std::string>& args,
                    std::uint64_t limiteArchivo, double segundosMaximos)
{
    const Archivos archivos (carpeta);
    Ejecucion e;
    const pid_t pid = lanzar (programa, carpeta, args, archivos, limiteArchivo);
    if (pid < 0)
        return e;
    e.estado = esperarSalida (pid, segundosMaximos);
    archivos.leerEn (e);
    return e;
}

struct EnMarcha::Estado
{
    explicit Estado (const juce::File& carpeta)
        : archivos (carpeta)
    {
    }
    Archivos archivos;
    pid_t pid = -1;
    int maestro = -1; // the pseudo-terminal's side this test reads
    std::thread lectura;
    // Written by the reading thread and read only after joining it, so it needs no lock.
    std::string terminal;
};

EnMarcha::EnMarcha (const std::string& programa, const juce::File& carpeta, const std::vector<std::string>& args,
                    bool errorEnTerminal)
    : estado (std::make_unique<Estado> (carpeta))
{
    int esclavo = -1;
    if (errorEnTerminal)
    {
        estado->maestro = posix_openpt (O_RDWR | O_NOCTTY | O_CLOEXEC);
        // On this return the pid stays at -1, so empezado() is false and the destructor has only
        // the descriptor to close.
        if (estado->maestro < 0 || grantpt (estado->maestro) != 0 || unlockpt (estado->maestro) != 0)
            return;
        esclavo = open (ptsname (estado->maestro), O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (esclavo < 0)
            return;
        // Drained as it comes, so that the program never blocks on a full terminal.
        estado->lectura = std::thread (
            [e = estado.get()]
            {
                // The loop ends at 0 or an error, which is how a terminal reports that its other
                // end has closed.
                char bloque[4096];
                for (ssize_t n; (n = read (e->maestro, bloque, sizeof bloque)) > 0;)
                    e->terminal.append (bloque, (size_t) n);
            });
    }
    estado->pid = lanzar (programa, carpeta, args, estado->archivos, 0, esclavo);
    if (esclavo >= 0)
        close (esclavo); // the program holds the only other end: its exit ends the reading
}

EnMarcha::~EnMarcha()
{
    // The kill comes before the join: while the child holds the terminal, the reading thread would
    // not finish.
    if (estado->pid > 0)
    {
        kill (estado->pid, SIGKILL);
        waitpid (estado->pid, nullptr, 0);
    }
    if (estado->lectura.joinable())
        estado->lectura.join();
    if (estado->maestro >= 0)
        close (estado->maestro);
}

bool EnMarcha::empezado() const
{
    return estado->pid > 0;
}

bool EnMarcha::detener()
{
    int s = 0;
    // WUNTRACED makes waitpid return on a stop as well as an exit, so true means the child has
    // really stopped and not just been sent the signal.
    return kill (estado->pid, SIGSTOP) == 0 && waitpid (estado->pid, &s, WUNTRACED) == estado->pid && WIFSTOPPED (s);
}

void EnMarcha::senalar (int senal)
{
    // Only for a child that has started and not been waited for: a pid of -1 would address every
    // process this user may signal.
    kill (estado->pid, senal);
}

void EnMarcha::continuar()
{
    kill (estado->pid, SIGCONT);
}

Ejecucion EnMarcha::esperar (double segundosMaximos)
{
    Ejecucion e;
    e.estado = esperarSalida (estado->pid, segundosMaximos);
    // Already reaped, and the system may reuse the number, so the destructor must not signal it.
    estado->pid = -1;
    if (estado->lectura.joinable())
        estado->lectura.join(); // read to the end: the terminal's last line is there
    estado->archivos.leerEn (e);
    // With a terminal, no error file was written, so the text comes from what the thread read.
    if (estado->maestro >= 0)
        e.errores = estado->terminal;
    return e;
}
#endif
} // namespace prueba

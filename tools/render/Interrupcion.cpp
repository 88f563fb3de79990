#include "Interrupcion.h"

#include <atomic>
#include <csignal>

#if defined(_WIN32)
#ifndef NOMINMAX
#define NOMINMAX // std::min and std::max, not the macros
#endif
#include <windows.h>
#endif

namespace render
{
namespace
{
// A handler may only touch a lock-free atomic.
static_assert (std::atomic<int>::is_always_lock_free);
std::atomic<int> recibida { 0 };

#if defined(_WIN32)
constexpr int numeroCtrlC = 2;
constexpr int numeroCtrlBreak = 21;
constexpr int numeroCierre = 1;

BOOL WINAPI alEventoDeConsola (DWORD evento)
{
    const int numero = evento == CTRL_C_EVENT       ? numeroCtrlC
                       : evento == CTRL_BREAK_EVENT ? numeroCtrlBreak
                       : evento == CTRL_CLOSE_EVENT ? numeroCierre
                                                    : 0;
    if (numero == 0)
        return FALSE;
    int nada = 0;
    // A second one of the same kind: the default action, which ends the process.
    if (!recibida.compare_exchange_strong (nada, numero) && nada == numero && evento != CTRL_CLOSE_EVENT)
        return FALSE;
    if (evento == CTRL_CLOSE_EVENT)
    {
        // The system ends the process as soon as this returns (or after
        // 5 s): wait here while the main thread removes its temporary files
        // and exits, which ends this thread with it.
        Sleep (10000);
    }
    return TRUE;
}
#else
extern "C" void alRecibir (int senal);

extern "C" void alRecibir (int senal)
{
    int nada = 0;
    recibida.compare_exchange_strong (nada, senal);
}
#endif
} // namespace

void atenderInterrupciones()
{
#if defined(_WIN32)
    SetConsoleCtrlHandler (alEventoDeConsola, TRUE);
#else
    struct sigaction accion
    {
    };
    accion.sa_handler = alRecibir;
    sigemptyset (&accion.sa_mask);
    // The handler gives way to the default action once it has run: a second
    // signal of the same kind ends the program at once. Interrupted system
    // calls restart, so a write in flight does not fail because of it.
    accion.sa_flags = (int) (SA_RESETHAND | SA_RESTART);
    for (const int s : { SIGINT, SIGTERM, SIGHUP })
        sigaction (s, &accion, nullptr);
#endif
}

int interrupcion() noexcept
{
    return recibida.load();
}

int salidaDeInterrupcion (int numero) noexcept
{
    return 128 + numero;
}

std::string nombreDeInterrupcion (int numero)
{
#if defined(_WIN32)
    switch (numero)
    {
        case numeroCtrlC:
            return "Ctrl+C";
        case numeroCtrlBreak:
            return "Ctrl+Break";
        case numeroCierre:
            return "the console closing";
        default:
            break;
    }
#else
    switch (numero)
    {
        case SIGINT:
            return "SIGINT";
        case SIGTERM:
            return "SIGTERM";
        case SIGHUP:
            return "SIGHUP";
        default:
            break;
    }
#endif
    return "signal " + std::to_string (numero);
}
} // namespace render

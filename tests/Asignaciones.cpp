/*
 * Replaces the global operator new and delete so that a test can count the allocations its own
 * thread makes between empezar and terminar.
 */
#include "Asignaciones.h"

#include <cstdlib>
#include <new>

namespace
{
thread_local bool contando = false;
thread_local long cuenta = 0;

void* asignar (std::size_t n)
{
    if (contando)
        ++cuenta;
    // malloc (0) may return null, which would read here as a failure, so 0 bytes become 1.
    if (void* p = std::malloc (n == 0 ? 1 : n))
        return p;
    throw std::bad_alloc();
}
} // namespace

void asignaciones::empezar() noexcept
{
    // Calls do not nest: a second empezar restarts the count.
    cuenta = 0;
    contando = true;
}

long asignaciones::terminar() noexcept
{
    contando = false;
    return cuenta;
}

// Through malloc and free, which the sanitizers watch as well.
void* operator new (std::size_t n) { return asignar (n); }
void* operator new[] (std::size_t n) { return asignar (n); }
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }

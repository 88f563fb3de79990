#include "Asignaciones.h"

#include <cstdlib>
#include <new>

namespace
{
thread_local bool contando = false;
thread_local long cuenta = 0;
} // namespace

void asignaciones::empezar() noexcept
{
    cuenta = 0;
    contando = true;
}

long asignaciones::terminar() noexcept
{
    contando = false;
    return cuenta;
}

// Through malloc and free, which AddressSanitizer watches as well. The
// ThreadSanitizer runtime brings its own operator new, so that build, which
// runs only the concurrency tests, counts nothing.
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define FERVOX_NEW_DEL_RUNTIME 1
#endif
#endif
#if !defined(FERVOX_NEW_DEL_RUNTIME) && !defined(__SANITIZE_THREAD__)
namespace
{
void* asignar (std::size_t n)
{
    if (contando)
        ++cuenta;
    if (void* p = std::malloc (n == 0 ? 1 : n))
        return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new (std::size_t n)
{
    return asignar (n);
}
void* operator new[] (std::size_t n)
{
    return asignar (n);
}
// The non-throwing forms too, so that everything a plain delete frees came
// from here (the fuzzing engine allocates with them).
void* operator new (std::size_t n, const std::nothrow_t&) noexcept
{
    if (contando)
        ++cuenta;
    return std::malloc (n == 0 ? 1 : n);
}
void* operator new[] (std::size_t n, const std::nothrow_t& t) noexcept
{
    return operator new (n, t);
}
void operator delete (void* p) noexcept
{
    std::free (p);
}
void operator delete[] (void* p) noexcept
{
    std::free (p);
}
void operator delete (void* p, std::size_t) noexcept
{
    std::free (p);
}
void operator delete[] (void* p, std::size_t) noexcept
{
    std::free (p);
}
#endif

#include "AsignacionesProceso.h"

#include <cerrno>
#include <cstddef>

// malloc and its kin are replaced for the whole process and forward to glibc's
// own. A module the program loads binds to them through the dynamic symbol
// table (the link exports them by name: asignaciones.lista), and the C++
// library's operator new allocates through malloc, so nothing escapes the
// count, whichever copy of operator new a module calls.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define FERVOX_ASIGNADOR_AJENO 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || !defined(__GLIBC__)
#define FERVOX_ASIGNADOR_AJENO 1
#endif

#ifndef FERVOX_ASIGNADOR_AJENO
namespace
{
// Initial-exec: reading them may itself allocate nothing.
__thread bool contando __attribute__ ((tls_model ("initial-exec"))) = false;
__thread long cuenta __attribute__ ((tls_model ("initial-exec"))) = 0;

inline void anotar() noexcept
{
    if (contando)
        ++cuenta;
}
} // namespace

extern "C"
{
    void* __libc_malloc (std::size_t);
    void* __libc_calloc (std::size_t, std::size_t);
    void* __libc_realloc (void*, std::size_t);
    void* __libc_memalign (std::size_t, std::size_t);
    void* __libc_valloc (std::size_t);
    void* __libc_pvalloc (std::size_t);
    void __libc_free (void*);

    void* malloc (std::size_t n)
    {
        anotar();
        return __libc_malloc (n);
    }
    void* calloc (std::size_t n, std::size_t tamano)
    {
        anotar();
        return __libc_calloc (n, tamano);
    }
    void* realloc (void* p, std::size_t n)
    {
        anotar();
        return __libc_realloc (p, n);
    }
    void* memalign (std::size_t alineacion, std::size_t n)
    {
        anotar();
        return __libc_memalign (alineacion, n);
    }
    void* aligned_alloc (std::size_t alineacion, std::size_t n)
    {
        anotar();
        return __libc_memalign (alineacion, n);
    }
    int posix_memalign (void** p, std::size_t alineacion, std::size_t n)
    {
        anotar();
        if (alineacion % sizeof (void*) != 0 || (alineacion & (alineacion - 1)) != 0)
            return EINVAL;
        *p = __libc_memalign (alineacion, n);
        return *p != nullptr ? 0 : ENOMEM;
    }
    void* valloc (std::size_t n)
    {
        anotar();
        return __libc_valloc (n);
    }
    void* pvalloc (std::size_t n)
    {
        anotar();
        return __libc_pvalloc (n);
    }
    void free (void* p)
    {
        __libc_free (p);
    }
}

bool asignacionesProceso::disponible() noexcept
{
    return true;
}
void asignacionesProceso::empezar() noexcept
{
    cuenta = 0;
    contando = true;
}
long asignacionesProceso::terminar() noexcept
{
    contando = false;
    return cuenta;
}
#else
bool asignacionesProceso::disponible() noexcept
{
    return false;
}
void asignacionesProceso::empezar() noexcept {}
long asignacionesProceso::terminar() noexcept
{
    return 0;
}
#endif

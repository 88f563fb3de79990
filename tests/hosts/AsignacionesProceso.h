#pragma once

// Counts the heap allocations that the calling thread makes anywhere in the
// process: in this program, in its libraries, or in a plug-in module it has
// loaded. The allocation functions themselves are replaced (see the .cpp).

namespace asignacionesProceso
{
// False where the allocator cannot be replaced: under a sanitizer, which
// brings its own, and off glibc.
bool disponible() noexcept;

void empezar() noexcept;
long terminar() noexcept; // allocations since empezar() on this thread

template <typename F>
long contar (F&& f)
{
    empezar();
    f();
    return terminar();
}
} // namespace asignacionesProceso

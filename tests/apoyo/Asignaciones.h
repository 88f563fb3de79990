#pragma once

// Counts the heap allocations that one piece of code makes on the calling
// thread. The test program replaces the global operator new to do it.

#include <utility>

namespace asignaciones
{
void empezar() noexcept;
long terminar() noexcept; // allocations since empezar() on this thread

template <typename F>
long contar (F&& f)
{
    empezar();
    std::forward<F> (f)();
    return terminar();
}
} // namespace asignaciones

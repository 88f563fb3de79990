#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace fervox
{
// Tasks shared by two threads: each takes the next one that neither has taken, and
// puts its result in that task's own place. esperar() returns once all are done, and
// rethrows what any of them threw.
template <typename Resultado>
class TareasCompartidas
{
public:
    explicit TareasCompartidas (std::vector<std::function<Resultado()>> t)
        : tareas (std::move (t))
        , hechas (tareas.size())
    {
    }

    void trabajar()
    {
        for (std::size_t i; (i = siguiente.fetch_add (1)) < tareas.size();)
        {
            std::exception_ptr fallo;
            try
            {
                hechas[i] = tareas[i]();
            }
            catch (...)
            {
                fallo = std::current_exception();
            }
            const std::lock_guard<std::mutex> cerrojo (mutex);
            if (fallo != nullptr)
                error = fallo;
            if (++terminadas == tareas.size())
                listas.notify_all();
        }
    }

    const std::vector<Resultado>& esperar()
    {
        std::unique_lock<std::mutex> cerrojo (mutex);
        listas.wait (cerrojo, [this] { return terminadas == tareas.size(); });
        if (error != nullptr)
            std::rethrow_exception (error);
        return hechas;
    }

private:
    const std::vector<std::function<Resultado()>> tareas;
    std::vector<Resultado> hechas;
    std::atomic<std::size_t> siguiente { 0 };
    std::mutex mutex;
    std::condition_variable listas;
    std::size_t terminadas = 0;
    std::exception_ptr error;
};
} // namespace fervox

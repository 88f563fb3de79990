// fervox-render: the plug-in's processor on audio files, from the command line.

#include "Consola.h"
#include "Demo.h"
#include "Opciones.h"
#include "Plan.h"
#include "Render.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace
{
constexpr int salidaBien = 0;
constexpr int salidaFallo = 1;
constexpr int salidaUso = 2;

void error (const std::string& texto)
{
    std::fprintf (stderr, "fervox-render: error: %s\n", texto.c_str());
}

int demostrar (const render::Opciones& o)
{
    const auto carpeta = render::archivoDe (o.salida);
    const auto demo = render::renderizarDemo();
    std::vector<std::string> escritos;
    if (const auto e = render::escribirDemo (demo, carpeta, [&] (const std::string& f) { escritos.push_back (f); });
        !e.empty())
    {
        error (e);
        return salidaFallo;
    }
    if (!o.silencioso)
    {
        for (const auto& v : demo.variantes)
            std::printf ("%s\n", render::lineaResumen ("loop", "fervox-demo-" + v.nombre + ".wav", v.resumen).c_str());
        std::printf ("Demo written to %s:\n", carpeta.getFullPathName().toRawUTF8());
        for (const auto& f : escritos)
            std::printf ("  %s\n", f.c_str());
    }
    return salidaBien;
}

int renderizar (const render::Opciones& o)
{
    auto plan = render::planificar (o);
    if (!plan.error.empty())
    {
        error (plan.error);
        return salidaFallo;
    }

    // The options over the loaded state, once; every file starts from this block,
    // which is also what --state-out writes.
    juce::MemoryBlock estado;
    {
        Procesador plantilla;
        render::aplicarAjustes (plantilla, plan.estado, o.valores);
        plantilla.getStateInformation (estado);
    }

    if (plan.carpetaSalida != juce::File())
        if (const auto r = plan.carpetaSalida.createDirectory(); r.failed())
        {
            error ("cannot create " + plan.carpetaSalida.getFullPathName().toStdString() + ": " +
                   r.getErrorMessage().toStdString());
            return salidaFallo;
        }

    const bool barra = !o.silencioso && render::esTerminal (STDERR_FILENO);
    const auto& tareas = plan.tareas;
    juce::int64 totalMuestras = 0;
    for (const auto& t : tareas)
        totalMuestras += std::max<juce::int64> (1, t.muestras);

    std::vector<std::atomic<juce::int64>> hechas (tareas.size());
    std::atomic<size_t> siguiente { 0 };
    std::atomic<int> terminadas { 0 };
    std::atomic<bool> algunFallo { false };
    std::mutex consola;

    render::Modo modo;
    modo.crudo = o.crudo;
    modo.fundido = o.fundido;

    auto trabajador = [&]
    {
        for (size_t i = siguiente++; i < tareas.size(); i = siguiente++)
        {
            const auto& t = tareas[i];
            render::Resumen resumen;
            const auto e = render::renderizarArchivo (t.entrada, t.salida, plan.escritura, estado, {}, modo, resumen,
                                                      [&hechas, i] (juce::int64 n) { hechas[i] = n; });
            hechas[i] = std::max<juce::int64> (1, t.muestras);
            {
                std::lock_guard<std::mutex> cerrojo (consola);
                if (barra)
                    std::fprintf (stderr, "\r\033[K");
                if (!e.empty())
                    error (e);
                else if (!o.silencioso)
                    std::printf ("%s\n", render::lineaResumen (t.entrada.getFullPathName().toStdString(),
                                                               t.salida.getFullPathName().toStdString(), resumen)
                                             .c_str());
                std::fflush (stdout);
            }
            algunFallo = algunFallo || !e.empty();
            ++terminadas;
        }
    };

    std::vector<std::thread> hilos;
    const int n = std::min ((int) tareas.size(), o.trabajos);
    for (int k = 0; k < n; ++k)
        hilos.emplace_back (trabajador);

    while (barra && terminadas < (int) tareas.size())
    {
        juce::int64 suma = 0;
        for (const auto& h : hechas)
            suma += h;
        {
            std::lock_guard<std::mutex> cerrojo (consola);
            const auto detalle = std::to_string (terminadas.load()) + "/" + std::to_string (tareas.size()) + " files";
            std::fprintf (stderr, "\r%s",
                          render::textoBarra ((double) suma / (double) totalMuestras, 30, detalle).c_str());
            std::fflush (stderr);
        }
        std::this_thread::sleep_for (std::chrono::milliseconds (100));
    }
    for (auto& h : hilos)
        h.join();
    if (barra && !tareas.empty())
        std::fprintf (stderr, "\r\033[K");

    if (algunFallo)
        return salidaFallo;

    if (plan.estadoSalida != juce::File())
    {
        if (const auto e = render::escribirBytes (plan.estadoSalida, estado); !e.empty())
        {
            error (e);
            return salidaFallo;
        }
        if (!o.silencioso)
            std::printf ("state written to %s\n", plan.estadoSalida.getFullPathName().toRawUTF8());
    }
    return salidaBien;
}
} // namespace

int main (int argc, char* argv[])
{
    // Beyond a file-size limit a write should fail and be reported, not kill us
    // and leave a temporary file behind.
    std::signal (SIGXFSZ, SIG_IGN);

    const auto analisis = render::analizar (std::vector<std::string> (argv + 1, argv + argc));
    if (!analisis.error.empty())
    {
        error (analisis.error);
        return salidaUso;
    }
    const auto& o = analisis.opciones;
    if (o.ayuda)
    {
        std::fputs (render::textoAyuda().c_str(), stdout);
        return salidaBien;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    return o.demo ? demostrar (o) : renderizar (o);
}

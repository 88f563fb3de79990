// fervox-render: the plug-in's processor on audio files, from the command line.

#include "Consola.h"
#include "Demo.h"
#include "Interrupcion.h"
#include "Opciones.h"
#include "Plan.h"
#include "Render.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <thread>

#if JUCE_WINDOWS
#ifndef NOMINMAX
#define NOMINMAX // std::min and std::max, not the macros
#endif
#include <windows.h>

#include <shellapi.h>
#else
#include <unistd.h>
#endif

namespace
{
// 2 is kept for a command line that could not be parsed; what fails later, from planning to
// writing the state, ends in 1.
constexpr int salidaBien = 0;
constexpr int salidaFallo = 1;
constexpr int salidaUso = 2;

constexpr int salidaErrores = 2; // standard error's descriptor

void error (const std::string& texto)
{
    std::fprintf (stderr, "fervox-render: error: %s\n", texto.c_str());
}

int demostrar (const render::Opciones& o)
{
    const auto carpeta = render::archivoDe (o.salida);
    const auto demo = render::renderizarDemo();
    std::vector<std::string> escritos;
    // The callback gathers the names as files are written, but they are printed only after the
    // whole demo succeeded. On an error neither the summaries nor the list appear, just the
    // message.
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

// The options over the loaded state, once; every file starts from this block,
// which is also what --state-out writes.
juce::MemoryBlock estadoDePartida (const render::Plan& plan, const render::Opciones& o)
{
    juce::MemoryBlock estado;
    // A short-lived processor merges the loaded state with the option values and serialises the
    // result. The rendering threads share that block as const and never see this processor.
    Procesador plantilla;
    render::aplicarAjustes (plantilla, plan.estado, o.valores);
    plantilla.getStateInformation (estado);
    return estado;
}

bool crearCarpetaSalida (const render::Plan& plan)
{
    // A default File means the plan has no folder to create, which counts as success.
    // createDirectory also succeeds when the folder already exists.
    if (plan.carpetaSalida == juce::File())
        return true;
    if (const auto r = plan.carpetaSalida.createDirectory(); r.failed())
    {
        error ("cannot create " + plan.carpetaSalida.getFullPathName().toStdString() + ": " +
               r.getErrorMessage().toStdString());
        return false;
    }
    return true;
}

// The files rendered on `o.trabajos` threads, each taking the next file left,
// with a progress bar on a terminal.
class Reparto
{
public:
    // Plan, options and state are held by reference, so they must outlive this object.
    Reparto (const render::Plan& p, const render::Opciones& opciones, const juce::MemoryBlock& e)
        : plan (p)
        , o (opciones)
        , estado (e)
        , barra (!o.silencioso && render::esTerminal (salidaErrores))
        , hechas (plan.tareas.size())
        , totalMuestras (sumaDeMuestras (plan.tareas))
    {
        modo.crudo = o.crudo;
        modo.fundido = o.fundido;
    }

    // False if any file failed.
    bool renderizar()
    {
        std::vector<std::thread> hilos;
        const int n = std::min ((int) plan.tareas.size(), o.trabajos);
        for (int k = 0; k < n; ++k)
            hilos.emplace_back ([this] { trabajar(); });
        while (barra && terminadas < (int) plan.tareas.size() && render::interrupcion() == 0)
        {
            mostrarAvance();
            std::this_thread::sleep_for (std::chrono::milliseconds (100));
        }
        for (auto& h : hilos)
            h.join();
        if (barra && !plan.tareas.empty())
            std::fprintf (stderr, "\r\033[K");
        return !algunFallo;
    }

    int escritas() const { return terminadasBien.load(); }

private:
    static juce::int64 sumaDeMuestras (const std::vector<render::Tarea>& tareas)
    {
        juce::int64 total = 0;
        // A file counts for at least one sample, so lengths 0 and 48000 give 48001 and the bar's
        // divisor is never zero when there are files.
        for (const auto& t : tareas)
            total += std::max<juce::int64> (1, t.muestras);
        return total;
    }

    void trabajar()
    {
        // After an interrupt no file is started; the one in hand stops at its next block.
        for (size_t i = siguiente++; i < plan.tareas.size() && render::interrupcion() == 0; i = siguiente++)
        {
            const auto& t = plan.tareas[i];
            render::Resumen resumen;
            // The plan has decoded every input to its end already.
            const auto e = render::renderizarArchivo (
                t.entrada, t.salida, plan.escritura, estado, {}, modo, resumen,
                [this, i] (juce::int64 n) { hechas[i] = n; }, t.muestras);
            hechas[i] = std::max<juce::int64> (1, t.muestras);
            // A file stopped by an interrupt is not a failure of its own: the
            // interrupt is reported once, for the whole run.
            if (e.empty() || render::interrupcion() == 0)
                informar (t, e, resumen);
            algunFallo = algunFallo || !e.empty();
            terminadasBien += e.empty() ? 1 : 0;
            ++terminadas;
        }
    }

    // The file's line, or its error, over the progress bar.
    void informar (const render::Tarea& t, const std::string& e, const render::Resumen& resumen)
    {
        // Held from erasing the bar to flushing the line, so neither a redraw nor another thread's
        // line can come in between.
        std::lock_guard<std::mutex> cerrojo (consola);
        if (barra)
            std::fprintf (stderr, "\r\033[K");
        // Errors are printed even in silent mode, which suppresses just the summaries.
        if (!e.empty())
            error (e);
        else if (!o.silencioso)
            std::printf ("%s\n", render::lineaResumen (t.entrada.getFullPathName().toStdString(),
                                                       t.salida.getFullPathName().toStdString(), resumen)
                                     .c_str());
        // stdout may be buffered while the bar goes to stderr; flushing under the lock puts the
        // line out before the next redraw.
        std::fflush (stdout);
    }

    void mostrarAvance()
    {
        // The counters are read one by one while workers change them, so the sum is approximate,
        // which is enough for a display.
        juce::int64 suma = 0;
        for (const auto& h : hechas)
            suma += h;
        std::lock_guard<std::mutex> cerrojo (consola);
        const auto detalle = std::to_string (terminadas.load()) + "/" + std::to_string (plan.tareas.size()) + " files";
        // Progress is weighted by samples, not files: with lengths 30000 and 10000, the first done
        // and the second at 5000, it is 35000 / 40000 = 0.875.
        std::fprintf (stderr, "\r%s", render::textoBarra ((double) suma / (double) totalMuestras, 30, detalle).c_str());
        std::fflush (stderr);
    }

    const render::Plan& plan;
    const render::Opciones& o;
    const juce::MemoryBlock& estado;
    render::Modo modo;
    const bool barra;
    std::vector<std::atomic<juce::int64>> hechas; // per file, for the bar
    const juce::int64 totalMuestras;
    std::atomic<size_t> siguiente { 0 };
    std::atomic<int> terminadas { 0 };
    std::atomic<int> terminadasBien { 0 };
    std::atomic<bool> algunFallo { false };
    std::mutex consola;
};

bool escribirEstadoSalida (const render::Plan& plan, const render::Opciones& o, const juce::MemoryBlock& estado)
{
    if (plan.estadoSalida == juce::File())
        return true;
    if (const auto e = render::escribirBytes (plan.estadoSalida, estado); !e.empty())
    {
        error (e);
        return false;
    }
    if (!o.silencioso)
        std::printf ("state written to %s\n", plan.estadoSalida.getFullPathName().toRawUTF8());
    return true;
}

int renderizar (const render::Opciones& o)
{
    const auto plan = render::planificar (o);
    if (!plan.error.empty())
    {
        error (plan.error);
        return salidaFallo;
    }
    const auto estado = estadoDePartida (plan, o);
    if (!crearCarpetaSalida (plan))
        return salidaFallo;
    Reparto reparto (plan, o, estado);
    const bool bien = reparto.renderizar();
    if (const int numero = render::interrupcion(); numero != 0)
    {
        // Each file in hand has removed its temporary file on the way out;
        // --state-out is not written after an interrupt.
        std::fprintf (stderr, "fervox-render: interrupted by %s; %d of %d files finished, nothing partial left\n",
                      render::nombreDeInterrupcion (numero).c_str(), reparto.escritas(), (int) plan.tareas.size());
        return render::salidaDeInterrupcion (numero);
    }
    if (!bien)
        return salidaFallo;
    return escribirEstadoSalida (plan, o, estado) ? salidaBien : salidaFallo;
}
} // namespace

// The command line's arguments in UTF-8. Windows hands main() its arguments in
// the local code page, which cannot spell every file name: they are read from
// the wide command line instead.
static std::vector<std::string> argumentos (int argc, char* argv[])
{
#if JUCE_WINDOWS
    juce::ignoreUnused (argc, argv);
    int n = 0;
    auto** anchos = CommandLineToArgvW (GetCommandLineW(), &n);
    std::vector<std::string> r;
    for (int i = 1; i < n; ++i)
        r.push_back (juce::String (anchos[i]).toStdString());
    LocalFree (anchos);
    return r;
#else
    return { argv + 1, argv + argc };
#endif
}

int main (int argc, char* argv[])
{
#ifdef SIGXFSZ
    // Beyond a file-size limit a write should fail and be reported, not kill us
    // and leave a temporary file behind.
    std::signal (SIGXFSZ, SIG_IGN);
#endif
#ifdef SIGPIPE
    // Nor when what reads a FIFO given as -o goes away early: the write fails
    // and says so.
    std::signal (SIGPIPE, SIG_IGN);
#endif

    const auto analisis = render::analizar (argumentos (argc, argv));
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
    if (!o.demo)
        render::atenderInterrupciones();
    return o.demo ? demostrar (o) : renderizar (o);
}

// What painting the window costs, offscreen at display scales 1 and 2: the first
// paint of a new window in a process that has opened one before (the static layer and
// the shadow masks are kept for every window at a scale; the live layer, the backdrop
// and the composite are built), a full repaint after the backdrop's clock has moved (composite redrawn), a full repaint
// with the clock still (composite reused), a repaint of the meter screen alone, and
// the timer's cadence (two meter repaints and one full repaint with the clock moved,
// ten times a second) as a share of one core.
//
//   fervox-pintura-bench [--benchmark_filter=...]
//
// The very first window of a process also makes the kept layer and masks, on two
// threads: run the row alone in a fresh process, once, and read its real time (the
// first column), to time it:
//
//   fervox-pintura-bench --benchmark_filter=PrimeraPintura/escala:2 --benchmark_min_time=1e-9

#include "editor/Retrato.h"
#include "processor/Procesador.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <memory>

namespace
{
const juce::Rectangle<int> ventana = fervox::lienzo.toNearestInt();
const juce::Rectangle<int> zonaMedidor =
    fervox::pantallaMedidor.toNearestInt().expanded (2); // as the timer repaints it
constexpr double pasoReloj = 0.1;
constexpr double ciclosPorSegundo = 10.0; // the timer's 30 ticks a second are ten cycles of three

// A window with lively meters over a processor at its default settings.
struct Banco
{
    explicit Banco (float escalaPantalla)
        : escala (escalaPantalla)
        , imagen (fervox::imagenDeVentana (escalaPantalla))
    {
        procesador.nivelEntrada.store (0.5f);
        procesador.nivelSalida.store (0.7f);
        procesador.compensacionDb.store (-4.5f);
        abrir();
    }

    void abrir()
    {
        editor.reset();
        editor = fervox::abrirVentanaQuieta (procesador, reloj);
    }

    void pintar (juce::Rectangle<int> zona) { fervox::pintarVentana (*editor, imagen, escala, zona); }

    void moverReloj()
    {
        reloj += pasoReloj;
        editor->ponerReloj (reloj);
    }

    float escala;
    double reloj = 0.0;
    Procesador procesador;
    std::unique_ptr<Editor> editor;
    juce::Image imagen;
};

float escalaDe (const benchmark::State& estado)
{
    return (float) estado.range (0);
}

void PrimeraPintura (benchmark::State& estado)
{
    Banco b (escalaDe (estado));
    for (auto _ : estado)
    {
        estado.PauseTiming();
        b.abrir();
        estado.ResumeTiming();
        b.pintar (ventana);
    }
}

void RepintadoConRelojMovido (benchmark::State& estado)
{
    Banco b (escalaDe (estado));
    b.pintar (ventana);
    for (auto _ : estado)
    {
        b.moverReloj();
        b.pintar (ventana);
    }
}

void RepintadoConRelojQuieto (benchmark::State& estado)
{
    Banco b (escalaDe (estado));
    b.pintar (ventana);
    for (auto _ : estado)
        b.pintar (ventana);
}

void RepintadoDelMedidor (benchmark::State& estado)
{
    Banco b (escalaDe (estado));
    b.pintar (ventana);
    for (auto _ : estado)
        b.pintar (zonaMedidor);
}

void CadenciaDelTimer (benchmark::State& estado)
{
    Banco b (escalaDe (estado));
    b.pintar (ventana);
    for (auto _ : estado)
    {
        b.pintar (zonaMedidor);
        b.pintar (zonaMedidor);
        b.moverReloj();
        b.pintar (ventana);
    }
    // Seconds of processor time per ten cycles, that is per second of the window's life:
    // the share of one core that the cadence costs (painting runs on one thread).
    estado.counters["parte_de_un_nucleo"] = benchmark::Counter (
        (double) estado.iterations() / ciclosPorSegundo, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void escalas (benchmark::internal::Benchmark* b)
{
    // Timed in processor time: the machine may be busy with other work, and painting uses one thread.
    b->ArgName ("escala")->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
}
} // namespace

BENCHMARK (PrimeraPintura)->Apply (escalas);
BENCHMARK (RepintadoConRelojMovido)->Apply (escalas);
BENCHMARK (RepintadoConRelojQuieto)->Apply (escalas);
BENCHMARK (RepintadoDelMedidor)->Apply (escalas);
BENCHMARK (CadenciaDelTimer)->Apply (escalas);

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

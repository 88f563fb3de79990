// What the audio path costs: the whole processBlock, creating and preparing an
// instance, and the oversampler alone. Each case reports the host frames it
// processed per iteration and its sample rate, so bench/tabla.sh can print ns
// per frame and the multiple of real time.

#include "conduccion/Conduccion.h"
#include "dsp/Compensacion.h"
#include "dsp/Nucleos.h"
#include "dsp/Sobremuestreador.h"
#include "processor/Parametros.h"
#include "processor/Procesador.h"

#include <benchmark/benchmark.h>
#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <memory>

namespace
{
void ruido (juce::AudioBuffer<float>& buffer)
{
    juce::Random azar (808);
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (ch, i, 0.5f * (azar.nextFloat() * 2.0f - 1.0f));
}

// The kernel set named by argument `cual`: an index into
// fervox::nucleos::disponibles(), the widest for any index past its end.
const fervox::nucleos::Funciones& conjuntoDe (benchmark::State& state, std::size_t cual)
{
    const auto& conjuntos = fervox::nucleos::disponibles();
    const auto& conjunto = *conjuntos[std::min ((size_t) state.range (cual), conjuntos.size() - 1)];
    state.SetLabel (conjunto.nombre);
    return conjunto;
}

void anotar (benchmark::State& state, int bloque, double fs)
{
    state.counters["tramas"] = benchmark::Counter ((double) bloque);
    state.counters["fs"] = benchmark::Counter (fs);
}

// Runs the prepared processor over one block of noise again and again, in
// place, as a host calls it and as the oversampler cases below run: each
// block's output is the next one's input. The work does not depend on the
// signal (no branches on sample values, denormals flushed), and the
// compensation keeps the level where the noise started.
void correr (benchmark::State& state, Procesador& p, int canales, int bloque, double fs)
{
    juce::AudioBuffer<float> buffer (canales, bloque);
    ruido (buffer);
    juce::MidiBuffer midi;
    for (auto _ : state)
    {
        p.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        benchmark::ClobberMemory();
    }
    anotar (state, bloque, fs);
}

// Arguments: channels, block, sample rate, caracter, kernel set (an index
// into fervox::nucleos::disponibles(), 9 for the widest). Defaults otherwise
// (compensation on).
void processBlock (benchmark::State& state)
{
    const int canales = (int) state.range (0);
    const int bloque = (int) state.range (1);
    const double fs = (double) state.range (2);

    const auto& conjunto = conjuntoDe (state, 4);
    Procesador p (conjunto);
    fervox::fijarParametro (p.parametros, fervox::idParam::caracter, (float) state.range (3));
    fervox::prepararComoAnfitrion (p, canales, fs, bloque);

    correr (state, p, canales, bloque, fs);
}
BENCHMARK (processBlock)
    ->ArgNames ({ "canales", "bloque", "fs", "caracter", "nucleos" })
    ->ArgsProduct ({ { 2, 1 }, { 64, 512 }, { 48000, 96000 }, { 20, 55 }, { 9 } });
// The same at the defaults with every kernel set this processor runs (0 is the
// portable one), for machines without the widest.
BENCHMARK (processBlock)
    ->ArgNames ({ "canales", "bloque", "fs", "caracter", "nucleos" })
    ->ArgsProduct ({ { 2 }, { 512 }, { 48000 }, { 55 }, { 0, 1, 2 } });

// The defaults (stereo, 512, 48 kHz) at each oversampling factor, set as a
// host sets `calidad`; the widest kernel set.
void processBlockCalidad (benchmark::State& state)
{
    constexpr int canales = 2, bloque = 512;
    constexpr double fs = 48000.0;
    Procesador p;
    fervox::fijarParametro (p.parametros, fervox::idParam::calidad, (float) state.range (0));
    fervox::prepararComoAnfitrion (p, canales, fs, bloque);
    state.SetLabel (fervox::nucleos::mejores().nombre);
    correr (state, p, canales, bloque, fs);
}
BENCHMARK (processBlockCalidad)->ArgNames ({ "calidad" })->Arg (4)->Arg (8)->Arg (16)->Arg (32);

void crearYPreparar (benchmark::State& state)
{
    for (auto _ : state)
    {
        auto p = std::make_unique<Procesador>();
        fervox::prepararComoAnfitrion (*p, 2, 48000.0, 512);
        benchmark::DoNotOptimize (p.get());
    }
}
BENCHMARK (crearYPreparar);

// The framework's oversampler with the plug-in's settings: up and down, nothing between.
void sobremuestreoJuce (benchmark::State& state)
{
    const int canales = (int) state.range (0);
    const int bloque = (int) state.range (1);

    juce::dsp::Oversampling<float> os ((size_t) canales, 2, juce::dsp::Oversampling<float>::filterHalfBandFIREquiripple,
                                       true, true);
    os.initProcessing ((size_t) bloque);
    juce::AudioBuffer<float> buffer (canales, bloque);
    ruido (buffer);
    juce::dsp::AudioBlock<float> bloqueAudio (buffer);

    for (auto _ : state)
    {
        auto alto = os.processSamplesUp (bloqueAudio);
        benchmark::DoNotOptimize (alto.getChannelPointer (0));
        os.processSamplesDown (bloqueAudio);
        benchmark::ClobberMemory();
    }
    anotar (state, bloque, 48000.0);
}
BENCHMARK (sobremuestreoJuce)->ArgNames ({ "canales", "bloque" })->ArgsProduct ({ { 2, 1 }, { 64, 512 } });
// Up and down through `os` on one block of noise, nothing between.
void idaYVuelta (benchmark::State& state, fervox::Sobremuestreador& os, int canales, int bloque)
{
    juce::AudioBuffer<float> buffer (canales, bloque);
    ruido (buffer);
    for (auto _ : state)
    {
        auto* alto = os.subir (buffer.getArrayOfReadPointers(), bloque);
        benchmark::DoNotOptimize (alto[0]);
        os.bajar (buffer.getArrayOfWritePointers(), bloque);
        benchmark::ClobberMemory();
    }
    anotar (state, bloque, 48000.0);
}

// The project's oversampler, the same work as above.
void sobremuestreoPropio (benchmark::State& state)
{
    const int canales = (int) state.range (0);
    const int bloque = (int) state.range (1);

    fervox::Sobremuestreador os (canales, bloque, fervox::Sobremuestreador::factorMinimo, conjuntoDe (state, 2));
    idaYVuelta (state, os, canales, bloque);
}
BENCHMARK (sobremuestreoPropio)
    ->ArgNames ({ "canales", "bloque", "nucleos" })
    ->ArgsProduct ({ { 2, 1 }, { 64, 512 }, { 9 } });
BENCHMARK (sobremuestreoPropio)
    ->ArgNames ({ "canales", "bloque", "nucleos" })
    ->ArgsProduct ({ { 2 }, { 512 }, { 0, 1, 2 } });

// The oversampler alone at each factor, stereo blocks of 512, the widest kernel set.
void sobremuestreoFactor (benchmark::State& state)
{
    constexpr int canales = 2, bloque = 512;
    fervox::Sobremuestreador os (canales, bloque, (int) state.range (0));
    state.SetLabel (fervox::nucleos::mejores().nombre);
    idaYVuelta (state, os, canales, bloque);
}
BENCHMARK (sobremuestreoFactor)->ArgNames ({ "factor" })->Arg (4)->Arg (8)->Arg (16)->Arg (32);

// What processBlock spends beyond the oversampler, stage by stage, on one
// stereo block of 512 at the defaults (kernel set: the widest): the held
// curve over the 4x block for each segment, the mix and finish (fully wet,
// unity gain, ceiling on), the input cleaning with its dry copy, and the
// compensation's level detectors and gain (on the first channel only, as in
// processBlock). Reported per host frame, like the rest.
enum Etapa
{
    curva55,
    curva20,
    terminar,
    limpiar,
    compensacion
};

void etapa (benchmark::State& state, Etapa etapa)
{
    constexpr int bloque = 512, factor = fervox::Sobremuestreador::factorMinimo;
    const auto& k = conjuntoDe (state, 0);
    juce::AudioBuffer<float> alto (2, bloque * factor), buffer (2, bloque), seco (2, bloque + 61), filas (4, bloque);
    ruido (alto);
    ruido (buffer);
    ruido (seco);
    for (int i = 0; i < bloque; ++i)
    {
        filas.setSample (0, i, 1.0f + 0.001f * (float) i / bloque); // the compensation, ramping
        filas.setSample (3, i, 0.9f + 0.1f * (float) i / bloque);   // the peaks' decay
    }
    const auto tabla = fervox::primerorden::Tabla::para (0.99895);
    fervox::terminacion::MemoriaDc memorias[2] {};
    fervox::terminacion::Entradas entradas; // fully wet, unity gain, ceiling on
    entradas.n = bloque;
    entradas.mezcla = fervox::terminacion::Mezcla::todoHumeda;
    entradas.compensacion = filas.getReadPointer (0);
    entradas.salida = fervox::terminacion::Salida::unidad;
    entradas.techo = true;
    entradas.caida = filas.getReadPointer (3);
    entradas.diferencias = filas.getWritePointer (1);
    entradas.dc = &tabla;
    fervox::Compensacion comp;
    comp.preparar (48000.0, bloque);

    for (auto _ : state)
    {
        for (int ch = 0; ch < (etapa == compensacion ? 1 : 2); ++ch)
            switch (etapa)
            {
                case curva55:
                    k.saturarCalidoClipFijo (alto.getWritePointer (ch), bloque * factor, 1.5f, 1.1f);
                    break;
                case curva20:
                    k.saturarSuaveCalidoFijo (alto.getWritePointer (ch), bloque * factor, 1.5f, 0.4f);
                    break;
                case terminar:
                    entradas.humedo = buffer.getWritePointer (ch);
                    entradas.memoria = &memorias[ch];
                    benchmark::DoNotOptimize (k.terminar (entradas));
                    break;
                case limpiar:
                    benchmark::DoNotOptimize (k.limpiar (buffer.getWritePointer (ch), seco.getWritePointer (ch, 61),
                                                         bloque, filas.getReadPointer (3)));
                    break;
                case compensacion:
                    comp.medirEntrada (k, seco.getReadPointer (0), bloque);
                    comp.medirHumedo (k, buffer.getReadPointer (0), bloque);
                    comp.seguir (k, true, filas.getWritePointer (2), bloque);
                    break;
            }
        benchmark::ClobberMemory();
    }
    anotar (state, bloque, 48000.0);
}
BENCHMARK_CAPTURE (etapa, curva55, curva55)->ArgName ("nucleos")->Arg (9);
BENCHMARK_CAPTURE (etapa, curva20, curva20)->ArgName ("nucleos")->Arg (9);
BENCHMARK_CAPTURE (etapa, terminar, terminar)->ArgName ("nucleos")->Arg (9);
BENCHMARK_CAPTURE (etapa, limpiar, limpiar)->ArgName ("nucleos")->Arg (9);
BENCHMARK_CAPTURE (etapa, compensacion, compensacion)->ArgName ("nucleos")->Arg (9);
} // namespace

int main (int argc, char** argv)
{
    // Which kernel set the processor and the own oversampler run with here.
    benchmark::AddCustomContext ("nucleos", fervox::nucleos::mejores().nombre);
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

#pragma once

#include "Comparacion.h"
#include "dsp/CaminoSobremuestreado.h"
#include "dsp/Compensacion.h"
#include "dsp/EtapaFinal.h"
#include "dsp/LineaSeco.h"
#include "dsp/Nucleos.h"
#include "dsp/Rampa.h"
#include "dsp/Techo.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>
#include <vector>

// The plug-in's audio processor: six parameters, a 4x oversampled saturation
// path mixed in parallel with the latency-aligned clean signal, loudness
// compensation, DC blocker, output gain and ceiling, plus the three values the
// window polls.
class Procesador : public juce::AudioProcessor
{
public:
    // The kernel set defaults to the widest this processor runs; tests and
    // benchmarks can pick any of fervox::nucleos::disponibles().
    explicit Procesador (const fervox::nucleos::Funciones& conjunto = fervox::nucleos::mejores());
    ~Procesador() override = default;

    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    using juce::AudioProcessor::processBlockBypassed;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    using Rampa = fervox::Rampa;

    juce::AudioProcessorValueTreeState parametros;
    // A and B, and the preset each came from; saved and restored with the state.
    fervox::Comparacion comparacion { *this };

    // The oversampling factor heard at the end of the last block: `calidad`
    // while playing, `exportacion` (unless it is "Como en vivo") while the
    // host renders offline. A change is taken at the start of a block and
    // moved to over a cross-fade, at the same latency.
    int factorEnUso() const noexcept { return factorOido.load(); }

    // The loudness compensation's memory, between blocks: a run over a whole
    // file can start it where a look at the file's first sound left it.
    fervox::Compensacion::Memoria memoriaCompensacion() const noexcept { return compensacion.memoria(); }
    void retomarCompensacion (const fervox::Compensacion::Memoria& m) noexcept { compensacion.retomar (m); }

    // Written once per block by the audio thread, polled by the window.
    std::atomic<float> nivelEntrada { 0.0f };   // held input peak, linear
    std::atomic<float> nivelSalida { 0.0f };    // held output peak, linear
    std::atomic<float> compensacionDb { 0.0f }; // automatic compensation, dB

    // Where the meters end: a held peak below it reads as this many dBFS, in
    // the window's meters and read-outs and at the LV2 meter ports alike.
    static constexpr float sueloMedidoresDb = -60.0f;

private:
    // The parameters as the audio thread sees them: read once per block.
    struct Ajustes
    {
        float drive, caracter, mezcla, salida;
        bool compensar, techo;
        float calidad, exportacion;
    };

    // The held peaks, input and output, as a block goes: they start from what
    // the meters held and fall sample by sample, each slice's samples weighted
    // by their decay to the slice's end after what came before has decayed
    // over the slice.
    struct Picos
    {
        float entrada = 0.0f, salida = 0.0f;
    };

    Ajustes leerAjustes() noexcept;
    // The oversampling factor the settings and the host's mode ask for.
    int factorPedido (const Ajustes& ajustes) const noexcept;
    int canalesPresentes (juce::AudioBuffer<float>& buffer) const noexcept;
    void apuntarCanales (juce::AudioBuffer<float>& buffer, int presentes, int inicio, int muestras) noexcept;
    // Walks the block in prepared-size slices: points every channel at the
    // slice, lets the peaks so far decay over it, then calls paso (muestras,
    // picos). Returns the peaks held at the block's end.
    template <typename Paso>
    Picos recorrerTramos (juce::AudioBuffer<float>& buffer, int presentes, Paso&& paso) noexcept;
    // A slice's steps: processing, or bypassed, with the clean input into
    // the dry line first in both.
    void procesarTramo (int presentes, int muestras, const Ajustes& ajustes, Picos& picos) noexcept;
    void pasarTramo (int presentes, int muestras, Picos& picos) noexcept;
    // Runs a stage on every prepared channel (etapa (ch) returns the
    // channel's peak) and keeps the peak of the block's own channels.
    template <typename Etapa>
    void porCanal (int presentes, float& pico, Etapa&& etapa) noexcept;
    void entrarSeco (int presentes, int muestras, Picos& picos) noexcept;
    void mezclarYTerminar (int presentes, int muestras, const Ajustes& ajustes, Picos& picos) noexcept;
    const float* caidaDelTramo (int muestras) const noexcept;
    void decaerPicos (int muestras, Picos& picos) const noexcept;
    void publicarPicos (Picos picos) noexcept;
    void publicarTelemetria (Picos picos, bool compensar) noexcept;

    const fervox::nucleos::Funciones& nucleos;
    // Each prepared channel at the start of a slice: into the host's buffer
    // for the channels the block brings, into `relleno` (silence) for the
    // ones it lacks, so every channel's filters and delay line move on alike.
    std::vector<float*> punteros;
    juce::AudioBuffer<float> relleno;
    // The stages of a slice, in the order they run: the clean input into the
    // dry line, the curve between the oversampler's two halves, the loudness
    // compensation's levels, then the mix and finish.
    fervox::LineaSeco seco;
    fervox::CaminoSobremuestreado camino;
    fervox::Compensacion compensacion;
    fervox::EtapaFinal etapaFinal;
    fervox::Techo techo;
    // The ceiling's excess at the host rate, and its peaks, per prepared channel.
    std::vector<std::vector<float>> excesos;
    std::vector<float*> punterosExceso;
    std::vector<float> picosTecho;

    // Bookkeeping of the last prepareToPlay and cached parameter values.
    int muestrasPreparadas = 0;
    float caidaPorMuestra = 0.0f; // the held peaks' decay per sample, as a natural log
    // The decay from each sample of a prepared-size slice to its end: a
    // shorter slice takes the last entries.
    std::vector<float> caidaHastaElFinal;
    // The last finite value read of each parameter (the defaults before any):
    // a host or script that sends NaN or infinity leaves the sound as it was.
    Ajustes ultimosAjustes;
    std::atomic<float>* valorDrive = nullptr;
    std::atomic<float>* valorCaracter = nullptr;
    std::atomic<float>* valorMezcla = nullptr;
    std::atomic<float>* valorSalida = nullptr;
    std::atomic<float>* valorCompensar = nullptr;
    std::atomic<float>* valorTecho = nullptr;
    std::atomic<float>* valorCalidad = nullptr;
    std::atomic<float>* valorExportacion = nullptr;
    std::atomic<int> factorOido { fervox::Sobremuestreador::factorMinimo };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Procesador)
};

#pragma once

// The host's side of the VST3 processing call, written out: the plug-in's
// IAudioProcessor called with buffers and parameter queues of the test's own,
// so that a test can put points anywhere in a block, see which the plug-in
// read and what it reported back, and count what process() allocates. The
// plug-in is loaded and prepared by the framework's host first, which leaves
// it set up, active and processing.

#include <juce_audio_processors/juce_audio_processors.h>

#ifndef JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY
#define JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY 1
#endif
#include <juce_audio_processors/format_types/juce_VST3Headers.h>

#include <array>
#include <vector>

namespace vst3
{
namespace sb = Steinberg;
namespace vst = Steinberg::Vst;

// A VST3 interface on the test's stack: the plug-in may hold no reference
// past the call, and asks for no other interface of it.
template <typename Interfaz>
struct SinRecuento : Interfaz
{
    sb::tresult PLUGIN_API queryInterface (const sb::TUID, void** objeto) override
    {
        *objeto = nullptr;
        return sb::kNoInterface;
    }
    sb::uint32 PLUGIN_API addRef() override { return 1; }
    sb::uint32 PLUGIN_API release() override { return 1; }
};

// One parameter's points in one block. Remembers which points were read.
class Cola : public SinRecuento<vst::IParamValueQueue>
{
public:
    static constexpr int maxPuntos = 32;

    vst::ParamID id = 0;
    int numPuntos = 0;
    std::array<sb::int32, maxPuntos> donde {};
    std::array<vst::ParamValue, maxPuntos> valor {};
    std::array<bool, maxPuntos> leido {};

    vst::ParamID PLUGIN_API getParameterId() override { return id; }
    sb::int32 PLUGIN_API getPointCount() override { return numPuntos; }
    sb::tresult PLUGIN_API getPoint (sb::int32 i, sb::int32& offset, vst::ParamValue& v) override
    {
        if (i < 0 || i >= numPuntos)
            return sb::kResultFalse;
        offset = donde[(size_t) i];
        v = valor[(size_t) i];
        leido[(size_t) i] = true;
        return sb::kResultTrue;
    }
    sb::tresult PLUGIN_API addPoint (sb::int32 offset, vst::ParamValue v, sb::int32& indice) override
    {
        if (numPuntos == maxPuntos)
            return sb::kResultFalse;
        indice = numPuntos++;
        donde[(size_t) indice] = offset;
        valor[(size_t) indice] = v;
        leido[(size_t) indice] = false;
        return sb::kResultTrue;
    }
};

// The queues of one block: the host's points for the plug-in, or what the
// plug-in reports back.
class Cambios : public SinRecuento<vst::IParameterChanges>
{
public:
    static constexpr int maxColas = 16;

    void limpiar() { numColas = 0; }
    // Appends a point to the parameter's queue (made if needed).
    void anadir (vst::ParamID id, sb::int32 offset, vst::ParamValue v)
    {
        sb::int32 indice = 0;
        if (auto* cola = addParameterData (id, indice))
            cola->addPoint (offset, v, indice);
    }
    bool todoLeido() const
    {
        for (int q = 0; q < numColas; ++q)
            for (int k = 0; k < colas[(size_t) q].numPuntos; ++k)
                if (!colas[(size_t) q].leido[(size_t) k])
                    return false;
        return true;
    }
    // The last value reported for a parameter, or -1 if none was.
    vst::ParamValue ultimo (vst::ParamID id) const
    {
        for (int q = 0; q < numColas; ++q)
            if (colas[(size_t) q].id == id && colas[(size_t) q].numPuntos > 0)
                return colas[(size_t) q].valor[(size_t) colas[(size_t) q].numPuntos - 1];
        return -1.0;
    }

    sb::int32 PLUGIN_API getParameterCount() override { return numColas; }
    vst::IParamValueQueue* PLUGIN_API getParameterData (sb::int32 i) override
    {
        return i >= 0 && i < numColas ? &colas[(size_t) i] : nullptr;
    }
    vst::IParamValueQueue* PLUGIN_API addParameterData (const vst::ParamID& id, sb::int32& indice) override
    {
        for (int q = 0; q < numColas; ++q)
            if (colas[(size_t) q].id == id)
                return &colas[(size_t) (indice = q)];
        if (numColas == maxColas)
            return nullptr;
        indice = numColas++;
        auto& cola = colas[(size_t) indice];
        cola.id = id;
        cola.numPuntos = 0;
        return &cola;
    }

private:
    std::array<Cola, maxColas> colas;
    int numColas = 0;
};

// Calls process() on a plug-in that the framework's host loaded and prepared.
class Directo
{
public:
    // `canales` input and output channels, blocks of at most `maximo` samples.
    Directo (juce::AudioPluginInstance& p, int canales, int maximo)
        : entrada ((size_t) canales, std::vector<float> ((size_t) maximo))
        , salida ((size_t) canales, std::vector<float> ((size_t) maximo))
        , punterosEntrada ((size_t) canales)
        , punterosSalida ((size_t) canales)
    {
        struct Visitante : juce::ExtensionsVisitor
        {
            vst::IComponent* componente = nullptr;
            void visitVST3Client (const VST3Client& c) override { componente = c.getIComponentPtr(); }
        } visitante;
        p.getExtensions (visitante);
        auto* componente = visitante.componente;
        void* interfaz = nullptr;
        if (componente != nullptr && componente->queryInterface (vst::IAudioProcessor::iid, &interfaz) == sb::kResultOk)
            procesador = static_cast<vst::IAudioProcessor*> (interfaz);
        if (componente != nullptr && componente->queryInterface (vst::IUnitInfo::iid, &interfaz) == sb::kResultOk)
            unidades = static_cast<vst::IUnitInfo*> (interfaz);
    }
    ~Directo()
    {
        if (procesador != nullptr)
            procesador->release();
        if (unidades != nullptr)
            unidades->release();
    }
    Directo (const Directo&) = delete;
    Directo& operator= (const Directo&) = delete;

    bool valido() const { return procesador != nullptr; }
    vst::IUnitInfo* unidadesDelComponente() const { return unidades; }

    // Runs senal[ch][desde ... desde + n) through one process() call, in place.
    sb::tresult procesar (std::vector<std::vector<float>>& senal, int desde, int n, Cambios* cambios = nullptr,
                          Cambios* informados = nullptr)
    {
        return procesarDentro (
            senal, desde, n, cambios, [] (auto&& llamada) { llamada(); }, informados);
    }

    // The same, with the call alone inside `envolver` (to count in it).
    template <typename Envolver>
    sb::tresult procesarDentro (std::vector<std::vector<float>>& senal, int desde, int n, Cambios* cambios,
                                Envolver&& envolver, Cambios* informados = nullptr)
    {
        prepararLlamada (senal, desde, n, cambios, informados);
        sb::tresult r = sb::kResultFalse;
        envolver ([&] { r = procesador->process (datos); });
        recogerSalida (senal, desde, n);
        return r;
    }

private:
    void prepararLlamada (const std::vector<std::vector<float>>& senal, int desde, int n, Cambios* cambios,
                          Cambios* informados)
    {
        for (size_t ch = 0; ch < entrada.size(); ++ch)
        {
            std::copy (senal[ch].begin() + desde, senal[ch].begin() + desde + n, entrada[ch].begin());
            punterosEntrada[ch] = entrada[ch].data();
            punterosSalida[ch] = salida[ch].data();
        }
        busEntrada = {};
        busEntrada.numChannels = (sb::int32) entrada.size();
        busEntrada.channelBuffers32 = punterosEntrada.data();
        busSalida = {};
        busSalida.numChannels = (sb::int32) salida.size();
        busSalida.channelBuffers32 = punterosSalida.data();
        datos = {};
        datos.processMode = vst::kRealtime;
        datos.symbolicSampleSize = vst::kSample32;
        datos.numSamples = n;
        datos.numInputs = 1;
        datos.numOutputs = 1;
        datos.inputs = &busEntrada;
        datos.outputs = &busSalida;
        datos.inputParameterChanges = cambios;
        datos.outputParameterChanges = informados;
    }
    void recogerSalida (std::vector<std::vector<float>>& senal, int desde, int n) const
    {
        for (size_t ch = 0; ch < salida.size(); ++ch)
            std::copy (salida[ch].begin(), salida[ch].begin() + n, senal[ch].begin() + desde);
    }

    vst::IAudioProcessor* procesador = nullptr;
    vst::IUnitInfo* unidades = nullptr;
    std::vector<std::vector<float>> entrada, salida;
    std::vector<float*> punterosEntrada, punterosSalida;
    vst::AudioBusBuffers busEntrada {}, busSalida {};
    vst::ProcessData datos {};
};
} // namespace vst3

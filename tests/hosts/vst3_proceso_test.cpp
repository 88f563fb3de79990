// The built VST3 plug-in's processing call as a host makes it: parameter
// points anywhere in a block, what the plug-in reports back, what it
// allocates, and the programs it lists.

#include "AsignacionesProceso.h"
#include "Vst3.h"
#include "Vst3Directo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
using anfitrion::tabla;
using vst3::cargar;
using vst3::porNumero;

constexpr double fs = 48000.0;
constexpr int bloque = 1024;

vst3::vst::ParamID numeroDe (juce::AudioProcessorParameter& p)
{
    return (vst3::vst::ParamID) dynamic_cast<juce::HostedAudioProcessorParameter&> (p)
        .getParameterID()
        .getLargeIntValue();
}

// A parameter of tabla by its index, or the host's bypass for -1.
vst3::vst::ParamID numeroDe (juce::AudioPluginInstance& p, int indice)
{
    return indice < 0 ? numeroDe (*p.getBypassParameter()) : (vst3::vst::ParamID) tabla[indice].numero;
}

fervox::Senal musica (int muestras)
{
    fervox::Senal s (2, std::vector<float> ((size_t) muestras));
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < muestras; ++i)
            s[(size_t) ch][(size_t) i] = 0.6f * std::sin (0.013f * (float) i + (float) ch) +
                                         0.25f * std::sin (0.31f * (float) i) * (i % 700 < 90 ? 1.0f : 0.2f);
    return s;
}

float peorDiferenciaDb (const fervox::Senal& a, const fervox::Senal& b)
{
    float peor = 0.0f;
    for (size_t ch = 0; ch < a.size(); ++ch)
        for (size_t i = 0; i < a[ch].size(); ++i)
            peor = std::max (peor, std::abs (a[ch][i] - b[ch][i]));
    return 20.0f * std::log10 (std::max (peor, 1e-30f));
}

struct Punto
{
    int indice;  // into tabla; -1 for the host's bypass
    int donde;   // sample offset in the block
    float valor; // normalised
};

// Points at offsets 0, 1, 511 and 1023 of a 1024-sample block, and others.
struct CasoPuntos
{
    const char* nombre;
    std::vector<Punto> puntos; // in the order of their offsets
};

// The block with the points, then three without, through one instance in
// whole blocks and through a twin whose block is cut at the points (each
// part bringing its points at its start). Every point must be read, and the
// two must sound the same: a change lands on its sample.
TEST (Vst3, PointsInsideABlockLandOnTheirSamples)
{
    const CasoPuntos casos[] = {
        { "drive at 0, 1, 511 and 1023", { { 0, 0, 0.7f }, { 0, 1, 0.1f }, { 0, 511, 0.9f }, { 0, 1023, 0.25f } } },
        { "several parameters, two at one offset",
          { { 3, 0, 0.3f }, { 1, 300, 0.95f }, { 2, 300, 0.4f }, { 5, 640, 0.0f }, { 4, 900, 0.0f } } },
        { "bypass on and off", { { -1, 256, 1.0f }, { -1, 768, 0.0f } } },
    };
    const auto entrada = musica (5 * bloque);
    for (const auto& caso : casos)
    {
        SCOPED_TRACE (caso.nombre);
        auto entero = cargar (fs, bloque), troceado = cargar (fs, bloque);
        ASSERT_TRUE (entero != nullptr && troceado != nullptr);
        vst3::Directo a (*entero, 2, bloque), b (*troceado, 2, bloque);
        ASSERT_TRUE (a.valido() && b.valido());
        auto salidaA = entrada, salidaB = entrada;
        ASSERT_EQ (a.procesar (salidaA, 0, bloque), vst3::sb::kResultTrue);
        ASSERT_EQ (b.procesar (salidaB, 0, bloque), vst3::sb::kResultTrue);

        vst3::Cambios todos;
        for (const auto& p : caso.puntos)
            todos.anadir (numeroDe (*entero, p.indice), p.donde, p.valor);
        ASSERT_EQ (a.procesar (salidaA, bloque, bloque, &todos), vst3::sb::kResultTrue);
        EXPECT_TRUE (todos.todoLeido()) << "every point is read";

        size_t k = 0;
        for (int desde = 0; desde < bloque;)
        {
            vst3::Cambios aqui;
            for (; k < caso.puntos.size() && caso.puntos[k].donde == desde; ++k)
                aqui.anadir (numeroDe (*troceado, caso.puntos[k].indice), 0, caso.puntos[k].valor);
            const int hasta = k < caso.puntos.size() ? caso.puntos[k].donde : bloque;
            ASSERT_EQ (b.procesar (salidaB, bloque + desde, hasta - desde, &aqui), vst3::sb::kResultTrue);
            desde = hasta;
        }
        for (int n = 2; n < 5; ++n)
        {
            ASSERT_EQ (a.procesar (salidaA, n * bloque, bloque), vst3::sb::kResultTrue);
            ASSERT_EQ (b.procesar (salidaB, n * bloque, bloque), vst3::sb::kResultTrue);
        }
        EXPECT_LT (peorDiferenciaDb (salidaA, salidaB), -120.0f);
    }
}

// A host's process() calls, counted wherever they allocate (in the plug-in
// module, the framework's wrapper or the C++ library), while audio runs and
// the host processes, bypasses, moves a parameter and restores a state.
TEST (Vst3, ProcessAllocatesNothingWhileTheHostPlays)
{
    if (!asignacionesProceso::disponible())
        GTEST_SKIP() << "the allocator cannot be replaced in this build";
    auto p = cargar (fs, 512);
    ASSERT_NE (p, nullptr);
    vst3::Directo directo (*p, 2, 512);
    ASSERT_TRUE (directo.valido());
    juce::MemoryBlock guardado;
    p->getStateInformation (guardado);

    struct Paso
    {
        const char* nombre;
        std::function<void()> antes;                      // on the host's thread, not counted
        std::function<void (vst3::Cambios&, int)> puntos; // the points of block k
    };
    const auto ningunPunto = [] (vst3::Cambios&, int) {};
    const Paso pasos[] = {
        { "processing", [] {}, ningunPunto },
        { "bypassed", [] {}, [&] (vst3::Cambios& c, int k) { c.anadir (numeroDe (*p, -1), 0, k < 7 ? 1.0 : 0.0); } },
        { "a parameter moving", [] {},
          [&] (vst3::Cambios& c, int k) { c.anadir (numeroDe (*p, 0), 37 * k, 0.1 * k); } },
        { "a state restored", [&] { p->setStateInformation (guardado.getData(), (int) guardado.getSize()); },
          ningunPunto },
    };
    auto senal = musica (512);
    for (int k = 0; k < 4; ++k)
        directo.procesar (senal, 0, 512);
    for (const auto& paso : pasos)
    {
        paso.antes();
        long asignaciones = 0;
        for (int k = 0; k < 8; ++k)
        {
            vst3::Cambios cambios;
            paso.puntos (cambios, k);
            directo.procesarDentro (senal, 0, 512, &cambios,
                                    [&] (auto&& llamada) { asignaciones += asignacionesProceso::contar (llamada); });
        }
        EXPECT_EQ (asignaciones, 0) << paso.nombre;
    }
}

// A switch holds exactly off or on, whatever value between the host sends,
// and the host hears which: through the processing call, through the host's
// own parameter, and through a saved and restored state.
TEST (Vst3, ASwitchHoldsExactlyOffOrOn)
{
    const struct
    {
        float enviado, tomado;
    } casos[] = { { 0.65f, 1.0f }, { 0.35f, 0.0f }, { 0.5f, 1.0f }, { 0.4999f, 0.0f } };
    for (const auto& t : tabla)
    {
        if (!t.interruptor)
            continue;
        for (const auto& c : casos)
        {
            SCOPED_TRACE (std::string (t.id) + " <- " + std::to_string (c.enviado));
            auto p = cargar (fs, 512);
            ASSERT_NE (p, nullptr);
            {
                vst3::Directo directo (*p, 2, 512);
                vst3::Cambios cambios, informados;
                cambios.anadir (t.numero, 0, 1.0 - c.tomado);
                cambios.anadir (t.numero, 100, c.enviado);
                auto senal = musica (512);
                directo.procesar (senal, 0, 512, &cambios, &informados);
                EXPECT_EQ (informados.ultimo (t.numero), c.tomado) << "reported back in the processing call";
            }

            // The host's parameter reaches the plug-in's controller on the
            // message thread; a block runs after it.
            auto* parametro = porNumero (*p, t.numero);
            parametro->setValueNotifyingHost (1.0f - c.tomado);
            juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
            parametro->setValueNotifyingHost (c.enviado);
            juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
            EXPECT_EQ (parametro->getValue(), c.tomado) << "the host reads back";
            anfitrion::procesar (*p, musica (512), 512);
            juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
            EXPECT_EQ (parametro->getValue(), c.tomado) << "the host reads back after a block";

            juce::MemoryBlock estado;
            p->getStateInformation (estado);
            auto otra = cargar (fs, 512);
            ASSERT_NE (otra, nullptr);
            otra->setStateInformation (estado.getData(), (int) estado.getSize());
            EXPECT_EQ (porNumero (*otra, t.numero)->getValue(), c.tomado) << "restored";
        }
    }
}

// Every program a host can list has a name (a single program is no list).
TEST (Vst3, ListsNoProgramWithoutAName)
{
    auto p = cargar();
    ASSERT_NE (p, nullptr);
    vst3::Directo directo (*p, 2, 512);
    auto* unidades = directo.unidadesDelComponente();
    ASSERT_NE (unidades, nullptr);
    for (vst3::sb::int32 lista = 0; lista < unidades->getProgramListCount(); ++lista)
    {
        vst3::vst::ProgramListInfo info {};
        ASSERT_EQ (unidades->getProgramListInfo (lista, info), vst3::sb::kResultTrue);
        for (vst3::sb::int32 k = 0; k < info.programCount; ++k)
        {
            vst3::vst::String128 nombre {};
            ASSERT_EQ (unidades->getProgramName (info.id, k, nombre), vst3::sb::kResultTrue);
            EXPECT_NE (nombre[0], 0) << "list " << lista << ", program " << k << " has no name";
        }
    }
    EXPECT_EQ (p->getParameters().size(), anfitrion::numParametros + 1)
        << "the processor's and the host's bypass: no program parameter";
}
} // namespace

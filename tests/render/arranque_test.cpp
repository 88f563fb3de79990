// A rendered file's first hit as loud as the rest: the gain of each quarter
// second from the first sound on (output RMS over input RMS, in dB), at the
// defaults, where the loudness compensation does the most. The first must
// be within 1 dB of the median, at every block size; a live start keeps the
// compensation's climb from unity.

#include "Arranque.h"
#include "Comun.h"
#include "Demo.h"

#include <algorithm>

namespace
{
constexpr double ventana = 0.25; // seconds: about one hit of the demo's loop

std::vector<double> gananciasPorVentana (const juce::AudioBuffer<float>& entrada,
                                         const juce::AudioBuffer<float>& salida, double fs, int desde)
{
    const int largo = (int) (ventana * fs);
    std::vector<double> db;
    for (int inicio = desde; inicio + largo <= entrada.getNumSamples(); inicio += largo)
    {
        double e = 0.0, s = 0.0;
        for (int ch = 0; ch < entrada.getNumChannels(); ++ch)
            for (int i = inicio; i < inicio + largo; ++i)
            {
                e += (double) entrada.getSample (ch, i) * entrada.getSample (ch, i);
                s += (double) salida.getSample (ch, i) * salida.getSample (ch, i);
            }
        db.push_back (10.0 * std::log10 (s / e));
    }
    return db;
}

double mediana (std::vector<double> v)
{
    std::nth_element (v.begin(), v.begin() + (long) v.size() / 2, v.end());
    return v[v.size() / 2];
}

struct CasoArranque
{
    const char* nombre;
    double silencioAntes; // seconds of silence in front of the loop
};

TEST (Arranque, FirstHitIsWithinOneDbOfTheMedianHitAtEveryBlockSize)
{
    const CasoArranque casos[] = { { "the demo loop", 0.0 }, { "the loop after 1 s of silence", 1.0 } };
    const double fs = render::frecuenciaDemo;
    const auto loop = render::sintetizarLoop (fs);
    for (const auto& c : casos)
    {
        const int delante = (int) (c.silencioAntes * fs);
        juce::AudioBuffer<float> entrada (loop.getNumChannels(), delante + loop.getNumSamples());
        entrada.clear();
        for (int ch = 0; ch < loop.getNumChannels(); ++ch)
            entrada.copyFrom (ch, delante, loop, ch, 0, loop.getNumSamples());

        juce::AudioBuffer<float> primera;
        for (const int bloque : { 64, 512, 4096 })
        {
            SCOPED_TRACE (juce::String (c.nombre) + ", blocks of " + juce::String (bloque));
            for (const bool vivo : { false, true })
            {
                render::Modo modo;
                modo.bloque = bloque;
                modo.fundido = vivo;
                Procesador p;
                render::prepararAsentado (p, entrada.getNumChannels(), fs, bloque, vivo);
                const auto salida = render::procesarBuffer (p, modo, entrada, fs);
                const auto db = gananciasPorVentana (entrada, salida, fs, delante);
                ASSERT_GT (db.size(), 8u);
                if (vivo)
                {
                    // The live start climbs from unity: its first hit is hot.
                    EXPECT_GT (db[0] - mediana (db), 3.0);
                    continue;
                }
                EXPECT_LT (std::abs (db[0] - mediana (db)), 1.0) << db[0] << " against " << mediana (db);
                if (primera.getNumSamples() == 0)
                    primera = salida;
                else
                    EXPECT_EQ (prueba::mayorDiferencia (prueba::aSenal (salida), prueba::aSenal (primera)), 0.0f);
            }
        }
    }
}

TEST (Arranque, FirstSoundIsTheFirstSampleTheMetersShow)
{
    const float suelo = juce::Decibels::decibelsToGain (Procesador::sueloMedidoresDb);
    struct Caso
    {
        int posicion; // where the sound starts; -1: none
        float nivel;
    };
    const Caso casos[] = { { 0, 0.5f }, { 700, 0.5f }, { 4096, 2.0f * suelo }, { -1, 0.5f * suelo } };
    for (const auto& c : casos)
    {
        SCOPED_TRACE (c.posicion);
        const int total = 9000;
        juce::AudioBuffer<float> senal (2, total);
        senal.clear();
        const int desde = c.posicion < 0 ? 100 : c.posicion;
        for (int i = desde; i < total; ++i)
            senal.setSample (1, i, c.nivel * (i % 2 == 0 ? 1.0f : -1.0f));
        juce::AudioBuffer<float> hasta (2, 300);
        const auto primero = render::buscarPrimerSonido (
            2, total, 512,
            [&] (juce::AudioBuffer<float>& b, juce::int64 inicio, int n)
            {
                for (int ch = 0; ch < 2; ++ch)
                    b.copyFrom (ch, 0, senal, ch, (int) inicio, n);
                return true;
            },
            hasta);
        EXPECT_EQ (primero, c.posicion);
        for (int i = 0; primero >= 0 && i < hasta.getNumSamples(); ++i)
            ASSERT_EQ (hasta.getSample (1, i), senal.getSample (1, desde + i)) << i;
    }
}
} // namespace

// The 0 dBFS ceiling as a listener's tools hear it: whatever goes over full
// scale, no output sample exceeds 1.0, and a ceiling that held it by a clip
// at the host rate would fold the clip's harmonics back into the band. Here
// it folds about what the same sound folds with the ceiling off.

#include "Banco.h"
#include "Plegado.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
namespace id = fervox::idParam;

struct CasoTecho
{
    const char* nombre;
    double fs;
    int factor;
    float drive, caracter, salida, amplitud;
    double masQueApagado; // dB the folding may rise over the ceiling off's
    double comoMucho;     // dBc the folding stays under, whatever the ceiling off's
};

struct Medida
{
    double plegado;
    float pico;
};

Medida medir (const CasoTecho& c, bool techo)
{
    constexpr double tono = 997.0;
    constexpr int antes = 16384, largo = 1 << 16;
    Procesador p;
    banco::neutro (p);
    banco::fijar (p, id::calidad, (float) c.factor);
    banco::fijar (p, id::drive, c.drive);
    banco::fijar (p, id::caracter, c.caracter);
    banco::fijar (p, id::salida, c.salida);
    banco::fijar (p, id::techo, techo ? 1.0f : 0.0f);
    banco::preparar (p, 2, c.fs, 512);
    const auto entrada = banco::generar (2, antes + largo,
                                         [&] (int ch, int i)
                                         { return c.amplitud * (float) std::sin (2.0 * M_PI * tono * i / c.fs + ch); });
    const auto salida = banco::procesar (p, entrada, 512);
    float pico = 0.0f;
    for (const auto& canal : salida)
        for (float x : canal)
            pico = std::max (pico, std::abs (x));
    return { prueba::plegadoDbc (salida[0], antes, c.fs, tono, 16000.0), pico };
}

TEST (Techo, HoldsEveryOutputSampleUnderFullScaleWithoutFoldingMoreThanTheSoundItself)
{
    const CasoTecho casos[] = {
        // The curve clips at the top rate; its filters' ringing goes over full scale.
        { "clip, drive 30, 44.1 kHz", 44100.0, 4, 30.0f, 94.0f, 0.0f, 0.5f, 3.0, 0.0 },
        { "clip, drive 30, 48 kHz", 48000.0, 4, 30.0f, 94.0f, 0.0f, 0.5f, 3.0, 0.0 },
        { "clip, drive 30, 96 kHz", 96000.0, 4, 30.0f, 94.0f, 0.0f, 0.5f, 3.0, 0.0 },
        { "clip, drive 30, 32x", 44100.0, 32, 30.0f, 94.0f, 0.0f, 0.5f, 3.0, 0.0 },
        // A clean tone pushed 6 dB over full scale by the output gain: the
        // ceiling itself clips, at the top rate.
        { "clean, salida +12", 44100.0, 4, 0.0f, 100.0f, 12.0f, 0.5f, 200.0, -60.0 },
    };
    for (const auto& c : casos)
    {
        SCOPED_TRACE (c.nombre);
        const auto apagado = medir (c, false), encendido = medir (c, true);
        EXPECT_GT (apagado.pico, 1.0f) << "the case goes over full scale";
        EXPECT_LE (encendido.pico, 1.0f);
        EXPECT_LT (encendido.plegado, apagado.plegado + c.masQueApagado)
            << encendido.plegado << " dBc against " << apagado.plegado << " off";
        EXPECT_LT (encendido.plegado, c.comoMucho);
    }
}
} // namespace

namespace
{
banco::Senal rafaga (double fs, int muestras)
{
    // 0.3 s of a tone 9 dB over full scale after the output gain, then the
    // same tone quiet.
    return banco::generar (2, muestras,
                           [fs] (int ch, int i)
                           {
                               const double t = i / fs;
                               const float nivel = t < 0.3 ? 0.7f : 0.1f;
                               return nivel * (float) std::sin (2.0 * M_PI * (220.0 + 110 * ch) * t);
                           });
}

banco::Senal procesarCon (const banco::Senal& entrada, double fs, bool techo, const std::vector<int>& bloques)
{
    Procesador p;
    banco::neutro (p);
    banco::fijar (p, id::salida, 12.0f);
    banco::fijar (p, id::techo, techo ? 1.0f : 0.0f);
    banco::preparar (p, 2, fs, *std::max_element (bloques.begin(), bloques.end()));
    return fervox::procesarEnBloques (p, entrada, fervox::Troceo { bloques });
}
} // namespace

// The ceiling working hard sounds the same in any blocks, and once the sound
// stays away from it, its gain is back at unity: the quiet part is exactly
// what the ceiling off makes of it.
TEST (Techo, WorksAlikeInAnyBlocksAndLetsGoOfAQuietSound)
{
    constexpr double fs = 48000.0;
    const auto entrada = rafaga (fs, (int) (1.6 * fs));
    const auto enUnTramo = procesarCon (entrada, fs, true, { 512 });
    const auto enOtros = procesarCon (entrada, fs, true, { 64, 1, 333, 7, 1024 });
    const auto apagado = procesarCon (entrada, fs, false, { 512 });
    // Half a second after the burst the gain is within -100 dB of unity
    // (ten of its time constants), a second after it exactly there.
    float peorBloques = 0.0f, pico = 0.0f, casiSoltado = 0.0f, soltado = 0.0f;
    for (size_t ch = 0; ch < 2; ++ch)
        for (size_t i = 0; i < entrada[0].size(); ++i)
        {
            peorBloques = std::max (peorBloques, std::abs (enUnTramo[ch][i] - enOtros[ch][i]));
            pico = std::max (pico, std::abs (enUnTramo[ch][i]));
            const float d = std::abs (enUnTramo[ch][i] - apagado[ch][i]);
            if (i >= (size_t) (0.8 * fs))
                casiSoltado = std::max (casiSoltado, d);
            if (i >= (size_t) (1.3 * fs))
                soltado = std::max (soltado, d);
        }
    EXPECT_LE (pico, 1.0f);
    EXPECT_LT (juce::Decibels::gainToDecibels (peorBloques, -400.0f), -120.0f);
    EXPECT_LT (juce::Decibels::gainToDecibels (casiSoltado, -400.0f), -100.0f);
    EXPECT_EQ (soltado, 0.0f);
}

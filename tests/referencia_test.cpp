// The whole processor, with every kernel set this processor runs, against a
// reference path built from the framework's oversampler and curvaCaracter, one
// sample at a time as the curve is written: the fast loop must not change what
// the plug-in computes.
//
// The level of the difference must stay below -120 dB of full scale. Its peak
// gets a looser bound: the DC blocker's recursion (a pole at 0.999) turns the
// last-bit differences of any tanh other than the library's own into a slow
// random walk of its rounding, about a millionth at the peaks. The reference's
// own blocker keeps its memory in double: in float, its rounding alone walks
// to about -121 dB at 96 kHz, so the test would measure two walks, not ours.

#include "Banco.h"
#include "MarcoAlineado.h"
#include "dsp/CurvaCaracter.h"

#include <gtest/gtest.h>
#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <vector>

namespace
{
namespace id = fervox::idParam;

struct Ajuste
{
    float drive, caracter;
};

// Oversampled saturation with ramps, then the DC blocker: with the mix at 100 %,
// unity output, no compensation and no ceiling, that is the whole chain.
class Referencia
{
public:
    Referencia (int canales, double fs, int bloque, Ajuste inicial)
        : marco (canales, bloque)
        , coef (banco::coefDc (fs))
        , xPrevia ((size_t) canales, 0.0f)
        , yPrevia ((size_t) canales, 0.0)
    {
        drive.reset (fs, 0.03);
        caracter.reset (fs, 0.03);
        drive.setCurrentAndTargetValue (juce::Decibels::decibelsToGain (inicial.drive));
        caracter.setCurrentAndTargetValue (inicial.caracter / 100.0f);
    }

    void procesar (juce::AudioBuffer<float>& buffer, Ajuste a)
    {
        drive.setTargetValue (juce::Decibels::decibelsToGain (a.drive));
        caracter.setTargetValue (a.caracter / 100.0f);
        juce::dsp::AudioBlock<float> bloque (buffer);
        auto alto = marco.os.processSamplesUp (bloque);
        for (size_t i = 0; i < bloque.getNumSamples(); ++i)
        {
            const float g = drive.getNextValue(), c = caracter.getNextValue();
            for (size_t ch = 0; ch < alto.getNumChannels(); ++ch)
                for (size_t k = 0; k < 4; ++k)
                {
                    float& s = alto.getChannelPointer (ch)[4 * i + k];
                    s = fervox::curvaCaracter (s * g, c);
                }
        }
        marco.retrasar (alto);
        marco.os.processSamplesDown (bloque);
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
            {
                const float x = buffer.getSample (ch, i);
                const double y = (double) coef * yPrevia[(size_t) ch] + (double) (x - xPrevia[(size_t) ch]);
                xPrevia[(size_t) ch] = x;
                yPrevia[(size_t) ch] = y;
                buffer.setSample (ch, i, (float) y);
            }
    }

private:
    MarcoAlineado marco;
    Procesador::Rampa drive, caracter;
    float coef;
    std::vector<float> xPrevia;
    std::vector<double> yPrevia;
};

TEST (Referencia, WholeProcessorMatchesTheFrameworkAndCurvePathWithinMinus120Db)
{
    struct Caso
    {
        int canales;
        double fs;
        std::vector<int> bloques;
    };
    // Held settings, then moves that ramp across both of the curve's segments.
    const std::vector<Ajuste> ajustes { { 12.0f, 55.0f }, { 30.0f, 20.0f }, { 0.0f, 100.0f }, { 18.0f, 45.0f },
                                        { 6.0f, 60.0f },  { 24.0f, 50.0f }, { 30.0f, 0.0f } };
    for (const auto* conjunto : fervox::nucleos::comprobables())
        for (const auto& caso : { Caso { 2, 48000.0, { 317, 64, 1, 512 } }, Caso { 1, 44100.0, { 100, 33 } },
                                  Caso { 2, 96000.0, { 511 } } })
        {
            SCOPED_TRACE (juce::String (conjunto->nombre) + " at " + juce::String (caso.fs));
            const int maximo = *std::max_element (caso.bloques.begin(), caso.bloques.end());
            Procesador p (*conjunto);
            banco::preparar (p, caso.canales, caso.fs, maximo);
            banco::neutro (p);
            banco::fijar (p, id::drive, ajustes[0].drive);
            banco::fijar (p, id::caracter, ajustes[0].caracter);
            banco::asentar (p, caso.canales, maximo);
            Referencia r (caso.canales, caso.fs, maximo, ajustes[0]);

            juce::Random azar (55);
            juce::AudioBuffer<float> a (caso.canales, maximo), b (caso.canales, maximo);
            juce::MidiBuffer midi;
            float peor = 0.0f;
            double energia = 0.0;
            int hecho = 0;
            for (size_t vuelta = 0; hecho < 3000 * (int) ajustes.size(); ++vuelta)
            {
                const auto& ajuste = ajustes[(size_t) (hecho / 3000)];
                banco::fijar (p, id::drive, ajuste.drive);
                banco::fijar (p, id::caracter, ajuste.caracter);

                const int n = caso.bloques[vuelta % caso.bloques.size()];
                a.setSize (caso.canales, n, false, false, true);
                b.setSize (caso.canales, n, false, false, true);
                for (int ch = 0; ch < caso.canales; ++ch)
                    for (int i = 0; i < n; ++i)
                        a.setSample (ch, i,
                                     0.7f * (float) std::sin (0.01 * (hecho + i) * (ch + 1)) +
                                         0.3f * (azar.nextFloat() * 2.0f - 1.0f));
                b.makeCopyOf (a, true);

                p.processBlock (a, midi);
                r.procesar (b, ajuste);
                for (int ch = 0; ch < caso.canales; ++ch)
                    for (int i = 0; i < n; ++i)
                    {
                        const float d = a.getSample (ch, i) - b.getSample (ch, i);
                        peor = std::max (peor, std::abs (d));
                        energia += (double) d * d;
                    }
                hecho += n;
            }
            const double nivel = std::sqrt (energia / (hecho * caso.canales));
            EXPECT_LT (juce::Decibels::gainToDecibels (nivel, -400.0), -120.0);
            EXPECT_LT (juce::Decibels::gainToDecibels (peor, -400.0f), -106.0f);
        }
}
} // namespace

/*
 * Synthesises a loop, renders it at several character values and writes the results as WAV files
 * and one picture. The voice functions add their notes into one shared buffer, so sintetizarLoop
 * clears it first and scales the sum only at the end. renderizarDemo runs that loop through a new
 * processor per variant and gathers the outputs in a Demo. escribirDemo then saves a finished
 * Demo, audio before picture, and stops at the first failure.
 */
#include "Demo.h"

#include "ImagenDemo.h"
#include "Opciones.h"
#include "processor/Parametros.h"

#include <cmath>

namespace render
{
namespace
{
constexpr double pi = juce::MathConstants<double>::pi;
constexpr double pulso = 0.5;               // seconds per beat at 120 BPM
// 0.125 s, so the 32 steps last 4 s.
constexpr double semicorchea = pulso / 4.0; // one step of the pattern
constexpr int pasos = 32;                   // two bars of sixteenths

// Adds one kick from sample `inicio`, cut short at the buffer's end. The phase is summed sample by
// sample because the frequency moves; computing it as frequency times time would bend the pitch
// wrongly.
void bombo (juce::AudioBuffer<float>& b, double fs, int inicio, float nivel)
{
    double fase = 0.0;
    const int largo = (int) (0.45 * fs);
    for (int i = 0; i < largo && inicio + i < b.getNumSamples(); ++i)
    {
        const double t = i / fs;
        // From 120 Hz at the start towards 45 Hz: after 30 ms it is at about 73 Hz.
        const double f = 45.0 + 75.0 * std::exp (-t / 0.03); // the pitch drops fast: the thump
        fase += 2.0 * pi * f / fs;
        const auto x = (float) (std::sin (fase) * std::exp (-t / 0.22)) * nivel;
        for (int ch = 0; ch < b.getNumChannels(); ++ch)
            b.addSample (ch, inicio + i, x);
    }
}

// Decaying noise over a shorter 190 Hz tone, the same in both channels so that it sits in the
// centre. It draws one random number per sample written, which moves `azar` on for whatever voice
// comes next.
void caja (juce::AudioBuffer<float>& b, double fs, int inicio, float nivel, juce::Random& azar)
{
    const int largo = (int) (0.25 * fs);
    float previo = 0.0f;
    for (int i = 0; i < largo && inicio + i < b.getNumSamples(); ++i)
    {
        const double t = i / fs;
        const float ruido = azar.nextFloat() * 2.0f - 1.0f;
        const float brillante = ruido - 0.6f * previo; // a touch of high-pass
        previo = ruido;
        const auto cuerpo = (float) (std::sin (2.0 * pi * 190.0 * t) * std::exp (-t / 0.05));
        const auto x = nivel * (0.55f * brillante * (float) std::exp (-t / 0.07) + 0.6f * cuerpo);
        b.addSample (0, inicio + i, x);
        if (b.getNumChannels() > 1)
            b.addSample (1, inicio + i, x);
    }
}

void platillo (juce::AudioBuffer<float>& b, double fs, int inicio, float nivel, float panorama, juce::Random& azar)
{
    const int largo = (int) (0.06 * fs);
    float previo = 0.0f;
    for (int i = 0; i < largo && inicio + i < b.getNumSamples(); ++i)
    {
        const float ruido = azar.nextFloat() * 2.0f - 1.0f;
        const float agudo = ruido - previo; // first difference: only the top end is left
        previo = ruido;
        const auto x = nivel * agudo * (float) std::exp (-(i / fs) / 0.015);
        // The pan shifts level between the sides: 0.3 gives 0.7 on the left and 1.3 on the right.
        // A mono buffer gets the left share alone.
        b.addSample (0, inicio + i, x * (1.0f - panorama));
        if (b.getNumChannels() > 1)
            b.addSample (1, inicio + i, x * (1.0f + panorama));
    }
}

// A band-limited sawtooth from its first harmonics, through a one-pole low-pass.
void bajo (juce::AudioBuffer<float>& b, double fs, int inicio, double frecuencia, double duracion, float nivel)
{
    const int largo = (int) (duracion * fs);
    // The filter's memory for a 900 Hz cutoff. At 48000 Hz it is about 0.889, so each output takes
    // some 11% from the new sample.
    const double corte = std::exp (-2.0 * pi * 900.0 / fs);
    double filtrado = 0.0;
    for (int i = 0; i < largo && inicio + i < b.getNumSamples(); ++i)
    {
        const double t = i / fs;
        double sierra = 0.0;
        // Harmonics fall off as 1/h, and those from 0.45 of the sample rate up are skipped to stay
        // under Nyquist, where they would fold back as false tones.
        for (int h = 1; h <= 12 && h * frecuencia < fs * 0.45; ++h)
            sierra += std::sin (2.0 * pi * h * frecuencia * t) / h;
        filtrado = (1.0 - corte) * sierra + corte * filtrado;
        // A 5 ms rise and a 10 ms fall keep the note's edges from clicking. The fall never turns
        // negative, since t stays below `duracion` throughout the loop.
        const double ataque = std::min (1.0, t / 0.005);
        const double cola = std::min (1.0, (duracion - t) / 0.01);
        const auto x = (float) (filtrado * ataque * cola * std::exp (-t / 0.6)) * nivel;
        for (int ch = 0; ch < b.getNumChannels(); ++ch)
            b.addSample (ch, inicio + i, x);
    }
}
} // namespace

juce::AudioBuffer<float> sintetizarLoop (double fs)
{
    const int total = (int) std::lround (pasos * semicorchea * fs);
    juce::AudioBuffer<float> b (2, total);
    b.clear();
    // The fixed seed makes the noise repeat. Snares and hats share this generator, so changing
    // their order, number or length changes the noise of what follows.
    juce::Random azar (808);
    // Each step is rounded from the loop's start, not from the step before, so rounding errors do
    // not build up. At 48000 Hz, step 23 falls on sample 138000.
    auto paso = [fs] (int n) { return (int) std::lround (n * semicorchea * fs); };

    // Kick on 1 and 3, one more on the last sixteenth of beat 2 in the second bar.
    for (int n : { 0, 8, 16, 23, 24 })
        bombo (b, fs, paso (n), 0.9f);
    for (int n : { 4, 12, 20, 28 })
        caja (b, fs, paso (n), 0.55f, azar);
    // Hats on the eighths: those between beats are louder and lean right, those on the beat lean
    // left.
    for (int n = 0; n < pasos; n += 2)
        platillo (b, fs, paso (n), n % 4 == 2 ? 0.22f : 0.14f, n % 4 == 2 ? 0.3f : -0.3f, azar);

    // The bass: A, A, C, D in the first bar; A, G, E, G in the second, in eighths and quarters.
    struct Nota
    {
        // Both are counted in sixteenth steps.
        int paso, largo;
        double hz;
    };
    const Nota notas[] = { { 0, 3, 55.0 },  { 4, 2, 55.0 },  { 6, 2, 65.41 }, { 8, 4, 73.42 }, { 12, 4, 65.41 },
                           { 16, 3, 55.0 }, { 20, 2, 49.0 }, { 22, 2, 41.2 }, { 24, 4, 49.0 }, { 28, 4, 55.0 } };
    // Each note sounds for 95% of its length, leaving a gap before the next: 3 steps give about
    // 0.356 s out of 0.375 s.
    for (const auto& n : notas)
        bajo (b, fs, paso (n.paso), n.hz, n.largo * semicorchea * 0.95, 0.5f);

    // Leave headroom: the loop peaks at -6 dBFS, where a drive of 12 dB bites.
    const float pico = b.getMagnitude (0, total);
    // A silent loop has no peak to divide by and is left as it is.
    if (pico > 0.0f)
        b.applyGain (0.5f / pico);
    return b;
}

Demo renderizarDemo()
{
    namespace id = fervox::idParam;
    Demo demo;
    demo.entrada = sintetizarLoop (demo.frecuencia);

    const auto rotulo = [] (const std::string& nombre, float valor)
    { return nombre + " (" + std::to_string ((int) valor) + ")"; };
    const float defecto = fervox::param::caracter.defecto;
    // `nombres` and `valores` run in parallel, with the defaults at index 0. An entry added to one
    // needs its partner in the other at the same place.
    std::vector<std::pair<std::string, std::string>> nombres { { "defecto", rotulo ("Por defecto", defecto) } };
    std::vector<float> valores { defecto };
    for (const auto& c : fervox::caracteres)
    {
        nombres.emplace_back (c.ascii, rotulo (c.nombre, c.valor));
        valores.push_back (c.valor);
    }

    for (size_t i = 0; i < valores.size(); ++i)
    {
        VarianteDemo v;
        v.nombre = nombres[i].first;
        v.rotulo = nombres[i].second;
        v.caracter = valores[i];

        // A processor of its own for each variant, so no filter tail or compensation carries over
        // from the one before.
        Procesador p;
        // The defaults are the plug-in's own; only the character moves.
        aplicarAjustes (p, {},
                        i == 0 ? std::vector<std::pair<std::string, float>> {}
                               : std::vector<std::pair<std::string, float>> { { id::caracter, v.caracter } });
        // Read back after the settings are applied, so it is the value the processor really holds.
        // Each variant overwrites it and the last one stays.
        demo.drive = p.parametros.getRawParameterValue (id::drive)->load();
        // The time measured takes in the preparation as well as the processing.
        const auto inicio = juce::Time::getMillisecondCounterHiRes();
        Modo modo;
        prepararAsentado (p, demo.entrada.getNumChannels(), demo.frecuencia, modo.bloque, false);
        v.salida = procesarBuffer (p, modo, demo.entrada, demo.frecuencia, &v.resumen);
        v.resumen.segundos = (juce::Time::getMillisecondCounterHiRes() - inicio) / 1000.0;
        demo.variantes.push_back (std::move (v));
    }
    return demo;
}

std::string escribirDemo (const Demo& demo, const juce::File& carpeta,
                          const std::function<void (const std::string&)>& decir)
{
    // Checked apart from the creation below, so that a file in the way gets a message of its own.
    if (carpeta.existsAsFile())
        return carpeta.getFullPathName().toStdString() + " is a file, not a folder";
    if (const auto r = carpeta.createDirectory(); r.failed())
        return "cannot create " + carpeta.getFullPathName().toStdString() + ": " + r.getErrorMessage().toStdString();

    auto wav = [&] (const juce::AudioBuffer<float>& b, const std::string& nombre) -> std::string
    {
        const auto destino = carpeta.getChildFile (nombre);
        auto error = escribirAudio (
            destino, { Destino::wav, 32 }, demo.frecuencia, b.getNumChannels(), b.getNumSamples(),
            [&] (sndfile::Grabacion& g) { return g.escribir (b.getArrayOfReadPointers(), b.getNumSamples()); });
        // Told only after the write succeeded, so `decir` hears of no file that failed.
        if (error.empty())
            decir (destino.getFullPathName().toStdString());
        return error;
    };

    // A failure here or below returns at once; files already written stay in the folder.
    if (auto e = wav (demo.entrada, "fervox-demo-entrada.wav"); !e.empty())
        return e;
    for (const auto& v : demo.variantes)
        if (auto e = wav (v.salida, "fervox-demo-" + v.nombre + ".wav"); !e.empty())
            return e;

    juce::MemoryBlock png;
    {
        // The inner scope matters: the stream gives the block its final size when it is destroyed,
        // which must happen before `png` is written out.
        juce::MemoryOutputStream flujo (png, false);
        if (!juce::PNGImageFormat().writeImageToStream (dibujarDemo (demo), flujo))
            return "cannot encode the demo picture";
    }
    const auto imagen = carpeta.getChildFile ("fervox-demo.png");
    if (auto e = escribirBytes (imagen, png); !e.empty())
        return e;
    decir (imagen.getFullPathName().toStdString());
    return {};
}
} // namespace render

#pragma once

// Shared by the renderer's tests: the processor's own settled output as the
// reference, signals, and real files in a temporary folder.

#include "Arranque.h"
#include "Banco.h"
#include "Render.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <random>

namespace prueba
{
using Ajustes = std::vector<std::pair<std::string, float>>;

// What the processor itself gives once it has settled on silence, with its
// compensation started where the look at the first sound leaves it: the input
// followed by the latency's worth of silence, in blocks of `bloque`, with the
// latency removed from the front.
inline banco::Senal referencia (const banco::Senal& entrada, double fs, const Ajustes& ajustes, int bloque = 512)
{
    Procesador p;
    for (const auto& [id, valor] : ajustes)
        banco::fijar (p, id.c_str(), valor);
    const int canales = (int) entrada.size();
    banco::preparar (p, canales, fs, bloque);
    banco::asentar (p, canales, bloque);
    render::arrancarCompensacion (p, canales, (juce::int64) entrada[0].size(), bloque,
                                  [&] (juce::AudioBuffer<float>& b, juce::int64 desde, int n)
                                  {
                                      for (int ch = 0; ch < canales; ++ch)
                                          b.copyFrom (ch, 0, entrada[(size_t) ch].data() + desde, n);
                                      return true;
                                  });

    auto conCola = entrada;
    for (auto& c : conCola)
        c.resize (c.size() + banco::latencia, 0.0f);
    auto salida = banco::procesar (p, conCola, bloque);
    for (auto& c : salida)
        c.erase (c.begin(), c.begin() + banco::latencia);
    return salida;
}

// A bass note with a bright edge and a level that swells: enough to move every stage.
inline banco::Senal musica (int canales, int muestras, double fs)
{
    return banco::generar (canales, muestras,
                           [fs] (int ch, int i)
                           {
                               const double t = i / fs;
                               const double envolvente = 0.2 + 0.7 * std::abs (std::sin (3.0 * t));
                               return (float) (envolvente * (0.7 * std::sin (2.0 * M_PI * 110.0 * t + ch) +
                                                             0.25 * std::sin (2.0 * M_PI * 2310.0 * t)));
                           });
}

inline juce::AudioBuffer<float> aBuffer (const banco::Senal& s)
{
    juce::AudioBuffer<float> b ((int) s.size(), (int) s[0].size());
    for (int ch = 0; ch < b.getNumChannels(); ++ch)
        b.copyFrom (ch, 0, s[(size_t) ch].data(), b.getNumSamples());
    return b;
}

inline banco::Senal aSenal (const juce::AudioBuffer<float>& b)
{
    banco::Senal s ((size_t) b.getNumChannels());
    for (int ch = 0; ch < b.getNumChannels(); ++ch)
        s[(size_t) ch].assign (b.getReadPointer (ch), b.getReadPointer (ch) + b.getNumSamples());
    return s;
}

inline float mayorDiferencia (const banco::Senal& a, const banco::Senal& b)
{
    EXPECT_EQ (a.size(), b.size());
    float d = 0.0f;
    for (size_t ch = 0; ch < std::min (a.size(), b.size()); ++ch)
    {
        EXPECT_EQ (a[ch].size(), b[ch].size());
        for (size_t i = 0; i < std::min (a[ch].size(), b[ch].size()); ++i)
            d = std::max (d, std::abs (a[ch][i] - b[ch][i]));
    }
    return d;
}

// A fresh folder under the system's temporary folder, removed with its contents.
struct Carpeta
{
    // A random name: test processes run side by side, and two that looked for the same free
    // name at once would share a folder.
    juce::File dir =
        juce::File::getSpecialLocation (juce::File::tempDirectory)
            .getNonexistentChildFile (
                "fervox-render-prueba-" + juce::String::toHexString ((juce::int64) std::random_device {}()), "");
    Carpeta() { dir.createDirectory(); }
    ~Carpeta() { dir.deleteRecursively(); }
    juce::File operator/ (const char* nombre) const { return dir.getChildFile (nombre); }

    std::vector<juce::String> contenido() const
    {
        std::vector<juce::String> nombres;
        // Hidden files too: that is where a temporary file would hide.
        for (const auto& f : dir.findChildFiles (juce::File::findFilesAndDirectories, false))
            nombres.push_back (f.getFileName());
        std::sort (nombres.begin(), nombres.end());
        return nombres;
    }
};

// Written with the framework's own writers, not the tool's.
inline void escribir (const juce::File& f, const banco::Senal& s, double fs, int bits = 32)
{
    f.deleteFile();
    std::unique_ptr<juce::AudioFormat> formato;
    if (f.hasFileExtension ("flac"))
        formato = std::make_unique<juce::FlacAudioFormat>();
    else if (f.hasFileExtension ("aif;aiff"))
        formato = std::make_unique<juce::AiffAudioFormat>();
    else if (f.hasFileExtension ("ogg"))
        formato = std::make_unique<juce::OggVorbisAudioFormat>();
    else
        formato = std::make_unique<juce::WavAudioFormat>();
    auto flujo = std::make_unique<juce::FileOutputStream> (f);
    std::unique_ptr<juce::AudioFormatWriter> w (
        formato->createWriterFor (flujo.get(), fs, (unsigned int) s.size(), bits, {}, 0));
    ASSERT_NE (w, nullptr);
    flujo.release();
    const auto b = aBuffer (s);
    ASSERT_TRUE (w->writeFromAudioSampleBuffer (b, 0, b.getNumSamples()));
}

struct Leido
{
    banco::Senal senal;
    double fs = 0.0;
    int bits = 0;
    bool flotante = false;
};

inline Leido leer (const juce::File& f)
{
    juce::AudioFormatManager m;
    m.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> r (m.createReaderFor (f.createInputStream()));
    Leido l;
    if (r == nullptr)
        return l;
    juce::AudioBuffer<float> b ((int) r->numChannels, (int) r->lengthInSamples);
    r->read (&b, 0, b.getNumSamples(), 0, true, true);
    l.senal = aSenal (b);
    l.fs = r->sampleRate;
    l.bits = (int) r->bitsPerSample;
    l.flotante = r->usesFloatingPointData;
    return l;
}
} // namespace prueba

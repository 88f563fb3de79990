// Crafted input files, each with what the built fervox-render must make of
// it: lengths the file does not hold, sizes of zero and beyond reason,
// chunks that overrun, headers cut short, streams broken in the middle, and
// inputs that are no file at all.

#include "Comun.h"
#include "Proceso.h"

#include <sndfile.h>

#include <cstdlib>
#include <functional>

#if !JUCE_WINDOWS
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace
{
using prueba::Carpeta;
using Bytes = std::vector<juce::uint8>;

constexpr double fs = 48000.0;
constexpr int tramas = 96000; // 2 s of the fixture's music

Bytes leerBytes (const juce::File& f)
{
    juce::MemoryBlock m;
    f.loadFileAsData (m);
    const auto* b = static_cast<const juce::uint8*> (m.getData());
    return Bytes (b, b + m.getSize());
}

void escribirBytes (const juce::File& f, const Bytes& b)
{
    juce::FileOutputStream s (f);
    s.setPosition (0);
    s.truncate();
    if (!b.empty())
        s.write (b.data(), b.size());
}

// The fixture's 2 s encoded by libsndfile in `formato`, as its bytes.
Bytes codificado (const Carpeta& c, int formato)
{
    const auto f = c / "fuente";
    SF_INFO info {};
    info.channels = 2;
    info.samplerate = (int) fs;
    info.format = formato;
    SNDFILE* s = sf_open (f.getFullPathName().toRawUTF8(), SFM_WRITE, &info);
    EXPECT_NE (s, nullptr) << sf_strerror (nullptr);
    if (s == nullptr)
        return {};
    const auto m = prueba::musica (2, tramas, fs);
    std::vector<float> intercalado;
    for (size_t i = 0; i < (size_t) tramas; ++i)
        intercalado.insert (intercalado.end(), { m[0][i], m[1][i] });
    sf_writef_float (s, intercalado.data(), tramas);
    sf_close (s);
    auto b = leerBytes (f);
    f.deleteFile();
    return b;
}

void ponerLe32 (Bytes& b, size_t en, juce::uint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[en + (size_t) i] = (juce::uint8) (v >> (8 * i));
}

void ponerBe32 (Bytes& b, size_t en, juce::uint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[en + (size_t) i] = (juce::uint8) (v >> (8 * (3 - i)));
}

// Where chunk `id` starts (its id) in a RIFF or AIFF file; 0 if nowhere.
size_t trozo (const Bytes& b, const char* id)
{
    for (size_t p = 12; p + 4 <= b.size(); ++p)
        if (std::memcmp (b.data() + p, id, 4) == 0)
            return p;
    return 0;
}

// `n` bytes of noise over the middle of the stream.
Bytes conRuido (Bytes b, size_t n)
{
    juce::Random azar (808);
    for (size_t i = b.size() / 2; i < b.size() / 2 + n && i < b.size(); ++i)
        b[i] = (juce::uint8) azar.nextInt (256);
    return b;
}

Bytes cortado (Bytes b, size_t n)
{
    b.resize (std::min (n, b.size()));
    return b;
}

Bytes wav16 (const Carpeta& c)
{
    return codificado (c, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
}

struct Caso
{
    const char* que;
    std::function<Bytes (const Carpeta&)> bytes; // written as "in"; null when `preparar` makes it
    int estado;
    const char* mensaje;    // in the error output, or in the summary line when it succeeds
    juce::int64 salen = -1; // frames in the output when it succeeds
    std::function<void (const Carpeta&)> preparar = {};
};

TEST (Entradas, EachCraftedFileRendersWhatItHoldsOrSaysWhyNot)
{
    const std::vector<Caso> casos = {
        // Lengths the file does not hold: read to the real end, and said.
        { "WAV whose data chunk claims 4 GB and holds 2 s",
          [] (const Carpeta& c)
          {
              auto b = wav16 (c);
              ponerLe32 (b, trozo (b, "data") + 4, 0xffffffffu);
              return b;
          },
          0, "(declared 6 h 12 min, holds 2.0 s)", tramas },
        { "RF64 whose ds64 claims 2^63 bytes",
          [] (const Carpeta& c)
          {
              auto b = codificado (c, SF_FORMAT_RF64 | SF_FORMAT_PCM_16);
              const auto ds64 = trozo (b, "ds64");
              for (size_t i = 0; i < 8; ++i)
                  b[ds64 + 16 + i] = i == 7 ? 0x80 : 0;
              return b;
          },
          0, "(declared over 100000 h, holds 2.0 s)", tramas },
        { "AIFF whose COMM claims 2^31 frames",
          [] (const Carpeta& c)
          {
              auto b = codificado (c, SF_FORMAT_AIFF | SF_FORMAT_PCM_16);
              ponerBe32 (b, trozo (b, "COMM") + 10, 0x7fffffffu);
              return b;
          },
          0, "(declared 12 h 25 min, holds 2.0 s)", tramas },
        { "FLAC whose STREAMINFO claims 2^36 - 1 samples",
          [] (const Carpeta& c)
          {
              auto b = codificado (c, SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
              b[21] = (juce::uint8) (b[21] | 0x0f);
              for (size_t i = 22; i < 26; ++i)
                  b[i] = 0xff;
              return b;
          },
          0, "(declared 398 h", tramas },
        { "WAV of 7-bit samples whose block is too small for two channels",
          [] (const Carpeta& c)
          {
              auto b = wav16 (c);
              const auto fmt = trozo (b, "fmt ");
              b[fmt + 20] = 1; // block align
              b[fmt + 22] = 7; // bits per sample
              return b;
          },
          0, "", 2 * tramas },
        { "WAV cut in its data", [] (const Carpeta& c) { return cortado (wav16 (c), 44 + 4 * 48000); }, 0,
          "(declared 2.0 s, holds 1.0 s)", 48000 },
        { "Opus cut short",
          [] (const Carpeta& c) { return cortado (codificado (c, SF_FORMAT_OGG | SF_FORMAT_OPUS), 20000); }, 0, "",
          -2 },
        // Zero and huge sizes.
        { "an empty file", [] (const Carpeta&) { return Bytes(); }, 1,
          "not a WAV, RF64, AIFF, FLAC, Ogg Vorbis, Opus or MP3 file" },
        { "WAV with a header and no audio", [] (const Carpeta& c) { return cortado (wav16 (c), 44); }, 1,
          "holds no audio" },
        { "WAV whose data chunk claims 4 GB and holds nothing",
          [] (const Carpeta& c)
          {
              auto b = cortado (wav16 (c), 44);
              ponerLe32 (b, trozo (b, "data") + 4, 0xffffffffu);
              return b;
          },
          1, "holds no audio (its header declares 6 h 12 min)" },
        { "WAV whose fmt chunk overruns the file",
          [] (const Carpeta& c)
          {
              auto b = wav16 (c);
              ponerLe32 (b, trozo (b, "fmt ") + 4, 0xfffffff0u);
              return b;
          },
          1, "cannot read" },
        // Headers cut short.
        { "WAV cut in its header", [] (const Carpeta& c) { return cortado (wav16 (c), 30); }, 1, "cannot read" },
        { "AIFF with no SSND chunk",
          [] (const Carpeta& c) { return cortado (codificado (c, SF_FORMAT_AIFF | SF_FORMAT_PCM_16), 54); }, 1,
          "cannot read" },
        { "FLAC cut in its STREAMINFO",
          [] (const Carpeta& c) { return cortado (codificado (c, SF_FORMAT_FLAC | SF_FORMAT_PCM_16), 30); }, 1,
          "cannot read" },
        { "Ogg Vorbis cut in its headers",
          [] (const Carpeta& c) { return cortado (codificado (c, SF_FORMAT_OGG | SF_FORMAT_VORBIS), 3000); }, 1,
          "cannot read" },
        // Streams broken in the middle: an error with the time, nothing written.
        { "FLAC with noise in the middle",
          [] (const Carpeta& c) { return conRuido (codificado (c, SF_FORMAT_FLAC | SF_FORMAT_PCM_16), 300); }, 1,
          "damaged FLAC at 0:0" },
        { "FLAC cut in a frame",
          [] (const Carpeta& c)
          {
              auto b = codificado (c, SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
              return cortado (b, b.size() / 2);
          },
          1, "damaged FLAC at 0:0" },
        { "Ogg Vorbis with noise in the middle",
          [] (const Carpeta& c) { return conRuido (codificado (c, SF_FORMAT_OGG | SF_FORMAT_VORBIS), 500); }, 1,
          "damaged Ogg Vorbis at 0:0" },
        { "Opus with noise in the middle",
          [] (const Carpeta& c) { return conRuido (codificado (c, SF_FORMAT_OGG | SF_FORMAT_OPUS), 500); }, 1,
          "damaged Opus at 0:0" },
        // A float file may hold any value: it is rendered as it is.
        { "float WAV far past full scale",
          [] (const Carpeta& c)
          {
              auto b = codificado (c, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
              const auto datos = trozo (b, "data") + 8;
              const float enorme = 1.0e6f;
              std::memcpy (b.data() + datos + 400, &enorme, 4);
              return b;
          },
          0, "in peak 120.0 dBFS", tramas },
        // No file at all.
        { "a folder", nullptr, 1, "is a folder", -1, [] (const Carpeta& c) { (c / "in").createDirectory(); } },
#if !JUCE_WINDOWS
        { "a FIFO", nullptr, 1, "is a FIFO: an input is read more than once", -1,
          [] (const Carpeta& c) { ASSERT_EQ (::mkfifo ((c / "in").getFullPathName().toRawUTF8(), 0600), 0); } },
        { "/dev/zero", nullptr, 1, "is a device", -1,
          [] (const Carpeta& c) { ASSERT_EQ (::symlink ("/dev/zero", (c / "in").getFullPathName().toRawUTF8()), 0); } },
#endif
    };

    for (const auto& c : casos)
    {
        SCOPED_TRACE (c.que);
        Carpeta carpeta;
        if (c.bytes)
            escribirBytes (carpeta / "in", c.bytes (carpeta));
        if (c.preparar)
            c.preparar (carpeta);
        // The fuzzer's corpus starts from these files: their first 64 kB,
        // which hold every header and the start of each stream.
        if (const char* corpus = std::getenv ("FERVOX_CORPUS_ARCHIVOS"); corpus != nullptr && c.bytes)
            escribirBytes (juce::File (corpus).getChildFile (juce::String (c.que).replaceCharacters (" /^", "__-")),
                           cortado (leerBytes (carpeta / "in"), 65536));
        const auto listado = carpeta.contenido();
        const auto e = prueba::ejecutar (FERVOX_RENDER, carpeta.dir, { "in", "-o", "out.wav" }, 0, 60.0);
        EXPECT_EQ (e.estado, c.estado) << e.errores;
        EXPECT_NE ((c.estado == 0 ? e.salida : e.errores).find (c.mensaje), std::string::npos) << e.salida << e.errores;
        if (c.estado == 0 && *c.mensaje == 0)
        {
            EXPECT_EQ (e.salida.find ("(declared"), std::string::npos) << e.salida;
        }
        if (c.estado != 0)
        {
            EXPECT_EQ (carpeta.contenido(), listado) << "something was left behind";
            continue;
        }
        const auto salida = prueba::leer (carpeta / "out.wav");
        ASSERT_EQ (salida.senal.size(), 2u);
        if (c.salen >= 0)
            EXPECT_EQ ((juce::int64) salida.senal[0].size(), c.salen);
        else
            EXPECT_GT (salida.senal[0].size(), 0u);
    }
}
} // namespace

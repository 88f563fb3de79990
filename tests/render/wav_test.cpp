// The renderer's float WAVs as the format asks of non-PCM files, read by the
// tools people open them with: sox and libsndfile, with no warning.

#include "Comun.h"
#include "Proceso.h"

namespace
{
using prueba::Carpeta;

// Renders a demo and a mono file, splits three of the resulting WAVs into RIFF chunks and checks
// the chunks' order, sizes and fields against each other. The chunk list holds offsets, not
// contents, so fields are read from the same memory block that was walked. Each file then goes
// through two external tools, whose output is searched for the float format and for complaints.
// Last, the demo's input is rendered again and compared with a file the demo wrote.
struct Trozo
{
    std::string id;
    juce::uint32 largo = 0;
    size_t desde = 0; // where its contents start
};

std::vector<Trozo> trozos (const juce::MemoryBlock& m)
{
    std::vector<Trozo> lista;
    const auto* b = static_cast<const unsigned char*> (m.getData());
    // Chunks start after the 12-byte RIFF header, and the walk ends when fewer than the 8 bytes of
    // an id and a length remain.
    for (size_t p = 12; p + 8 <= m.getSize();)
    {
        Trozo t { std::string (reinterpret_cast<const char*> (b + p), 4), juce::ByteOrder::littleEndianInt (b + p + 4),
                  p + 8 };
        lista.push_back (t);
        // An odd-sized chunk is followed by a pad byte that its length leaves out: contents at 20
        // with length 5 put the next header at 26.
        p = t.desde + t.largo + (t.largo & 1);
    }
    return lista;
}

// The result points into the list, so the list must outlive it; the first match wins and an absent
// id gives null.
const Trozo* buscar (const std::vector<Trozo>& lista, const char* id)
{
    for (const auto& t : lista)
        if (t.id == id)
            return &t;
    return nullptr;
}

TEST (Wav, FloatFilesHaveTheFormatsExtensionAndFactChunkAndToolsReadThemWithoutAWarning)
{
    Carpeta carpeta;
    const auto demo = prueba::ejecutar (FERVOX_RENDER, carpeta.dir, { "--demo", "-o", "demo", "-q" });
    ASSERT_EQ (demo.estado, 0) << demo.errores;
    const auto mono = prueba::musica (1, 4801, 48000.0);
    prueba::escribir (carpeta / "mono.wav", mono, 48000.0, 16);
    const auto render = prueba::ejecutar (FERVOX_RENDER, carpeta.dir, { "mono.wav", "-o", "mono-salida.wav", "-q" });
    ASSERT_EQ (render.estado, 0) << render.errores;

    for (const auto& f : { carpeta / "demo/fervox-demo-entrada.wav", carpeta / "demo/fervox-demo-clip.wav",
                           carpeta / "mono-salida.wav" })
    {
        SCOPED_TRACE (f.getFileName());
        juce::MemoryBlock m;
        ASSERT_TRUE (f.loadFileAsData (m));
        const auto* b = static_cast<const unsigned char*> (m.getData());
        ASSERT_EQ (std::string (reinterpret_cast<const char*> (b), 4), "RIFF");
        EXPECT_EQ (juce::ByteOrder::littleEndianInt (b + 4) + 8u, m.getSize());

        const auto lista = trozos (m);
        const auto* fmt = buscar (lista, "fmt ");
        const auto* fact = buscar (lista, "fact");
        const auto* datos = buscar (lista, "data");
        ASSERT_TRUE (fmt != nullptr && fact != nullptr && datos != nullptr);
        EXPECT_LT (fmt->desde, fact->desde);
        EXPECT_LT (fact->desde, datos->desde);
        // Fatal on mismatch, since the read at offset 16 below needs the two bytes after the basic
        // 16.
        ASSERT_EQ (fmt->largo, 18u);
        EXPECT_EQ (juce::ByteOrder::littleEndianShort (b + fmt->desde), 3); // IEEE float
        EXPECT_EQ (juce::ByteOrder::littleEndianShort (b + fmt->desde + 14), 32);
        EXPECT_EQ (juce::ByteOrder::littleEndianShort (b + fmt->desde + 16), 0); // cbSize
        const auto canales = juce::ByteOrder::littleEndianShort (b + fmt->desde + 2);
        // The fact chunk counts frames, not samples: 800 bytes of stereo floats make 800 / (4 * 2)
        // = 100.
        EXPECT_EQ (juce::ByteOrder::littleEndianInt (b + fact->desde), datos->largo / (4u * canales));
        EXPECT_EQ (datos->desde + datos->largo, m.getSize());

        const auto sox = prueba::ejecutar (FERVOX_SOXI, carpeta.dir, { f.getFullPathName().toStdString() });
        EXPECT_EQ (sox.estado, 0);
        EXPECT_EQ (sox.errores, "");
        EXPECT_NE (sox.salida.find ("32-bit Floating Point PCM"), std::string::npos) << sox.salida;

        const auto sndfile = prueba::ejecutar (FERVOX_SNDFILE_INFO, carpeta.dir, { f.getFullPathName().toStdString() });
        EXPECT_EQ (sndfile.estado, 0);
        // First letters are left off so that "Warning" and "warning" both match.
        for (const char* aviso : { "arning", "rror", "***", "nknown" })
            EXPECT_EQ (sndfile.salida.find (aviso), std::string::npos) << sndfile.salida;
        EXPECT_NE (sndfile.salida.find ("WAVE_FORMAT_IEEE_FLOAT"), std::string::npos) << sndfile.salida;
    }

    // The demo's loop, read back and rendered again at the defaults, is the demo's own render.
    const auto otra =
        prueba::ejecutar (FERVOX_RENDER, carpeta.dir, { "demo/fervox-demo-entrada.wav", "-o", "otra.wav", "-q" });
    ASSERT_EQ (otra.estado, 0) << otra.errores;
    juce::MemoryBlock a, b;
    ASSERT_TRUE ((carpeta / "otra.wav").loadFileAsData (a));
    ASSERT_TRUE ((carpeta / "demo/fervox-demo-defecto.wav").loadFileAsData (b));
    // Equality covers size and every byte, headers included.
    EXPECT_TRUE (a == b);
}
} // namespace

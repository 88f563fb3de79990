// MP3 input: real files encoded by lame while the test runs, read through
// mpg123 as the renderer reads them.

#include "Comun.h"
#include "Mp3.h"

namespace
{
namespace id = fervox::idParam;

// Encodes a WAV into an MP3 with the lame program; false if it could not.
bool codificar (const juce::File& wav, const juce::File& mp3, const juce::StringArray& opciones)
{
    juce::StringArray orden { FERVOX_LAME, "--quiet" };
    orden.addArray (opciones);
    orden.add (wav.getFullPathName());
    orden.add (mp3.getFullPathName());
    juce::ChildProcess lame;
    return lame.start (orden, 0) && lame.waitForProcessToFinish (60000) && lame.getExitCode() == 0 && mp3.getSize() > 0;
}

// What the renderer reads from a file.
banco::Senal decodificado (const juce::File& f)
{
    std::string error;
    auto lectura = render::abrirLectura (f.createInputStream(), error);
    if (lectura == nullptr)
        return {};
    const int canales = lectura->formato().canales;
    banco::Senal s ((size_t) canales);
    std::vector<float> bloque[2] = { std::vector<float> (render::Lectura::bloqueMaximo),
                                     std::vector<float> (render::Lectura::bloqueMaximo) };
    float* destinos[2] = { bloque[0].data(), bloque[1].data() };
    for (int n; (n = lectura->leer (destinos, render::Lectura::bloqueMaximo)) > 0;)
        for (int ch = 0; ch < canales; ++ch)
            s[(size_t) ch].insert (s[(size_t) ch].end(), destinos[ch], destinos[ch] + n);
    return s;
}

// The largest normalised correlation of `original` with `decodificada` delayed
// by 0 to `retardoMaximo` samples (an encoder and a decoder each add their own
// delay), over the first channel.
double parecido (const banco::Senal& original, const banco::Senal& decodificada, size_t retardoMaximo)
{
    const auto& a = original[0];
    const auto& b = decodificada[0];
    double mejor = 0.0;
    for (size_t d = 0; d <= retardoMaximo && d + a.size() <= b.size(); ++d)
    {
        double ab = 0.0, aa = 0.0, bb = 0.0;
        for (size_t i = 0; i < a.size(); ++i)
        {
            ab += (double) a[i] * b[i + d];
            aa += (double) a[i] * a[i];
            bb += (double) b[i + d] * b[i + d];
        }
        mejor = std::max (mejor, ab / std::sqrt (aa * bb + 1e-30));
    }
    return mejor;
}

struct CasoMp3
{
    const char* nombre;
    int canales;
    double fs;
    juce::StringArray opciones; // for lame
    int muestrasPorTrama;       // 1152 in MPEG-1 layer III, 576 in MPEG-2
};

TEST (Mp3, RendersTheWholeDecodedSoundAsTheProcessorDoes)
{
    ASSERT_TRUE (juce::File (FERVOX_LAME).existsAsFile()) << "lame is missing: scripts/dependencias.sh installs it";
    const CasoMp3 casos[] = {
        { "stereo, MPEG-1", 2, 44100.0, { "-b", "192" }, 1152 },
        { "mono, MPEG-2", 1, 22050.0, { "-b", "64" }, 576 },
        { "stereo VBR, MPEG-2", 2, 24000.0, { "-V", "2" }, 576 },
    };
    for (const auto& c : casos)
    {
        SCOPED_TRACE (c.nombre);
        prueba::Carpeta carpeta;
        const auto original = prueba::musica (c.canales, 30011, c.fs);
        prueba::escribir (carpeta / "original.wav", original, c.fs, 16);
        // No extension: the content alone says what it is.
        ASSERT_TRUE (codificar (carpeta / "original.wav", carpeta / "cancion", c.opciones));

        // Read through the framework's decoder: the sound, delayed by the codec,
        // every sample of it and not twice it. Beyond the sound come the
        // encoder's delay and padding (a frame at most each) and the decoder's
        // last block of 1152 samples.
        const auto leida = decodificado (carpeta / "cancion");
        ASSERT_EQ (leida.size(), (size_t) c.canales);
        const auto largo = (juce::int64) leida[0].size();
        EXPECT_GE (largo, (juce::int64) original[0].size());
        EXPECT_LE (largo, (juce::int64) original[0].size() + 2 * c.muestrasPorTrama + 2 * 1152);
        EXPECT_GT (parecido (original, leida, 2000), 0.99);

        juce::int64 muestras = 0;
        EXPECT_EQ (render::comprobarEntrada (carpeta / "cancion", &muestras), "");
        EXPECT_EQ (muestras, largo);

        // Rendered as the processor renders what the decoder gives.
        const prueba::Ajustes ajustes { { id::drive, 20.0f }, { id::caracter, 75.0f } };
        render::Resumen resumen;
        ASSERT_EQ (
            render::renderizarArchivo (carpeta / "cancion", carpeta / "salida.wav", {}, {}, ajustes, {}, resumen), "");
        const auto salida = prueba::leer (carpeta / "salida.wav");
        EXPECT_EQ (salida.fs, c.fs);
        EXPECT_EQ (prueba::mayorDiferencia (salida.senal, prueba::referencia (leida, c.fs, ajustes)), 0.0f);
    }
}

TEST (Mp3, OnlyAStreamOfFramesFromTheStartIsTakenForOne)
{
    ASSERT_TRUE (juce::File (FERVOX_LAME).existsAsFile()) << "lame is missing: scripts/dependencias.sh installs it";
    prueba::Carpeta carpeta;
    prueba::escribir (carpeta / "original.wav", prueba::musica (2, 20000, 44100.0), 44100.0, 16);
    ASSERT_TRUE (codificar (carpeta / "original.wav", carpeta / "id3.mp3", { "--add-id3v2", "--tt", "Prueba" }));
    juce::MemoryBlock mp3;
    ASSERT_TRUE ((carpeta / "id3.mp3").loadFileAsData (mp3));

    // Bytes of no format with one frame header in them, which is all a
    // decoder that searches for frames needs to find.
    // No byte of the noise reaches 0xe0, so the planted header is the only one.
    std::vector<juce::uint8> bytes (20000);
    juce::Random azar (808);
    for (auto& b : bytes)
        b = (juce::uint8) azar.nextInt (0xe0);
    const juce::uint8 cabecera[] = { 0xff, 0xfb, 0x90, 0x64 };
    std::copy (std::begin (cabecera), std::end (cabecera), bytes.begin() + 5000);
    const juce::MemoryBlock ruido (bytes.data(), bytes.size());
    ASSERT_TRUE ((carpeta / "ruido.bin").replaceWithData (ruido.getData(), ruido.getSize()));

    struct Caso
    {
        const char* nombre;
        juce::MemoryBlock datos;
        bool esMp3;
    };
    const Caso casos[] = {
        { "with an ID3v2 tag", mp3, true },
        { "noise holding one frame header", ruido, false },
        { "one frame header alone", juce::MemoryBlock (cabecera, sizeof (cabecera)), false },
    };
    for (const auto& c : casos)
    {
        SCOPED_TRACE (c.nombre);
        const auto f = carpeta / "caso";
        ASSERT_TRUE (f.replaceWithData (c.datos.getData(), c.datos.getSize()));
        juce::MemoryInputStream flujo (c.datos, false);
        EXPECT_EQ (render::mp3::empiezaConTramas (flujo), c.esMp3);
        EXPECT_EQ (flujo.getPosition(), 0);
        std::string motivo;
        EXPECT_EQ (render::abrirLectura (f.createInputStream(), motivo) != nullptr, c.esMp3) << motivo;
        const auto error = render::comprobarEntrada (f);
        EXPECT_EQ (error.find ("not a WAV, RF64, AIFF, FLAC, Ogg Vorbis, Opus or MP3 file") != std::string::npos,
                   !c.esMp3)
            << error;
    }
}
} // namespace

namespace
{
// An MP3 cut short holds what is left, and says what its encoder's tag
// claimed; one with noise over its middle is damaged where the noise starts.
TEST (Mp3, ACutStreamHoldsWhatIsLeftAndABrokenOneIsDamagedWhereItBreaks)
{
    prueba::Carpeta carpeta;
    prueba::escribir (carpeta / "original.wav", prueba::musica (2, 96000, 48000.0), 48000.0, 16);
    ASSERT_TRUE (codificar (carpeta / "original.wav", carpeta / "entera.mp3", {}));
    juce::MemoryBlock mp3;
    ASSERT_TRUE ((carpeta / "entera.mp3").loadFileAsData (mp3));
    const auto mitad = mp3.getSize() / 2;

    juce::MemoryBlock corta (mp3.getData(), mitad);
    juce::MemoryBlock rota (mp3);
    juce::Random azar (808);
    for (size_t i = mitad; i < mitad + 2000; ++i)
        rota[i] = (char) azar.nextInt (256);

    ASSERT_TRUE ((carpeta / "corta.mp3").replaceWithData (corta.getData(), corta.getSize()));
    juce::int64 muestras = 0;
    EXPECT_EQ (render::comprobarEntrada (carpeta / "corta.mp3", &muestras), "");
    EXPECT_NEAR ((double) muestras, 48000.0, 2000.0);
    std::string motivo;
    const auto lectura = render::abrirLectura ((carpeta / "corta.mp3").createInputStream(), motivo);
    ASSERT_NE (lectura, nullptr) << motivo;
    EXPECT_EQ (lectura->formato().declaradas, 96000);

    ASSERT_TRUE ((carpeta / "rota.mp3").replaceWithData (rota.getData(), rota.getSize()));
    const auto error = render::comprobarEntrada (carpeta / "rota.mp3");
    EXPECT_NE (error.find ("damaged MP3 at 0:00.9"), std::string::npos) << error;
}
} // namespace

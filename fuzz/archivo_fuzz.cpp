// Fuzzes the renderer's reading path with files of any bytes: knowing the
// format (an MP3 chain of frames, or libsndfile's headers), opening it with
// libsndfile or mpg123, and decoding it to its end with every check that
// decides what a file holds. It must not crash, hang or read out of bounds,
// and what it says must be consistent: a reader only for mono or stereo at a
// usable rate, and an examination that either counts frames or says why not.

#include "Lectura.h"
#include "Mp3.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace
{
void exigir (bool condicion, const char* que)
{
    if (!condicion)
    {
        std::fprintf (stderr, "archivo_fuzz: %s\n", que);
        std::abort();
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* datos, std::size_t tamano);

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* datos, std::size_t tamano)
{
    std::string error;
    auto lectura = render::abrirLectura (std::make_unique<juce::MemoryInputStream> (datos, tamano, false), error);
    if (lectura == nullptr)
    {
        exigir (!error.empty(), "a stream refused with no reason");
        return 0;
    }
    const auto& f = lectura->formato();
    exigir (f.canales == 1 || f.canales == 2, "a reader for other than mono or stereo");
    exigir (f.frecuencia >= render::frecuenciaMinima && f.frecuencia <= render::frecuenciaMaxima,
            "a reader at a rate the processor is not made for");
    exigir (!f.nombre.empty(), "a reader with no format name");

    const auto examen = render::examinar (*lectura);
    exigir (examen.tramas >= 0, "a negative length");
    // Nothing decodes to more frames than its bytes could hold, at the most
    // an MPEG frame packs into its smallest size.
    exigir (f.nombre != "MP3" || examen.tramas <= render::mp3::muestrasPosibles ((juce::int64) tamano),
            "more MP3 frames than its bytes can hold");
    // Once it has ended or broken, it stays so.
    float muestras[2][16];
    float* canales[2] = { muestras[0], muestras[1] };
    if (examen.error.empty())
        exigir (lectura->leer (canales, 16) == 0, "samples after the end");
    return 0;
}

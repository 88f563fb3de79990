// The audio core's path for a stereo block, as the processor runs it at its
// defaults (drive 12 dB, caracter 55, fully wet, unity output gain, the
// compensation and the ceiling on), with one kernel set, for a number of
// blocks: a fixed piece of work whose instructions bench/instrucciones.sh
// counts, under callgrind here and under qemu for other processors, so that
// the kernel sets of every architecture compare per frame.
//
//   fervox-instrucciones-dsp SET BLOCKS
//
// SET is a kernel set's name (escalar, sse2, avx2, avx512, neon).

#include "dsp/Compensacion.h"
#include "dsp/Nucleos.h"
#include "dsp/Sobremuestreador.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
constexpr int canales = 2;
constexpr int bloque = 512;
constexpr double frecuencia = 48000.0;

const fervox::nucleos::Funciones* buscar (const char* nombre)
{
    for (const auto* k : fervox::nucleos::comprobables())
        if (std::strcmp (k->nombre, nombre) == 0)
            return k;
    return nullptr;
}
} // namespace

int main (int argc, char** argv)
{
    const auto* k = argc == 3 ? buscar (argv[1]) : nullptr;
    const int bloques = argc == 3 ? std::atoi (argv[2]) : -1;
    if (k == nullptr || bloques < 0)
    {
        std::fprintf (stderr, "usage: fervox-instrucciones-dsp SET BLOCKS (a set this processor runs)\n");
        return 2;
    }

    fervox::Sobremuestreador sobremuestreo (canales, bloque, fervox::Sobremuestreador::factorMinimo, *k);
    fervox::Compensacion compensacion;
    compensacion.preparar (frecuencia, bloque);
    constexpr double pi = 3.141592653589793;
    const auto tablaDc = fervox::primerorden::Tabla::para (std::exp (-2.0 * pi * 5.0 / frecuencia));
    const float drive = std::pow (10.0f, 12.0f / 20.0f), t = 2.0f * 0.55f;

    // One block of a tone, copied in before every block: the work counted is the core's alone.
    std::vector<std::vector<float>> entrada (canales, std::vector<float> (bloque));
    for (int ch = 0; ch < canales; ++ch)
        for (int i = 0; i < bloque; ++i)
            entrada[(size_t) ch][(size_t) i] = 0.5f * (float) std::sin (0.013 * i + ch);
    auto audio = entrada, seco = entrada;
    std::vector<float> ganancias (bloque), diferencias (bloque), caida (bloque);
    for (int i = 0; i < bloque; ++i)
        caida[(size_t) i] = 0.9f + 0.1f * (float) i / bloque; // the peaks' decay to the block's end
    std::vector<float*> punteros;
    for (auto& c : audio)
        punteros.push_back (c.data());
    fervox::terminacion::MemoriaDc memoriasDc[canales] {};
    float picos = 0.0f;
    // Fully wet, unity gain, ceiling on: the defaults' short paths.
    fervox::terminacion::Entradas entradas;
    entradas.n = bloque;
    entradas.mezcla = fervox::terminacion::Mezcla::todoHumeda;
    entradas.compensacion = ganancias.data();
    entradas.salida = fervox::terminacion::Salida::unidad;
    entradas.techo = true;
    entradas.caida = caida.data();
    entradas.diferencias = diferencias.data();
    entradas.dc = &tablaDc;

    for (int b = 0; b < bloques; ++b)
    {
        for (int ch = 0; ch < canales; ++ch)
            std::memcpy (audio[(size_t) ch].data(), entrada[(size_t) ch].data(), sizeof (float) * bloque);
        for (int ch = 0; ch < canales; ++ch)
            picos += k->limpiar (punteros[(size_t) ch], seco[(size_t) ch].data(), bloque, caida.data());
        compensacion.medirEntrada (*k, seco[0].data(), bloque);
        float* const* alto = sobremuestreo.subir (punteros.data(), bloque);
        for (int ch = 0; ch < canales; ++ch)
            k->saturarCalidoClipFijo (alto[ch], bloque * fervox::Sobremuestreador::factorMinimo, drive, t);
        sobremuestreo.bajar (punteros.data(), bloque);
        compensacion.medirHumedo (*k, punteros[0], bloque);
        compensacion.seguir (*k, true, ganancias.data(), bloque);
        for (int ch = 0; ch < canales; ++ch)
        {
            entradas.humedo = punteros[(size_t) ch];
            entradas.memoria = &memoriasDc[ch];
            picos += k->terminar (entradas);
        }
    }
    // Printed, so that none of it can be left out.
    std::printf ("%s: %d blocks, %g\n", k->nombre, bloques, (double) picos);
    return 0;
}

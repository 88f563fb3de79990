// What restoring a state block costs, for blocks of 1 to 8 MB in the shapes a
// damaged or hostile project can take: each shape's time must grow linearly
// with the block's size (the fitted complexity each case reports), whether
// the reader accepts the block or refuses it.

#include "Envoltorio.h"
#include "processor/LectorEstado.h"
#include "processor/Procesador.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

namespace
{
using envoltorio::envolver;

std::string repetir (const std::string& trozo, size_t bytes)
{
    std::string r;
    r.reserve (bytes + trozo.size());
    while (r.size() < bytes)
        r += trozo;
    return r;
}

const std::string cabecera =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <FERVOX808><PARAM id=\"drive\" value=\"20.0\"/>";
const std::string cierre = "</FERVOX808>";

// The text of a block of about `bytes` bytes in the given shape.
std::string forma (int cual, size_t bytes)
{
    switch (cual)
    {
        case 0:
            return cabecera + "<X v=\"" + repetir ("abcdefgh", bytes) + "\"/>" + cierre; // one long value
        case 1:
            return cabecera + "<X>" + repetir ("texto ", bytes) + "</X>" + cierre; // long text
        case 2:
            return cabecera + repetir ("&amp;&#x41;&lt;", bytes) + cierre; // entities
        case 3:
            return cabecera + repetir ("<!-- nota -->", bytes) + cierre; // comments
        case 4:
            return cabecera + repetir ("<X/>", bytes) + cierre; // siblings
        case 5:
            return cabecera + repetir ("<N>", bytes / 2) + repetir ("</N>", bytes / 2) + cierre; // nesting
        case 6:
        {
            // As many elements and attributes as the reader takes, every name
            // a new one, then text up to the size.
            std::string r = cabecera;
            for (int e = 0, a = 0; e < fervox::estado::elementosMaximos - 3; ++e)
            {
                r += "<E" + std::to_string (e);
                for (int k = 0; k < 4 && a < fervox::estado::atributosMaximos - 2; ++k, ++a)
                    r += " a" + std::to_string (a) + "=\"\"";
                r += "/>";
            }
            return r + "<X>" + repetir ("texto ", bytes - std::min (bytes, r.size())) + "</X>" + cierre;
        }
        default:
        {
            std::string atributos; // one element with ever more distinct attributes
            for (int i = 0; atributos.size() < bytes; ++i)
                atributos += " a" + std::to_string (i) + "=\"\"";
            return cabecera + "<X" + atributos + "/>" + cierre;
        }
    }
}

const char* const nombres[] = { "valor largo", "texto largo", "entidades",         "comentarios",
                                "hermanos",    "anidado",     "nombres al limite", "atributos" };

void restaurar (benchmark::State& state)
{
    const int cual = (int) state.range (0);
    const auto bloque = envolver (forma (cual, (size_t) state.range (1)));
    state.SetLabel (nombres[cual]);
    Procesador p;
    for (auto _ : state)
        p.setStateInformation (bloque.getData(), (int) bloque.getSize());
    state.SetComplexityN ((benchmark::IterationCount) bloque.getSize());
    state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) bloque.getSize());
}

void registrar()
{
    for (int cual = 0; cual < (int) std::size (nombres); ++cual)
    {
        auto* b = benchmark::RegisterBenchmark ((std::string ("restaurar/") + nombres[cual]).c_str(), restaurar);
        for (int mb : { 1, 2, 4, 8 })
            b->Args ({ cual, mb << 20 });
        b->Complexity (benchmark::oN)->Unit (benchmark::kMillisecond);
    }
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    registrar();
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

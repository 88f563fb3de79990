#include "Opciones.h"
#include "processor/Parametros.h"

#include <gtest/gtest.h>

namespace
{
using render::analizar;
using Valores = std::vector<std::pair<std::string, float>>;
namespace id = fervox::idParam;

TEST (Opciones, EveryParameterHasItsOptionInItsOwnUnits)
{
    const auto a = analizar ({ "in.wav", "-o", "out.wav", "--drive", "18", "--caracter", "75", "--mezcla=60",
                               "--salida", "-3", "--compensar", "off", "--techo", "ON" });
    ASSERT_EQ (a.error, "");
    const Valores esperados { { id::drive, 18.0f },  { id::caracter, 75.0f }, { id::mezcla, 60.0f },
                              { id::salida, -3.0f }, { id::compensar, 0.0f }, { id::techo, 1.0f } };
    EXPECT_EQ (a.opciones.valores, esperados);
    EXPECT_EQ (a.opciones.entradas, std::vector<std::string> { "in.wav" });
    EXPECT_EQ (a.opciones.salida, "out.wav");
}

TEST (Opciones, CharacterNamesGiveTheButtonsValues)
{
    const std::pair<const char*, float> casos[] = { { "suave", 12.0f },  { "c\xc3\xa1lido", 43.0f },
                                                    { "calido", 43.0f }, { "C\xc3\x81LIDO", 43.0f },
                                                    { "Duro", 75.0f },   { "clip", 94.0f } };
    for (const auto& [nombre, valor] : casos)
    {
        const auto a = analizar ({ "x.wav", "-o", "y.wav", "--caracter", nombre });
        ASSERT_EQ (a.error, "") << nombre;
        EXPECT_EQ (a.opciones.valores, (Valores { { id::caracter, valor } })) << nombre;
    }
}

TEST (Opciones, RunningOptionsAndInputsAreRead)
{
    const auto a =
        analizar ({ "a.wav", "--jobs", "3", "b.flac", "--raw", "--fade-in", "-q", "--bits", "16", "--format", "flac",
                    "-o", "carpeta", "--state-in", "p.state", "--state-out", "q.state", "--", "--raro.wav" });
    ASSERT_EQ (a.error, "");
    const auto& o = a.opciones;
    EXPECT_EQ (o.entradas, (std::vector<std::string> { "a.wav", "b.flac", "--raro.wav" }));
    EXPECT_EQ (o.trabajos, 3);
    EXPECT_TRUE (o.crudo && o.fundido && o.silencioso);
    EXPECT_EQ (o.bits, 16);
    EXPECT_EQ (o.formato, render::Formato::flac);
    EXPECT_EQ (o.estadoEntrada, "p.state");
    EXPECT_EQ (o.estadoSalida, "q.state");

    EXPECT_TRUE (analizar ({ "--demo", "-o", "d" }).opciones.demo);
    EXPECT_TRUE (analizar ({ "--help" }).opciones.ayuda);
    EXPECT_EQ (analizar ({ "--state-out", "s.state", "--drive", "3" }).error, "");
}

TEST (Opciones, BadCommandLinesAreRefusedWithAReason)
{
    struct Caso
    {
        std::vector<std::string> args;
        const char* motivo;
    };
    const Caso casos[] = {
        { { "a.wav", "-o", "b.wav", "--tono", "3" }, "unknown option '--tono'" },
        { { "a.wav", "-o", "b.wav", "--drive", "fuerte" }, "'fuerte' is not a number" },
        { { "a.wav", "-o", "b.wav", "--drive", "12dB" }, "is not a number" },
        { { "a.wav", "-o", "b.wav", "--salida", "nan" }, "is not a number" },
        { { "a.wav", "-o", "b.wav", "--mezcla", "" }, "is not a number" },
        { { "a.wav", "-o", "b.wav", "--caracter", "metal" }, "neither a number nor suave" },
        { { "a.wav", "-o", "b.wav", "--techo", "yes" }, "neither on nor off" },
        { { "a.wav", "-o", "b.wav", "--drive" }, "--drive needs a value" },
        { { "a.wav", "-o", "b.wav", "--jobs", "0" }, "from 1 to 64" },
        { { "a.wav", "-o", "b.wav", "--jobs", "1.5" }, "from 1 to 64" },
        { { "a.wav", "-o", "b.wav", "--bits", "20" }, "not 16, 24 or 32" },
        { { "a.wav", "-o", "b.flac", "--format", "flac", "--bits", "32" }, "FLAC holds 16 or 24 bits" },
        { { "a.wav", "-o", "b.wav", "--format", "mp3" }, "neither wav nor flac" },
        { { "a.wav", "-o", "b.wav", "--raw=1" }, "takes no value" },
        { { "a.wav" }, "needs -o" },
        { { "--demo" }, "needs -o" },
        { { "--demo", "a.wav", "-o", "d" }, "--demo takes no input files" },
        { { "-o", "b.wav" }, "no input files" },
        { {}, "no input files" },
        { { "-", "-o", "b.wav" }, "standard input is not supported" },
    };
    for (const auto& c : casos)
    {
        const auto a = analizar (c.args);
        EXPECT_NE (a.error.find (c.motivo), std::string::npos) << "got: " << a.error;
    }
}
} // namespace

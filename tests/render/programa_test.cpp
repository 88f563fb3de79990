// The built fervox-render, run as a user runs it: real files in, real files out.

#include "Comun.h"
#include "EstadosHostiles.h"
#include "Proceso.h"
#include "processor/BibliotecaPresets.h"

#if !JUCE_WINDOWS
#include <csignal>
#endif

namespace
{
namespace id = fervox::idParam;
using prueba::Ajustes;
using prueba::Carpeta;
using prueba::Ejecucion;

// The renderer run directly in `carpeta`; `limiteArchivo` bytes (0: none) caps
// any file it writes.
Ejecucion ejecutar (const Carpeta& carpeta, const std::vector<std::string>& args, std::uint64_t limiteArchivo = 0,
                    double segundosMaximos = 120.0)
{
    // The folder is handed on with the arguments, so tests can name their files relative to it, as
    // in "in.wav".
    return prueba::ejecutar (FERVOX_RENDER, carpeta.dir, args, limiteArchivo, segundosMaximos);
}

// Counts line breaks, so a last line without one is not counted.
size_t lineas (const std::string& texto)
{
    return (size_t) std::count (texto.begin(), texto.end(), '\n');
}

// One render: the input file to write, the options to pass and what the output must look like.
// ajustes holds the values the options come to after the parameters have rounded them, not the
// text typed on the command line.
struct CasoArchivo
{
    const char* entrada;
    int canales;
    double fs;
    int bitsEntrada;
    std::vector<std::string> opciones;
    Ajustes ajustes; // the same settings, for the reference
    const char* salida;
    int bitsSalida;
    bool flotante;
    float tolerancia; // the output format's quantisation
};

TEST (Programa, RendersFilesAsTheProcessorDoesAndKeepsTheirShape)
{
    // The second row types 7.26 and expects 7.3, since drive moves in steps of 0.1. Without --bits
    // the WAV rows come out as 32-bit float and must match exactly; the FLAC row comes out as
    // 24-bit integers. Integer outputs may differ by one and a half steps: 1.5 / 8388608 at 24
    // bits, about 0.00000018, and 1.5 / 32768 at 16 bits, about 0.000046. The last row has no
    // extension, so --format has to settle the type.
    const CasoArchivo casos[] = {
        { "estereo.wav",
          2,
          44100.0,
          32,
          { "--drive", "18", "--caracter", "duro", "--mezcla", "60", "--salida", "-3", "--compensar", "off", "--techo",
            "on" },
          { { id::drive, 18.0f },
            { id::caracter, 75.0f },
            { id::mezcla, 60.0f },
            { id::salida, -3.0f },
            { id::compensar, 0.0f },
            { id::techo, 1.0f } },
          "salida.wav",
          32,
          true,
          0.0f },
        { "mono.flac",
          1,
          96000.0,
          24,
          { "--drive=7.26", "--caracter", "suave" },
          { { id::drive, 7.3f }, { id::caracter, 12.0f } },
          "salida.flac",
          24,
          false,
          1.5f / 8388608.0f },
        { "mono.aiff", 1, 48000.0, 16, { "--bits", "16" }, {}, "salida16.wav", 16, false, 1.5f / 32768.0f },
        { "vorbis.ogg",
          2,
          44100.0,
          16,
          { "--techo", "off", "--format", "wav" },
          { { id::techo, 0.0f } },
          "sin-extension",
          32,
          true,
          0.0f },
    };
    for (const auto& c : casos)
    {
        Carpeta carpeta;
        // 30011 is odd, so it does not divide into blocks of an even size and the last one is
        // partial.
        const auto entrada = prueba::musica (c.canales, 30011, c.fs);
        prueba::escribir (carpeta / c.entrada, entrada, c.fs, c.bitsEntrada);
        // Vorbis is lossy and 16-bit files round the samples. Building the reference from the
        // generated signal would count that loss as an error of the renderer.
        const auto escrita = prueba::leer (carpeta / c.entrada).senal; // what the file really holds

        std::vector<std::string> args { c.entrada, "-o", c.salida };
        args.insert (args.end(), c.opciones.begin(), c.opciones.end());
        const auto e = ejecutar (carpeta, args);
        ASSERT_EQ (e.estado, 0) << e.errores;

        const auto leida = prueba::leer (carpeta / c.salida);
        EXPECT_EQ (leida.fs, c.fs);
        EXPECT_EQ (leida.bits, c.bitsSalida);
        EXPECT_EQ (leida.flotante, c.flotante);
        // Stops the case when the channel count is wrong, because the next line indexes the first
        // channel.
        ASSERT_EQ (leida.senal.size(), (size_t) c.canales);
        // The output must be as long as the input, with no trace of the processor's latency at
        // either end.
        EXPECT_EQ (leida.senal[0].size(), entrada[0].size());
        EXPECT_LE (prueba::mayorDiferencia (leida.senal, prueba::referencia (escrita, c.fs, c.ajustes)), c.tolerancia)
            << c.entrada;

        // One summary line: the files, both levels, the compensation and the speed.
        EXPECT_EQ (lineas (e.salida), 1u);
        for (const char* parte : { c.entrada, " -> ", c.salida, "in peak", "out peak", "RMS", "comp ", "real time" })
            EXPECT_NE (e.salida.find (parte), std::string::npos) << parte << " in " << e.salida;
    }
}

TEST (Programa, SeveralInputsInParallelGoToAFolderWithoutAProgressBarOffTerminal)
{
    Carpeta carpeta;
    const char* nombres[] = { "a.wav", "b.wav", "c.wav", "d.wav" };
    std::vector<banco::Senal> entradas;
    for (int i = 0; i < 4; ++i)
    {
        // The lengths run from 20000 to 23000 frames, so the four inputs are not interchangeable.
        entradas.push_back (prueba::musica (2, 20000 + 1000 * i, 48000.0));
        prueba::escribir (carpeta / nombres[i], entradas.back(), 48000.0);
    }
    // Three jobs for four files leave one file waiting until a job is free. The test does not
    // create the folder "hechos"; the program has to.
    const auto e =
        ejecutar (carpeta, { "a.wav", "b.wav", "c.wav", "d.wav", "-o", "hechos", "--jobs", "3", "--caracter", "clip" });
    ASSERT_EQ (e.estado, 0) << e.errores;
    EXPECT_EQ (lineas (e.salida), 4u);
    EXPECT_EQ (e.errores, ""); // standard error is a file here: no bar, nothing else
    for (int i = 0; i < 4; ++i)
    {
        // Outputs keep the names of their inputs inside the folder. The tolerance is zero, so
        // state carried over from one file to another in a job would show. 94 is the value behind
        // the word clip.
        const auto leida = prueba::leer ((carpeta / "hechos").getChildFile (nombres[i]));
        EXPECT_EQ (prueba::mayorDiferencia (
                       leida.senal, prueba::referencia (entradas[(size_t) i], 48000.0, { { id::caracter, 94.0f } })),
                   0.0f)
            << nombres[i];
    }
}

TEST (Programa, StateFilesRoundTripWithTheProcessor)
{
    Carpeta carpeta;

    // A host's saved block, loaded and written back untouched, is the same bytes.
    Procesador host;
    banco::fijar (host, id::drive, 21.5f);
    banco::fijar (host, id::techo, 0.0f);
    juce::MemoryBlock guardado;
    host.getStateInformation (guardado);
    ASSERT_TRUE ((carpeta / "host.state").replaceWithData (guardado.getData(), guardado.getSize()));
    // With no audio input and no -o the program just converts state to state.
    auto e = ejecutar (carpeta, { "--state-in", "host.state", "--state-out", "igual.state" });
    ASSERT_EQ (e.estado, 0) << e.errores;
    juce::MemoryBlock igual;
    (carpeta / "igual.state").loadFileAsData (igual);
    EXPECT_EQ (igual, guardado);

    // Options over it are saved as the parameters snap them, and a host reads them back.
    e = ejecutar (carpeta,
                  { "--state-in", "host.state", "--mezcla", "42.6", "--salida", "-30", "--state-out", "nuevo.state" });
    ASSERT_EQ (e.estado, 0) << e.errores;
    juce::MemoryBlock nuevo;
    (carpeta / "nuevo.state").loadFileAsData (nuevo);
    Procesador otro;
    otro.setStateInformation (nuevo.getData(), (int) nuevo.getSize());
    // Drive and techo come from the host's block. The options land on the parameters' steps and
    // limits: 42.6 becomes 43, and -30 stops at the lower end, -24. Neither source set caracter,
    // so it keeps its default, 55.
    EXPECT_FLOAT_EQ (banco::leer (otro, id::drive), 21.5f);
    EXPECT_FLOAT_EQ (banco::leer (otro, id::techo), 0.0f);
    EXPECT_FLOAT_EQ (banco::leer (otro, id::mezcla), 43.0f);
    EXPECT_FLOAT_EQ (banco::leer (otro, id::salida), -24.0f);
    EXPECT_FLOAT_EQ (banco::leer (otro, id::caracter), 55.0f);

    // Rendering from the state file sounds as the same settings given as options.
    const auto entrada = prueba::musica (2, 9000, 44100.0);
    prueba::escribir (carpeta / "in.wav", entrada, 44100.0);
    e = ejecutar (carpeta, { "in.wav", "-o", "out.wav", "--state-in", "nuevo.state" });
    ASSERT_EQ (e.estado, 0) << e.errores;
    // Holds the values after rounding and clamping, 43 and -24, not the typed 42.6 and -30.
    // Settings that are not listed stay at their defaults in the reference.
    const Ajustes mismos { { id::drive, 21.5f }, { id::techo, 0.0f }, { id::mezcla, 43.0f }, { id::salida, -24.0f } };
    EXPECT_EQ (prueba::mayorDiferencia (prueba::leer (carpeta / "out.wav").senal,
                                        prueba::referencia (entrada, 44100.0, mismos)),
               0.0f);
}

// A preset is a state file: one saved in the user's folder renders and comes
// back byte for byte, and one the renderer makes is a preset the plug-in lists.
TEST (Programa, APresetIsAStateFileBothWays)
{
    Carpeta carpeta;
    const auto presets = carpeta.dir.getChildFile ("Presets");

    Procesador host;
    banco::fijar (host, id::drive, 19.0f);
    banco::fijar (host, id::caracter, 80.0f);
    juce::MemoryBlock guardado;
    host.getStateInformation (guardado);
    ASSERT_FALSE (fervox::presets::guardar (presets, "Bajos", "Sucio", guardado, false));

    auto e = ejecutar (carpeta, { "--state-in", "Presets/Bajos/Sucio.fervox", "--state-out", "copia.state" });
    ASSERT_EQ (e.estado, 0) << e.errores;
    juce::MemoryBlock copia;
    (carpeta / "copia.state").loadFileAsData (copia);
    EXPECT_EQ (copia, guardado);

    e = ejecutar (carpeta, { "--drive", "7", "--caracter", "clip", "--state-out", "Presets/Del renderer.fervox" });
    ASSERT_EQ (e.estado, 0) << e.errores;
    const auto lista = fervox::presets::listar (presets);
    ASSERT_EQ (lista.size(), 2u);
    EXPECT_EQ (lista[0].nombre, "Del renderer");
    const auto leido = fervox::presets::leer (lista[0].archivo);
    ASSERT_TRUE (leido.valores.has_value());
    EXPECT_FLOAT_EQ (leido.valores->at (id::drive), 7.0f);
    EXPECT_FLOAT_EQ (leido.valores->at (id::caracter), 94.0f);
    juce::MemoryBlock delRenderer, mismo;
    lista[0].archivo.loadFileAsData (delRenderer);
    Procesador otro;
    otro.setStateInformation (delRenderer.getData(), (int) delRenderer.getSize());
    otro.getStateInformation (mismo);
    EXPECT_EQ (mismo, delRenderer); // what the plug-in saves of it is the same bytes
}

// Of a state holding A and B, the setting in force is what renders, and the
// other comes through to the state written.
TEST (Programa, AStateWithBInForceRendersBAndKeepsA)
{
    Carpeta carpeta;
    Procesador host;
    banco::fijar (host, id::drive, 19.0f); // A
    host.comparacion.cambiar();
    banco::fijar (host, id::drive, 5.0f); // B
    banco::fijar (host, id::caracter, 94.0f);
    juce::MemoryBlock guardado;
    host.getStateInformation (guardado);
    ASSERT_TRUE ((carpeta / "ab.state").replaceWithData (guardado.getData(), guardado.getSize()));

    const auto entrada = prueba::musica (2, 9000, 44100.0);
    prueba::escribir (carpeta / "in.wav", entrada, 44100.0);
    auto e = ejecutar (carpeta, { "in.wav", "-o", "out.wav", "--state-in", "ab.state", "--state-out", "otra.state" });
    ASSERT_EQ (e.estado, 0) << e.errores;
    EXPECT_EQ (prueba::mayorDiferencia (
                   prueba::leer (carpeta / "out.wav").senal,
                   prueba::referencia (entrada, 44100.0, { { id::drive, 5.0f }, { id::caracter, 94.0f } })),
               0.0f);
    juce::MemoryBlock escrito;
    (carpeta / "otra.state").loadFileAsData (escrito);
    Procesador otro;
    otro.setStateInformation (escrito.getData(), (int) escrito.getSize());
    EXPECT_EQ (otro.comparacion.activa(), fervox::Comparacion::Letra::b);
    otro.comparacion.cambiar();
    EXPECT_FLOAT_EQ (banco::leer (otro, id::drive), 19.0f) << "A comes through the renderer";
}

// The renderer always renders offline: the factor it runs is --exportacion,
// or --calidad while that is vivo, and both travel in state files.
TEST (Programa, RendersAtTheFactorForExportingAndKeepsBothInStateFiles)
{
    struct Caso
    {
        std::vector<std::string> opciones;
        float factor;
    };
    const Caso casos[] = {
        { {}, 4.0f },
        { { "--calidad", "32" }, 32.0f },
        { { "--exportacion", "16" }, 16.0f },
        { { "--exportacion", "8", "--calidad", "32" }, 8.0f },
        { { "--exportacion", "vivo", "--calidad", "16" }, 16.0f },
    };
    Carpeta carpeta;
    const auto entrada = prueba::musica (2, 9000, 44100.0);
    prueba::escribir (carpeta / "in.wav", entrada, 44100.0);
    for (const auto& c : casos)
    {
        std::vector<std::string> args { "in.wav",     "-o",   "out.wav",     "--drive",   "30",
                                        "--caracter", "clip", "--state-out", "out.state", "-q" };
        args.insert (args.end(), c.opciones.begin(), c.opciones.end());
        const auto e = ejecutar (carpeta, args);
        ASSERT_EQ (e.estado, 0) << e.errores;
        const Ajustes mismos { { id::drive, 30.0f }, { id::caracter, 94.0f }, { id::calidad, c.factor } };
        EXPECT_EQ (prueba::mayorDiferencia (prueba::leer (carpeta / "out.wav").senal,
                                            prueba::referencia (entrada, 44100.0, mismos)),
                   0.0f)
            << c.factor;

        juce::MemoryBlock estado;
        (carpeta / "out.state").loadFileAsData (estado);
        Procesador leido;
        leido.setStateInformation (estado.getData(), (int) estado.getSize());
        for (size_t k = 0; k + 1 < c.opciones.size(); k += 2)
        {
            const auto nombre = c.opciones[k].substr (2);
            EXPECT_FLOAT_EQ (banco::leer (leido, nombre.c_str()),
                             c.opciones[k + 1] == "vivo" ? 0.0f : std::stof (c.opciones[k + 1]))
                << nombre;
        }
    }
    for (const auto& malo : std::vector<std::vector<std::string>> {
             { "--calidad", "12" }, { "--exportacion", "4" }, { "--calidad", "vivo" } })
    {
        const auto e = ejecutar (carpeta, { "in.wav", "-o", "malo.wav", malo[0], malo[1] });
        EXPECT_EQ (e.estado, 2) << malo[0] << " " << malo[1];
        EXPECT_FALSE ((carpeta / "malo.wav").exists());
    }
}

TEST (Programa, HostileStateFilesAreRefusedOrReadAsTheProcessorReadsThem)
{
    // Every block the state fuzzer ever found and the nested trees: the
    // program takes exactly what a restore takes, refuses the rest with
    // status 1, and never hangs or crashes.
    Carpeta carpeta;
    for (const auto& b : hostiles::todos())
    {
        SCOPED_TRACE (b.nombre);
        ASSERT_TRUE ((carpeta / "hostil.state").replaceWithData (b.datos.getData(), b.datos.getSize()));
        // The verdict comes from the plugin's own state reader, called here in the test process,
        // so the expectation follows that reader if its rules change.
        const bool valido = fervox::estado::leer (b.datos.getData(), (int) b.datos.getSize()) != nullptr;
        const auto e = ejecutar (carpeta, { "--state-in", "hostil.state", "--state-out", "copia.state" }, 0, 30.0);
        // Compares with exactly 1, not just with non-zero, so that a crash or a run cut short is
        // not taken for a refusal.
        EXPECT_EQ (e.estado, valido ? 0 : 1) << e.errores;
        // A refused block must leave no output file. The copy is deleted after the check because
        // the folder serves the whole loop: a copy left by an accepted block would make the next
        // refused one fail.
        EXPECT_EQ ((carpeta / "copia.state").existsAsFile(), valido);
        (carpeta / "copia.state").deleteFile();
    }
}

struct CasoError
{
    const char* nombre;
    std::vector<std::string> args;
    const char* mensaje;
    std::uint64_t limite = 0; // bytes any written file may hold (0: no cap)
};

TEST (Programa, ErrorsExitNonZeroAndChangeNothing)
{
    const CasoError casos[] = {
        { "missing input", { "nada.wav", "-o", "out.wav" }, "does not exist" },
        { "not audio", { "texto.wav", "-o", "out.wav" }, "cannot read" },
        { "six channels", { "seis.wav", "-o", "out.wav" }, "only mono and stereo" },
        { "unknown option", { "in.wav", "-o", "out.wav", "--ganancia", "3" }, "unknown option" },
        { "not a number", { "in.wav", "-o", "out.wav", "--salida", "-3x" }, "is not a number" },
        { "overwrites its input", { "in.wav", "-o", "in.wav" }, "would overwrite an input" },
        { "overwrites through a link", { "in.wav", "-o", "enlace.wav" }, "would overwrite an input" },
        { "overwrites another input", { "in.wav", "otra.wav", "-o", "." }, "would overwrite an input" },
        { "state over an input", { "in.wav", "-o", "out.wav", "--state-out", "in.wav" }, "would overwrite an input" },
        { "state that is not one", { "in.wav", "-o", "out.wav", "--state-in", "texto.wav" }, "not a Fervox 808 state" },
        { "one bad input of two", { "in.wav", "nada.wav", "-o", "lote" }, "does not exist" },
        { "unknown extension", { "in.wav", "-o", "out.mp3" }, "should end in .wav or .flac" },
        { "disk full", { "in.wav", "-o", "out.wav" }, "cannot write", 64 * 1024 },
    };
    for (const auto& c : casos)
    {
        if (c.limite != 0 && !prueba::puedeLimitarArchivos())
            continue; // no way here to fill the disk at a given size
        Carpeta carpeta;
        prueba::escribir (carpeta / "in.wav", prueba::musica (2, 96000, 48000.0), 48000.0);
        prueba::escribir (carpeta / "otra.wav", prueba::musica (1, 1000, 48000.0), 48000.0);
        prueba::escribir (carpeta / "seis.wav", prueba::musica (6, 1000, 48000.0), 48000.0);
        (carpeta / "texto.wav").replaceWithText ("no es audio");
        const bool enlazado = (carpeta / "in.wav").createSymbolicLink (carpeta / "enlace.wav", true);
        if (!enlazado && std::string (c.nombre).find ("link") != std::string::npos)
            continue; // no symbolic links on this system for this user
        const auto antes = carpeta.contenido();
        juce::MemoryBlock original;
        (carpeta / "in.wav").loadFileAsData (original);

        const auto e = ejecutar (carpeta, c.args, c.limite);
        EXPECT_NE (e.estado, 0) << c.nombre;
        EXPECT_NE (e.estado, -1) << c.nombre << ": did not exit by itself";
        EXPECT_NE (e.errores.find (c.mensaje), std::string::npos) << c.nombre << ": " << e.errores;
        EXPECT_EQ (carpeta.contenido(), antes) << c.nombre;
        juce::MemoryBlock despues;
        (carpeta / "in.wav").loadFileAsData (despues);
        EXPECT_EQ (despues, original) << c.nombre;
    }
}

#if !JUCE_WINDOWS
struct CasoInterrupcion
{
    int senal;
    const char* nombre;
    std::vector<std::string> opciones;
    const char* terminado; // the short input's output, which is finished before the signal
    bool terminal;         // standard error on a pseudo-terminal: the progress bar is drawn
};

// The names in `carpeta` that are neither the finished output nor a long input's final output:
// the temporary files of the renders in hand.
std::vector<juce::String> enCurso (const Carpeta& carpeta, const char* terminado)
{
    auto nombres = carpeta.contenido();
    nombres.erase (std::remove_if (nombres.begin(), nombres.end(),
                                   [&] (const juce::String& n) { return n == terminado || n.startsWith ("largo"); }),
                   nombres.end());
    return nombres;
}

TEST (Programa, AnInterruptStopsEveryRenderAndLeavesOnlyFinishedFiles)
{
    // One short input and two long ones on two jobs: the short one is finished and both long
    // ones are in hand when the signal comes. The program is held still (SIGSTOP) while that is
    // checked, so the signal certainly lands in the middle of both renders.
    Carpeta entradas;
    const double fs = 96000.0;
    prueba::escribir (entradas / "corto.wav", prueba::musica (2, 4800, fs), fs, 24);
    for (const char* largo : { "largo1.wav", "largo2.wav" })
        prueba::escribir (entradas / largo, prueba::musica (1, (int) (180 * fs), fs), fs, 16);

    const CasoInterrupcion casos[] = {
        { SIGINT, "SIGINT", {}, "corto.wav", true },
        { SIGTERM, "SIGTERM", { "--format", "flac" }, "corto.flac", false },
        { SIGHUP, "SIGHUP", { "--state-out", "salidas/final.state" }, "corto.wav", false },
    };
    for (const auto& c : casos)
    {
        SCOPED_TRACE (c.nombre);
        Carpeta salidas;
        const auto ruta = salidas.dir.getFullPathName().toStdString();
        std::vector<std::string> args { "corto.wav", "largo1.wav", "largo2.wav", "-o", ruta + "/",
                                        "--jobs",    "2",          "--calidad",  "32" };
        for (auto o : c.opciones)
            args.push_back (o.rfind ("salidas/", 0) == 0 ? ruta + o.substr (7) : o);

        prueba::EnMarcha r (FERVOX_RENDER, entradas.dir, args, c.terminal);
        ASSERT_TRUE (r.empezado());
        for (int i = 0;
             i < 600000 && !((salidas / c.terminado).existsAsFile() && enCurso (salidas, c.terminado).size() == 2); ++i)
            juce::Thread::sleep (1);
        ASSERT_TRUE (r.detener());
        ASSERT_EQ (enCurso (salidas, c.terminado).size(), 2u) << "both long renders were to be in hand";
        r.senalar (c.senal);
        r.continuar();
        const auto e = r.esperar (600.0);

        EXPECT_EQ (e.estado, 128 + c.senal);
        EXPECT_EQ (salidas.contenido(), std::vector<juce::String> { c.terminado }) << "nothing partial, no state";
        // The finished output is whole: the same bytes as the short input rendered on its own.
        Carpeta referencia;
        std::vector<std::string> solo { "corto.wav", "-o", (referencia / c.terminado).getFullPathName().toStdString(),
                                        "--calidad", "32" };
        if (!c.opciones.empty() && c.opciones[0] == "--format")
            solo.insert (solo.end(), c.opciones.begin(), c.opciones.end());
        ASSERT_EQ (prueba::ejecutar (FERVOX_RENDER, entradas.dir, solo).estado, 0);
        EXPECT_TRUE ((salidas / c.terminado).hasIdenticalContentTo (referencia / c.terminado));

        // The last thing on standard error is the one line about the interrupt; on a terminal the
        // progress bar was drawn and its line cleared just before it.
        const std::string mensaje =
            std::string ("fervox-render: interrupted by ") + c.nombre + "; 1 of 3 files finished, nothing partial left";
        if (c.terminal)
        {
            EXPECT_NE (e.errores.find ("files"), std::string::npos) << "no progress bar was drawn";
            EXPECT_TRUE (juce::String (e.errores).endsWith ("\r\033[K" + mensaje + "\r\n")) << e.errores;
        }
        else
            EXPECT_EQ (e.errores, mensaje + "\n");
    }
}
#endif

TEST (Programa, DemoWritesTheLoopItsRendersAndThePicture)
{
    Carpeta carpeta;
    const auto e = ejecutar (carpeta, { "--demo", "-o", "demo" });
    ASSERT_EQ (e.estado, 0) << e.errores;
    const auto demo = carpeta / "demo";
    const auto entrada = prueba::leer (demo.getChildFile ("fervox-demo-entrada.wav"));
    // The loop below reads the first channel of this signal, so a failed read has to stop the test
    // here.
    ASSERT_EQ (entrada.senal.size(), 2u);
    for (const char* nombre : { "defecto", "suave", "calido", "duro", "clip" })
    {
        const auto f = demo.getChildFile (juce::String ("fervox-demo-") + nombre + ".wav");
        const auto leida = prueba::leer (f);
        ASSERT_EQ (leida.senal.size(), 2u) << nombre;
        EXPECT_EQ (leida.senal[0].size(), entrada.senal[0].size()) << nombre;
        // Standard output has to give the full path of the render, not just its file name.
        EXPECT_NE (e.salida.find (f.getFullPathName().toStdString()), std::string::npos) << nombre;
    }
    const auto imagen = juce::ImageFileFormat::loadFrom (demo.getChildFile ("fervox-demo.png"));
    // The picture is decoded from the written PNG, so encoding is covered as well as size. JUCE
    // returns an image of width 0 when decoding fails.
    EXPECT_EQ (imagen.getWidth(), 1200);
    EXPECT_EQ (imagen.getHeight(), 900);
    EXPECT_NE (e.salida.find ("Demo written to " + demo.getFullPathName().toStdString()), std::string::npos);
}

TEST (Programa, HelpListsEveryOption)
{
    Carpeta carpeta;
    const auto e = ejecutar (carpeta, { "--help" });
    EXPECT_EQ (e.estado, 0);
    // Written out by hand and not drawn from the option table, so a new option is not looked for
    // here until it is added to the list.
    for (const char* o : { "--drive", "--caracter", "--mezcla", "--salida", "--compensar", "--techo", "--state-in",
                           "--state-out", "--jobs", "--raw", "--fade-in", "--bits", "--format", "--demo" })
        EXPECT_NE (e.salida.find (o), std::string::npos) << o;
}
} // namespace

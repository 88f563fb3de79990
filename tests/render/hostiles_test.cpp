// What --state-in reads and what -o names, when they are not plain files: the
// built fervox-render run on real folders, devices, FIFOs and links.

#include "Comun.h"
#include "Proceso.h"
#include "processor/BibliotecaPresets.h"
#include "processor/LectorEstado.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#if !JUCE_WINDOWS
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

namespace
{
using prueba::Carpeta;

// The part the test plays at the other end of the FIFO named "tubo". The loop at the end of the
// test starts a thread for the last two values, and otroExtremo() picks its branch by them.
enum class Tubo
{
    // No thread is started, and `recibido` stays empty.
    ninguno,
    alimentar, // a thread writes `alimento` into the FIFO "tubo"
    vaciar     // a thread reads all the FIFO "tubo" gives
};

// One run of the program: `preparar` fills a fresh folder, the program runs there with `args`,
// then the exit status, the error text, the folder's listing and, last, `comprobar` are checked.
struct CasoHostil
{
    const char* que;
    std::function<void (const Carpeta&)> preparar;
    std::vector<std::string> args;
    int estado;
    const char* mensaje;              // in the error output ("" for none)
    // Compared as a whole vector, so the names must stand in the order contenido() gives them. A
    // stray file fails the case whether the run succeeded or not.
    std::vector<juce::String> quedan; // the folder's listing afterwards, hidden files too
    // May be left empty when status, message and listing say enough. `recibido` has bytes only in
    // a `vaciar` case.
    std::function<void (const Carpeta&, const juce::MemoryBlock& recibido)> comprobar = {};
    Tubo tubo = Tubo::ninguno;
    // Read only by the `alimentar` thread. It may be longer than the program is willing to read.
    juce::MemoryBlock alimento = {};
};

// The second argument has the block zeroed; without it the bytes would be whatever the memory
// held, and a case could change from run to run.
juce::MemoryBlock ceros (size_t n)
{
    return juce::MemoryBlock (n, true);
}

#if !JUCE_WINDOWS
// The result of the load is not looked at: a file that cannot be opened gives an empty block.
// Comparisons with `referencia` still fail then, since that is asserted to be longer than 44
// bytes.
juce::MemoryBlock bytes (const juce::File& f)
{
    juce::MemoryBlock m;
    f.loadFileAsData (m);
    return m;
}

// The state of a processor nobody has touched, taken through the same call a plugin host uses to
// save.
juce::MemoryBlock estadoValido()
{
    Procesador p;
    juce::MemoryBlock m;
    p.getStateInformation (m);
    return m;
}
#endif

// 4800 frames at 48 kHz are 0.1 s, enough for a real render while keeping the many runs short.
void conEntrada (const Carpeta& c)
{
    prueba::escribir (c / "in.wav", prueba::musica (2, 4800, 48000.0), 48000.0);
}

#if !JUCE_WINDOWS
bool esDispositivo (const char* ruta)
{
    struct stat s = {};
    // lstat() does not follow links, so a link put in the device's place fails here just as a
    // plain file does.
    return ::lstat (ruta, &s) == 0 && S_ISCHR (s.st_mode);
}

// `entrada` is false for the cases that read a state from the FIFO, which have no audio to render.
void conTubo (const Carpeta& c, bool entrada)
{
    if (entrada)
        conEntrada (c);
    // A failed ASSERT returns from this function alone; the case still runs and fails on its later
    // checks too.
    ASSERT_EQ (::mkfifo ((c / "tubo").getFullPathName().toRawUTF8(), 0600), 0);
}

// The other end of the FIFO, run beside the program until `terminado`. Opened
// without waiting, so that a program that never opens its end (or replaces
// the FIFO) leaves the thread free to end.
std::thread otroExtremo (const juce::File& tubo, Tubo modo, const juce::MemoryBlock& alimento,
                         juce::MemoryBlock& recibido, const std::atomic<bool>& terminado)
{
    // `alimento` and the path are copied into the thread, but `recibido` and `terminado` are
    // references: the caller must keep both alive, and leave `recibido` alone, until it has joined
    // the thread.
    return std::thread (
        [=, &recibido, &terminado]
        {
            const auto ruta = tubo.getFullPathName();
            const auto pausa = [] { std::this_thread::sleep_for (std::chrono::milliseconds (5)); };
            if (modo == Tubo::alimentar)
            {
                // A writer's end opens only once a reader's is open.
                int fd = -1;
                // `terminado` is looked at only after a failed open, so an end that did open is
                // always used, even if the program has just finished.
                while ((fd = ::open (ruta.toRawUTF8(), O_WRONLY | O_NONBLOCK)) < 0 && !terminado)
                    pausa();
                // The program ended without ever opening its end for reading.
                if (fd < 0)
                    return;
                ::fcntl (fd, F_SETFL, ::fcntl (fd, F_GETFL) & ~O_NONBLOCK);
                // Until the reader stops reading: EPIPE then, not SIGPIPE.
                for (size_t hechos = 0; hechos < alimento.getSize();)
                {
                    // The descriptor blocks by now, so a full pipe makes this wait for the reader.
                    // Were it still non-blocking, the write would fail with EAGAIN and the break
                    // below would cut the feed short.
                    const auto n = ::write (fd, static_cast<const char*> (alimento.getData()) + hechos,
                                            alimento.getSize() - hechos);
                    if (n <= 0)
                        break;
                    // A write may take just part of what it is offered; the next one goes on from
                    // there.
                    hechos += (size_t) n;
                }
                ::close (fd);
                // The close above gives the reader its end of file. Without it, a program reading
                // a valid state would wait for more.
                return;
            }
            // Before the writer comes and after it has gone, a read gives 0.
            const int fd = ::open (ruta.toRawUTF8(), O_RDONLY | O_NONBLOCK);
            if (fd < 0)
                return;
            char trozo[65536];
            for (bool ultima = false;;)
            {
                // Besides 0, this can be -1 with EAGAIN, when the writer is there but the pipe is
                // empty. Both are treated as nothing yet.
                const auto n = ::read (fd, trozo, sizeof (trozo));
                if (n > 0)
                    recibido.append (trozo, (size_t) n);
                else if (ultima)
                    break;
                else
                {
                    // Seeing `terminado` allows one more round of reads instead of ending at once.
                    // If a read gives 0, and the program then writes 100 bytes and exits, the flag
                    // is already true here, and the next read still gets those 100; the empty one
                    // after it ends the loop.
                    ultima = terminado;
                    if (!ultima)
                        pausa();
                }
            }
            ::close (fd);
        });
}
#endif
} // namespace

// The table is built first and run by the loop at the end. Lambdas kept in it may refer to locals
// of this function, which outlive the loop.
TEST (Hostiles, StateInputsAndOutputsThatAreNotPlainFiles)
{
#if !JUCE_WINDOWS
    // A feeder whose reader has gone gets EPIPE, as the renderer's readers leave early.
    std::signal (SIGPIPE, SIG_IGN);
#endif
    // The sizes below follow this constant, but the expected messages say "1 MiB" literally, so a
    // change of the limit needs them changed too.
    constexpr auto limite = (size_t) fervox::presets::tamanoMaximo;

    // Gives a state that is accepted something to show for it; after a refusal, the listing proves
    // that no copia.state was made.
    const std::vector<std::string> copiar = { "--state-out", "copia.state" };
    // conEstado ("dentro") gives --state-in dentro --state-out copia.state.
    const auto conEstado = [&copiar] (const char* de)
    {
        std::vector<std::string> a = { "--state-in", de };
        a.insert (a.end(), copiar.begin(), copiar.end());
        return a;
    };
    const auto nada = [] (const Carpeta&) {};

    // A vector filled step by step, because some cases depend on the platform, the user or what
    // the system lets the test create.
    std::vector<CasoHostil> casos;
    casos.push_back ({ "state from a folder",
                       [] (const Carpeta& c) { (c / "dentro").createDirectory(); },
                       conEstado ("dentro"),
                       1,
                       "is a folder",
                       { "dentro" } });
    casos.push_back ({ "state that does not exist", nada, conEstado ("nada.state"), 1, "does not exist", {} });
    casos.push_back ({ "state of 1 MiB + 1 byte",
                       [] (const Carpeta& c)
                       {
                           const auto m = ceros (limite + 1);
                           (c / "grande.state").replaceWithData (m.getData(), m.getSize());
                       },
                       conEstado ("grande.state"),
                       1,
                       "is larger than 1 MiB",
                       { "grande.state" } });
    // With the case before, this pins the limit from both sides: one byte more is refused for its
    // size, while this one passes the size check and is refused for its content, all zeros.
    casos.push_back ({ "state of exactly 1 MiB is read, then refused",
                       [] (const Carpeta& c)
                       {
                           const auto m = ceros (limite);
                           (c / "justo.state").replaceWithData (m.getData(), m.getSize());
                       },
                       conEstado ("justo.state"),
                       1,
                       "is not a Fervox 808 state block",
                       { "justo.state" } });
    // Zero bytes are not a case apart: the message is the one for any content that is not a state.
    casos.push_back ({ "empty state",
                       [] (const Carpeta& c) { (c / "vacio.state").create(); },
                       conEstado ("vacio.state"),
                       1,
                       "is not a Fervox 808 state block",
                       { "vacio.state" } });
    casos.push_back ({ "state out onto a folder",
                       [] (const Carpeta& c) { (c / "dentro").createDirectory(); },
                       { "--state-out", "dentro" },
                       1,
                       "is a folder",
                       { "dentro" } });
    casos.push_back ({ "output into a folder that does not exist",
                       conEntrada,
                       { "in.wav", "-o", "no/out.wav" },
                       1,
                       "its folder does not exist",
                       { "in.wav" } });
#if !JUCE_WINDOWS
    const std::string largo (251, 'n');     // + ".wav": 255 bytes, the most ext4 and tmpfs hold
    const std::string demasiado (256, 'n'); // over any file system's limit on a name

    // The bytes a plain file gets, to compare with what each odd output gets.
    const auto referencia = []
    {
        Carpeta c;
        conEntrada (c);
        const auto e = prueba::ejecutar (FERVOX_RENDER, c.dir, { "in.wav", "-o", "ref.wav" });
        // EXPECT and not ASSERT, because ASSERT returns void and this lambda returns a block.
        EXPECT_EQ (e.estado, 0) << e.errores;
        return bytes (c / "ref.wav");
    }();
    // A plain WAV header takes 44 bytes, so there must be audio after it. An empty reference would
    // match any output that is missing, as bytes() gives an empty block for it.
    ASSERT_GT (referencia.getSize(), 44u);
    const auto esReferencia = [&referencia] (const juce::File& f)
    { EXPECT_EQ (bytes (f), referencia) << f.getFullPathName(); };

    // A device that never ends: the program has to stop by counting what it reads. If it went on,
    // the run would be killed at 60 s and give -1 instead of 1.
    casos.push_back (
        { "state from /dev/zero", nada, conEstado ("/dev/zero"), 1, "/dev/zero is larger than 1 MiB", {} });
    casos.push_back ({ "state from /dev/urandom", nada, conEstado ("/dev/urandom"), 1, "is larger than 1 MiB", {} });
    // The program leaves before the feed is used up, so the thread ends on the failed write.
    casos.push_back ({ "state from a FIFO that gives more than 1 MiB",
                       [] (const Carpeta& c) { conTubo (c, false); },
                       conEstado ("tubo"),
                       1,
                       "is larger than 1 MiB",
                       { "tubo" },
                       {},
                       Tubo::alimentar,
                       ceros (limite + 65536) });
    casos.push_back ({ "state from a FIFO that gives a valid state",
                       [] (const Carpeta& c) { conTubo (c, false); },
                       conEstado ("tubo"),
                       0,
                       "",
                       { "copia.state", "tubo" },
                       [] (const Carpeta& c, const juce::MemoryBlock&)
                       {
                           // The copy has to be readable as a state; its bytes are not compared
                           // with those fed in.
                           const auto m = bytes (c / "copia.state");
                           EXPECT_NE (fervox::estado::leer (m.getData(), (int) m.getSize()), nullptr);
                       },
                       Tubo::alimentar,
                       estadoValido() });
    if (::geteuid() != 0) // root reads whatever the permission bits say
        casos.push_back ({ "state that cannot be read",
                           [] (const Carpeta& c)
                           {
                               (c / "cerrado.state").replaceWithText ("x");
                               ::chmod ((c / "cerrado.state").getFullPathName().toRawUTF8(), 0);
                           },
                           conEstado ("cerrado.state"),
                           1,
                           "Permission denied",
                           { "cerrado.state" } });

    const auto conEnlace = [] (const Carpeta& c)
    {
        conEntrada (c);
        (c / "destino").createDirectory();
        (c / "destino/viejo.wav").replaceWithText ("lo de antes");
        // The target is relative, so it is resolved from the folder that holds the link.
        ASSERT_EQ (::symlink ("destino/viejo.wav", (c / "enlace.wav").getFullPathName().toRawUTF8()), 0);
    };
    const auto enlaceIntacto = [esReferencia] (const Carpeta& c, const char* enlace)
    {
        EXPECT_TRUE ((c / enlace).isSymbolicLink()) << enlace;
        // Counts hidden entries as well: a temporary file left beside the target would make it 2.
        EXPECT_EQ ((c / "destino").getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);
        esReferencia (c / "destino/viejo.wav");
    };
    casos.push_back ({ "output onto a link",
                       conEnlace,
                       { "in.wav", "-o", "enlace.wav" },
                       0,
                       "",
                       { "destino", "enlace.wav", "in.wav" },
                       [enlaceIntacto] (const Carpeta& c, const juce::MemoryBlock&)
                       { enlaceIntacto (c, "enlace.wav"); } });
    // otro.wav leads to enlace.wav, which leads to destino/viejo.wav. Both links must survive and
    // the render must land in the last file.
    casos.push_back ({ "output onto a chain of two links",
                       [conEnlace] (const Carpeta& c)
                       {
                           conEnlace (c);
                           ASSERT_EQ (::symlink ("enlace.wav", (c / "otro.wav").getFullPathName().toRawUTF8()), 0);
                       },
                       { "in.wav", "-o", "otro.wav" },
                       0,
                       "",
                       { "destino", "enlace.wav", "in.wav", "otro.wav" },
                       [enlaceIntacto] (const Carpeta& c, const juce::MemoryBlock&)
                       {
                           enlaceIntacto (c, "enlace.wav");
                           enlaceIntacto (c, "otro.wav");
                       } });
    // A FIFO cannot be rewound, so equal bytes mean that the header went out right the first time.
    // The name has no extension, hence --format.
    casos.push_back ({ "output into a FIFO",
                       [] (const Carpeta& c) { conTubo (c, true); },
                       { "in.wav", "-o", "tubo", "--format", "wav" },
                       0,
                       "",
                       { "in.wav", "tubo" },
                       [&referencia] (const Carpeta&, const juce::MemoryBlock& recibido)
                       { EXPECT_EQ (recibido, referencia); },
                       Tubo::vaciar });
    // Checks that the path is still a device, and not a plain file renamed over it.
    casos.push_back ({ "output onto /dev/null",
                       conEntrada,
                       { "in.wav", "-o", "/dev/null", "--format", "wav" },
                       0,
                       "",
                       { "in.wav" },
                       [] (const Carpeta&, const juce::MemoryBlock&) { EXPECT_TRUE (esDispositivo ("/dev/null")); } });
    {
        // A null device of the test's own, where this user may make one.
        Carpeta sonda;
        // Making a device needs privileges; where this probe fails, the case is left out. Unlike
        // /dev, the case's folder is writable, so a program that replaced the device would succeed
        // and be caught.
        if (::mknod ((sonda / "nulo").getFullPathName().toRawUTF8(), S_IFCHR | 0666, makedev (1, 3)) == 0)
            casos.push_back (
                { "output onto a device",
                  [] (const Carpeta& c)
                  {
                      conEntrada (c);
                      ASSERT_EQ (::mknod ((c / "nulo").getFullPathName().toRawUTF8(), S_IFCHR | 0666, makedev (1, 3)),
                                 0);
                  },
                  { "in.wav", "-o", "nulo", "--format", "wav" },
                  0,
                  "",
                  { "in.wav", "nulo" },
                  [] (const Carpeta& c, const juce::MemoryBlock&)
                  { EXPECT_TRUE (esDispositivo ((c / "nulo").getFullPathName().toRawUTF8())); } });
    }
    casos.push_back ({ "output with a name of one byte",
                       conEntrada,
                       { "in.wav", "-o", "o", "--format", "wav" },
                       0,
                       "",
                       { "in.wav", "o" },
                       [esReferencia] (const Carpeta& c, const juce::MemoryBlock&) { esReferencia (c / "o"); } });
    // Any name made by adding to this one would go over the limit, so the render must reach the
    // file without needing such a name.
    casos.push_back ({ "output with a name of 255 bytes",
                       conEntrada,
                       { "in.wav", "-o", largo + ".wav" },
                       0,
                       "",
                       { "in.wav", juce::String (largo + ".wav") },
                       [esReferencia, largo] (const Carpeta& c, const juce::MemoryBlock&)
                       { esReferencia (c / (largo + ".wav").c_str()); } });
    casos.push_back ({ "output with a name over the limit",
                       conEntrada,
                       { "in.wav", "-o", demasiado + ".wav" },
                       1,
                       "too long",
                       { "in.wav" } });
    if (::geteuid() != 0)
        casos.push_back ({ "output into a folder that cannot be written",
                           [] (const Carpeta& c)
                           {
                               // Mode 0500 lets the folder be listed and entered, but nothing be
                               // created in it. The loop gives it 0700 again after the run.
                               conEntrada (c);
                               (c / "cerrada").createDirectory();
                               ::chmod ((c / "cerrada").getFullPathName().toRawUTF8(), 0500);
                           },
                           { "in.wav", "-o", "cerrada/out.wav" },
                           1,
                           "Permission denied",
                           { "cerrada", "in.wav" } });
#endif

    for (const auto& c : casos)
    {
        SCOPED_TRACE (c.que);
        Carpeta carpeta;
        c.preparar (carpeta);
        juce::MemoryBlock recibido;
        std::thread hilo;
        // Declared outside the platform check because the join below depends on it; one flag per
        // case, so a finished run cannot end the next case's thread.
        std::atomic<bool> terminado { false };
#if !JUCE_WINDOWS
        // Started before the program because ejecutar() returns only once the run is over, and a
        // program opening a FIFO may wait for this other end.
        if (c.tubo != Tubo::ninguno)
            hilo = otroExtremo (carpeta / "tubo", c.tubo, c.alimento, recibido, terminado);
#endif
        const auto e = prueba::ejecutar (FERVOX_RENDER, carpeta.dir, c.args, 0, 60.0);
#if !JUCE_WINDOWS
        // Must come before the join: a reader, or a feeder that found nobody to read, loops until
        // it sees this.
        terminado = true;
        // After the join, `recibido` is complete and can be read here. Cases with no FIFO have no
        // thread to join.
        if (hilo.joinable())
            hilo.join();
        ::chmod ((carpeta / "cerrada").getFullPathName().toRawUTF8(), 0700);
#endif
        // EXPECT from here on, so that one failure hides neither the other checks nor the
        // remaining cases.
        EXPECT_EQ (e.estado, c.estado) << e.errores;
        if (*c.mensaje != 0)
        {
            EXPECT_NE (e.errores.find (c.mensaje), std::string::npos) << e.errores;
        }
        EXPECT_EQ (carpeta.contenido(), c.quedan);
        if (c.comprobar)
            c.comprobar (carpeta, recibido);
    }
}

/*
 * Turns parsed options into the list of renders to make, reading and checking but writing nothing.
 * The steps run in a fixed order, state block, inputs, outputs, collisions, because each uses what
 * the earlier ones left in the shared plan and in the list of files read. A step answers with an
 * empty string or a reason, and the first reason ends the planning.
 */
#include "Plan.h"

#include "processor/BibliotecaPresets.h"
#include "processor/LectorEstado.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#if !JUCE_WINDOWS
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace render
{
// An absolute path replaces the working folder instead of being appended to it. The bytes are
// taken as UTF-8.
juce::File archivoDe (const std::string& ruta)
{
    // Relative paths are taken from the working folder; a path is only ever a path.
    return juce::File::getCurrentWorkingDirectory().getChildFile (juce::String (juce::CharPointer_UTF8 (ruta.c_str())));
}

bool mismoArchivo (const juce::File& a, const juce::File& b)
{
    if (a == b)
        return true;
    namespace fs = std::filesystem;
    std::error_code e1, e2;
    // The weak form resolves the part of the path that exists and only normalises the rest, so an
    // output not yet created can still be compared.
    const auto ra = fs::weakly_canonical (fs::path (a.getFullPathName().toStdString()), e1);
    const auto rb = fs::weakly_canonical (fs::path (b.getFullPathName().toStdString()), e2);
    if (!e1 && !e2 && ra == rb)
        return true;
    std::error_code e3;
    // Catches hard links, whose resolved paths differ though the file is one. A failed comparison
    // counts as different files.
    return a.exists() && b.exists() && fs::equivalent (ra, rb, e3) && !e3;
}

std::string comprobarEstado (const juce::MemoryBlock& bloque)
{
    // The plug-in's own reader, which refuses what a restore would refuse.
    if (fervox::estado::leer (bloque.getData(), (int) bloque.getSize()) == nullptr)
        return "is not a Fervox 808 state block";
    return {};
}

namespace
{
std::string ruta (const juce::File& f)
{
    return f.getFullPathName().toStdString();
}

// Each step below fills its part of the plan and returns "" or why it cannot be
// done; `leidos` gathers every file read, so that nothing is written over one.

// Reads at most one byte more than the largest state block the plug-in takes,
// so that a device or a pipe that never ends is refused instead of filling memory.
std::string leerAcotado (const juce::File& f, juce::MemoryBlock& bloque)
{
    constexpr auto limite = (size_t) fervox::presets::tamanoMaximo;
    const auto nombre = ruta (f);
#if JUCE_WINDOWS
    if (f.isDirectory())
        return nombre + " is a folder";
    if (!f.existsAsFile())
        return nombre + " does not exist";
    juce::FileInputStream entrada (f);
    if (entrada.failedToOpen())
        return "cannot read " + nombre + ": " + entrada.getStatus().getErrorMessage().toStdString();
    // The one byte beyond the limit is what lets the size test below tell a block that just fits
    // from one that was cut short.
    entrada.readIntoMemoryBlock (bloque, (ssize_t) limite + 1);
#else
    // By descriptor, not by the size a stat gives: a device or a FIFO has none.
    struct stat datos = {};
    if (::stat (nombre.c_str(), &datos) != 0)
        return errno == ENOENT ? nombre + " does not exist" : "cannot read " + nombre + ": " + std::strerror (errno);
    if (S_ISDIR (datos.st_mode))
        return nombre + " is a folder";
    const int fd = ::open (nombre.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return "cannot read " + nombre + ": " + std::strerror (errno);
    bloque.setSize (limite + 1);
    size_t leidos = 0;
    int fallo = 0;
    // A read may return less than was asked, as pipes often do, so it repeats until the end or
    // until limite + 1 bytes are in. Inside the loop at least one byte is always asked for, so a
    // zero can only mean the end.
    while (leidos <= limite)
    {
        const auto n = ::read (fd, static_cast<char*> (bloque.getData()) + leidos, limite + 1 - leidos);
        if (n > 0)
            leidos += (size_t) n;
        else if (n == 0)
            break;
        else if (errno != EINTR)
        {
            // Kept at once, since the close below may change errno.
            fallo = errno;
            break;
        }
    }
    ::close (fd);
    if (fallo != 0)
        return "cannot read " + nombre + ": " + std::strerror (fallo);
    // Trims the buffer to what was really read, otherwise every input would look too large to the
    // test below.
    bloque.setSize (leidos);
#endif
    if (bloque.getSize() > limite)
        return nombre + " is larger than " + std::to_string (limite >> 20) + " MiB, more than any state block";
    return {};
}

std::string leerEstadoEntrada (const Opciones& o, Plan& plan, std::vector<juce::File>& leidos)
{
    if (o.estadoEntrada.empty())
        return {};
    const auto f = archivoDe (o.estadoEntrada);
    if (auto e = leerAcotado (f, plan.estado); !e.empty())
        return "--state-in: " + e;
    if (auto e = comprobarEstado (plan.estado); !e.empty())
        return "--state-in: " + ruta (f) + " " + e;
    // Listed as read, so a --state-out naming this same file is refused later.
    leidos.push_back (f);
    return {};
}

std::string leerEntradas (const Opciones& o, Plan& plan, std::vector<juce::File>& leidos)
{
    for (const auto& e : o.entradas)
    {
        Tarea t;
        t.entrada = archivoDe (e);
        // Decodes the input to its end and keeps its length in frames, a value renderizarArchivo
        // can take to skip a second full decode.
        if (auto error = comprobarEntrada (t.entrada, &t.muestras); !error.empty())
            return error;
        leidos.push_back (t.entrada);
        plan.tareas.push_back (t);
    }
    return {};
}

// Where the outputs go and in which format.
std::string elegirSalidas (const Opciones& o, Plan& plan)
{
    if (o.salida.empty() || o.entradas.empty())
        return {};
    const auto destino = archivoDe (o.salida);
    // A single input with a path that does not exist yet is taken as a file name, not as a new
    // folder.
    const bool aCarpeta = o.entradas.size() > 1 || destino.isDirectory();
    auto formato = o.formato;
    if (aCarpeta)
    {
        if (destino.existsAsFile())
            return "-o " + ruta (destino) + " is a file; several inputs need an output folder";
        // Only noted here; planning itself creates no folder.
        if (!destino.isDirectory())
            plan.carpetaSalida = destino;
    }
    else if (formato == Formato::segunDestino)
    {
        // The extension matters only without an explicit format: "mix.FLAC" selects FLAC, while a
        // given format leaves the name as typed.
        const auto ext = destino.getFileExtension().toLowerCase();
        if (ext == ".flac")
            formato = Formato::flac;
        else if (ext == ".wav" || ext == ".wave")
            formato = Formato::wav;
        else
            return "-o " + ruta (destino) + ": the name should end in .wav or .flac (or give --format)";
    }
    // A format still undecided here means a folder destination, which gets WAV.
    plan.escritura.formato = formato == Formato::flac ? Destino::flac : Destino::wav;
    plan.escritura.bits = o.bits != 0 ? o.bits : (plan.escritura.formato == Destino::flac ? 24 : 32);
    // Reached only when 32 bits were asked for, since the default for FLAC is 24.
    if (plan.escritura.formato == Destino::flac && plan.escritura.bits == 32)
        return "FLAC holds 16 or 24 bits; 32-bit float needs WAV";

    const auto extension = plan.escritura.formato == Destino::flac ? ".flac" : ".wav";
    // Only the base name survives in a folder: "a/x.wav" and "b/x.flac" both become "x.wav", a
    // clash that comprobarEscritos reports.
    for (auto& t : plan.tareas)
        t.salida = aCarpeta ? destino.getChildFile (t.entrada.getFileNameWithoutExtension() + extension) : destino;
    return {};
}

// No output may land on a file that is read, or on another output.
std::string comprobarEscritos (const Plan& plan, const std::vector<juce::File>& leidos)
{
    std::vector<juce::File> escritos;
    for (const auto& t : plan.tareas)
        escritos.push_back (t.salida);
    if (plan.estadoSalida != juce::File())
        escritos.push_back (plan.estadoSalida);
    for (size_t i = 0; i < escritos.size(); ++i)
    {
        for (const auto& l : leidos)
            if (mismoArchivo (escritos[i], l))
                return "the output " + ruta (escritos[i]) + " would overwrite an input";
        // Comparing with earlier outputs only covers each pair once and never an output with
        // itself.
        for (size_t j = 0; j < i; ++j)
            if (mismoArchivo (escritos[i], escritos[j]))
                return "two outputs would be written to " + ruta (escritos[i]) + " (inputs with the same name?)";
        if (escritos[i].isDirectory())
            return "the output " + ruta (escritos[i]) + " is a folder";
    }
    return {};
}
} // namespace

// On failure the plan comes back partly filled, so its error must be looked at before anything
// else in it.
Plan planificar (const Opciones& o)
{
    Plan plan;
    std::vector<juce::File> leidos;
    plan.error = leerEstadoEntrada (o, plan, leidos);
    if (plan.error.empty())
        plan.error = leerEntradas (o, plan, leidos);
    if (plan.error.empty())
        plan.error = elegirSalidas (o, plan);
    if (!plan.error.empty())
        return plan;

    if (!o.estadoSalida.empty())
        plan.estadoSalida = archivoDe (o.estadoSalida);
    // Comes last because it needs every output, the state file included, and the full list of
    // files read.
    plan.error = comprobarEscritos (plan, leidos);
    return plan;
}
} // namespace render

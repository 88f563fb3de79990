#include "Opciones.h"

#include "processor/Parametros.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace render
{
namespace
{
std::string minusculas (std::string s)
{
    for (auto& c : s)
        c = (char) std::tolower ((unsigned char) c);
    return s;
}

// The whole text must be a finite number: "18", "-3", "2.5", "1e1".
std::optional<float> numero (const std::string& texto)
{
    if (texto.empty() || std::isspace ((unsigned char) texto.front()))
        return std::nullopt;
    errno = 0;
    char* fin = nullptr;
    const double v = std::strtod (texto.c_str(), &fin);
    if (fin != texto.c_str() + texto.size() || errno == ERANGE || !std::isfinite (v))
        return std::nullopt;
    return (float) v;
}

std::optional<int> entero (const std::string& texto)
{
    const auto v = numero (texto);
    if (!v || *v != std::floor (*v) || std::abs (*v) > 1.0e6f)
        return std::nullopt;
    return (int) *v;
}

std::optional<float> interruptor (const std::string& texto)
{
    const auto t = minusculas (texto);
    if (t == "on")
        return 1.0f;
    if (t == "off")
        return 0.0f;
    return std::nullopt;
}

std::string citar (const std::string& s)
{
    return "'" + s + "'";
}
} // namespace

std::optional<float> valorDeCaracter (const std::string& nombre)
{
    auto t = minusculas (nombre);
    if (t == "c\xc3\x81lido") // "CÁLIDO" lowered letter by letter keeps the capital Á
        t = "c\xc3\xa1lido";
    for (const auto& b : botonesCaracter)
        if (t == b.nombre || t == minusculas (b.rotulo))
            return b.valor;
    return std::nullopt;
}

Analisis analizar (const std::vector<std::string>& argumentos)
{
    namespace id = fervox::idParam;
    Analisis r;
    auto& o = r.opciones;
    auto fallo = [&r] (std::string texto)
    {
        r.error = std::move (texto);
        return r;
    };

    bool soloEntradas = false;
    for (size_t i = 0; i < argumentos.size(); ++i)
    {
        std::string arg = argumentos[i];

        if (soloEntradas || arg.empty() || arg[0] != '-' || arg == "-")
        {
            o.entradas.push_back (arg);
            continue;
        }
        if (arg == "--")
        {
            soloEntradas = true;
            continue;
        }

        // "--drive=18" is the same as "--drive 18".
        std::optional<std::string> enLinea;
        if (const auto igual = arg.find ('='); arg.rfind ("--", 0) == 0 && igual != std::string::npos)
        {
            enLinea = arg.substr (igual + 1);
            arg = arg.substr (0, igual);
        }

        auto sinValor = [&] { return !enLinea; };
        std::string valor;
        auto tomarValor = [&]() -> bool
        {
            if (enLinea)
            {
                valor = *enLinea;
                return true;
            }
            if (i + 1 >= argumentos.size())
                return false;
            valor = argumentos[++i];
            return true;
        };

        if (arg == "-h" || arg == "--help")
        {
            if (!sinValor())
                return fallo (arg + " takes no value");
            o.ayuda = true;
            continue;
        }

        struct Bandera
        {
            const char* nombre;
            bool Opciones::*campo;
        };
        static const Bandera banderas[] = { { "--raw", &Opciones::crudo },
                                            { "--fade-in", &Opciones::fundido },
                                            { "--quiet", &Opciones::silencioso },
                                            { "-q", &Opciones::silencioso },
                                            { "--demo", &Opciones::demo } };
        bool esBandera = false;
        for (const auto& b : banderas)
            if (arg == b.nombre)
            {
                if (!sinValor())
                    return fallo (arg + " takes no value");
                o.*b.campo = true;
                esBandera = true;
            }
        if (esBandera)
            continue;

        struct Continuo
        {
            const char* nombre;
            const char* id;
        };
        static const Continuo continuos[] = { { "--drive", id::drive },
                                              { "--caracter", id::caracter },
                                              { "--mezcla", id::mezcla },
                                              { "--salida", id::salida } };
        static const Continuo interruptores[] = { { "--compensar", id::compensar }, { "--techo", id::techo } };
        static const char* const conValor[] = { "-o",       "--output", "--state-in", "--state-out",
                                                "--format", "--bits",   "--jobs",     "-j" };

        bool conocida = false;
        for (const auto& c : continuos)
            conocida |= arg == c.nombre;
        for (const auto& c : interruptores)
            conocida |= arg == c.nombre;
        for (const auto* c : conValor)
            conocida |= arg == c;
        if (!conocida)
            return fallo ("unknown option " + citar (arg) + " (see --help)");
        if (!tomarValor())
            return fallo (arg + " needs a value");

        bool hecho = false;
        for (const auto& c : continuos)
            if (arg == c.nombre)
            {
                auto v = numero (valor);
                if (!v && arg == "--caracter")
                    v = valorDeCaracter (valor);
                if (!v)
                    return fallo (arg + ": " + citar (valor) +
                                  (arg == "--caracter" ? " is neither a number nor suave, calido, duro or clip"
                                                       : " is not a number"));
                o.valores.emplace_back (c.id, *v);
                hecho = true;
            }
        for (const auto& c : interruptores)
            if (arg == c.nombre)
            {
                const auto v = interruptor (valor);
                if (!v)
                    return fallo (arg + ": " + citar (valor) + " is neither on nor off");
                o.valores.emplace_back (c.id, *v);
                hecho = true;
            }
        if (hecho)
            continue;

        if (arg == "-o" || arg == "--output")
            o.salida = valor;
        else if (arg == "--state-in")
            o.estadoEntrada = valor;
        else if (arg == "--state-out")
            o.estadoSalida = valor;
        else if (arg == "--format")
        {
            const auto f = minusculas (valor);
            if (f == "wav")
                o.formato = Formato::wav;
            else if (f == "flac")
                o.formato = Formato::flac;
            else
                return fallo ("--format: " + citar (valor) + " is neither wav nor flac");
        }
        else if (arg == "--bits")
        {
            const auto b = entero (valor);
            if (!b || (*b != 16 && *b != 24 && *b != 32))
                return fallo ("--bits: " + citar (valor) + " is not 16, 24 or 32");
            o.bits = *b;
        }
        else // --jobs, -j
        {
            const auto n = entero (valor);
            if (!n || *n < 1 || *n > 64)
                return fallo (arg + ": " + citar (valor) + " is not a whole number from 1 to 64");
            o.trabajos = *n;
        }
    }

    if (o.ayuda)
        return r;
    for (const auto& e : o.entradas)
        if (e.empty() || e == "-")
            return fallo ("input " + citar (e) + " is not a file name (standard input is not supported)");
    if (o.demo && !o.entradas.empty())
        return fallo ("--demo takes no input files");
    if (o.entradas.empty() && !o.demo && o.estadoSalida.empty())
        return fallo ("no input files (see --help)");
    if ((o.demo || !o.entradas.empty()) && o.salida.empty())
        return fallo (std::string (o.demo ? "--demo" : "rendering") + " needs -o (see --help)");
    if (o.formato == Formato::flac && o.bits == 32)
        return fallo ("FLAC holds 16 or 24 bits; 32-bit float needs WAV");
    return r;
}

const char* textoAyuda()
{
    return R"(fervox-render: runs the Fervox 808 saturation on audio files, offline.

Usage:
  fervox-render INPUT -o OUTPUT [options]
  fervox-render INPUT... -o FOLDER [options]
  fervox-render --demo -o FOLDER
  fervox-render [--state-in FILE] [parameters] --state-out FILE

Inputs are WAV, AIFF, FLAC, Ogg Vorbis or MP3, mono or stereo, at any sample
rate, recognised by their content; the output keeps the rate, the channels and
the length. With several inputs, -o names a folder and each output takes its
input's name.

Parameters (in the plug-in's units, limited and snapped as a host would):
  --drive DB          0 to 30 dB, steps of 0.1          (default 12)
  --caracter VALUE    0 to 100, or a character name:     (default 55)
                      suave (12), calido (43), duro (75), clip (94)
  --mezcla PERCENT    0 to 100                           (default 100)
  --salida DB         -24 to 12 dB, steps of 0.1         (default 0)
  --compensar on|off  automatic loudness compensation   (default on)
  --techo on|off      hard ceiling at 0 dBFS             (default on)

State (the same block a host saves with its project):
  --state-in FILE     start from a saved state; options given override it
  --state-out FILE    write the state after the options are applied

Output:
  -o, --output PATH   output file, or folder for several inputs and --demo
  --format wav|flac   default: the output's extension, else wav
  --bits 16|24|32     16/24-bit integer or 32-bit float (default: 32 for WAV,
                      24 for FLAC)
  --raw               keep the processor's delayed output: 61 samples of
                      latency at the start, the tail at the end
  --fade-in           start with the 30 ms fade-in of a live start instead of
                      settled parameters

Running:
  -j, --jobs N        render N files in parallel (default 1)
  -q, --quiet         no progress bar and no summary lines
  --demo              synthesise a drums-and-bass loop, render it at the
                      default settings and at the four characters, and draw
                      fervox-demo.png (curves, waveforms, spectra) into -o FOLDER
  -h, --help          this text
  --                  every argument after it is an input, even one starting
                      with a dash

A progress bar appears on standard error when it is a terminal; each file gets
a one-line summary on standard output. Outputs are written to a temporary file
and renamed when complete; on any error nothing is left behind and the exit
status is 1 (2 for a bad command line).
)";
}
} // namespace render

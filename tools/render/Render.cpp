#include "Render.h"

#include "Arranque.h"
#include "Interrupcion.h"
#include "conduccion/Conduccion.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

#if !JUCE_WINDOWS
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace render
{
// Adds to what is already there, so one Medida can follow a stream over many calls. Channels are
// pooled: 512 stereo frames add 1024 to valores. With n at 0 nothing changes.
void Medida::anotar (const juce::AudioBuffer<float>& b, int inicio, int n) noexcept
{
    for (int ch = 0; ch < b.getNumChannels(); ++ch)
    {
        const float* x = b.getReadPointer (ch, inicio);
        for (int i = 0; i < n; ++i)
        {
            pico = std::max (pico, std::abs (x[i]));
            // Squares are summed in double, since a float total would lose small samples as a long
            // file grows.
            sumaCuadrados += (double) x[i] * (double) x[i];
        }
    }
    valores += (juce::int64) n * b.getNumChannels();
}

// Four values of 0.5 give a sum of 1.0, a mean of 0.25 and an RMS of 0.5. With nothing measured it
// returns 0 rather than dividing by zero.
float Medida::rms() const noexcept
{
    return valores > 0 ? (float) std::sqrt (sumaCuadrados / (double) valores) : 0.0f;
}

void aplicarAjustes (Procesador& p, const juce::MemoryBlock& estado,
                     const std::vector<std::pair<std::string, float>>& valores)
{
    // The state goes first because restoring it afterwards would overwrite the individual values.
    if (estado.getSize() > 0)
        p.setStateInformation (estado.getData(), (int) estado.getSize());
    for (const auto& [id, valor] : valores)
        fervox::fijarParametro (p.parametros, id.c_str(), valor);
}

void prepararAsentado (Procesador& p, int canales, double frecuencia, int bloque, bool fundido)
{
    // A render is never in real time: the factor is the one for exporting.
    p.setNonRealtime (true);
    fervox::prepararComoAnfitrion (p, canales, frecuencia, bloque);
    if (fundido)
        return;

    // A prepare snaps every ramp to its present target, and the targets are
    // taken from the parameters at the start of each block. An empty block
    // moves the targets to the parameters without advancing anything; the
    // second prepare then starts afresh with the ramps already there.
    fervox::procesarVacio (p, canales);
    p.prepareToPlay (frecuencia, bloque);
}

bool procesarFlujo (Procesador& p, const Modo& modo, int canales, juce::int64 total, const Lector& leer,
                    const Escritor& escribir, Resumen& resumen, const Avance& avance)
{
    const int latencia = p.getLatencySamples();
    const juce::int64 totalProceso = total + latencia; // the input, then the tail flushed with silence
    const bool completo = fervox::procesarEnBloques (
        p, canales, totalProceso, fervox::troceoFijo (std::max (1, modo.bloque)),
        [&] (juce::AudioBuffer<float>& buffer, juce::int64 pos, int n)
        {
            // An interrupt stops the stream here, between blocks, and the
            // caller unwinds as after any failure.
            if (interrupcion() != 0)
                return false;
            const int deEntrada = (int) std::clamp<juce::int64> (total - pos, 0, n);
            buffer.clear();
            if (deEntrada > 0 && !leer (buffer, pos, deEntrada))
                return false;
            resumen.entrada.anotar (buffer, 0, deEntrada);
            return true;
        },
        [&] (juce::AudioBuffer<float>& buffer, juce::int64 pos, int n)
        {
            const int saltar = modo.crudo ? 0 : (int) std::clamp<juce::int64> (latencia - pos, 0, n);
            if (saltar < n)
            {
                juce::AudioBuffer<float> parte (buffer.getArrayOfWritePointers(), canales, saltar, n - saltar);
                resumen.salida.anotar (parte, 0, n - saltar);
                if (!escribir (parte, n - saltar))
                    return false;
            }
            if (avance)
                avance (std::min (pos + n, total));
            return true;
        });
    if (!completo)
        return false;
    resumen.compensacionDb = p.compensacionDb.load();
    resumen.muestras = total;
    return true;
}

juce::AudioBuffer<float> procesarBuffer (Procesador& p, const Modo& modo, const juce::AudioBuffer<float>& entrada,
                                         double frecuencia, Resumen* resumen)
{
    const int canales = entrada.getNumChannels();
    const int latencia = p.getLatencySamples();
    juce::AudioBuffer<float> salida (canales, entrada.getNumSamples() + (modo.crudo ? latencia : 0));
    int escritas = 0;
    Resumen propio;
    auto& r = resumen != nullptr ? *resumen : propio;
    r.frecuencia = frecuencia;
    const Lector leer = [&] (juce::AudioBuffer<float>& b, juce::int64 desde, int n)
    {
        for (int ch = 0; ch < canales; ++ch)
            b.copyFrom (ch, 0, entrada, ch, (int) desde, n);
        return true;
    };
    if (!modo.fundido)
        arrancarCompensacion (p, canales, entrada.getNumSamples(), modo.bloque, leer);
    procesarFlujo (
        p, modo, canales, entrada.getNumSamples(), leer,
        [&] (const juce::AudioBuffer<float>& b, int n)
        {
            for (int ch = 0; ch < canales; ++ch)
                salida.copyFrom (ch, escritas, b, ch, 0, n);
            escritas += n;
            return true;
        },
        r);
    return salida;
}

namespace
{
// Lends a stream to a writer that deletes what it is given, so that the file
// can still be flushed, checked and closed after the writer has finished.
class FlujoPrestado : public juce::OutputStream
{
public:
    explicit FlujoPrestado (juce::OutputStream& d)
        : destino (d)
    {
    }

    void flush() override { destino.flush(); }
    bool setPosition (juce::int64 p) override { return destino.setPosition (p); }
    juce::int64 getPosition() override { return destino.getPosition(); }
    bool write (const void* datos, size_t bytes) override
    {
        // Keeps the furthest byte reached, not the latest position: after 1044 bytes, going back
        // to rewrite a 44-byte header leaves it at 1044. It is counted before writing, so a short
        // write shows up as a size mismatch.
        alcanzado = std::max (alcanzado, destino.getPosition() + (juce::int64) bytes);
        const bool ok = destino.write (datos, bytes);
        // Stays set after one failed write, even if the format writer ignores the result and
        // carries on.
        fallo = fallo || !ok;
        return ok;
    }

    juce::int64 alcanzado = 0;
    bool fallo = false;

private:
    // Not owned; the stream must outlive the lender.
    juce::OutputStream& destino;
};

std::string razon (const juce::File& f, const juce::Result& r)
{
    return "cannot write " + f.getFullPathName().toStdString() + ": " +
           (r.failed() ? r.getErrorMessage().toStdString() : std::string ("the write failed (disk full?)"));
}

#if !JUCE_WINDOWS
std::string razonErrno (const juce::File& f, int error)
{
    return "cannot write " + f.getFullPathName().toStdString() + ": " + std::strerror (error);
}
#endif

using Contenido = std::function<bool (FlujoPrestado&, juce::Result&)>;

// Fills `flujoDestino` with the content; "" or why it could not, in the words
// of `estado` when it has some.
std::string llenar (const juce::File& destino, juce::OutputStream& flujoDestino, const Contenido& contenido,
                    juce::int64& alcanzado, const juce::FileOutputStream* estado = nullptr)
{
    FlujoPrestado flujo (flujoDestino);
    juce::Result motivo = juce::Result::ok();
    const bool ok = contenido (flujo, motivo);
    if (motivo.failed())
        return motivo.getErrorMessage().toStdString();
    flujoDestino.flush();
    if (!ok || flujo.fallo || (estado != nullptr && estado->getStatus().failed()))
        return razon (destino, estado != nullptr ? estado->getStatus() : juce::Result::ok());
    alcanzado = flujo.alcanzado;
    return {};
}

#if !JUCE_WINDOWS
// What a link names, followed to the end of its chain; a dangling link names
// the file it will create.
std::string resolverEnlaces (juce::File& destino)
{
    namespace fs = std::filesystem;
    fs::path p (destino.getFullPathName().toStdString());
    for (int saltos = 0;; ++saltos)
    {
        std::error_code e;
        if (!fs::is_symlink (fs::symlink_status (p, e)))
            break;
        if (saltos == 40)
            return razonErrno (destino, ELOOP);
        const auto hacia = fs::read_symlink (p, e);
        if (e)
            return razonErrno (destino, e.value());
        p = hacia.is_absolute() ? hacia : p.parent_path() / hacia;
    }
    destino = juce::File (juce::String (juce::CharPointer_UTF8 (p.lexically_normal().c_str())));
    return {};
}

// A FIFO or a device is not replaced: it takes the bytes as they are. The
// content is made in memory first, since the audio writers go back to fill in
// their headers, and then handed over in one go.
std::string escribirDirecto (const juce::File& destino, const Contenido& contenido)
{
    juce::MemoryOutputStream memoria;
    juce::int64 alcanzado = 0;
    if (auto e = llenar (destino, memoria, contenido, alcanzado); !e.empty())
        return e;
    const int fd = ::open (destino.getFullPathName().toRawUTF8(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return razonErrno (destino, errno);
    const auto* datos = static_cast<const char*> (memoria.getData());
    size_t hechos = 0;
    int fallo = 0;
    while (hechos < memoria.getDataSize())
    {
        const auto n = ::write (fd, datos + hechos, memoria.getDataSize() - hechos);
        if (n >= 0)
            hechos += (size_t) n;
        else if (errno != EINTR)
        {
            fallo = errno;
            break;
        }
    }
    if (::close (fd) != 0 && fallo == 0 && errno != EINTR)
        fallo = errno;
    return fallo != 0 ? razonErrno (destino, fallo) : std::string();
}
#endif

// A free hidden name beside `destino`, no longer than its own (up to 11
// bytes; 4 for names shorter than that, which no folder's limit reaches), so
// that any name the folder can hold can be written through it; created
// here, so that no other writer can take it in between.
juce::File reservarTemporal (const juce::File& destino, std::string& error)
{
    std::random_device azar;
    const auto nombre = destino.getFileName().toStdString();
    const auto largo = std::clamp<size_t> (nombre.size(), 4, 11);
    for (int intento = 0; intento < 100; ++intento)
    {
        // A dot, then hex digits: 40 random bits at 11 bytes, 12 at the shortest.
        const auto bits = ((juce::uint64) azar() << 32) | azar();
        char cifras[24];
        std::snprintf (cifras, sizeof (cifras), "%016llx", (unsigned long long) bits);
        const auto candidato = "." + std::string (cifras, largo - 1);
        if (candidato == nombre)
            continue;
        const auto temporal = destino.getSiblingFile (candidato);
#if JUCE_WINDOWS
        if (temporal.exists())
            continue;
        if (const auto r = temporal.create(); r.failed())
        {
            error = razon (destino, r);
            return {};
        }
        return temporal;
#else
        const int fd = ::open (temporal.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0)
        {
            ::close (fd);
            return temporal;
        }
        if (errno != EEXIST)
        {
            error = razonErrno (destino, errno);
            return {};
        }
#endif
    }
    error = razon (destino, juce::Result::fail ("no free temporary name beside it"));
    return {};
}

// Writes through a temporary sibling and renames it into place when complete;
// a link is followed and its target replaced, and a FIFO or a device is
// written straight through.
std::string escribirPorTemporal (const juce::File& nombrado, const Contenido& contenido)
{
    auto destino = nombrado;
#if !JUCE_WINDOWS
    if (auto e = resolverEnlaces (destino); !e.empty())
        return e;
    struct stat datos = {};
    if (::stat (destino.getFullPathName().toRawUTF8(), &datos) == 0 &&
        (S_ISFIFO (datos.st_mode) || S_ISCHR (datos.st_mode)))
        return escribirDirecto (destino, contenido);
#endif
    if (destino.isDirectory())
        return destino.getFullPathName().toStdString() + " is a folder";
    if (!destino.getParentDirectory().isDirectory())
        return "cannot write " + destino.getFullPathName().toStdString() + ": its folder does not exist";
#if !JUCE_WINDOWS
    // Known before the work, not after it.
    const auto maximo = ::pathconf (destino.getParentDirectory().getFullPathName().toRawUTF8(), _PC_NAME_MAX);
    if (maximo > 0 && (long) std::strlen (destino.getFileName().toRawUTF8()) > maximo)
        return razonErrno (destino, ENAMETOOLONG);
#endif

    std::string error;
    const auto temporal = reservarTemporal (destino, error);
    if (temporal == juce::File())
        return error;
    const auto fallar = [&temporal] (std::string e)
    {
        temporal.deleteFile();
        return e;
    };

    juce::int64 esperado = 0;
    {
        juce::FileOutputStream archivo (temporal);
        if (archivo.failedToOpen())
            return fallar (razon (destino, archivo.getStatus()));
        if (auto e = llenar (destino, archivo, contenido, esperado, &archivo); !e.empty())
            return fallar (e);
    }
    if (temporal.getSize() != esperado)
        return fallar (razon (destino, juce::Result::ok()));
#if JUCE_WINDOWS
    if (!temporal.moveFileTo (destino))
        return fallar ("cannot move the finished file into place as " + destino.getFullPathName().toStdString());
#else
    // One rename: the old file stays whole until the new one is.
    if (::rename (temporal.getFullPathName().toRawUTF8(), destino.getFullPathName().toRawUTF8()) != 0)
        return fallar (razonErrno (destino, errno));
#endif
    return {};
}
} // namespace

std::string escribirAudio (const juce::File& destino, const Escritura& escritura, double frecuencia, int canales,
                           juce::int64 tramas, const Relleno& rellenar)
{
    return escribirPorTemporal (destino,
                                [&] (FlujoPrestado& flujo, juce::Result& motivo)
                                {
                                    sndfile::Grabacion grabacion (flujo,
                                                                  escritura.formato == Destino::flac
                                                                      ? sndfile::Contenedor::flac
                                                                      : sndfile::Contenedor::wav,
                                                                  escritura.bits, frecuencia, canales, tramas);
                                    if (!grabacion.error().empty())
                                    {
                                        motivo = juce::Result::fail (grabacion.error());
                                        return false;
                                    }
                                    const bool ok = rellenar (grabacion);
                                    return grabacion.cerrar() && ok; // the header, or the encoder's last frame
                                });
}

// Gives a state block the same all-or-nothing write as the audio.
std::string escribirBytes (const juce::File& destino, const juce::MemoryBlock& datos)
{
    return escribirPorTemporal (destino, [&] (FlujoPrestado& flujo, juce::Result&)
                                { return flujo.write (datos.getData(), datos.getSize()); });
}

namespace
{
std::string nombreDe (const juce::File& f)
{
    return f.getFullPathName().toStdString();
}

// A reader for an input, from its start, or null and the reason in `error`.
// The input is read more than once (its length, its first sound, the
// render), so it must be a file, not a stream that goes by.
std::unique_ptr<Lectura> abrirEntrada (const juce::File& entrada, std::string& error)
{
    const auto nombre = nombreDe (entrada);
    if (entrada.isDirectory())
    {
        error = nombre + " is a folder, not an audio file";
        return nullptr;
    }
#if !JUCE_WINDOWS
    struct stat datos = {};
    if (::stat (entrada.getFullPathName().toRawUTF8(), &datos) != 0)
    {
        error = errno == ENOENT ? nombre + " does not exist" : "cannot read " + nombre + ": " + std::strerror (errno);
        return nullptr;
    }
    if (!S_ISREG (datos.st_mode))
    {
        error = nombre + " is " +
                (S_ISFIFO (datos.st_mode)                             ? "a FIFO"
                 : S_ISCHR (datos.st_mode) || S_ISBLK (datos.st_mode) ? "a device"
                                                                      : "not a regular file") +
                ": an input is read more than once, so it must be a file";
        return nullptr;
    }
#else
    if (!entrada.existsAsFile())
    {
        error = nombre + " does not exist";
        return nullptr;
    }
#endif
    auto flujo = std::make_unique<juce::FileInputStream> (entrada);
    if (flujo->failedToOpen())
    {
        error = "cannot read " + nombre + ": " + flujo->getStatus().getErrorMessage().toStdString();
        return nullptr;
    }
    std::string motivo;
    auto lectura = abrirLectura (std::move (flujo), motivo);
    if (lectura == nullptr)
        error = "cannot read " + nombre + ": " + motivo;
    return lectura;
}

// Reads the stream in order, as the render asks for it: `desde` is always
// where the last read ended. False when it holds fewer frames than asked.
class Secuencia
{
public:
    explicit Secuencia (Lectura& l)
        : lectura (l)
    {
    }

    bool operator() (juce::AudioBuffer<float>& b, juce::int64 desde, int n)
    {
        jassert (desde == posicion);
        juce::ignoreUnused (desde);
        for (int hechas = 0; hechas < n;)
        {
            float* canales[2] = { b.getWritePointer (0, hechas),
                                  b.getWritePointer (std::min (1, b.getNumChannels() - 1), hechas) };
            const int r = lectura.leer (canales, std::min (n - hechas, Lectura::bloqueMaximo));
            if (r <= 0)
                return false;
            hechas += r;
        }
        posicion += n;
        return true;
    }

private:
    Lectura& lectura;
    juce::int64 posicion = 0;
};

// The input opened and decoded to its end: its reader, or null and why.
std::unique_ptr<Lectura> examinarEntrada (const juce::File& entrada, Examen& examen, std::string& error)
{
    auto lectura = abrirEntrada (entrada, error);
    if (lectura == nullptr)
        return nullptr;
    examen = examinar (*lectura);
    if (examen.error.empty() && examen.tramas == 0)
    {
        const auto& f = lectura->formato();
        examen.error = "it holds no audio" +
                       (f.declaradas > 0 ? " (its header declares " + textoDuracion (f.declaradas, f.frecuencia) + ")"
                                         : std::string());
    }
    if (!examen.error.empty())
    {
        error = "cannot read " + nombreDe (entrada) + ": " + examen.error;
        return nullptr;
    }
    return lectura;
}
} // namespace

std::string comprobarEntrada (const juce::File& entrada, juce::int64* muestras)
{
    std::string error;
    Examen examen;
    if (examinarEntrada (entrada, examen, error) != nullptr && muestras != nullptr)
        *muestras = examen.tramas;
    return error;
}

std::string renderizarArchivo (const juce::File& entrada, const juce::File& salida, const Escritura& escritura,
                               const juce::MemoryBlock& estado,
                               const std::vector<std::pair<std::string, float>>& valores, const Modo& modo,
                               Resumen& resumen, const Avance& avance, juce::int64 examinadas)
{
    // Decoded once to the end before anything is written: a file that breaks
    // leaves no output at all.
    std::string problema;
    Examen examen;
    examen.tramas = examinadas;
    auto examinada = examinadas > 0 ? abrirEntrada (entrada, problema) : examinarEntrada (entrada, examen, problema);
    if (examinada == nullptr)
        return problema;
    const auto formato = examinada->formato();
    // A reader from the file's start: the one just opened while it has read
    // nothing (the length was known), then fresh ones.
    auto sinLeer = examinadas > 0 ? std::move (examinada) : nullptr;
    const auto desdeElPrincipio = [&]
    { return sinLeer != nullptr ? std::move (sinLeer) : abrirEntrada (entrada, problema); };
    const auto total = examen.tramas;
    const auto cambiada = "cannot read " + nombreDe (entrada) + ": it changed while it was being read";

    const auto inicio = juce::Time::getMillisecondCounterHiRes();
    const int canales = formato.canales;
    resumen = {};
    resumen.frecuencia = formato.frecuencia;
    if (formato.declaradas > total)
        resumen.declaradas = formato.declaradas;

    Procesador p;
    aplicarAjustes (p, estado, valores);
    prepararAsentado (p, canales, formato.frecuencia, modo.bloque, modo.fundido);
    if (!modo.fundido)
    {
        // The look at the first sound reads the file from its start with a
        // reader of its own.
        bool fallida = false;
        const auto previa = desdeElPrincipio();
        if (previa == nullptr)
            return problema;
        Secuencia leerPrevia (*previa);
        arrancarCompensacion (p, canales, total, modo.bloque,
                              [&] (juce::AudioBuffer<float>& b, juce::int64 desde, int n)
                              {
                                  fallida = !leerPrevia (b, desde, n);
                                  return !fallida;
                              });
        if (fallida)
            return cambiada;
    }

    const auto lectura = desdeElPrincipio();
    if (lectura == nullptr)
        return problema;
    Secuencia leer (*lectura);
    bool lecturaFallida = false;
    const auto salen = total + (modo.crudo ? p.getLatencySamples() : 0);
    auto error = escribirAudio (salida, escritura, formato.frecuencia, canales, salen,
                                [&] (sndfile::Grabacion& g)
                                {
                                    return procesarFlujo (
                                        p, modo, canales, total,
                                        [&] (juce::AudioBuffer<float>& b, juce::int64 desde, int n)
                                        {
                                            lecturaFallida = !leer (b, desde, n);
                                            return !lecturaFallida;
                                        },
                                        [&] (const juce::AudioBuffer<float>& b, int n)
                                        { return g.escribir (b.getArrayOfReadPointers(), n); },
                                        resumen, avance);
                                });
    if (lecturaFallida)
        return cambiada;
    if (!error.empty() && interrupcion() != 0)
        return "interrupted before " + nombreDe (salida) + " was finished";
    resumen.segundos = (juce::Time::getMillisecondCounterHiRes() - inicio) / 1000.0;
    return error;
}
} // namespace render

// The Audio Unit entry points: two exported factories and the instance behind
// the interface record they hand out. Each instance owns one processor made
// by createPluginFilter() and answers the component model's selectors.

#include "InterfazAU.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <cstring>
#include <map>
#include <type_traits>

namespace
{
// Turns a component host's calls into calls on a JUCE processor. A factory allocates a record with
// no instance yet; the host opens it, looks up a function by selector and calls it with the
// record's pointer, from which the instance is recovered. Format and maximum block size are stored
// first, and initialising applies them and prepares the processor; rendering is refused until
// then. Property reads and the size queries built on them go through the same code, so they agree.
// Closing frees the instance and its record together.
constexpr const char* claveEstado = "jucePluginState";
constexpr std::uint32_t maximoMuestrasInicial = 1156; // the component model's usual default slice

// Hosts store automation under these numbers: the ID's string hash without its top bit.
std::uint32_t numeroDeParametro (const juce::String& id)
{
    // The cast comes before the mask, so a negative hash maps cleanly: -1 becomes 0xffffffff and
    // then 0x7fffffff. Changing a parameter's ID changes its number, and automation stored under
    // the old one no longer finds it.
    return (std::uint32_t) id.hashCode() & 0x7fffffffu;
}

// Takes the destination by reference to an array so that N is its real size. Text that does not
// fit is cut, and the result still ends in a null.
template <size_t N>
void copiarTexto (char (&destino)[N], const juce::String& texto)
{
    texto.copyToUTF8 (destino, N);
}

struct InstanciaAU
{
    // Declared first, so the framework is up before the processor is built and is shut down only
    // after the processor has been destroyed.
    juce::ScopedJuceInitialiser_GUI juce;
    std::unique_ptr<juce::AudioProcessor> procesador;
    // Looks parameters up by host number. The pointers are borrowed from the processor, which owns
    // the parameters.
    std::map<std::uint32_t, juce::RangedAudioParameter*> parametros;

    double frecuencia = 44100.0;
    std::uint32_t canalesEntrada = 2, canalesSalida = 2;
    std::uint32_t maximoMuestras = maximoMuestrasInicial;
    // While this is set, escribirPropiedad refuses a new format or maximum block size, because the
    // processor was prepared with the current ones.
    bool inicializada = false;
    // Written on the host's property thread, read on its render thread.
    std::atomic<bool> anulada { false };
    // Holds the last state read. The host receives a pointer to these bytes, so they must outlive
    // the call that hands them out.
    juce::MemoryBlock estado;
    juce::MidiBuffer midi;
};

// What a factory hands out: the interface record first, so that the host's
// pointer to the record is a pointer to this.
struct RegistroAU
{
    InterfazPluginAU interfaz;
    InstanciaAU* instancia;
};
// The cast between the host's interface pointer and the record is only valid for a standard-layout
// type, whose address is that of its first member.
static_assert (std::is_standard_layout_v<RegistroAU>);

// Needs a record that abrir has filled: before that the instance pointer is null and there is
// nothing to refer to.
InstanciaAU& instancia (void* propio)
{
    return *reinterpret_cast<RegistroAU*> (propio)->instancia;
}

EstadoAU abrir (void* propio, void*)
{
    auto* registro = reinterpret_cast<RegistroAU*> (propio);
    // Opening twice is harmless: the second call keeps the existing instance and its settings.
    if (registro->instancia != nullptr)
        return auSinError;
    registro->instancia = new InstanciaAU();
    auto& yo = *registro->instancia;
    yo.procesador.reset (createPluginFilter());
    yo.procesador->enableAllBuses();
    // Parameters of other types have no ID to derive a number from, so they are left out. The
    // parameter list property applies the same filter, so every number it reports can be found
    // here.
    for (auto* p : yo.procesador->getParameters())
        if (auto* conId = dynamic_cast<juce::RangedAudioParameter*> (p))
            yo.parametros[numeroDeParametro (conId->getParameterID())] = conId;
    return auSinError;
}

// Ends the life of the record that crear allocated, so the host's interface pointer is dead
// afterwards. A record that was never opened is fine, since deleting a null instance does nothing.
EstadoAU cerrar (void* propio)
{
    auto* registro = reinterpret_cast<RegistroAU*> (propio);
    delete registro->instancia;
    delete registro;
    return auSinError;
}

EstadoAU inicializar (void* propio)
{
    auto& yo = instancia (propio);
    auto conjunto = [] (std::uint32_t canales) { return juce::AudioChannelSet::canonicalChannelSet ((int) canales); };
    juce::AudioProcessor::BusesLayout capa;
    capa.inputBuses.add (conjunto (yo.canalesEntrada));
    capa.outputBuses.add (conjunto (yo.canalesSalida));
    // The layout has to be settled before preparing, since preparation depends on the channel
    // counts. A refusal returns before the processor is prepared.
    if (!yo.procesador->setBusesLayout (capa))
        return auErrFormato;

    yo.procesador->setRateAndBufferSizeDetails (yo.frecuencia, (int) yo.maximoMuestras);
    yo.procesador->prepareToPlay (yo.frecuencia, (int) yo.maximoMuestras);
    yo.inicializada = true;
    return auSinError;
}

EstadoAU desinicializar (void* propio)
{
    auto& yo = instancia (propio);
    // Resources are released only after a successful initialisation, so repeated calls do no harm.
    // Clearing the flag lets the host change format and block size again.
    if (yo.inicializada)
        yo.procesador->releaseResources();
    yo.inicializada = false;
    return auSinError;
}

EstadoAU reiniciar (void* propio, std::uint32_t, std::uint32_t)
{
    instancia (propio).procesador->reset();
    return auSinError;
}

juce::RangedAudioParameter* parametro (InstanciaAU& yo, std::uint32_t numero)
{
    const auto it = yo.parametros.find (numero);
    return it == yo.parametros.end() ? nullptr : it->second;
}

// The host works in the parameter's own units while the processor stores 0 to 1, so the value is
// converted on the way out. On a linear range of 0 to 10, a stored 0.5 is reported as 5.
EstadoAU leerParametro (void* propio, std::uint32_t numero, std::uint32_t ambito, std::uint32_t, float* valor)
{
    auto* p = parametro (instancia (propio), numero);
    if (ambito != ambitoGlobal)
        return auErrAmbito;
    if (p == nullptr || valor == nullptr)
        return auErrParametro;
    *valor = p->convertFrom0to1 (p->getValue());
    return auSinError;
}

EstadoAU escribirParametro (void* propio, std::uint32_t numero, std::uint32_t ambito, std::uint32_t, float valor,
                            std::uint32_t)
{
    auto* p = parametro (instancia (propio), numero);
    if (ambito != ambitoGlobal)
        return auErrAmbito;
    if (p == nullptr)
        return auErrParametro;
    // The reverse conversion of leerParametro. The notifying setter is used so that the
    // parameter's listeners hear of the change too.
    p->setValueNotifyingHost (p->convertTo0to1 (valor));
    return auSinError;
}

// Writes one value of type T, or an array, into the host's buffer if it fits.
template <typename T>
EstadoAU entregar (const T* valores, size_t cuantos, void* datos, std::uint32_t* tamano)
{
    const auto necesario = (std::uint32_t) (sizeof (T) * cuantos);
    if (tamano == nullptr)
        return auErrArgumento;
    // A null buffer is a question about size alone: nothing is copied and the needed size is
    // reported. With a buffer, the size passed in is its capacity: a double needs 8 bytes, so a
    // capacity of 4 is refused and left unchanged, and 16 is accepted and comes back as 8.
    if (datos != nullptr)
    {
        if (*tamano < necesario)
            return auErrTamano;
        std::memcpy (datos, valores, necesario);
    }
    *tamano = necesario;
    return auSinError;
}

EstadoAU infoParametro (InstanciaAU& yo, std::uint32_t elemento, void* datos, std::uint32_t* tamano)
{
    auto* p = parametro (yo, elemento);
    if (p == nullptr)
        return auErrParametro;
    // Zeroed first, so any field not assigned below reaches the host as zero.
    InfoParametroAU info {};
    // The limit of 51 counts characters; copiarTexto then limits the bytes, which can be more
    // numerous in UTF-8.
    copiarTexto (info.nombre, p->getName (51));
    copiarTexto (info.unidad, p->getLabel());
    info.minimo = p->getNormalisableRange().start;
    info.maximo = p->getNormalisableRange().end;
    info.defecto = p->convertFrom0to1 (p->getDefaultValue());
    info.banderas = banderaLegible | banderaEscribible | (p->isAutomatable() ? banderaAutomatizable : 0u) |
                    (p->isBoolean() ? banderaBooleano : 0u);
    return entregar (&info, 1, datos, tamano);
}

EstadoAU presetsFabrica (juce::AudioProcessor& proc, void* datos, std::uint32_t* tamano)
{
    std::vector<PresetAU> presets ((size_t) proc.getNumPrograms());
    for (int i = 0; i < (int) presets.size(); ++i)
    {
        presets[(size_t) i].numero = i;
        copiarTexto (presets[(size_t) i].nombre, proc.getProgramName (i));
    }
    return entregar (presets.data(), presets.size(), datos, tamano);
}

// The text of a value the host asks about, written into the host's own request.
EstadoAU textoParametro (InstanciaAU& yo, void* datos, std::uint32_t* tamano)
{
    auto* pedido = static_cast<TextoParametroAU*> (datos);
    // Without a request this is a size query; the null pointer only tells entregar the type to
    // measure and is not read.
    if (pedido == nullptr)
        return entregar (pedido, 1, datos, tamano);
    if (tamano == nullptr || *tamano < sizeof (TextoParametroAU))
        return auErrTamano;
    auto* p = parametro (yo, pedido->parametro);
    if (p == nullptr)
        return auErrParametro;
    // The value arrives in the parameter's units, but getText expects it normalised.
    copiarTexto (pedido->texto, p->getText (p->convertTo0to1 (pedido->valor), 63));
    *tamano = sizeof (TextoParametroAU);
    return auSinError;
}

EstadoAU leerPropiedad (void* propio, std::uint32_t id, std::uint32_t ambito, std::uint32_t elemento, void* datos,
                        std::uint32_t* tamano)
{
    auto& yo = instancia (propio);
    auto& proc = *yo.procesador;

    switch (id)
    {
        case propEstado:
        {
            proc.getStateInformation (yo.estado);
            const EstadoGuardadoAU guardado { claveEstado, yo.estado.getData(), (std::uint32_t) yo.estado.getSize() };
            return entregar (&guardado, 1, datos, tamano);
        }
        case propListaParametros:
        {
            // Follows the processor's own parameter order; the map would give them sorted by
            // number.
            std::vector<std::uint32_t> numeros;
            for (auto* p : proc.getParameters())
                if (auto* conId = dynamic_cast<juce::RangedAudioParameter*> (p))
                    numeros.push_back (numeroDeParametro (conId->getParameterID()));
            return entregar (numeros.data(), numeros.size(), datos, tamano);
        }
        case propInfoParametro:
            return infoParametro (yo, elemento, datos, tamano);
        case propFormato:
        {
            if (ambito != ambitoEntrada && ambito != ambitoSalida)
                return auErrAmbito;
            const FormatoAU formato { yo.frecuencia, ambito == ambitoEntrada ? yo.canalesEntrada : yo.canalesSalida };
            return entregar (&formato, 1, datos, tamano);
        }
        case propLatencia:
        {
            // The host wants seconds, not samples: 480 samples at 48000 Hz are 0.01.
            const double segundos = proc.getLatencySamples() / yo.frecuencia;
            return entregar (&segundos, 1, datos, tamano);
        }
        case propCanalesAdmitidos:
        {
            // Mono to mono and stereo to stereo, in line with procesar, which needs equal counts
            // on both sides.
            const ConfiguracionCanalesAU admitidas[] = { { 1, 1 }, { 2, 2 } };
            return entregar (admitidas, 2, datos, tamano);
        }
        case propMaximoMuestras:
            return entregar (&yo.maximoMuestras, 1, datos, tamano);
        case propCola:
        {
            const double cola = proc.getTailLengthSeconds();
            return entregar (&cola, 1, datos, tamano);
        }
        case propAnularEfecto:
        {
            // Widened to 32 bits, the same type escribirPropiedad accepts for this property.
            const std::uint32_t anulada = yo.anulada.load() ? 1 : 0;
            return entregar (&anulada, 1, datos, tamano);
        }
        case propPresetsFabrica:
            return presetsFabrica (proc, datos, tamano);
        case propTextoParametro:
            return textoParametro (yo, datos, tamano);
        default:
            return auErrPropiedad;
    }
}

EstadoAU infoPropiedad (void* propio, std::uint32_t id, std::uint32_t ambito, std::uint32_t elemento,
                        std::uint32_t* tamano, std::uint8_t* escribible)
{
    std::uint32_t medida = 0;
    // A read without a buffer yields the size, so sizes and errors cannot drift from those of
    // leerPropiedad. It does the full work of the read, including saving the state for propEstado.
    const auto estado = leerPropiedad (propio, id, ambito, elemento, nullptr, &medida);
    if (estado != auSinError)
        return estado;
    if (tamano != nullptr)
        *tamano = medida;
    // This list must match the cases of escribirPropiedad; a property added there has to be added
    // here too.
    if (escribible != nullptr)
        *escribible =
            (id == propEstado || id == propFormato || id == propMaximoMuestras || id == propAnularEfecto) ? 1 : 0;
    return auSinError;
}

// Views the host's data as a T, or gives null if it is absent or too short. Longer data is
// accepted and the excess ignored.
template <typename T>
const T* recibir (const void* datos, std::uint32_t tamano)
{
    return datos != nullptr && tamano >= sizeof (T) ? static_cast<const T*> (datos) : nullptr;
}

EstadoAU escribirPropiedad (void* propio, std::uint32_t id, std::uint32_t ambito, std::uint32_t, const void* datos,
                            std::uint32_t tamano)
{
    auto& yo = instancia (propio);
    switch (id)
    {
        case propEstado:
        {
            const auto* guardado = recibir<EstadoGuardadoAU> (datos, tamano);
            // Only state stored under the key that leerPropiedad hands out is taken. The null
            // checks come first because strcmp must not receive a null pointer.
            if (guardado == nullptr || guardado->clave == nullptr || std::strcmp (guardado->clave, claveEstado) != 0)
                return auErrArgumento;
            yo.procesador->setStateInformation (guardado->datos, (int) guardado->tamano);
            return auSinError;
        }
        case propFormato:
        {
            const auto* formato = recibir<FormatoAU> (datos, tamano);
            if (formato == nullptr)
                return auErrArgumento;
            if (ambito != ambitoEntrada && ambito != ambitoSalida)
                return auErrAmbito;
            // Limiting the count to 1 or 2 is what keeps the two-entry channel array in procesar
            // within bounds.
            if (yo.inicializada || formato->frecuencia <= 0.0 || formato->canales < 1 || formato->canales > 2)
                return auErrFormato;
            // The rate is common to both scopes, so the last write wins, whereas channel counts
            // are kept apart. Input and output can thus differ between two writes, and procesar
            // refuses to run while they do.
            yo.frecuencia = formato->frecuencia;
            (ambito == ambitoEntrada ? yo.canalesEntrada : yo.canalesSalida) = formato->canales;
            return auSinError;
        }
        case propMaximoMuestras:
        {
            const auto* maximo = recibir<std::uint32_t> (datos, tamano);
            if (maximo == nullptr || *maximo == 0)
                return auErrArgumento;
            if (yo.inicializada)
                return auErrFormato;
            yo.maximoMuestras = *maximo;
            return auSinError;
        }
        case propAnularEfecto:
        {
            const auto* anulada = recibir<std::uint32_t> (datos, tamano);
            if (anulada == nullptr)
                return auErrArgumento;
            yo.anulada.store (*anulada != 0);
            return auSinError;
        }
        default:
            return auErrPropiedad;
    }
}

EstadoAU procesar (void* propio, std::uint32_t*, const void*, std::uint32_t muestras, ListaBuffersAU* lista)
{
    auto& yo = instancia (propio);
    if (!yo.inicializada)
        return auErrNoInicializado;
    // The processor was prepared for at most this many samples: with the initial maximum, 1156
    // pass and 1157 are refused.
    if (muestras > yo.maximoMuestras)
        return auErrDemasiadasMuestras;
    if (lista == nullptr || lista->cuantos != yo.canalesSalida || yo.canalesEntrada != yo.canalesSalida)
        return auErrFormato;

    float* canales[2] {};
    for (std::uint32_t ch = 0; ch < lista->cuantos; ++ch)
    {
        const auto& b = lista->buffers[ch];
        // Every channel is checked before any processing, so a bad list leaves the audio
        // untouched. A block of 512 samples needs 2048 bytes per channel.
        if (b.datos == nullptr || b.bytes < muestras * sizeof (float))
            return auErrArgumento;
        canales[ch] = b.datos;
    }

    // Wraps the host's memory without copying: the buffers hold the input on entry and the output
    // on return.
    juce::AudioBuffer<float> buffer (canales, (int) lista->cuantos, (int) muestras);
    // Held for the whole block, so that code taking the same callback lock cannot change the
    // processor halfway through.
    const juce::ScopedLock bloqueo (yo.procesador->getCallbackLock());
    if (yo.anulada.load())
        yo.procesador->processBlockBypassed (buffer, yo.midi);
    else
        yo.procesador->processBlock (buffer, yo.midi);
    // Drops any events the processor left behind, so that the next block starts with none.
    yo.midi.clear();
    return auSinError;
}

template <typename F>
MetodoAU metodo (F* f)
{
    // The functions have different signatures but are handed out as one pointer type. The caller
    // must call each with the signature its selector stands for.
    return reinterpret_cast<MetodoAU> (f);
}

MetodoAU buscar (std::int16_t selector)
{
    switch (selector)
    {
        case selInicializar:
            return metodo (inicializar);
        case selDesinicializar:
            return metodo (desinicializar);
        case selInfoPropiedad:
            return metodo (infoPropiedad);
        case selLeerPropiedad:
            return metodo (leerPropiedad);
        case selEscribirPropiedad:
            return metodo (escribirPropiedad);
        case selLeerParametro:
            return metodo (leerParametro);
        case selEscribirParametro:
            return metodo (escribirParametro);
        case selReiniciar:
            return metodo (reiniciar);
        case selProcesar:
            return metodo (procesar);
        default:
            // Null tells the host that the selector is not supported.
            return nullptr;
    }
}

InterfazPluginAU* crear (const DescripcionComponenteAU*)
{
    // Only the small record is allocated here; the processor waits for abrir. Ownership passes to
    // the host, which gives it back through cerrar.
    return &(new RegistroAU { { abrir, cerrar, buscar, nullptr }, nullptr })->interfaz;
}
} // namespace

extern "C"
{
    // Default visibility keeps the factory exported even when the build hides symbols, so the host
    // can find it by name. Both factories lead to the same crear.
    __attribute__ ((visibility ("default"))) InterfazPluginAU*
    JuceAUFactory (const DescripcionComponenteAU* descripcion)
    {
        return crear (descripcion);
    }

    __attribute__ ((visibility ("default"))) InterfazPluginAU*
    Fervox_808AUFactory (const DescripcionComponenteAU* descripcion)
    {
        return crear (descripcion);
    }
}

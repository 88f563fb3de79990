// The Audio Unit entry points, loaded with dlopen and driven as a host would:
// factory, open, selectors, close.

#include "Anfitrion.h"
#include "au/InterfazAU.h"

#include <dlfcn.h>

#include <gtest/gtest.h>

#include <cstring>

namespace
{
using anfitrion::tabla;
using Fabrica = InterfazPluginAU* (*) (const DescripcionComponenteAU*);

// Loaded once and kept for the life of the test program, as a host keeps it.
void* biblioteca()
{
    // A function-local static runs dlopen on the first call and hands the same handle to later
    // ones. RTLD_NOW resolves the symbols while loading, so an unresolved one gives a null handle
    // here rather than a failure in the middle of a test.
    static void* h = dlopen (FERVOX_AU, RTLD_NOW | RTLD_LOCAL);
    return h;
}

// Owns one plug-in instance for its lifetime: the constructor creates and opens it, the destructor
// closes it, and the methods between go through llamar, which asks the instance for the function
// behind a selector.
class Unidad
{
public:
    explicit Unidad (const char* fabrica)
    {
        const auto crear = reinterpret_cast<Fabrica> (dlsym (biblioteca(), fabrica));
        const DescripcionComponenteAU descripcion { 0x61756678 /* effect */, 0x46783838, 0x54726d6c, 0, 0 };
        // registro is stored before abrir is tried, so the destructor calls cerrar even when
        // opening failed. valida() is true only when the symbol was found, the factory returned an
        // instance and abrir succeeded.
        if (crear != nullptr && (registro = crear (&descripcion)) != nullptr)
            abierta = registro->abrir (registro, nullptr) == auSinError;
    }
    ~Unidad()
    {
        if (registro != nullptr)
            registro->cerrar (registro);
    }
    // Two copies would hold the same registro and each would call cerrar on it.
    Unidad (const Unidad&) = delete;
    Unidad& operator= (const Unidad&) = delete;

    bool valida() const { return abierta; }

    // buscar gives an untyped function, so Firma must spell out the exact signature that belongs
    // to the selector; the compiler cannot check a mismatch. A selector the plug-in does not
    // answer comes back as auErrSelector. registro is dereferenced here, so the factory must have
    // succeeded.
    template <typename Firma, typename... Args>
    EstadoAU llamar (std::int16_t selector, Args... args)
    {
        auto m = reinterpret_cast<Firma*> (registro->buscar (selector));
        return m == nullptr ? auErrSelector : m (registro, args...);
    }

    // valor can carry input as well as output: the text property is read with the parameter's
    // number and value already filled in. tamano goes in as the room available, in bytes.
    template <typename T>
    EstadoAU leer (std::uint32_t propiedad, T& valor, std::uint32_t ambito = ambitoGlobal, std::uint32_t elemento = 0)
    {
        std::uint32_t tamano = sizeof (T);
        return llamar<EstadoAU (void*, std::uint32_t, std::uint32_t, std::uint32_t, void*, std::uint32_t*)> (
            selLeerPropiedad, propiedad, ambito, elemento, (void*) &valor, &tamano);
    }

    // Reads a property of unknown length in two calls, first its size in bytes and then its
    // contents. A size of 8 gives two std::uint32_t elements. If the first call leaves tamano at 0
    // the list is empty, which is why callers check its size before indexing.
    template <typename T>
    std::vector<T> leerLista (std::uint32_t propiedad)
    {
        std::uint32_t tamano = 0;
        std::uint8_t escribible = 0;
        llamar<EstadoAU (void*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t*, std::uint8_t*)> (
            selInfoPropiedad, propiedad, ambitoGlobal, 0u, &tamano, &escribible);
        std::vector<T> lista (tamano / sizeof (T));
        llamar<EstadoAU (void*, std::uint32_t, std::uint32_t, std::uint32_t, void*, std::uint32_t*)> (
            selLeerPropiedad, propiedad, ambitoGlobal, 0u, (void*) lista.data(), &tamano);
        return lista;
    }

    template <typename T>
    EstadoAU escribir (std::uint32_t propiedad, const T& valor, std::uint32_t ambito = ambitoGlobal)
    {
        // Unlike reading, writing passes the size by value, since nothing comes back through it.
        return llamar<EstadoAU (void*, std::uint32_t, std::uint32_t, std::uint32_t, const void*, std::uint32_t)> (
            selEscribirPropiedad, propiedad, ambito, 0u, (const void*) &valor, (std::uint32_t) sizeof (T));
    }

    // Both scopes are written even when the input one is refused, and the first error wins. A pair
    // that is wrong only as a combination is not caught here but by inicializar.
    EstadoAU formato (double fs, std::uint32_t entradas, std::uint32_t salidas)
    {
        const auto a = escribir (propFormato, FormatoAU { fs, entradas }, ambitoEntrada);
        const auto b = escribir (propFormato, FormatoAU { fs, salidas }, ambitoSalida);
        return a != auSinError ? a : b;
    }

    EstadoAU inicializar() { return llamar<EstadoAU (void*)> (selInicializar); }

    float parametro (std::uint32_t numero)
    {
        // A read that fails without writing returns this -1, as the status itself is dropped.
        float v = -1.0f;
        llamar<EstadoAU (void*, std::uint32_t, std::uint32_t, std::uint32_t, float*)> (selLeerParametro, numero,
                                                                                       ambitoGlobal, 0u, &v);
        return v;
    }

    EstadoAU fijar (std::uint32_t numero, float valor)
    {
        return llamar<EstadoAU (void*, std::uint32_t, std::uint32_t, std::uint32_t, float, std::uint32_t)> (
            selEscribirParametro, numero, ambitoGlobal, 0u, valor, 0u);
    }

    EstadoAU procesar (std::vector<std::vector<float>>& senal, std::uint32_t muestras)
    {
        // The buffers point straight into senal, one single-channel buffer per vector, so the
        // output replaces the input in place. Sizes are in bytes: 257 floats make 1028. muestras
        // is passed apart from them and must not exceed the length of the vectors.
        ListaBuffersAU lista {};
        lista.cuantos = (std::uint32_t) senal.size();
        for (size_t ch = 0; ch < senal.size(); ++ch)
            lista.buffers[ch] = { 1, (std::uint32_t) (senal[ch].size() * sizeof (float)), senal[ch].data() };
        std::uint32_t banderas = 0;
        return llamar<EstadoAU (void*, std::uint32_t*, const void*, std::uint32_t, ListaBuffersAU*)> (
            selProcesar, &banderas, nullptr, muestras, &lista);
    }

private:
    InterfazPluginAU* registro = nullptr;
    bool abierta = false;
};

TEST (EntradaAU, BothFactoriesMakeWorkingInstances)
{
    ASSERT_NE (biblioteca(), nullptr) << dlerror();
    for (const char* fabrica : { "JuceAUFactory", "Fervox_808AUFactory" })
    {
        SCOPED_TRACE (fabrica);
        Unidad u (fabrica);
        ASSERT_TRUE (u.valida());

        // The parameters under their numbers, with names, ranges, defaults, labels and texts.
        const auto numeros = u.leerLista<std::uint32_t> (propListaParametros);
        // Asserted before the loop so that numeros[i] exists for each row; the plug-in must also
        // list its parameters in the order of tabla.
        ASSERT_EQ (numeros.size(), std::size (tabla));
        for (size_t i = 0; i < std::size (tabla); ++i)
        {
            const auto& e = tabla[i];
            SCOPED_TRACE (e.id);
            EXPECT_EQ (numeros[i], e.numero);
            InfoParametroAU info {};
            ASSERT_EQ (u.leer (propInfoParametro, info, ambitoGlobal, e.numero), auSinError);
            EXPECT_STREQ (info.nombre, e.nombre);
            EXPECT_STREQ (info.unidad, e.etiqueta);
            EXPECT_EQ (info.minimo, e.minimo);
            EXPECT_EQ (info.maximo, e.maximo);
            EXPECT_FLOAT_EQ (info.defecto, e.defecto);
            EXPECT_FLOAT_EQ (u.parametro (e.numero), e.defecto);
            // Number and value go in, and the plug-in fills in the text it would show for that
            // value, here the one at the bottom of the range.
            TextoParametroAU texto { e.numero, e.minimo, {} };
            ASSERT_EQ (u.leer (propTextoParametro, texto), auSinError);
            EXPECT_STREQ (texto.texto, e.textoMinimo);
        }

        const auto presets = u.leerLista<PresetAU> (propPresetsFabrica);
        ASSERT_EQ (presets.size(), 1u);
        EXPECT_STREQ (presets[0].nombre, "");

        ASSERT_EQ (u.formato (48000.0, 2, 2), auSinError);
        ASSERT_EQ (u.inicializar(), auSinError);
        // cola starts at -1 so that the check for 0 passes only if the plug-in really wrote it.
        // The latency is reported in seconds, hence the division of samples by the rate set above.
        double latencia = 0.0, cola = -1.0;
        EXPECT_EQ (u.leer (propLatencia, latencia), auSinError);
        EXPECT_DOUBLE_EQ (latencia, anfitrion::latencia / 48000.0);
        EXPECT_EQ (u.leer (propCola, cola), auSinError);
        EXPECT_EQ (cola, 0.0);
    }
}

TEST (EntradaAU, FormatsFollowTheLayoutRule)
{
    struct Caso
    {
        const char* nombre;
        std::uint32_t entradas, salidas;
        EstadoAU alFijar, alInicializar;
    };
    // Mono to stereo shows why there are two statuses: each side is acceptable alone, and only
    // initialising sees the pair. The 5.1 row is refused while the formats are set, so its second
    // status is not consulted.
    const Caso casos[] = {
        { "mono to mono", 1, 1, auSinError, auSinError },
        { "stereo to stereo", 2, 2, auSinError, auSinError },
        { "mono to stereo", 1, 2, auSinError, auErrFormato },
        { "5.1", 6, 6, auErrFormato, auSinError },
    };
    for (const auto& c : casos)
    {
        SCOPED_TRACE (c.nombre);
        Unidad u ("Fervox_808AUFactory");
        EXPECT_EQ (u.formato (44100.0, c.entradas, c.salidas), c.alFijar);
        if (c.alFijar == auSinError)
        {
            EXPECT_EQ (u.inicializar(), c.alInicializar);
        }
    }
    const auto admitidas = Unidad ("JuceAUFactory").leerLista<ConfiguracionCanalesAU> (propCanalesAdmitidos);
    ASSERT_EQ (admitidas.size(), 2u);
    // Packs a pair into one number: one in and one out give 11, two and two give 22.
    EXPECT_EQ (admitidas[0].entradas * 10 + admitidas[0].salidas, 11);
    EXPECT_EQ (admitidas[1].entradas * 10 + admitidas[1].salidas, 22);
}

TEST (EntradaAU, RendersUpToTheMaximumFramesWithTheLatencyAlsoWhenBypassed)
{
    Unidad u ("Fervox_808AUFactory");
    ASSERT_TRUE (u.valida());
    const std::uint32_t maximo = 256;
    ASSERT_EQ (u.escribir (propMaximoMuestras, maximo), auSinError);
    ASSERT_EQ (u.formato (48000.0, 2, 2), auSinError);
    ASSERT_EQ (u.fijar (tabla[2].numero, 0.0f), auSinError); // mezcla: dry only
    ASSERT_EQ (u.inicializar(), auSinError);

    // One sample longer than the maximum, so the call with 257 frames has real memory behind it
    // and is refused for its frame count alone. The 40 accepted blocks after it run 10240 samples
    // of silence, about 0.21 s, before the bypass goes on.
    std::vector<std::vector<float>> bloque (2, std::vector<float> (maximo + 1, 0.0f));
    EXPECT_EQ (u.procesar (bloque, maximo + 1), auErrDemasiadasMuestras);
    for (int i = 0; i < 40; ++i)
        ASSERT_EQ (u.procesar (bloque, maximo), auSinError);

    ASSERT_EQ (u.escribir (propAnularEfecto, std::uint32_t { 1 }), auSinError);
    // The impulse sits at sample 0, so it must come out at index latencia, which has to be below
    // 256 to show in this block. The comparison is exact: bypassed, the plug-in is a pure delay.
    auto impulso = anfitrion::impulso (2, (int) maximo, 0);
    ASSERT_EQ (u.procesar (impulso, maximo), auSinError);
    for (const auto& canal : impulso)
        for (size_t n = 0; n < maximo; ++n)
            ASSERT_EQ (canal[n], n == (size_t) anfitrion::latencia ? 1.0f : 0.0f) << n;
}

TEST (EntradaAU, HostileParameterValuesSoundAsTheValuesTheyStandFor)
{
    // The host's float goes straight into the parameter call, in the
    // parameter's own units.
    struct Instancia
    {
        Unidad u { "Fervox_808AUFactory" };
        // Maps the normalised value onto the parameter's range: with 0 to 100, 0.5 becomes 50.
        // Nothing is clamped, so 1.5 would be sent as 150, and a NaN stays a NaN.
        void fijar (int indice, float normalizado)
        {
            const auto& t = tabla[indice];
            u.fijar (t.numero, t.minimo + normalizado * (t.maximo - t.minimo));
        }
        void procesar (std::vector<std::vector<float>>& bloque)
        {
            u.procesar (bloque, (std::uint32_t) bloque[0].size());
        }
    };
    anfitrion::sonidoComoElGemelo (
        []
        {
            auto i = std::make_unique<Instancia>();
            // The && chain fixes the order, maximum frames and format before initialising, and
            // stops at the first failure, which the caller sees as a null pointer.
            const bool lista = i->u.valida() &&
                               i->u.escribir (propMaximoMuestras, std::uint32_t { 256 }) == auSinError &&
                               i->u.formato (48000.0, 2, 2) == auSinError && i->u.inicializar() == auSinError;
            return lista ? std::move (i) : nullptr;
        });
}

TEST (EntradaAU, StateTravelsUnderItsKeyAndInstancesStayApart)
{
    Unidad a ("JuceAUFactory"), b ("Fervox_808AUFactory");
    ASSERT_TRUE (a.valida() && b.valida());
    const auto& guardados = anfitrion::otrosValores;
    for (int i = 0; i < anfitrion::numParametros; ++i)
        ASSERT_EQ (a.fijar (tabla[i].numero, guardados[i]), auSinError);
    EXPECT_FLOAT_EQ (b.parametro (tabla[0].numero), 12.0f) << "the other instance is untouched";

    EstadoGuardadoAU estado {};
    ASSERT_EQ (a.leer (propEstado, estado), auSinError);
    EXPECT_STREQ (estado.clave, "jucePluginState");
    // The state is copied out, so the writes to b do not depend on how long a keeps estado.datos
    // valid.
    const std::vector<char> bytes (static_cast<const char*> (estado.datos),
                                   static_cast<const char*> (estado.datos) + estado.tamano);

    // The same bytes under another key must be refused and change nothing. Since the write after
    // it differs only in the key, the key is what decides.
    EXPECT_EQ (b.escribir (propEstado, EstadoGuardadoAU { "otraClave", bytes.data(), (std::uint32_t) bytes.size() }),
               auErrArgumento);
    EXPECT_FLOAT_EQ (b.parametro (tabla[0].numero), 12.0f);
    ASSERT_EQ (
        b.escribir (propEstado, EstadoGuardadoAU { "jucePluginState", bytes.data(), (std::uint32_t) bytes.size() }),
        auSinError);
    for (int i = 0; i < anfitrion::numParametros; ++i)
        EXPECT_NEAR (b.parametro (tabla[i].numero), guardados[i], 1e-4f) << tabla[i].id;
}
} // namespace

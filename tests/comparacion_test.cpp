// A and B on a real processor: switching, copying, loading and naming as the
// host hears them (one gesture per parameter that moves), the state they
// leave in a saved block and what a fresh processor makes of it, the sound of
// each setting after a restore, and damaged or hostile A/B children.

#include "Banco.h"
#include "Envoltorio.h"
#include "EstadosHostiles.h"
#include "processor/Comparacion.h"
#include "processor/LectorEstado.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace
{
namespace id = fervox::idParam;
using fervox::Comparacion;
using Letra = Comparacion::Letra;
using Valores = fervox::presets::Valores;

// The six sound parameters at their defaults, with some moved.
Valores conDefectos (const Valores& movidos = {})
{
    Valores v;
    for (const auto& d : fervox::tablaParametros)
        if (fervox::presets::esDeSonido (d))
            v[d.id] = d.defecto;
    for (const auto& [clave, valor] : movidos)
        v[clave] = valor;
    return v;
}

Valores deLosParametros (Procesador& p)
{
    Valores v;
    for (const auto& [clave, valor] : conDefectos())
        v[clave] = banco::leer (p, clave.c_str());
    return v;
}

void restaurar (Procesador& p, const juce::MemoryBlock& b)
{
    p.setStateInformation (b.getData(), (int) b.getSize());
}

juce::MemoryBlock guardar (Procesador& p)
{
    juce::MemoryBlock b;
    p.getStateInformation (b);
    return b;
}

// Whether each setting, the one in use and the other, reads as modified.
std::pair<bool, bool> marcas (const Comparacion::Foto& f)
{
    return { f.tocadoActivo || f.activos != f.referenciaActiva, f.tocadoOtro || f.otros != f.referenciaOtra };
}

// Two pictures of A and B alike. A setting restored from a block that saved
// it modified keeps that mark whatever its values: after a restore the marks
// are compared as the window reads them.
void expectFotosIguales (const Comparacion::Foto& x, const Comparacion::Foto& y, bool restaurada = false)
{
    EXPECT_EQ (x.activa, y.activa);
    EXPECT_EQ (x.activos, y.activos);
    EXPECT_EQ (x.otros, y.otros);
    EXPECT_TRUE (x.origenActivo == y.origenActivo) << x.origenActivo.nombre << " / " << y.origenActivo.nombre;
    EXPECT_TRUE (x.origenOtro == y.origenOtro) << x.origenOtro.nombre << " / " << y.origenOtro.nombre;
    EXPECT_EQ (x.referenciaActiva, y.referenciaActiva);
    EXPECT_EQ (x.referenciaOtra, y.referenciaOtra);
    EXPECT_EQ (marcas (x), marcas (y));
    if (!restaurada)
    {
        EXPECT_EQ (x.tocadoActivo, y.tocadoActivo);
        EXPECT_EQ (x.tocadoOtro, y.tocadoOtro);
    }
}

// Values in their own units against the ones a table writes, which the
// parameters' snapping may miss by a float's rounding.
void expectCerca (const Valores& x, const Valores& esperados)
{
    ASSERT_EQ (x.size(), esperados.size());
    for (const auto& [clave, valor] : esperados)
    {
        ASSERT_EQ (x.count (clave), 1u) << clave;
        EXPECT_NEAR (x.at (clave), valor, 1e-4f) << clave;
    }
}

// A move of the host's: a gesture around it, as automation or a control sends it.
void mover (Procesador& p, const char* idParametro, float valor)
{
    auto* parametro = p.parametros.getParameter (idParametro);
    parametro->beginChangeGesture();
    banco::fijar (p, idParametro, valor);
    parametro->endChangeGesture();
}

// What the host hears of each parameter: gestures begun and ended, and
// changes sent outside any gesture.
class Oyente : private juce::AudioProcessorParameter::Listener
{
public:
    explicit Oyente (Procesador& p)
        : parametros (p.getParameters())
    {
        for (auto* q : parametros)
            q->addListener (this);
    }
    ~Oyente() override
    {
        for (auto* q : parametros)
            q->removeListener (this);
    }

    // The IDs of the parameters that had exactly one whole gesture; a
    // parameter with any other count, or a change outside a gesture, is
    // reported as a failure.
    std::set<std::string> conGesto() const
    {
        std::set<std::string> ids;
        for (int i = 0; i < parametros.size(); ++i)
        {
            const auto idParametro =
                static_cast<juce::RangedAudioParameter*> (parametros[i])->getParameterID().toStdString();
            const int empezados = cuenta (comienzos, i), acabados = cuenta (finales, i);
            EXPECT_EQ (empezados, acabados) << idParametro;
            EXPECT_LE (empezados, 1) << idParametro;
            if (empezados > 0)
                ids.insert (idParametro);
        }
        EXPECT_EQ (sueltos, 0);
        return ids;
    }

    void olvidar()
    {
        comienzos.clear();
        finales.clear();
        sueltos = 0;
    }

private:
    static int cuenta (const std::map<int, int>& m, int i)
    {
        const auto it = m.find (i);
        return it == m.end() ? 0 : it->second;
    }
    void parameterValueChanged (int i, float) override
    {
        if (abiertos.count (i) == 0)
            ++sueltos;
    }
    void parameterGestureChanged (int i, bool empieza) override
    {
        ++(empieza ? comienzos : finales)[i];
        if (empieza)
            abiertos.insert (i);
        else
            abiertos.erase (i);
    }

    const juce::Array<juce::AudioProcessorParameter*>& parametros;
    std::map<int, int> comienzos, finales;
    std::set<int> abiertos;
    int sueltos = 0;
};

const Comparacion::Origen defecto { "Defecto", "", true };
const Comparacion::Origen sucio { "Sucio", "Bajos", false };
const Comparacion::Origen otroNombre { juce::String::fromUTF8 ("Cálido y más"), "", false };

// A preset that moves every sound parameter.
const Valores presetSucio = conDefectos ({ { id::drive, 21.7f },
                                           { id::caracter, 80.0f },
                                           { id::mezcla, 35.0f },
                                           { id::salida, -7.5f },
                                           { id::compensar, 0.0f },
                                           { id::techo, 0.0f } });

// One step of the window's A/B on a processor whose calidad is x16, and what
// holds after it: the parameters, the ones the host heard a gesture for, the
// letter in use, its origin and whether it reads as modified.
struct Paso
{
    const char* nombre;
    std::function<void (Procesador&)> hacer;
    Valores parametros;
    std::set<std::string> gestos;
    Letra activa;
    Comparacion::Origen origen;
    bool modificado;
};

std::vector<Paso> pasos()
{
    const auto a21 = conDefectos ({ { id::drive, 21.0f } });
    auto sucio21 = presetSucio;
    sucio21[id::drive] = 21.0f;
    return {
        { "at the start", [] (Procesador&) {}, conDefectos(), {}, Letra::a, defecto, false },
        { "load a preset into A, with calidad among its values",
          [] (Procesador& p)
          {
              auto v = presetSucio;
              v[id::calidad] = 32.0f;
              v["otro"] = 3.0f;
              p.comparacion.cargar (v, sucio);
          },
          presetSucio,
          { id::drive, id::caracter, id::mezcla, id::salida, id::compensar, id::techo },
          Letra::a,
          sucio,
          false },
        { "move drive from the host",
          [] (Procesador& p) { mover (p, id::drive, 21.0f); },
          sucio21,
          { id::drive },
          Letra::a,
          sucio,
          true },
        { "switch to B",
          [] (Procesador& p) { p.comparacion.cambiar(); },
          conDefectos(),
          { id::drive, id::caracter, id::mezcla, id::salida, id::compensar, id::techo },
          Letra::b,
          defecto,
          false },
        { "load into B a preset that moves only drive",
          [] (Procesador& p) {
              p.comparacion.cargar ({ { id::drive, 21.0f } }, otroNombre);
          },
          a21,
          { id::drive },
          Letra::b,
          otroNombre,
          false },
        { "switch back to A, modified as it was left",
          [] (Procesador& p) { p.comparacion.cambiar(); },
          sucio21,
          { id::caracter, id::mezcla, id::salida, id::compensar, id::techo },
          Letra::a,
          sucio,
          true },
        { "copy A over B: nothing moves",
          [] (Procesador& p) { p.comparacion.copiarEnLaOtra(); },
          sucio21,
          {},
          Letra::a,
          sucio,
          true },
        { "switch to the copy: nothing moves",
          [] (Procesador& p) { p.comparacion.cambiar(); },
          sucio21,
          {},
          Letra::b,
          sucio,
          true },
        { "drive back where the preset set it",
          [] (Procesador& p) { mover (p, id::drive, 21.7f); },
          presetSucio,
          { id::drive },
          Letra::b,
          sucio,
          false },
        { "salida moved, then named",
          [] (Procesador& p)
          {
              mover (p, id::salida, 3.0f);
              p.comparacion.nombrar (otroNombre);
          },
          conDefectos ({ { id::drive, 21.7f },
                         { id::caracter, 80.0f },
                         { id::mezcla, 35.0f },
                         { id::salida, 3.0f },
                         { id::compensar, 0.0f },
                         { id::techo, 0.0f } }),
          { id::salida },
          Letra::b,
          otroNombre,
          false },
        { "load a preset of nothing: all to the defaults",
          [] (Procesador& p) { p.comparacion.cargar ({}, defecto); },
          conDefectos(),
          { id::drive, id::caracter, id::mezcla, id::salida, id::compensar, id::techo },
          Letra::b,
          defecto,
          false },
    };
}

TEST (Comparacion, EachStepMovesOnlyTheSoundParametersThatChangeOneGestureEach)
{
    Procesador p;
    banco::fijar (p, id::calidad, 16.0f);
    Oyente oyente (p);
    for (const auto& paso : pasos())
    {
        SCOPED_TRACE (paso.nombre);
        oyente.olvidar();
        paso.hacer (p);
        expectCerca (deLosParametros (p), paso.parametros);
        EXPECT_EQ (oyente.conGesto(), paso.gestos);
        EXPECT_EQ (p.comparacion.activa(), paso.activa);
        EXPECT_TRUE (p.comparacion.origen() == paso.origen) << p.comparacion.origen().nombre;
        EXPECT_EQ (p.comparacion.modificado(), paso.modificado);
        EXPECT_EQ (banco::leer (p, id::calidad), 16.0f); // the machine's, never A/B's
    }
}

TEST (Comparacion, EveryStepSavesAndRestoresIntoAFreshProcessorWithBothSettings)
{
    // After each step, a fresh processor restores the saved block to the very
    // same two settings; and after a switch in both, the other setting is
    // heard and marked alike. The block it saves again is the same bytes.
    Procesador p;
    for (const auto& paso : pasos())
    {
        SCOPED_TRACE (paso.nombre);
        paso.hacer (p);
        const auto bloque = guardar (p);
        Procesador fresco;
        restaurar (fresco, bloque);
        expectFotosIguales (fresco.comparacion.foto(), p.comparacion.foto(), true);
        EXPECT_EQ (fresco.comparacion.modificado(), p.comparacion.modificado());
        EXPECT_EQ (guardar (fresco), bloque);

        const auto antes = p.comparacion.foto();
        p.comparacion.cambiar();
        fresco.comparacion.cambiar();
        EXPECT_EQ (deLosParametros (fresco), antes.otros);
        EXPECT_TRUE (fresco.comparacion.origen() == antes.origenOtro);
        EXPECT_EQ (fresco.comparacion.modificado(), p.comparacion.modificado());
        p.comparacion.volver (antes);
    }
}

TEST (Comparacion, ASettingSavedModifiedStaysModifiedUntilLoadedOrNamed)
{
    Procesador p;
    p.comparacion.cargar (presetSucio, sucio);
    banco::fijar (p, id::caracter, 12.0f);
    Procesador fresco;
    restaurar (fresco, guardar (p));
    ASSERT_TRUE (fresco.comparacion.modificado());
    banco::fijar (fresco, id::caracter, 80.0f); // back to the preset's value
    EXPECT_TRUE (fresco.comparacion.modificado());
    EXPECT_TRUE (fresco.comparacion.foto().tocadoActivo);
    fresco.comparacion.nombrar (sucio);
    EXPECT_FALSE (fresco.comparacion.modificado());
}

TEST (Comparacion, UndoingAStepComesBackToItsPictureAsGestures)
{
    Procesador p;
    p.comparacion.cargar (presetSucio, sucio);
    const auto antes = p.comparacion.foto();
    p.comparacion.cambiar();
    p.comparacion.cargar ({ { id::mezcla, 50.0f } }, otroNombre);
    const auto despues = p.comparacion.foto();

    Oyente oyente (p);
    p.comparacion.volver (antes);
    expectFotosIguales (p.comparacion.foto(), antes);
    EXPECT_EQ (oyente.conGesto(),
               (std::set<std::string> { id::drive, id::caracter, id::mezcla, id::salida, id::compensar, id::techo }));
    oyente.olvidar();
    p.comparacion.volver (despues);
    expectFotosIguales (p.comparacion.foto(), despues);
    oyente.olvidar();
    p.comparacion.volver (despues); // nothing to move
    EXPECT_TRUE (oyente.conGesto().empty());
}

std::string xmlCon (const std::string& hijos)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <FERVOX808>" + hijos + "</FERVOX808>";
}

std::string param (const char* idParametro, const char* valor)
{
    return std::string ("<PARAM id=\"") + idParametro + "\" value=\"" + valor + "\"/>";
}

TEST (Comparacion, AStateFromBeforeABGivesBEqualToAWithNoPresetNamed)
{
    // B must be what the parameters took from the root, whatever way they
    // took it: the last of two children for one, a child of another name,
    // values out of range or off the interval, missing ones at the default.
    struct Caso
    {
        const char* nombre;
        std::string hijos;
        Valores activos;
    };
    const Caso casos[] = {
        { "only drive", param ("drive", "20.0"), conDefectos ({ { id::drive, 20.0f } }) },
        { "every parameter",
          param ("drive", "21.7") + param ("caracter", "80") + param ("mezcla", "35") + param ("salida", "-7.5") +
              param ("compensar", "0") + param ("techo", "0") + param ("calidad", "32"),
          presetSucio },
        { "out of range and off the interval",
          param ("drive", "50") + param ("caracter", "42.6") + param ("salida", "-3.26") + param ("techo", "0.4"),
          conDefectos ({ { id::drive, 30.0f }, { id::caracter, 43.0f }, { id::salida, -3.3f }, { id::techo, 0.0f } }) },
        { "drive twice: the last counts", param ("drive", "5") + param ("drive", "25"),
          conDefectos ({ { id::drive, 25.0f } }) },
        { "a child of another name", "<ARAM id=\"mezcla\" value=\"40\"/>", conDefectos ({ { id::mezcla, 40.0f } }) },
        { "a value that does not read, and one missing", param ("drive", "mucho") + "<PARAM id=\"salida\"/>",
          conDefectos ({ { id::drive, 0.0f } }) },
    };
    for (const auto& c : casos)
    {
        SCOPED_TRACE (c.nombre);
        Procesador p;
        p.comparacion.cargar (presetSucio, sucio);
        p.comparacion.cambiar();
        restaurar (p, envoltorio::envolver (xmlCon (c.hijos)));
        const auto f = p.comparacion.foto();
        expectCerca (deLosParametros (p), c.activos);
        EXPECT_EQ (f.activa, Letra::a);
        EXPECT_EQ (f.otros, f.activos);
        EXPECT_TRUE (f.origenActivo.nombre.isEmpty());
        EXPECT_TRUE (f.origenOtro.nombre.isEmpty());
        EXPECT_FALSE (p.comparacion.modificado());
        p.comparacion.cambiar();
        EXPECT_EQ (deLosParametros (p), f.activos);
    }
}

// A few hundred milliseconds of a tone through a processor as it stands,
// every ramp already at its target.
banco::Senal sonido (Procesador& p)
{
    constexpr double fs = 48000.0;
    constexpr int bloque = 256;
    banco::preparar (p, 2, fs, bloque);
    fervox::procesarVacio (p, 2);
    p.prepareToPlay (fs, bloque);
    const auto tono = banco::generar (2, 14400,
                                      [] (int ch, int i)
                                      {
                                          const double fase = 2.0 * juce::MathConstants<double>::pi * 220.0 / fs;
                                          return 0.7f * (float) std::sin (fase * (double) i + (double) ch);
                                      });
    return banco::procesar (p, tono, bloque);
}

float diferenciaMaxima (const banco::Senal& x, const banco::Senal& y)
{
    float d = 0.0f;
    for (size_t ch = 0; ch < x.size(); ++ch)
        for (size_t i = 0; i < x[ch].size(); ++i)
            d = std::max (d, std::abs (x[ch][i] - y[ch][i]));
    return d;
}

TEST (Comparacion, EachSettingAfterARestoreSoundsAsAFreshProcessorSetToIt)
{
    // Sample for sample: the same parameters make the same sound. The two
    // settings must sound apart, or the comparison would show nothing.
    const auto ajusteB = conDefectos ({ { id::drive, 4.0f }, { id::caracter, 30.0f }, { id::salida, -2.0f } });
    Procesador p;
    p.comparacion.cargar (presetSucio, sucio);
    p.comparacion.cambiar();
    p.comparacion.cargar (ajusteB, otroNombre);
    p.comparacion.cambiar();
    const auto bloque = guardar (p);

    struct Caso
    {
        const char* nombre;
        bool cambiar;
        Valores ajuste;
    };
    const Caso casos[] = { { "A, in use when saved", false, presetSucio }, { "B, switched to", true, ajusteB } };
    std::vector<banco::Senal> oidos;
    for (const auto& c : casos)
    {
        SCOPED_TRACE (c.nombre);
        Procesador restaurado;
        restaurar (restaurado, bloque);
        if (c.cambiar)
            restaurado.comparacion.cambiar();
        Procesador referencia;
        for (const auto& [clave, valor] : c.ajuste)
            banco::fijar (referencia, clave.c_str(), valor);
        oidos.push_back (sonido (restaurado));
        EXPECT_EQ (diferenciaMaxima (oidos.back(), sonido (referencia)), 0.0f);
    }
    EXPECT_GT (diferenciaMaxima (oidos[0], oidos[1]), 0.1f);
}

// The A/B child of a block as the plug-in writes it (A in use: drive 20 at
// the root, from the user's preset "Sucio" of "Bajos"; B from the factory,
// drive 5), to be damaged one piece at a time.
const std::string abSano =
    "<AB activa=\"A\"><AJUSTE letra=\"A\" preset=\"Sucio\" grupo=\"Bajos\" fabrica=\"0\" tocado=\"0\">"
    "<REFERENCIA><PARAM id=\"drive\" value=\"20.0\"/></REFERENCIA></AJUSTE>"
    "<AJUSTE letra=\"B\" preset=\"Defecto\" grupo=\"\" fabrica=\"1\" tocado=\"0\">"
    "<VALORES><PARAM id=\"drive\" value=\"5.0\"/></VALORES><REFERENCIA/></AJUSTE></AB>";

std::string reemplazar (std::string texto, const std::string& de, const std::string& por)
{
    const auto donde = texto.find (de);
    EXPECT_NE (donde, std::string::npos) << de;
    if (donde != std::string::npos)
        texto.replace (donde, de.size(), por);
    return texto;
}

TEST (Comparacion, DamagedOrHostileABChildrenLeaveTheParametersRestored)
{
    // Each row damages the child one way. Whatever it holds, the parameters
    // come from the root (drive 20, caracter 70), the parameter state never
    // sees the child, a damaged shape reads as a block from before A/B, and a
    // damaged piece costs only that piece.
    struct Caso
    {
        const char* nombre;
        std::string ab;
        bool comoSinAB;
        float driveB;        // when read
        const char* nombreA; // when read
        const char* nombreB;
    };
    const std::string largo64 (64, 'x'), largo65 (65, 'x');
    const auto cambio = [] (const std::string& de, const std::string& por) { return reemplazar (abSano, de, por); };
    const std::string valorB = "<PARAM id=\"drive\" value=\"5.0\"/>";
    const auto conValorB = [&] (const std::string& por) { return cambio (valorB, por); };
    const Caso casos[] = {
        { "as written", abSano, false, 5.0f, "Sucio", "Defecto" },
        { "a value that does not read", conValorB (param ("drive", "mucho")), false, 0.0f, "Sucio", "Defecto" },
        { "NaN", conValorB (param ("drive", "nan")), false, 0.0f, "Sucio", "Defecto" },
        { "infinity", conValorB (param ("drive", "-inf")), false, 0.0f, "Sucio", "Defecto" },
        { "huge", conValorB (param ("drive", "1e30000000000")), false, 30.0f, "Sucio", "Defecto" },
        { "off the interval", conValorB (param ("drive", "7.06")), false, 7.1f, "Sucio", "Defecto" },
        { "binary data", conValorB ("<PARAM id=\"drive\" base64:value=\"AAAA\"/>"), false, 12.0f, "Sucio", "Defecto" },
        { "no value", conValorB ("<PARAM id=\"drive\"/>"), false, 12.0f, "Sucio", "Defecto" },
        { "twice: the last counts", conValorB (valorB + param ("drive", "6.0")), false, 6.0f, "Sucio", "Defecto" },
        { "unknown IDs, calidad and other elements ignored",
          conValorB (param ("calidad", "32") + param ("zumbido", "3") + "<X id=\"drive\" value=\"9\"/>" + valorB),
          false, 5.0f, "Sucio", "Defecto" },
        { "nested garbage",
          conValorB ("<PARAM id=\"drive\" value=\"5.0\"><PARAM id=\"drive\" value=\"9\"/><AB/></PARAM>"
                     "<N><N><N><PARAM id=\"drive\" value=\"9\"/></N></N></N>"),
          false, 5.0f, "Sucio", "Defecto" },
        { "a name with a slash", cambio ("Sucio", "Su/cio"), false, 5.0f, "", "Defecto" },
        { "a name with ..", cambio ("Sucio", "..\\..\\x"), false, 5.0f, "", "Defecto" },
        { "a name with a control character", cambio ("Sucio", "Su&#9;cio"), false, 5.0f, "", "Defecto" },
        { "a name at the longest", cambio ("Sucio", largo64), false, 5.0f, largo64.c_str(), "Defecto" },
        { "a name too long", cambio ("Sucio", largo65), false, 5.0f, "", "Defecto" },
        { "a group with ..", cambio ("Bajos", ".."), false, 5.0f, "", "Defecto" },
        { "a group for a factory preset", cambio ("grupo=\"\"", "grupo=\"Bajos\""), false, 5.0f, "Sucio", "" },
        { "a mark of factory that is neither", cambio ("fabrica=\"0\"", "fabrica=\"si\""), false, 5.0f, "", "Defecto" },
        { "a name as binary data", cambio ("preset=\"Sucio\"", "base64:preset=\"AAAA\""), false, 5.0f, "", "Defecto" },
        { "no name at all", cambio ("preset=\"Sucio\" ", ""), false, 5.0f, "", "Defecto" },
        { "an ID and a value on the child itself", cambio ("<AB ", "<AB id=\"drive\" value=\"3\" "), false, 5.0f,
          "Sucio", "Defecto" },
        { "a PARAM directly inside it", cambio ("</AB>", param ("caracter", "3") + "</AB>"), false, 5.0f, "Sucio",
          "Defecto" },
        { "B in use", cambio ("activa=\"A\"", "activa=\"B\""), true, 0, nullptr, nullptr },
        { "a letter in lower case", cambio ("activa=\"A\"", "activa=\"a\""), true, 0, nullptr, nullptr },
        { "no letter in use", cambio ("activa=\"A\"", ""), true, 0, nullptr, nullptr },
        { "a setting of an unknown letter", cambio ("letra=\"B\"", "letra=\"C\""), true, 0, nullptr, nullptr },
        { "a setting of no letter", cambio ("letra=\"B\"", ""), true, 0, nullptr, nullptr },
        { "A twice", cambio ("letra=\"B\"", "letra=\"A\""), true, 0, nullptr, nullptr },
        { "a third setting", cambio ("</AB>", "<AJUSTE letra=\"A\"><REFERENCIA/></AJUSTE></AB>"), true, 0, nullptr,
          nullptr },
        { "the other's values missing", cambio ("<VALORES>" + valorB + "</VALORES>", ""), true, 0, nullptr, nullptr },
        { "its values twice", cambio ("</VALORES>", "</VALORES><VALORES/>"), true, 0, nullptr, nullptr },
        { "a reference missing", cambio ("<REFERENCIA/>", ""), true, 0, nullptr, nullptr },
        { "no settings", "<AB activa=\"A\"/>", true, 0, nullptr, nullptr },
        { "two children", abSano + abSano, true, 0, nullptr, nullptr },
        { "the child as text", "<AB activa=\"A\">" + std::string (300, 'z') + "</AB>", true, 0, nullptr, nullptr },
    };
    const auto raiz = param ("drive", "20.0") + param ("caracter", "70");
    const auto activos = conDefectos ({ { id::drive, 20.0f }, { id::caracter, 70.0f } });
    for (const auto& c : casos)
    {
        SCOPED_TRACE (c.nombre);
        for (const bool abPrimero : { false, true })
        {
            const auto bloque = envoltorio::envolver (xmlCon (abPrimero ? c.ab + raiz : raiz + c.ab));
            ASSERT_NE (fervox::estado::leer (bloque.getData(), (int) bloque.getSize()), nullptr);
            Procesador p;
            p.comparacion.cargar (presetSucio, otroNombre);
            restaurar (p, bloque);
            expectCerca (deLosParametros (p), activos);
            EXPECT_FALSE (p.parametros.state.getChildWithName ("AB").isValid());

            const auto f = p.comparacion.foto();
            if (c.comoSinAB)
            {
                EXPECT_EQ (f.activa, Letra::a);
                EXPECT_EQ (f.otros, f.activos);
                EXPECT_TRUE (f.origenActivo.nombre.isEmpty());
                EXPECT_TRUE (f.origenOtro.nombre.isEmpty());
            }
            else
            {
                EXPECT_EQ (f.activa, Letra::a);
                expectCerca (f.otros, conDefectos ({ { id::drive, c.driveB } }));
                EXPECT_EQ (f.origenActivo.nombre, juce::String (c.nombreA));
                EXPECT_EQ (f.origenOtro.nombre, juce::String (c.nombreB));
            }
            // What was restored is what the next save writes.
            Procesador copia;
            restaurar (copia, guardar (p));
            expectFotosIguales (copia.comparacion.foto(), f, true);
        }
    }
}

TEST (Comparacion, HostileBlocksGiveTwoSettingsWithinRangeThatSaveAsRestored)
{
    for (const auto& b : hostiles::todos())
    {
        SCOPED_TRACE (b.nombre);
        Procesador p;
        p.comparacion.cargar (presetSucio, sucio);
        restaurar (p, b.datos);
        const auto f = p.comparacion.foto();
        for (const auto* valores : { &f.otros, &f.referenciaActiva, &f.referenciaOtra })
            for (const auto& [clave, valor] : *valores)
            {
                const auto* fila = fervox::buscarParametro (clave);
                ASSERT_NE (fila, nullptr) << clave;
                EXPECT_TRUE (valor >= fila->minimo && valor <= fila->maximo) << clave << " " << valor;
            }
        for (const auto* origen : { &f.origenActivo, &f.origenOtro })
        {
            EXPECT_FALSE (fervox::presets::revisarNombre (origen->nombre, true)) << origen->nombre;
            EXPECT_FALSE (fervox::presets::revisarNombre (origen->grupo, true)) << origen->grupo;
        }
        // A block with no A/B child at all, from before them: B is A.
        const auto xml = fervox::estado::leer (b.datos.getData(), (int) b.datos.getSize());
        if (xml != nullptr && xml->getChildByName ("AB") == nullptr)
        {
            EXPECT_EQ (f.otros, f.activos);
        }

        Procesador copia;
        restaurar (copia, guardar (p));
        expectFotosIguales (copia.comparacion.foto(), f, true);
    }
}

TEST (Concurrencia, AHostSavesFromAnotherThreadWhileTheWindowSwitchesAndLoads)
{
    // Some hosts ask for the state from a thread of their own (a save in the
    // background) while the user goes on clicking on the message thread.
    // Every block saved meanwhile must restore to two settings within range.
    Procesador p;
    std::atomic<bool> seguir { true };
    std::vector<juce::MemoryBlock> bloques;
    std::thread anfitrion (
        [&]
        {
            while (seguir.load() || bloques.size() < 20)
                bloques.push_back (guardar (p));
        });
    for (int i = 0; i < 300; ++i)
    {
        switch (i % 4)
        {
            case 0:
                p.comparacion.cargar (presetSucio, sucio);
                break;
            case 1:
                p.comparacion.cambiar();
                break;
            case 2:
                p.comparacion.copiarEnLaOtra();
                break;
            default:
                p.comparacion.cargar ({ { id::drive, (float) i / 10.0f } }, otroNombre);
        }
    }
    seguir.store (false);
    anfitrion.join();

    for (const auto& b : bloques)
    {
        Procesador fresco;
        restaurar (fresco, b);
        const auto f = fresco.comparacion.foto();
        for (const auto* valores : { &f.activos, &f.otros, &f.referenciaActiva, &f.referenciaOtra })
            for (const auto& [clave, valor] : *valores)
            {
                const auto* fila = fervox::buscarParametro (clave);
                ASSERT_NE (fila, nullptr) << clave;
                EXPECT_TRUE (valor >= fila->minimo && valor <= fila->maximo) << clave << " " << valor;
            }
        EXPECT_TRUE (f.origenActivo == sucio || f.origenActivo == otroNombre || f.origenActivo == defecto);
    }
}
} // namespace

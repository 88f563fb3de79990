#include "Comparacion.h"

#include "LectorEstado.h"
#include "PresetsFabrica.h"

#include <cmath>
#include <optional>
#include <string_view>
#include <utility>

// In the state block, after the root's parameters:
//
//   <AB activa="A">
//     <AJUSTE letra="A" preset="Defecto" grupo="" fabrica="1" tocado="0">
//       <REFERENCIA> <PARAM id="drive" value="12.0"/> ... </REFERENCIA>
//     </AJUSTE>
//     <AJUSTE letra="B" ...>
//       <VALORES> <PARAM .../> ... </VALORES> <REFERENCIA> ... </REFERENCIA>
//     </AJUSTE>
//   </AB>
//
// A first, then B. The setting in use has no VALORES: its values are the
// root's parameters. Each list holds every sound parameter, as the root does.
// `tocado` says the setting was modified when saved, which it stays until a
// preset is loaded or it is saved under a name.

namespace fervox
{
namespace
{
namespace xml
{
constexpr const char* ab = "AB";
constexpr const char* ajuste = "AJUSTE";
constexpr const char* valores = "VALORES";
constexpr const char* referencia = "REFERENCIA";
constexpr const char* param = "PARAM";
constexpr const char* activa = "activa";
constexpr const char* letra = "letra";
constexpr const char* preset = "preset";
constexpr const char* grupo = "grupo";
constexpr const char* fabrica = "fabrica";
constexpr const char* tocado = "tocado";
constexpr const char* id = "id";
constexpr const char* valor = "value";
} // namespace xml

// Two values of a parameter are one where their normalised values are closer
// than this: far below any step of theirs, far above a float's rounding.
constexpr float tolerancia = 1e-6f;

// Whether two normalised values are one (never so when either is NaN).
bool mismoValor (float a, float b) noexcept
{
    return std::abs (a - b) <= tolerancia;
}

const char* nombreDe (Comparacion::Letra l)
{
    return l == Comparacion::Letra::a ? "A" : "B";
}

Comparacion::Letra laOtra (Comparacion::Letra l)
{
    return l == Comparacion::Letra::a ? Comparacion::Letra::b : Comparacion::Letra::a;
}

// An attribute's text; none when it is missing or is not text (the framework
// reads a value written "base64:..." as binary data).
std::optional<juce::String> texto (const juce::ValueTree& t, const char* nombre)
{
    const auto& v = t[nombre];
    if (!v.isString())
        return std::nullopt;
    return v.toString();
}

std::optional<Comparacion::Letra> letraDe (const std::optional<juce::String>& t)
{
    if (t == juce::String ("A"))
        return Comparacion::Letra::a;
    if (t == juce::String ("B"))
        return Comparacion::Letra::b;
    return std::nullopt;
}

// The one child of a type, or an invalid tree when there is none or more.
juce::ValueTree unico (const juce::ValueTree& t, const char* tipo)
{
    juce::ValueTree hallado;
    for (const auto& hijo : t)
        if (hijo.hasType (tipo))
        {
            if (hallado.isValid())
                return {};
            hallado = hijo;
        }
    return hallado;
}

// A setting's origin as written, or none named when any part of it could not
// have been written: a name or a group no file could have, a group for a
// factory preset or without a name, a mark of factory that is neither.
Comparacion::Origen leerOrigen (const juce::ValueTree& ajuste)
{
    const auto nombre = texto (ajuste, xml::preset).value_or (juce::String());
    const auto grupo = texto (ajuste, xml::grupo).value_or (juce::String());
    const auto fabrica = texto (ajuste, xml::fabrica);
    if (fabrica != juce::String ("0") && fabrica != juce::String ("1"))
        return {};
    const Comparacion::Origen origen { nombre, grupo, *fabrica == "1" };
    if (presets::revisarNombre (nombre, true) || presets::revisarNombre (grupo, true) ||
        (grupo.isNotEmpty() && (origen.deFabrica || nombre.isEmpty())))
        return {};
    return origen;
}
} // namespace

bool Comparacion::Origen::operator== (const Origen& o) const
{
    return nombre == o.nombre && grupo == o.grupo && deFabrica == o.deFabrica;
}

Comparacion::Comparacion (juce::AudioProcessor& p)
    : procesador (p)
{
    for (const auto& fila : tablaParametros)
        if (presets::esDeSonido (fila))
            for (auto* parametro : procesador.getParameters())
                if (auto* conId = dynamic_cast<juce::RangedAudioParameter*> (parametro);
                    conId != nullptr && conId->getParameterID() == fila.id)
                    sonido.push_back ({ &fila, conId });
    jassert (sonido.size() == 6);

    const auto& defecto = presets::deFabrica[0];
    activo = { { juce::String::fromUTF8 (defecto.nombre), {}, true }, tomados (presets::valoresDe (defecto)), false };
    otro = activo;
    valoresOtro = actuales();
}

presets::Valores Comparacion::actuales() const
{
    presets::Valores v;
    for (const auto& s : sonido)
        v[s.fila->id] = s.parametro->convertFrom0to1 (s.parametro->getValue());
    return v;
}

presets::Valores Comparacion::tomados (const presets::Valores& valores) const
{
    presets::Valores v;
    for (const auto& s : sonido)
    {
        const auto it = valores.find (s.fila->id);
        const float dado = it == valores.end() || std::isnan (it->second) ? s.fila->defecto : it->second;
        // What setValueNotifyingHost (convertTo0to1 (dado)) leaves in it.
        v[s.fila->id] = s.parametro->convertFrom0to1 (s.parametro->convertTo0to1 (dado));
    }
    return v;
}

bool Comparacion::iguales (const presets::Valores& x, const presets::Valores& y) const
{
    for (const auto& s : sonido)
    {
        const auto ex = x.find (s.fila->id), ey = y.find (s.fila->id);
        if (ex == x.end() || ey == y.end())
            return false;
        if (!mismoValor (s.parametro->convertTo0to1 (ex->second), s.parametro->convertTo0to1 (ey->second)))
            return false;
    }
    return true;
}

void Comparacion::fijar (const presets::Valores& valores)
{
    // Never under the lock: the host hears of each change at once, and may
    // ask for the state from another thread meanwhile.
    const auto destino = tomados (valores);
    for (const auto& s : sonido)
    {
        auto& p = *s.parametro;
        const float normalizado = p.convertTo0to1 (destino.at (s.fila->id));
        if (mismoValor (normalizado, p.getValue()))
            continue;
        p.beginChangeGesture();
        p.setValueNotifyingHost (normalizado);
        p.endChangeGesture();
    }
}

Comparacion::Letra Comparacion::activa() const
{
    const juce::ScopedLock bloqueo (seccion);
    return letra;
}

void Comparacion::cambiar()
{
    presets::Valores destino;
    {
        const juce::ScopedLock bloqueo (seccion);
        destino = std::exchange (valoresOtro, actuales());
        std::swap (activo, otro);
        letra = laOtra (letra);
    }
    fijar (destino);
}

void Comparacion::copiarEnLaOtra()
{
    const juce::ScopedLock bloqueo (seccion);
    otro = activo;
    valoresOtro = actuales();
}

Comparacion::Origen Comparacion::origen() const
{
    const juce::ScopedLock bloqueo (seccion);
    return activo.origen;
}

bool Comparacion::modificado() const
{
    const juce::ScopedLock bloqueo (seccion);
    if (activo.tocado)
        return true;
    // Value by value, with no copy of them: the window asks on every tick of its timer.
    for (const auto& p : sonido)
    {
        const auto referencia = activo.referencia.find (p.fila->id);
        if (referencia == activo.referencia.end() ||
            !mismoValor (p.parametro->getValue(), p.parametro->convertTo0to1 (referencia->second)))
            return true;
    }
    return false;
}

void Comparacion::cargar (const presets::Valores& valores, const Origen& o)
{
    fijar (valores);
    const juce::ScopedLock bloqueo (seccion);
    activo = { o, tomados (valores), false };
}

void Comparacion::nombrar (const Origen& o)
{
    const juce::ScopedLock bloqueo (seccion);
    activo = { o, actuales(), false };
}

Comparacion::Foto Comparacion::foto() const
{
    const juce::ScopedLock bloqueo (seccion);
    return { letra,           actuales(),    valoresOtro, activo.origen, otro.origen, activo.referencia,
             otro.referencia, activo.tocado, otro.tocado };
}

void Comparacion::volver (const Foto& f)
{
    {
        const juce::ScopedLock bloqueo (seccion);
        letra = f.activa;
        activo = { f.origenActivo, tomados (f.referenciaActiva), f.tocadoActivo };
        otro = { f.origenOtro, tomados (f.referenciaOtra), f.tocadoOtro };
        valoresOtro = tomados (f.otros);
    }
    fijar (f.activos);
}

void Comparacion::escribir (juce::ValueTree& raiz) const
{
    const auto lista = [this] (const char* tipo, const presets::Valores& valores)
    {
        juce::ValueTree t (tipo);
        for (const auto& s : sonido)
        {
            juce::ValueTree p (xml::param);
            p.setProperty (xml::id, juce::String (s.fila->id), nullptr);
            p.setProperty (xml::valor, valores.at (s.fila->id), nullptr);
            t.appendChild (p, nullptr);
        }
        return t;
    };

    juce::ValueTree ab (xml::ab);
    {
        const juce::ScopedLock bloqueo (seccion);
        const auto enUso = actuales();
        ab.setProperty (xml::activa, nombreDe (letra), nullptr);
        for (const auto l : { Letra::a, Letra::b })
        {
            const bool esLaActiva = l == letra;
            const auto& a = esLaActiva ? activo : otro;
            const auto& valores = esLaActiva ? enUso : valoresOtro;
            juce::ValueTree t (xml::ajuste);
            t.setProperty (xml::letra, nombreDe (l), nullptr);
            t.setProperty (xml::preset, a.origen.nombre, nullptr);
            t.setProperty (xml::grupo, a.origen.grupo, nullptr);
            t.setProperty (xml::fabrica, a.origen.deFabrica ? "1" : "0", nullptr);
            t.setProperty (xml::tocado, a.tocado || !iguales (valores, a.referencia) ? "1" : "0", nullptr);
            if (!esLaActiva)
                t.appendChild (lista (xml::valores, valores), nullptr);
            t.appendChild (lista (xml::referencia, a.referencia), nullptr);
            ab.appendChild (t, nullptr);
        }
    }
    for (int i = raiz.getNumChildren(); --i >= 0;)
        if (raiz.getChild (i).hasType (xml::ab))
            raiz.removeChild (i, nullptr);
    raiz.appendChild (ab, nullptr);
}

void Comparacion::leer (juce::ValueTree& raiz)
{
    // Every AB child goes, whatever it holds: the parameter state never sees one.
    std::vector<juce::ValueTree> hijos;
    for (int i = raiz.getNumChildren(); --i >= 0;)
        if (raiz.getChild (i).hasType (xml::ab))
        {
            hijos.push_back (raiz.getChild (i));
            raiz.removeChild (i, nullptr);
        }

    // A list of values: every sound parameter, at its default where the list
    // has no readable value for it; the last of two for one counts, as in the
    // root. Anything else in it is ignored.
    const auto leerLista = [this] (const juce::ValueTree& t)
    {
        presets::Valores v;
        for (const auto& hijo : t)
        {
            const auto id = texto (hijo, xml::id);
            const auto valor = texto (hijo, xml::valor);
            if (!hijo.hasType (xml::param) || !id || !valor)
                continue;
            for (const auto& s : sonido)
                if (*id == s.fila->id)
                    v[s.fila->id] = (float) estado::leerValor ({ valor->toRawUTF8(), valor->getNumBytesAsUTF8() });
        }
        return tomados (v);
    };

    // A setting, or none when its shape is not the one written: the lists it
    // must have, once each.
    struct Leido
    {
        Ajuste ajuste;
        presets::Valores valores;
    };
    const auto leerAjuste = [&leerLista] (const juce::ValueTree& t, bool enUso) -> std::optional<Leido>
    {
        const auto referencia = unico (t, xml::referencia), valores = unico (t, xml::valores);
        if (!referencia.isValid() || (!enUso && !valores.isValid()))
            return std::nullopt;
        return Leido { { leerOrigen (t), leerLista (referencia), texto (t, xml::tocado) == juce::String ("1") },
                       enUso ? presets::Valores() : leerLista (valores) };
    };

    // Both settings, or none for a child that is damaged: not the only one, no
    // letter in use, a setting of no letter, a letter twice or missing.
    struct Ambos
    {
        Letra letra;
        Leido activo, otro;
    };
    const auto leerAB = [&]() -> std::optional<Ambos>
    {
        if (hijos.size() != 1)
            return std::nullopt;
        const auto enUso = letraDe (texto (hijos[0], xml::activa));
        if (!enUso)
            return std::nullopt;
        std::optional<Leido> deA, deB;
        for (const auto& t : hijos[0])
        {
            if (!t.hasType (xml::ajuste))
                continue;
            const auto de = letraDe (texto (t, xml::letra));
            if (!de)
                return std::nullopt;
            auto& destino = *de == Letra::a ? deA : deB;
            if (destino)
                return std::nullopt;
            destino = leerAjuste (t, *de == *enUso);
            if (!destino)
                return std::nullopt;
        }
        if (!deA || !deB)
            return std::nullopt;
        return *enUso == Letra::a ? Ambos { *enUso, *deA, *deB } : Ambos { *enUso, *deB, *deA };
    };

    if (auto leido = leerAB())
    {
        const juce::ScopedLock bloqueo (seccion);
        letra = leido->letra;
        activo = std::move (leido->activo.ajuste);
        otro = std::move (leido->otro.ajuste);
        valoresOtro = std::move (leido->otro.valores);
        return;
    }

    // None, from before A/B: B is A, which is what the root's parameters are
    // about to take, from no preset named. The parameter state gives each
    // parameter the value of the last child naming it (of any type) and its
    // default where none does.
    presets::Valores raices;
    for (const auto& hijo : raiz)
        for (const auto& s : sonido)
            if (hijo[xml::id].toString() == s.fila->id)
                raices[s.fila->id] = (float) hijo.getProperty (xml::valor, s.fila->defecto);
    const auto valores = tomados (raices);
    const juce::ScopedLock bloqueo (seccion);
    letra = Letra::a;
    activo = { {}, valores, false };
    otro = activo;
    valoresOtro = valores;
}
} // namespace fervox

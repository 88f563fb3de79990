/*
 * Turns the parameters' gestures into steps and moves them between two stacks, one to undo and one
 * to redo. A gesture's start value waits until its end, when the change joins the step in
 * progress; that step is stored once no gesture or group is open. Replaying a step makes gestures
 * too, so a shared flag keeps them from being recorded.
 */
#include "Historial.h"

#include <algorithm>
#include <utility>

namespace fervox
{
Historial::Historial (juce::AudioProcessor& p)
    : procesador (p)
{
    for (auto* parametro : procesador.getParameters())
        parametro->addListener (this);
}

Historial::~Historial()
{
    for (auto* parametro : procesador.getParameters())
        parametro->removeListener (this);
}

Historial::Grupo::Grupo (Historial& h)
    : historial (h)
{
    ++historial.gruposAbiertos;
}

Historial::Grupo::~Grupo()
{
    // With a gesture still open the step waits, and that gesture's end closes it. An inner group
    // only lowers the count.
    if (--historial.gruposAbiertos == 0 && historial.alEmpezar.empty())
        historial.cerrarPaso();
}

Historial::SinAnotar::SinAnotar (Historial& h)
    : historial (h)
    , antes (h.aplicando)
{
    historial.aplicando = true;
}

Historial::SinAnotar::~SinAnotar()
{
    // Puts back the earlier value rather than false, so nested scopes stay unrecorded until the
    // outermost ends.
    historial.aplicando = antes;
}

void Historial::anotar (std::function<void()> deshacerlo, std::function<void()> rehacerlo)
{
    cerrarPaso(); // a step of gestures still open goes before
    Paso paso;
    paso.deshacer = std::move (deshacerlo);
    paso.rehacer = std::move (rehacerlo);
    guardarPaso (std::move (paso));
}

void Historial::parameterGestureChanged (int indice, bool empieza)
{
    // Gestures come from the message thread: the window's own, and an undo's.
    if (aplicando || !juce::MessageManager::getInstance()->isThisTheMessageThread())
        return;
    auto* parametro = procesador.getParameters()[indice];
    if (parametro == nullptr)
        return;
    if (empieza)
    {
        alEmpezar.emplace (indice, parametro->getValue());
        return;
    }
    const auto donde = alEmpezar.find (indice);
    if (donde == alEmpezar.end())
        return; // an end with no beginning seen
    const float antes = donde->second, despues = parametro->getValue();
    alEmpezar.erase (donde);
    // A drag that ends where it began adds nothing.
    if (antes != despues)
        enCurso.cambios.push_back ({ indice, antes, despues });
    if (gruposAbiertos == 0 && alEmpezar.empty())
        cerrarPaso();
}

void Historial::cerrarPaso()
{
    if (enCurso.cambios.empty())
        return;
    guardarPaso (std::exchange (enCurso, {}));
}

void Historial::guardarPaso (Paso paso)
{
    atras.push_back (std::move (paso));
    // The 101st step drops the oldest.
    if ((int) atras.size() > pasosMaximos)
        atras.pop_front();
    adelante.clear(); // a new step ends what could be redone
}

void Historial::aplicar (const Paso& paso, bool haciaAtras)
{
    const juce::ScopedValueSetter<bool> sinPasos (aplicando, true);
    if (paso.deshacer != nullptr)
    {
        (haciaAtras ? paso.deshacer : paso.rehacer)();
        return;
    }
    auto ponerUno = [this, haciaAtras] (const Cambio& c)
    {
        auto* parametro = procesador.getParameters()[c.indice];
        parametro->beginChangeGesture();
        parametro->setValueNotifyingHost (haciaAtras ? c.antes : c.despues);
        parametro->endChangeGesture();
    };
    // A group may change one parameter twice, say 0.2 to 0.5, then 0.5 to 0.8. Undoing last to
    // first ends at 0.2; first to last would end at 0.5.
    if (haciaAtras)
        std::for_each (paso.cambios.rbegin(), paso.cambios.rend(), ponerUno);
    else
        std::for_each (paso.cambios.begin(), paso.cambios.end(), ponerUno);
}

bool Historial::deshacer()
{
    if (atras.empty())
        return false;
    auto paso = std::move (atras.back());
    atras.pop_back();
    aplicar (paso, true);
    // Pushed directly, since guardarPaso would clear the steps left to redo.
    adelante.push_back (std::move (paso));
    return true;
}

bool Historial::rehacer()
{
    if (adelante.empty())
        return false;
    auto paso = std::move (adelante.back());
    adelante.pop_back();
    aplicar (paso, false);
    atras.push_back (std::move (paso));
    return true;
}
} // namespace fervox

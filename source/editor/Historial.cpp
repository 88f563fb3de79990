#include "Historial.h"

#include <algorithm>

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
    if (--historial.gruposAbiertos == 0 && historial.alEmpezar.empty())
        historial.cerrarPaso();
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
    if (antes != despues)
        enCurso.push_back ({ indice, antes, despues });
    if (gruposAbiertos == 0 && alEmpezar.empty())
        cerrarPaso();
}

void Historial::cerrarPaso()
{
    if (enCurso.empty())
        return;
    atras.push_back (std::move (enCurso));
    enCurso.clear();
    if ((int) atras.size() > pasosMaximos)
        atras.pop_front();
    adelante.clear(); // a new step ends what could be redone
}

void Historial::aplicar (const Paso& paso, bool haciaAtras)
{
    const juce::ScopedValueSetter<bool> sinPasos (aplicando, true);
    auto ponerUno = [this, haciaAtras] (const Cambio& c)
    {
        auto* parametro = procesador.getParameters()[c.indice];
        parametro->beginChangeGesture();
        parametro->setValueNotifyingHost (haciaAtras ? c.antes : c.despues);
        parametro->endChangeGesture();
    };
    if (haciaAtras)
        std::for_each (paso.rbegin(), paso.rend(), ponerUno);
    else
        std::for_each (paso.begin(), paso.end(), ponerUno);
}

bool Historial::deshacer()
{
    if (atras.empty())
        return false;
    auto paso = std::move (atras.back());
    atras.pop_back();
    aplicar (paso, true);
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

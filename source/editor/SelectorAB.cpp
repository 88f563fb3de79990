#include "SelectorAB.h"

#include "Controles.h"
#include "EstiloFervox.h"
#include "GeometriaMandos.h"
#include "Primitivas.h"
#include "Vocabulario.h"

#include <tuple>

namespace fervox
{
namespace
{
using geometria::interruptor::margen;
constexpr float hueco = 3.0f; // between the glass and the dark pill of the letter in force
constexpr float alturaLetra = 13.0f;
constexpr float brilloResaltado = 1.25f;  // the glass under the pointer, as the switches'
constexpr juce::uint8 alfaApagada = 0x8C; // the letter not in force
} // namespace

SelectorAB::SelectorAB()
    : juce::Button ("A/B")
{
    ponerActiva (false);
}

void SelectorAB::ponerActiva (bool esB)
{
    if (esB == enB && getTitle().isNotEmpty())
        return;
    enB = esB;
    // Its name says which is in force, as the letters do; pressing it moves to the other.
    setTitle (texto (enB ? "Comparar A/B: en B" : "Comparar A/B: en A"));
    repaint();
}

bool SelectorAB::keyPressed (const juce::KeyPress& tecla)
{
    if (!esPulsacion (tecla) || !isEnabled())
        return false;
    triggerClick();
    return true;
}

void SelectorAB::paintButton (juce::Graphics& g, bool resaltado, bool)
{
    const auto pastilla = getLocalBounds().toFloat().reduced (margen);
    vidrio (g, pastilla, pastilla.getHeight() / 2.0f, resaltado ? brilloResaltado : 1.0f, false);

    auto celdas = pastilla;
    const auto celdaA = celdas.removeFromLeft (pastilla.getWidth() / 2.0f), celdaB = celdas;
    const auto enUso = (enB ? celdaB : celdaA).reduced (hueco);
    oscuroSolido (g, enUso, enUso.getHeight() / 2.0f);

    auto* estilo = dynamic_cast<EstiloFervox*> (&getLookAndFeel());
    if (estilo != nullptr)
        g.setFont (estilo->fuente (alturaLetra));
    for (auto [letra, celda, activa] : { std::tuple ("A", celdaA, !enB), std::tuple ("B", celdaB, enB) })
    {
        g.setColour (activa ? col::amarillo : col::tinta.withAlpha (alfaApagada));
        g.drawText (letra, celda, juce::Justification::centred, false);
    }
}
} // namespace fervox

// The help texts of what the window paints itself, and what a tip must leave in
// view around the control it speaks of.

#include "Ayudas.h"
#include "Editor.h"
#include "Vocabulario.h"

using namespace fervox;

juce::Rectangle<float> Editor::zonaDeAyuda (juce::Point<float> p) const
{
    // A knob with the value it writes; a switch; a character's name; the screens.
    for (const auto* m : { &mandoDrive, &mandoCaracter, &mandoMezcla, &mandoSalida })
    {
        const auto mando = m->slider.getBounds().toFloat();
        const auto lectura = zonaLectura (*m);
        if (mando.contains (p) || lectura.contains (p))
            return mando.getUnion (lectura);
    }
    for (const auto* b : { &botonCompensar, &botonTecho })
        if (b->getBounds().toFloat().contains (p))
            return b->getBounds().toFloat();
    for (int i = 0; i < numCaracteres; ++i)
        if (celdaCaracter (i).contains (p))
            return celdaCaracter (i);
    for (const auto& zona : { pantallaMedidor, pantallaCurva, insigniaZona, enlaceLogo.getBounds().toFloat() })
        if (zona.contains (p))
            return zona;
    return {};
}

juce::String Editor::getTooltip()
{
    return ayudaEn (enLienzo (getMouseXYRelative().toFloat()));
}

juce::String Editor::ayudaEn (juce::Point<float> p)
{
    // A value written beside its knob speaks as the knob does.
    for (auto* m : { &mandoCaracter, &mandoMezcla, &mandoSalida })
        if (zonaLectura (*m).contains (p))
            return m->slider.getTooltip();
    for (int i = 0; i < numCaracteres; ++i)
        if (celdaCaracter (i).contains (p))
            return texto (ayudas::caracteres[i]);
    if (zonaCompensacion().contains (p))
        return texto (ayudas::compensacion);
    if (pantallaMedidor.contains (p))
        return texto (ayudas::medidores);
    if (pantallaCurva.contains (p))
        return texto (ayudas::curva);
    if (insigniaZona.contains (p))
        return texto (ayudas::insignia);
    return {};
}

// The window's menus: the background's sizes, the badge's oversampling choices
// and a knob's own, and the field a knob's menu or read-out opens for typing.

#include "Editor.h"
#include "Preferencias.h"
#include "Vocabulario.h"
#include "Zoom.h"

#include "processor/TextoParametro.h"

#include <algorithm>

using namespace fervox;

namespace
{
// A knob menu's items.
enum ItemMando
{
    itemEscribir = 1,
    itemInicial
};
} // namespace

namespace
{
// The menu's items: each parameter of choices in its own range of IDs, the
// choice's index after it (an ID is never 0).
constexpr int idsPorParametro = 100;
const DescripcionParametro* const parametrosDelMenu[] = { &param::calidad, &param::exportacion };
} // namespace

juce::PopupMenu Editor::menuCalidad()
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&estilo);
    for (int p = 0; p < (int) std::size (parametrosDelMenu); ++p)
    {
        const auto& fila = *parametrosDelMenu[p];
        const float actual = valorParametro (fila.id);
        menu.addSectionHeader (texto (fila.rotulo));
        for (int k = 0; k < fila.numElecciones; ++k)
            menu.addItem ((p + 1) * idsPorParametro + k, texto (fila.elecciones[k].nombre), true,
                          fila.elecciones[k].valor == actual);
    }
    return menu;
}

void Editor::elegirCalidad (int idItem)
{
    const int p = idItem / idsPorParametro - 1, k = idItem % idsPorParametro;
    if (p < 0 || p >= (int) std::size (parametrosDelMenu) || k >= parametrosDelMenu[p]->numElecciones)
        return; // dismissed (0), or no item of ours
    escribirComoGesto (parametrosDelMenu[p]->id, parametrosDelMenu[p]->elecciones[k].valor);
}

namespace
{
// The zoom menu's items: the percentage itself is the ID.
bool esZoomDelMenu (int id)
{
    return std::find (std::begin (zoom::porcentajes), std::end (zoom::porcentajes), id) != std::end (zoom::porcentajes);
}
} // namespace

juce::PopupMenu Editor::menuZoom()
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&estilo);
    menu.addSectionHeader (texto ("TAMAÑO DE LA VENTANA"));
    const int actual = juce::roundToInt (zoom() * 100.0f);
    for (int porcentaje : zoom::porcentajes)
        menu.addItem (porcentaje, juce::String (porcentaje) + " %", true, porcentaje == actual);
    return menu;
}

void Editor::elegirZoom (int idItem)
{
    if (!esZoomDelMenu (idItem))
        return; // dismissed (0), or no item of ours
    const float z = (float) idItem / 100.0f;
    ponerZoom (z);
    preferencias::guardarZoom (z);
    zoomDelUsuario = 0.0f; // written already
}

void Editor::mostrarMenu (juce::PopupMenu menu, juce::Rectangle<float> zonaEnLienzo,
                          std::function<void (Editor&, int)> elegir)
{
    // The editor may be gone when the menu ends: the callback checks.
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this).withTargetScreenArea (
                            lienzoZoom.localAreaToGlobal (zonaEnLienzo.toNearestInt())),
                        [seguro = juce::Component::SafePointer<Editor> (this), elegir = std::move (elegir)] (int id)
                        {
                            if (seguro != nullptr)
                                elegir (*seguro, id);
                        });
}

juce::PopupMenu Editor::menuMando (Mando& m)
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&estilo);
    menu.addSectionHeader (texto (m.fila->rotulo));
    menu.addItem (itemEscribir, texto ("Escribir valor…"));
    menu.addItem (itemInicial, texto ("Valor inicial"));
    // The host's entries carry their own actions.
    if (auto* contexto = getHostContext())
    {
        if (auto delAnfitrion = contexto->getContextMenuForParameter (procesador.parametros.getParameter (m.fila->id)))
        {
            const auto entradas = delAnfitrion->getEquivalentPopupMenu();
            if (entradas.getNumItems() > 0)
            {
                menu.addSectionHeader (texto ("ANFITRIÓN"));
                for (juce::PopupMenu::MenuItemIterator i (entradas); i.next();)
                    menu.addItem (i.getItem());
            }
        }
    }
    return menu;
}

void Editor::escribirValor (Mando& m)
{
    // A field a little larger than the text it replaces, kept on the canvas.
    constexpr float anchoMinimo = 120.0f, altoMinimo = 26.0f;
    const auto lectura = zonaLectura (m);
    const auto zona = lectura
                          .withSizeKeepingCentre (std::max (lectura.getWidth(), anchoMinimo),
                                                  std::max (lectura.getHeight(), altoMinimo))
                          .constrainedWithin (lienzo);
    const auto& fila = *m.fila;
    campo.abrir (
        zona.toNearestInt(), textoParametro::escribir (fila, valorParametro (fila.id)),
        [&fila] (const juce::String& t) { return textoParametro::leer (fila, t); },
        [this, &fila] (float v) { escribirComoGesto (fila.id, v); });
}

void Editor::elegirEnMando (Mando& m, int idItem)
{
    if (idItem == itemEscribir)
        escribirValor (m);
    else if (idItem == itemInicial)
        escribirComoGesto (m.fila->id, m.fila->defecto);
}

// The header's presets and A/B: the preset menu, stepping through the list,
// saving the setting in use under a name, and switching and copying A and B.
// Each of these is one step of the window's history.

#include "Editor.h"
#include "Vocabulario.h"

#include "processor/PresetsFabrica.h"

using namespace fervox;

namespace
{
// The preset menu's items: its actions, then each factory preset and each of
// the user's, by their place in the list, in a range of IDs of their own.
enum ItemPresets
{
    itemGuardar = 1,
    itemAnterior,
    itemSiguiente,
    itemCopiar,
    primerPreset = 1000
};

bool mismoOrigen (const Comparacion::Origen& a, const Comparacion::Origen& b)
{
    return a.deFabrica == b.deFabrica && a.nombre == b.nombre && (a.deFabrica || a.grupo == b.grupo);
}

juce::String letra (Comparacion::Letra l)
{
    return l == Comparacion::Letra::a ? "A" : "B";
}
} // namespace

std::vector<Editor::EntradaPreset> Editor::listaPresets() const
{
    std::vector<EntradaPreset> lista;
    for (int k = 0; k < presets::numDeFabrica; ++k)
        lista.push_back ({ { texto (presets::deFabrica[k].nombre), {}, true }, k, {} });
    for (const auto& p : presets::listar (carpetaPresets))
        lista.push_back ({ { p.nombre, p.grupo, false }, -1, p.archivo });
    return lista;
}

juce::PopupMenu Editor::menuPresets()
{
    const auto lista = listaPresets();
    const auto& enUso = procesador.comparacion.origen();
    juce::PopupMenu menu, grupo;
    menu.setLookAndFeel (&estilo);
    juce::String nombreGrupo;
    auto cerrarGrupo = [&]
    {
        if (nombreGrupo.isNotEmpty())
            menu.addSubMenu (nombreGrupo, grupo);
        grupo = {};
        grupo.setLookAndFeel (&estilo);
    };

    menu.addSectionHeader (texto ("DE FÁBRICA"));
    bool tuyos = false;
    for (int i = 0; i < (int) lista.size(); ++i)
    {
        const auto& e = lista[(size_t) i];
        if (!e.origen.deFabrica && !tuyos)
        {
            menu.addSectionHeader (texto ("TUYOS"));
            tuyos = true;
        }
        if (!e.origen.deFabrica && e.origen.grupo != nombreGrupo)
        {
            cerrarGrupo();
            nombreGrupo = e.origen.grupo;
        }
        (nombreGrupo.isEmpty() ? menu : grupo)
            .addItem (primerPreset + i, e.origen.nombre, true, mismoOrigen (e.origen, enUso));
    }
    cerrarGrupo();
    if (!tuyos)
    {
        menu.addSectionHeader (texto ("TUYOS"));
        menu.addItem (-1, texto ("Aún no has guardado ninguno"), false);
    }

    menu.addSeparator();
    menu.addItem (itemGuardar, texto ("Guardar preset…"));
    menu.addItem (itemAnterior, texto ("Anterior"));
    menu.addItem (itemSiguiente, texto ("Siguiente"));
    menu.addSeparator();
    const auto activa = procesador.comparacion.activa();
    const auto otra = activa == Comparacion::Letra::a ? Comparacion::Letra::b : Comparacion::Letra::a;
    menu.addItem (itemCopiar, texto ("Copiar ") + letra (activa) + texto (" → ") + letra (otra));
    return menu;
}

void Editor::elegirEnPresets (int idItem)
{
    switch (idItem)
    {
        case itemGuardar:
            return guardarPreset();
        case itemAnterior:
            return pasoPreset (-1);
        case itemSiguiente:
            return pasoPreset (+1);
        case itemCopiar:
            return copiarAB();
        default:
            break;
    }
    // The list as it is now: a file may have come or gone while the menu was open.
    const auto lista = listaPresets();
    const int i = idItem - primerPreset;
    if (idItem >= primerPreset && i < (int) lista.size())
        cargarPreset (lista[(size_t) i]);
}

void Editor::pasoPreset (int paso)
{
    const auto lista = listaPresets();
    const int n = (int) lista.size();
    if (n == 0)
        return;
    const auto& enUso = procesador.comparacion.origen();
    int actual = -1;
    for (int i = 0; i < n; ++i)
        if (mismoOrigen (lista[(size_t) i].origen, enUso))
            actual = i;
    // From a setting that is in no preset of the list, the first or the last.
    const int destino = actual < 0 ? (paso > 0 ? 0 : n - 1) : ((actual + paso) % n + n) % n;
    cargarPreset (lista[(size_t) destino]);
}

bool Editor::cargarPreset (const EntradaPreset& e)
{
    presets::Valores valores;
    if (e.deFabrica >= 0)
        valores = presets::valoresDe (presets::deFabrica[e.deFabrica]);
    else
    {
        auto lectura = presets::leer (e.archivo);
        if (!lectura.valores)
        {
            aviso.mostrar ("«" + e.origen.nombre + "»: " + presets::mensaje (lectura.fallo),
                           selectorPresets.getBounds());
            return false;
        }
        valores = std::move (*lectura.valores);
    }
    pasoDeComparacion ([&] (Comparacion& c) { c.cargar (valores, e.origen); }, false);
    return true;
}

void Editor::guardarPreset()
{
    const auto& enUso = procesador.comparacion.origen();
    campo.abrir (selectorPresets.zonaNombre() + selectorPresets.getPosition(), enUso.deFabrica ? "" : enUso.nombre,
                 texto ("Nombre del preset"),
                 [this] (const juce::String& escrito) -> std::optional<juce::String>
                 {
                     const auto nombre = escrito.trim();
                     if (auto fallo = presets::revisarNombre (nombre))
                         return presets::mensaje (*fallo);
                     const auto fallo = escribirPreset (nombre, false);
                     if (fallo == presets::Fallo::yaExiste)
                     {
                         // Asked before it is replaced, in the window's own menu.
                         campo.cerrar();
                         juce::PopupMenu pregunta;
                         pregunta.setLookAndFeel (&estilo);
                         pregunta.addSectionHeader (texto ("YA HAY UN PRESET «") + nombre.toUpperCase() + "»");
                         pregunta.addItem (1, texto ("Reemplazarlo"));
                         pregunta.addItem (2, texto ("Cancelar"));
                         mostrarMenu (pregunta, selectorPresets.getBounds().toFloat(),
                                      [nombre] (Editor& editor, int id)
                                      {
                                          if (id == 1)
                                              editor.guardarComo (nombre, true);
                                      });
                         return std::nullopt;
                     }
                     if (fallo)
                         return presets::mensaje (*fallo);
                     return std::nullopt;
                 });
}

void Editor::guardarComo (const juce::String& nombre, bool reemplazar)
{
    if (auto fallo = escribirPreset (nombre, reemplazar))
        aviso.mostrar (presets::mensaje (*fallo), selectorPresets.getBounds());
}

std::optional<presets::Fallo> Editor::escribirPreset (const juce::String& nombre, bool reemplazar)
{
    // The file is the state as the plug-in saves it once the setting is that
    // preset: a session restored from it names it, unmodified.
    auto& comparacion = procesador.comparacion;
    const auto antes = comparacion.foto();
    comparacion.nombrar ({ nombre, {}, false });
    juce::MemoryBlock bloque;
    procesador.getStateInformation (bloque);
    const auto fallo = presets::guardar (carpetaPresets, {}, nombre, bloque, reemplazar);
    if (fallo)
        comparacion.volver (antes); // the same values: only the name goes back
    mostrarPreset();
    return fallo;
}

void Editor::cambiarAB()
{
    // Undone and redone by switching again: whatever the host has done to
    // either setting since is kept.
    {
        const Historial::SinAnotar sinAnotar (historial);
        procesador.comparacion.cambiar();
    }
    const auto cambiar = [this] { procesador.comparacion.cambiar(); };
    historial.anotar (cambiar, cambiar);
    mostrarPreset();
}

void Editor::copiarAB()
{
    pasoDeComparacion ([] (Comparacion& c) { c.copiarEnLaOtra(); }, true);
}

void Editor::pasoDeComparacion (const std::function<void (Comparacion&)>& hacer, bool laOtra)
{
    auto& comparacion = procesador.comparacion;
    const auto antes = comparacion.foto();
    {
        const Historial::SinAnotar sinAnotar (historial);
        hacer (comparacion);
    }
    const auto despues = comparacion.foto();
    // Undone and redone by putting back only the setting the step changed:
    // whatever the host has done to the other since is kept.
    const auto volverA = [this, laOtra] (const Comparacion::Foto& f)
    {
        auto ahora = procesador.comparacion.foto();
        if (laOtra)
        {
            ahora.otros = f.otros;
            ahora.origenOtro = f.origenOtro;
            ahora.referenciaOtra = f.referenciaOtra;
            ahora.tocadoOtro = f.tocadoOtro;
        }
        else
        {
            ahora.activos = f.activos;
            ahora.origenActivo = f.origenActivo;
            ahora.referenciaActiva = f.referenciaActiva;
            ahora.tocadoActivo = f.tocadoActivo;
        }
        procesador.comparacion.volver (ahora);
    };
    historial.anotar ([volverA, antes] { volverA (antes); }, [volverA, despues] { volverA (despues); });
    mostrarPreset();
}

void Editor::mostrarPreset()
{
    // Called on every tick of the window's timer: it allocates nothing unless something changed.
    static const juce::String sinNombre = texto ("Sin nombre");
    const auto& comparacion = procesador.comparacion;
    const auto& origen = comparacion.origen();
    selectorPresets.ponerNombre (origen.nombre.isNotEmpty() ? origen.nombre : sinNombre, comparacion.modificado());
    selectorAB.ponerActiva (comparacion.activa() == Comparacion::Letra::b);
}

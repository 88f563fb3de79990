/*
 * Builds a processor, brings it to the state the options describe, opens its window and returns a
 * picture of it. The order matters: the saved state comes first, then the choice of A or B, then
 * the single values, so that these land on top of the restored state and in the chosen setting.
 * Focus and typed text come last because they need the window. A refused step fills `error` and
 * returns a null image.
 */
#include "Instantanea.h"

#include "editor/Retrato.h"
#include "processor/Archivos.h"
#include "processor/BibliotecaPresets.h"
#include "processor/Procesador.h"

namespace instantanea
{
juce::Image pintarVentana (const Opciones& o, std::string& error)
{
    Procesador procesador;
    if (!o.estado.empty())
    {
        const auto archivo =
            juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (o.estado.c_str()));
        // Read as a preset is: a file of no state of ours, or too large to be one, is refused.
        juce::MemoryBlock bloque;
        // Reading one byte past the limit lets leerBloque see that a file is too large without
        // loading all of it. A path that fails these checks leaves the block empty.
        if (fervox::esArchivoNormal (archivo))
            if (juce::FileInputStream entrada (archivo); entrada.openedOk())
                entrada.readIntoMemoryBlock (bloque, fervox::presets::tamanoMaximo + 1);
        const auto lectura = fervox::presets::leerBloque (bloque.getData(), bloque.getSize());
        if (!lectura.valores)
        {
            // A missing path or a directory is reported as unreadable; otherwise leerBloque's own
            // reason stands.
            const auto fallo = archivo.existsAsFile() ? lectura.fallo : fervox::presets::Fallo::noSePuedeLeer;
            error = o.estado + ": " + fervox::presets::mensaje (fallo).toStdString();
            return {};
        }
        procesador.setStateInformation (bloque.getData(), (int) bloque.getSize());
    }
    // cambiar() runs only when the letter in force differs from the one asked for.
    if (o.enB != (procesador.comparacion.activa() == fervox::Comparacion::Letra::b))
        procesador.comparacion.cambiar();
    for (const auto& [id, valor] : o.valores)
    {
        auto* parametro = procesador.parametros.getParameter (id);
        if (parametro == nullptr)
        {
            error = "no parameter named " + id;
            return {};
        }
        // The setter takes a value from 0 to 1, so one in the parameter's own units is converted
        // first.
        parametro->setValueNotifyingHost (parametro->convertTo0to1 (valor));
    }
    procesador.nivelEntrada.store (o.picoEntrada);
    procesador.nivelSalida.store (o.picoSalida);
    procesador.compensacionDb.store (o.compensacionDb);

    const auto ventana = fervox::abrirVentanaQuieta (procesador, o.segundos, (float) (o.zoom / 100.0));
    if (o.foco > 0)
    {
        const auto orden = ventana->controlesEnOrden();
        if (o.foco > (int) orden.size())
        {
            error = "no control number " + std::to_string (o.foco);
            return {};
        }
        // Focus numbers start at 1, so number 1 is element 0.
        ventana->mostrarFoco (*orden[(size_t) o.foco - 1]);
    }
    if (!o.escribiendo.empty())
    {
        auto* mando = ventana->mandoDe (o.escribiendo);
        if (mando == nullptr)
        {
            error = "no knob for " + o.escribiendo;
            return {};
        }
        ventana->escribirValor (*mando);
        if (!o.escrito.empty())
            ventana->campoDeValor().setText (juce::String::fromUTF8 (o.escrito.c_str()), false);
    }
    return fervox::retratar (*ventana, (float) o.escala);
}
} // namespace instantanea

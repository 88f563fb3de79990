#include "Instantanea.h"

#include "editor/Retrato.h"
#include "processor/Procesador.h"

namespace instantanea
{
juce::Image pintarVentana (const Opciones& o, std::string& error)
{
    Procesador procesador;
    for (const auto& [id, valor] : o.valores)
    {
        auto* parametro = procesador.parametros.getParameter (id);
        if (parametro == nullptr)
        {
            error = "no parameter named " + id;
            return {};
        }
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

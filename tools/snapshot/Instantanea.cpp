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
    return fervox::retratar (*ventana, (float) o.escala);
}
} // namespace instantanea

#include "Instantanea.h"

#include "editor/Editor.h"
#include "editor/Vocabulario.h"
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

    Editor editor (procesador);
    editor.asentarMedidores();
    editor.ponerReloj (o.segundos);

    const auto escala = (float) o.escala;
    juce::Image imagen (juce::Image::RGB, juce::roundToInt (fervox::lienzo.getWidth() * escala),
                        juce::roundToInt (fervox::lienzo.getHeight() * escala), true);
    juce::Graphics g (imagen);
    g.addTransform (juce::AffineTransform::scale (escala));
    editor.paintEntireComponent (g, true);
    return imagen;
}
} // namespace instantanea

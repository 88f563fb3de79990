#include "CapaEstatica.h"

#include "Composicion.h"
#include "Memoria.h"

#include <cstring>
#include <exception>
#include <map>
#include <memory>
#include <system_error>
#include <utility>

namespace fervox
{
namespace
{
// The layers made so far, by display scale.
struct Guardadas : std::map<float, juce::Image>
{
    static constexpr size_t maximo = 4;
};

Guardadas& guardadas()
{
    static Guardadas capas;
    return capas;
}

// The software renderer on every platform, so that both halves come from the same one.
juce::Image nuevaCapa (int ancho, int alto)
{
    return juce::Image (juce::Image::ARGB, ancho, alto, true, juce::SoftwareImageType());
}

// The marks and the noise over rows [desde, hasta) of the layer, drawn into `capa`,
// which holds the layer's rows from `origen` down.
void decorar (juce::Image& capa, float escala, int desde, int hasta, int origen, const CapaEstatica::Pintores& pintores)
{
    {
        juce::Graphics g (capa);
        g.reduceClipRegion (0, desde - origen, capa.getWidth(), hasta - desde);
        g.addTransform (juce::AffineTransform::scale (escala).translated (0.0f, (float) -origen));
        pintores.decorado (g);
    }
    composicion::teselar (pintores.ruido, capa, desde - origen, hasta - origen, origen);
}

// Every row of `de` into the rows of `a` from `desde` down; both of one width and format.
void copiarFilas (const juce::Image& de, juce::Image& a, int desde)
{
    const juce::Image::BitmapData origen (de, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData destino (a, juce::Image::BitmapData::writeOnly);
    const auto largo = (size_t) destino.width * (size_t) destino.pixelStride;
    for (int y = 0; y < origen.height; ++y)
        std::memcpy (destino.getLinePointer (desde + y), origen.getLinePointer (y), largo);
}

// The helper's share. It holds copies of all it reads; once `abajoHecho` is told, it no
// longer touches `abajo`.
struct ParteDelAyudante
{
    int ancho, alto, mitad;
    float escala;
    CapaEstatica::Pintores pintores;
    std::vector<juce::Image> aPoblar;
    juce::Image abajo;
    std::promise<void> abajoHecho;

    void hacer()
    {
        try
        {
            abajo = nuevaCapa (ancho, alto - mitad); // the bottom half only
            decorar (abajo, escala, mitad, alto, mitad, pintores);
            abajoHecho.set_value();
        }
        catch (...)
        {
            abajoHecho.set_exception (std::current_exception());
            return;
        }
        try
        {
            pintores.sombras();
        }
        catch (...)
        {
            // Only a head start: the painters make what is not kept, and meet the failure there.
        }
        for (const auto& imagen : aPoblar)
            memoria::poblar (imagen);
    }
};
} // namespace

juce::Image CapaEstatica::guardada (float escala)
{
    const auto& capas = guardadas();
    const auto hecha = capas.find (escala);
    return hecha != capas.end() ? hecha->second : juce::Image();
}

CapaEstatica::CapaEstatica (int ancho, int alto, float escala, const Pintores& pintores,
                            std::vector<juce::Image> aPoblar)
    : capa (nuevaCapa (ancho, alto))
{
    const auto parte = std::make_shared<ParteDelAyudante> (
        ParteDelAyudante { ancho, alto, alto / 2, escala, pintores, std::move (aPoblar), {}, {} });
    auto abajo = parte->abajoHecho.get_future();
    try
    {
        ayudante = std::thread ([parte] { parte->hacer(); });
    }
    catch (const std::system_error&)
    {
        parte->hacer(); // no thread to be had: this one does it all
    }

    // This thread's share: the top half; the memory of the bottom half made real while
    // the helper may still draw it; the helper's rows; the painters over the marks, which
    // find the masks that the helper has kept by then and make the others.
    try
    {
        decorar (capa, escala, 0, parte->mitad, 0, pintores);
        memoria::poblar (capa);
        abajo.get();
        copiarFilas (parte->abajo, capa, parte->mitad);
        parte->abajo = {}; // the helper is done with it
        juce::Graphics g (capa);
        g.addTransform (juce::AffineTransform::scale (escala));
        pintores.encima (g);
    }
    catch (...)
    {
        terminar();
        throw;
    }

    auto& capas = guardadas();
    if (capas.size() >= Guardadas::maximo)
        capas.clear();
    capas[escala] = capa;
}

CapaEstatica::~CapaEstatica()
{
    terminar();
}

void CapaEstatica::terminar()
{
    if (ayudante.joinable())
        ayudante.join();
}
} // namespace fervox

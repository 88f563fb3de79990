// The window as fervox-snapshot paints it, compared with reference pictures made by
// the snapshot tool before the window's layers were reworked for speed: any later
// change to how the window is painted must leave what it shows alone. At least
// 99.9 % of the pixels within 2/255 on every channel, none beyond 8/255.
//
// The pictures live in tests/ventana/, made with
//   fervox-snapshot tests/ventana/<name>.png <arguments of the row below>
// and, for the Windows build, whose text GDI draws, in tests/ventana/windows/,
// made the same way with fervox-snapshot.exe under Wine. The zoomed ones came
// later, from scripts/referencias_ventana.sh, which makes them the same way.

#include "Instantanea.h"
#include "Opciones.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
struct Referencia
{
    const char* nombre;
    const char* argumentos;
};

const Referencia referencias[] = {
    { "defecto", "" },
    { "suave", "--set caracter=12 --time 1.3" },
    { "calido", "--set caracter=43 --set drive=4 --time 2.5" },
    { "duro", "--set caracter=75 --set drive=18 --set mezcla=80 --set salida=-1.5 --peaks 0.42,0.89 "
              "--compensation -4.6 --time 6" },
    { "clip", "--set caracter=94 --set drive=30 --set compensar=0 --set techo=0 --peaks 0.7,1.2 --time 13.7" },
    { "medidores", "--peaks 0.05,0.999 --compensation 2.4 --time 47.9" },
};

constexpr int toleranciaComun = 2;  // per channel, out of 255
constexpr int toleranciaMaxima = 8; // per channel, for any pixel
constexpr double parteComun = 0.999;

struct Caso
{
    Referencia referencia;
    int escala;
    int zoom; // percent
};

// "defecto-1.png" at 100 %, "defecto-1-zoom150.png" at any other zoom.
std::string nombreDe (const Caso& caso)
{
    return std::string (caso.referencia.nombre) + "-" + std::to_string (caso.escala) +
           (caso.zoom == 100 ? "" : "-zoom" + std::to_string (caso.zoom));
}

class VentanaReferenciaTest : public ::testing::TestWithParam<Caso>
{
};

TEST_P (VentanaReferenciaTest, TheWindowLooksAsItsReferencePicture)
{
    const auto caso = GetParam();
    const auto archivo = juce::File (FERVOX_REFERENCIAS_VENTANA).getChildFile (nombreDe (caso) + ".png");

    std::vector<std::string> argumentos { "x.png", "--scale", std::to_string (caso.escala), "--zoom",
                                          std::to_string (caso.zoom) };
    for (const auto& a : juce::StringArray::fromTokens (caso.referencia.argumentos, false))
        argumentos.push_back (a.toStdString());
    const auto lectura = instantanea::leerOpciones (argumentos);
    ASSERT_TRUE (lectura.opciones.has_value()) << lectura.error;
    std::string error;
    const auto imagen = instantanea::pintarVentana (*lectura.opciones, error);
    ASSERT_TRUE (error.empty()) << error;

    // scripts/referencias_ventana.sh renews the pictures it names this way.
    if (std::getenv ("FERVOX_RENOVAR_REFERENCIAS") != nullptr)
    {
        archivo.deleteFile();
        juce::FileOutputStream salida (archivo);
        ASSERT_TRUE (salida.openedOk() && juce::PNGImageFormat().writeImageToStream (imagen, salida))
            << archivo.getFullPathName();
        return;
    }
    const auto referencia = juce::ImageFileFormat::loadFrom (archivo);
    ASSERT_TRUE (referencia.isValid()) << archivo.getFullPathName();
    ASSERT_EQ (imagen.getBounds(), referencia.getBounds());

    const juce::Image::BitmapData a (imagen, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData b (referencia, juce::Image::BitmapData::readOnly);
    long fuera = 0;
    int peor = 0;
    juce::Point<int> dondePeor;
    for (int y = 0; y < a.height; ++y)
    {
        for (int x = 0; x < a.width; ++x)
        {
            const auto p = a.getPixelColour (x, y), q = b.getPixelColour (x, y);
            const int d = std::max ({ std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                      std::abs (p.getBlue() - q.getBlue()) });
            fuera += d > toleranciaComun ? 1 : 0;
            if (d > peor)
            {
                peor = d;
                dondePeor = { x, y };
            }
        }
    }
    const double total = (double) a.width * a.height;
    EXPECT_LE ((double) fuera, (1.0 - parteComun) * total) << fuera << " pixels beyond " << toleranciaComun;
    EXPECT_LE (peor, toleranciaMaxima) << "at " << dondePeor.toString();
}

std::vector<Caso> casos()
{
    std::vector<Caso> c;
    for (int escala : { 1, 2 })
        for (const auto& r : referencias)
            c.push_back ({ r, escala, 100 });
    // Zoomed on a display of scale 1: the layers are made at the window's new size.
    for (int zoom : { 150, 200 })
        for (const auto& r : { referencias[0], referencias[3] })
            c.push_back ({ r, 1, zoom });
    return c;
}

INSTANTIATE_TEST_SUITE_P (Estados, VentanaReferenciaTest, ::testing::ValuesIn (casos()),
                          [] (const ::testing::TestParamInfo<Caso>& caso)
                          {
                              auto nombre = nombreDe (caso.param);
                              nombre.erase (std::remove (nombre.begin(), nombre.end(), '-'), nombre.end());
                              return nombre;
                          });
} // namespace

// fervox-snapshot: a picture of the plug-in's window, painted offscreen.

#include "Instantanea.h"
#include "Opciones.h"

#include <juce_events/juce_events.h>

#include <cstdio>

namespace
{
constexpr int salidaBien = 0;
constexpr int salidaFallo = 1;
constexpr int salidaUso = 2;

void error (const std::string& texto)
{
    std::fprintf (stderr, "fervox-snapshot: error: %s\n", texto.c_str());
}
} // namespace

int main (int argc, char** argv)
{
    // argv[0], the program's name, is skipped.
    const auto lectura = instantanea::leerOpciones (std::vector<std::string> (argv + 1, argv + argc));
    if (!lectura.opciones)
    {
        // A usage error sends the help to stderr and exits with 2, while help that was asked for
        // goes to stdout with 0.
        error (lectura.error);
        std::fputs (instantanea::textoAyuda().c_str(), stderr);
        return salidaUso;
    }
    const auto& o = *lectura.opciones;
    if (o.ayuda)
    {
        std::fputs (instantanea::textoAyuda().c_str(), stdout);
        return salidaBien;
    }

    // Must outlive the processor, the window and the image, which rely on JUCE being initialised.
    // Placed after the parsing, so help and usage errors start no GUI.
    juce::ScopedJuceInitialiser_GUI juce;
    std::string fallo;
    const auto imagen = instantanea::pintarVentana (o, fallo);
    if (!fallo.empty())
    {
        error (fallo);
        return salidaFallo;
    }

    const juce::File destino (juce::File::getCurrentWorkingDirectory().getChildFile (o.salida));
    // FileOutputStream appends to an existing file, so without this the new PNG would follow the
    // old one's bytes.
    destino.deleteFile();
    juce::FileOutputStream flujo (destino);
    juce::PNGImageFormat png;
    if (!flujo.openedOk() || !png.writeImageToStream (imagen, flujo))
    {
        error ("cannot write " + o.salida);
        return salidaFallo;
    }
    return salidaBien;
}

// Writes fervox-render's manual page and bash completion at build time, from
// their templates in paquete/ and the renderer's option table.
//
//   fervox-render-documentos MANUAL.in MANUAL COMPLETION.in COMPLETION

#include "Documentos.h"

#include <fstream>
#include <iostream>
#include <sstream>

namespace
{
bool leer (const char* ruta, std::string& texto)
{
    std::ifstream f (ruta, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    texto = s.str();
    return f.good() || f.eof();
}

// Writes a file; the name is a build output, so a failure stops the build.
bool escribir (const char* ruta, const std::string& texto)
{
    std::ofstream f (ruta, std::ios::binary | std::ios::trunc);
    f << texto;
    f.close();
    return f.good();
}

bool escribirDesde (const char* plantilla, const char* destino,
                    std::string (*rellenar) (const std::string&, std::string&))
{
    std::string texto, error;
    if (!leer (plantilla, texto) || texto.empty())
        error = "cannot read it";
    else if (texto = rellenar (texto, error); error.empty() && !escribir (destino, texto))
        error = std::string ("cannot write ") + destino;
    if (!error.empty())
        std::cerr << "fervox-render-documentos: " << plantilla << ": " << error << "\n";
    return error.empty();
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 5)
    {
        std::cerr << "usage: fervox-render-documentos MANUAL.in MANUAL COMPLETION.in COMPLETION\n";
        return 2;
    }
    const auto manual = [] (const std::string& plantilla, std::string& error)
    { return render::paginaManual (plantilla, FERVOX_VERSION, error); };
    const bool bien = escribirDesde (argv[1], argv[2], manual) && escribirDesde (argv[3], argv[4], render::completado);
    return bien ? 0 : 1;
}

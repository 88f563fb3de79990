/*
 * Stores presets on disk, one state block per file, and turns such a file back into values for the
 * sound's parameters. Names go through revisarNombre both when saving and when listing, so a file
 * whose name could not be saved here is not listed either. Reading runs from leer, which checks
 * the file and its size, to leerBloque, which parses the bytes and also serves blocks already in
 * memory. Nothing is kept between calls, and failures come back as a Fallo that mensaje turns into
 * text.
 */
#include "BibliotecaPresets.h"

#include "Archivos.h"
#include "LectorEstado.h"
#include "Parametros.h"

#include <algorithm>

namespace fervox::presets
{
namespace
{
// A name as it sorts: without case, and its accented letters as their plain ones.
juce::String paraOrdenar (const juce::String& nombre)
{
    // The two strings are matched position by position, so they must stay the same length.
    // Lowering the case first means capitals need no entries: "Ñ" becomes "ñ" and then "n".
    return nombre.toLowerCase().replaceCharacters (juce::String::fromUTF8 ("áàäâéèëêíìïîóòöôúùüûñç"),
                                                   "aaaaeeeeiiiioooouuuunc");
}

// Joins the names into a path without checking them, so guardar calls revisarNombre on both first.
juce::File archivoDe (const juce::File& carpeta, const juce::String& grupo, const juce::String& nombre)
{
    return (grupo.isEmpty() ? carpeta : carpeta.getChildFile (grupo)).getChildFile (nombre + extension);
}
} // namespace

juce::File carpetaUsuario()
{
    // Only builds the path; guardar creates the missing folders when a preset is saved.
    return carpetaDelUsuario (Guardado::datos).getChildFile ("Presets");
}

std::vector<Preset> listar (const juce::File& carpeta)
{
    // A folder that does not exist yet gives an empty list, not a failure.
    std::vector<Preset> lista;
    auto anadir = [&lista] (const juce::File& dentro, const juce::String& grupo)
    {
        for (const auto& f : dentro.findChildFiles (juce::File::findFiles, false, juce::String ("*") + extension))
            if (esArchivoNormal (f) && !revisarNombre (f.getFileNameWithoutExtension()))
                lista.push_back ({ grupo, f.getFileNameWithoutExtension(), f });
    };
    anadir (carpeta, {});
    // Linked folders are skipped, so the listing stays inside the presets folder.
    for (const auto& sub : carpeta.findChildFiles (juce::File::findDirectories, false))
        if (!sub.isSymbolicLink() && !revisarNombre (sub.getFileName()))
            anadir (sub, sub.getFileName());
    std::sort (lista.begin(), lista.end(),
               [] (const Preset& a, const Preset& b)
               {
                   // An empty group sorts before the others and nothing sorts before it, which
                   // keeps the ungrouped presets at the top.
                   if (a.grupo != b.grupo)
                       return a.grupo.isEmpty() ||
                              (!b.grupo.isEmpty() && paraOrdenar (a.grupo) < paraOrdenar (b.grupo));
                   return paraOrdenar (a.nombre) < paraOrdenar (b.nombre);
               });
    return lista;
}

juce::String mensaje (Fallo f)
{
    switch (f)
    {
        case Fallo::nombreVacio:
            return juce::String::fromUTF8 ("Escribe un nombre.");
        case Fallo::nombreNoValido:
            return juce::String::fromUTF8 ("Ese nombre no vale: sin «/», «\\», «..» ni signos raros.");
        case Fallo::yaExiste:
            return juce::String::fromUTF8 ("Ya hay un preset con ese nombre.");
        case Fallo::noSePuedeEscribir:
            return juce::String::fromUTF8 ("No se puede escribir en la carpeta de presets.");
        case Fallo::noSePuedeLeer:
            return juce::String::fromUTF8 ("No se puede leer el archivo.");
        case Fallo::vacio:
            return juce::String::fromUTF8 ("El archivo está vacío.");
        case Fallo::enorme:
            return juce::String::fromUTF8 ("El archivo es demasiado grande para ser un preset.");
        case Fallo::ajeno:
            return juce::String::fromUTF8 ("El archivo no es un preset de Fervox 808 o está dañado.");
    }
    return {};
}

std::optional<Fallo> revisarNombre (const juce::String& nombre, bool vacioVale)
{
    // guardar passes vacioVale for the group, where empty means the top folder.
    if (nombre.isEmpty())
        return vacioVale ? std::nullopt : std::optional<Fallo> (Fallo::nombreVacio);
    if (nombre.length() > nombreMaximo || nombre == "." || nombre == ".." || nombre.contains ("..") ||
        nombre.endsWithChar ('.') || nombre.endsWithChar (' ') || nombre.startsWithChar (' '))
        return Fallo::nombreNoValido;
    for (const auto c : nombre)
        if (c < 0x20 || c == 0x7F || juce::String ("/\\:*?\"<>|").containsChar (c))
            return Fallo::nombreNoValido;
    // The names Windows keeps for its devices, with any extension.
    const auto base = nombre.upToFirstOccurrenceOf (".", false, false).trimEnd().toUpperCase();
    // The part before the first dot is what counts, so "con.bajo" is refused as CON.
    for (const char* reservado : { "CON", "PRN", "AUX", "NUL" })
        if (base == reservado)
            return Fallo::nombreNoValido;
    // "COM1" is refused, while "COM10" (five characters) and "COMA" (no digit) pass.
    if ((base.startsWith ("COM") || base.startsWith ("LPT")) && base.length() == 4 &&
        juce::CharacterFunctions::isDigit (base[3]))
        return Fallo::nombreNoValido;
    return std::nullopt;
}

Lectura leerBloque (const void* datos, size_t tamano)
{
    if (tamano == 0)
        return { std::nullopt, Fallo::vacio };
    // Tested before the size is narrowed to int for the parser.
    if ((juce::int64) tamano > tamanoMaximo)
        return { std::nullopt, Fallo::enorme };
    const auto arbol = estado::leerArbol (datos, (int) tamano);
    if (!arbol.isValid())
        return { std::nullopt, Fallo::ajeno };
    Valores valores;
    for (const auto& fila : tablaParametros)
    {
        if (!esDeSonido (fila))
            continue;
        // Looks at the root's direct children, so the lists nested under AB are not taken for the
        // preset's values.
        const auto hijo = arbol.getChildWithProperty ("id", juce::String (fila.id));
        if (hijo.isValid() && hijo.hasProperty ("value"))
        {
            // Limited as a double, before narrowing: 1e300 ends at the maximum instead of
            // overflowing a float.
            const auto v = (double) hijo.getProperty ("value");
            // As the parameter would hold it: within its range.
            valores[fila.id] = (float) juce::jlimit ((double) fila.minimo, (double) fila.maximo, v);
        }
    }
    if (valores.empty())
        return { std::nullopt, Fallo::ajeno };
    // The Fallo here is a filler; callers must look at valores first.
    return { std::move (valores), Fallo::ajeno };
}

Lectura leer (const juce::File& archivo)
{
    if (!esArchivoNormal (archivo))
        return { std::nullopt, Fallo::noSePuedeLeer };
    if (archivo.getSize() > tamanoMaximo)
        return { std::nullopt, Fallo::enorme };
    juce::FileInputStream entrada (archivo);
    if (!entrada.openedOk())
        return { std::nullopt, Fallo::noSePuedeLeer };
    // Never more than the bound, whatever the size said (a file may grow while read).
    juce::MemoryBlock bloque;
    // The extra byte lets leerBloque notice a file that grew: 1048577 bytes come back as enorme,
    // where stopping at 1048576 would pass off a cut block as whole.
    entrada.readIntoMemoryBlock (bloque, tamanoMaximo + 1);
    return leerBloque (bloque.getData(), bloque.getSize());
}

std::optional<Fallo> guardar (const juce::File& carpeta, const juce::String& grupo, const juce::String& nombre,
                              const juce::MemoryBlock& bloque, bool reemplazar)
{
    if (auto f = revisarNombre (nombre))
        return f;
    if (auto f = revisarNombre (grupo, true))
        return f;
    const auto destino = archivoDe (carpeta, grupo, nombre);
    if (destino.exists() && !reemplazar)
        return Fallo::yaExiste;
    // Needed before the temporary file, which is created in this same folder.
    if (!destino.getParentDirectory().createDirectory())
        return Fallo::noSePuedeEscribir;
    juce::TemporaryFile temporal (destino);
    // The data goes to the temporary file first, so a failed write leaves an existing preset as it
    // was.
    if (!temporal.getFile().replaceWithData (bloque.getData(), bloque.getSize()) ||
        !temporal.overwriteTargetFileWithTemporary())
        return Fallo::noSePuedeEscribir;
    return std::nullopt;
}
} // namespace fervox::presets

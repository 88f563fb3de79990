// The embedded resources and the editor's vocabulary.

#include "editor/Vocabulario.h"

#include <BinaryData.h>
#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// Checks the binary resources by name, pointer, size and content, then the editor's shared
// constants. The name tables are walked first and each entry is looked up through both functions;
// near misses must then fail cleanly. The logo is decoded from the same bytes. The Vocabulario
// tests need no processor or window, since they only call functions and compare constants.
TEST (Recursos, NamesTablesAndLookupsAgree)
{
    const char* nombres[] = { "fervox808_png", "PlusJakartaSans500_ttf", "PlusJakartaSans700_ttf",
                              "PlusJakartaSans800_ttf" };
    const char* ficheros[] = { "fervox808.png", "PlusJakartaSans-500.ttf", "PlusJakartaSans-700.ttf",
                               "PlusJakartaSans-800.ttf" };
    // Fatal, because the loop below indexes both tables up to 3.
    ASSERT_EQ (BinaryData::namedResourceListSize, 4);
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE (nombres[i]);
        EXPECT_STREQ (BinaryData::namedResourceList[i], nombres[i]);
        EXPECT_STREQ (BinaryData::originalFilenames[i], ficheros[i]);
        EXPECT_STREQ (BinaryData::getNamedResourceOriginalFilename (nombres[i]), ficheros[i]);
        // Starts at -1, so a lookup that left the size unwritten would fail the checks below.
        int bytes = -1;
        const char* datos = BinaryData::getNamedResource (nombres[i], bytes);
        ASSERT_NE (datos, nullptr);
        EXPECT_GT (bytes, 0);
        EXPECT_EQ (datos[bytes], 0); // a terminating zero beyond the counted bytes
    }

    int bytes = -1;
    const char* png = BinaryData::getNamedResource ("fervox808_png", bytes);
    EXPECT_EQ (png, BinaryData::fervox808_png);
    EXPECT_EQ (bytes, BinaryData::fervox808_pngSize);
    EXPECT_EQ (std::memcmp (png, "\x89PNG\r\n\x1a\n", 8), 0);
}

TEST (Recursos, LookupsAreExactAndCaseSensitive)
{
    // A file name instead of a resource name, two changes of case, and an empty name.
    for (const char* nombre : { "fervox808.png", "fervox808_PNG", "plusjakartasans700_ttf", "" })
    {
        SCOPED_TRACE (nombre);
        int bytes = -1;
        EXPECT_EQ (BinaryData::getNamedResource (nombre, bytes), nullptr);
        EXPECT_EQ (bytes, 0);
        EXPECT_EQ (BinaryData::getNamedResourceOriginalFilename (nombre), nullptr);
    }
}

TEST (Recursos, TheLogoIsAnRgbaPictureOf847By288)
{
    const auto logo =
        juce::ImageFileFormat::loadFrom (BinaryData::fervox808_png, (size_t) BinaryData::fervox808_pngSize);
    ASSERT_TRUE (logo.isValid());
    EXPECT_EQ (logo.getWidth(), 847);
    EXPECT_EQ (logo.getHeight(), 288);
    EXPECT_TRUE (logo.hasAlphaChannel());
    EXPECT_EQ (logo.getPixelAt (0, 0).getAlpha(), 0); // ink on transparency
    // Colour type 6 (RGBA) in the header.
    EXPECT_EQ ((unsigned char) BinaryData::fervox808_png[25], 6);
}

TEST (Vocabulario, CharacterBandsAndNames)
{
    const struct
    {
        float caracter;
        int indice;
    } bandas[] = {
        { 0, 0 }, { 24, 0 }, { 24.99f, 0 }, { 25, 1 }, { 61, 1 }, { 62, 2 }, { 87, 2 }, { 88, 3 }, { 100, 3 }
    };
    // Both sides of each threshold: 24.99 still gives 0 and 25 gives 1, so nothing is rounded
    // first.
    for (const auto& b : bandas)
        EXPECT_EQ (fervox::indiceCaracter (b.caracter), b.indice) << b.caracter;

    EXPECT_EQ (fervox::texto (fervox::caracteres[1].nombre).length(), 6); // "Cálido", the accent one character
    EXPECT_EQ (fervox::texto (fervox::caracteres[1].mayusculas).length(), 6);
    EXPECT_EQ (fervox::texto (fervox::caracteres[1].mayusculas)[1], (juce::juce_wchar) 0xC1); // Á
}

TEST (Vocabulario, CardsMirrorEachOtherAndScreensSitInside)
{
    // In a width of 900 the right margin equals the left one. The comparison is exact, with no
    // tolerance.
    EXPECT_EQ (900.0f - fervox::tarjetaDer.getRight(), fervox::tarjetaIzq.getX());
    EXPECT_EQ (fervox::tarjetaIzq.getBottom() - fervox::pantallaCurva.getBottom(), 16.0f);
    EXPECT_EQ (fervox::tarjetaDer.getBottom() - fervox::pantallaMedidor.getBottom(), 16.0f);
    EXPECT_TRUE (fervox::tarjetaIzq.contains (fervox::pantallaCurva));
    EXPECT_TRUE (fervox::tarjetaDer.contains (fervox::pantallaMedidor));
}
} // namespace

// The painted window, checked on real offscreen renders of the real Editor: the
// layer caches and when they are rebuilt, the noise tile, and pixel probes where
// the design fixes geometry and colour. The read-out texts are checked through
// the functions that make them.

#include "Banco.h"
#include "BancoEditor.h"
#include "editor/Composicion.h"
#include "editor/Lecturas.h"
#include "editor/Vocabulario.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
namespace id = fervox::idParam;
namespace col = fervox::col;
namespace lectura = fervox::lectura;

const juce::Rectangle<float> areaCurva { 70.0f, 294.0f, 190.0f, 86.0f };

bool amarilloVivo (juce::Colour c)
{
    return c.getRed() > 200 && c.getGreen() > 170 && c.getBlue() < 110;
}

bool oscuro (juce::Colour c)
{
    return c.getRed() < 0x40 && c.getGreen() < 0x40 && c.getBlue() < 0x40;
}

bool rojizo (juce::Colour c)
{
    return c.getRed() > 160 && c.getGreen() < 120 && c.getBlue() < 100;
}

bool blanquecino (juce::Colour c)
{
    return c.getRed() > 150 && c.getGreen() > 150 && c.getBlue() > 150;
}

// Whether any pixel of the area passes the test.
template <typename Prueba>
bool alguno (const juce::Image& img, juce::Rectangle<int> zona, Prueba prueba)
{
    for (int y = zona.getY(); y < zona.getBottom(); ++y)
        for (int x = zona.getX(); x < zona.getRight(); ++x)
            if (prueba (img.getPixelAt (x, y)))
                return true;
    return false;
}

class PinturaTest : public ::testing::Test
{
protected:
    Procesador procesador;
    std::unique_ptr<Editor> editor { dynamic_cast<Editor*> (procesador.createEditor()) };

    void fijar (const char* nombre, float valor) { banco::fijar (procesador, nombre, valor); }
};

// ---- Layers -----------------------------------------------------------------

struct Escala
{
    float s;
    int ancho, alto;
};

class EscalaTest : public PinturaTest, public ::testing::WithParamInterface<Escala>
{
};

TEST_P (EscalaTest, TheLayersAreMadeAtTheDisplaysPhysicalResolution)
{
    const auto e = GetParam();
    const auto imagen = fervox::retratar (*editor, e.s);
    EXPECT_EQ (imagen.getWidth(), e.ancho);

    const auto& cache = SondaEditor::fondoCache (*editor);
    const auto& compuesto = SondaEditor::fondoAnimado (*editor);
    EXPECT_EQ (cache.getBounds(), juce::Rectangle<int> (e.ancho, e.alto));
    EXPECT_EQ (compuesto.getBounds(), juce::Rectangle<int> (e.ancho, e.alto));
    EXPECT_EQ (SondaEditor::fondoReducido (*editor).getBounds(), juce::Rectangle<int> (150, 80));
    EXPECT_FLOAT_EQ (SondaEditor::escalaCache (*editor), e.s);
    EXPECT_EQ (SondaEditor::tiempoFondo (*editor), 0.0);

    // The noise is laid one tile pixel per physical pixel, from the layer's top-left corner:
    // in a patch above the drive knob that no other static mark reaches (inside the
    // vignette's clear middle, above the halo, the shadows and the monogram, away from the
    // striped corners) the layer is the tile itself, pixel for pixel, at every scale.
    const auto& tesela = SondaEditor::tesela();
    const auto parche = (juce::Rectangle<float> (380.0f, 20.0f, 140.0f, 14.0f) * e.s).toNearestInt();
    int distintos = 0, blancas = 0, tintas = 0;
    for (int y = parche.getY(); y < parche.getBottom(); ++y)
    {
        for (int x = parche.getX(); x < parche.getRight(); ++x)
        {
            const auto mota = tesela.getPixelAt (x % tesela.getWidth(), y % tesela.getHeight());
            distintos += cache.getPixelAt (x, y) != mota ? 1 : 0;
            blancas += mota.getAlpha() == 0x1A ? 1 : 0;
            tintas += mota.getAlpha() == 0x12 ? 1 : 0;
        }
    }
    EXPECT_EQ (distintos, 0);
    EXPECT_GT (blancas, 0);
    EXPECT_GT (tintas, 0);
}

INSTANTIATE_TEST_SUITE_P (Escalas, EscalaTest,
                          ::testing::Values (Escala { 1.0f, 900, 480 }, Escala { 1.25f, 1125, 600 },
                                             Escala { 2.0f, 1800, 960 }));

TEST_F (PinturaTest, TheCompositeIsRedrawnOnlyWhenTheClockTheKnobsOrTheScaleMove)
{
    const juce::Colour marca { 0xFF00FF00 };
    fervox::retratar (*editor);
    auto* cache = SondaEditor::fondoCache (*editor).getPixelData();
    const auto original = SondaEditor::fondoCache (*editor).getPixelAt (5, 5);
    SondaEditor::fondoCache (*editor).setPixelAt (5, 5, marca);

    // Nothing moved: the composite is copied as it is.
    SondaEditor::fondoAnimado (*editor).setPixelAt (10, 10, marca);
    EXPECT_EQ (fervox::retratar (*editor).getPixelAt (10, 10), marca);

    // A knob turned, or the clock moved: the composite is redrawn over the same static layer.
    const std::function<void()> cambios[] = { [this] { fijar (id::mezcla, 40.0f); },
                                              [this] { editor->ponerReloj (0.1); } };
    for (const auto& cambio : cambios)
    {
        SondaEditor::fondoAnimado (*editor).setPixelAt (10, 10, marca);
        cambio();
        fervox::retratar (*editor);
        EXPECT_NE (SondaEditor::fondoAnimado (*editor).getPixelAt (10, 10), marca);
        EXPECT_EQ (SondaEditor::fondoAnimado (*editor).getPixelAt (5, 5), marca);
        EXPECT_EQ (SondaEditor::fondoCache (*editor).getPixelData(), cache);
    }
    EXPECT_EQ (SondaEditor::tiempoFondo (*editor), 0.1);

    // Another display scale: a new static layer, and a new composite though the clock stood still.
    fervox::retratar (*editor, 2.0f);
    EXPECT_NE (SondaEditor::fondoCache (*editor).getPixelData(), cache);
    EXPECT_EQ (SondaEditor::fondoAnimado (*editor).getWidth(), 1800);
    EXPECT_NE (SondaEditor::fondoAnimado (*editor).getPixelAt (5, 5), marca);

    // And back: the static layer kept for that scale, the composite redrawn.
    SondaEditor::fondoAnimado (*editor).setPixelAt (10, 10, marca);
    fervox::retratar (*editor);
    EXPECT_EQ (SondaEditor::fondoCache (*editor).getPixelData(), cache);
    EXPECT_NE (SondaEditor::fondoAnimado (*editor).getPixelAt (10, 10), marca);

    SondaEditor::fondoCache (*editor).setPixelAt (5, 5, original); // the layer is shared by every window
}

TEST_F (PinturaTest, EveryWindowAtAScaleSharesOneStaticLayer)
{
    for (const float escala : { 1.0f, 2.0f })
    {
        fervox::retratar (*editor, escala);
        Editor otro (procesador);
        fervox::retratar (otro, escala);
        EXPECT_EQ (SondaEditor::fondoCache (otro).getPixelData(), SondaEditor::fondoCache (*editor).getPixelData());
    }
}

// The live layer (texts, curve and knobs) is kept between repaints. After each change
// the window must look exactly as a window opened afresh on the same settings, with no
// trace of what the layer held before.
struct CambioVivo
{
    const char* nombre;
    std::function<void (Procesador&)> cambiar;
    float escala; // of the paint after the change
};

void PrintTo (const CambioVivo& c, std::ostream* os)
{
    *os << c.nombre << " at scale " << c.escala;
}

class CapaVivaTest : public PinturaTest, public ::testing::WithParamInterface<CambioVivo>
{
};

TEST_P (CapaVivaTest, AfterAChangeTheWindowLooksAsAFreshOne)
{
    const auto& caso = GetParam();
    for (auto escala : { 1.0f, 2.0f }) // the caches made at both scales, the last one at 2
        fervox::retratar (*editor, escala);
    fervox::retratar (*editor, caso.escala);

    caso.cambiar (procesador);
    fervox::retratar (*editor, caso.escala); // a repaint may come before a knob follows a host's change
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50); // which it does asynchronously
    editor->ponerReloj (0.0);                                       // where the timer's ticks took it from
    const auto visto = fervox::retratar (*editor, caso.escala);

    const std::unique_ptr<Editor> nuevo { dynamic_cast<Editor*> (procesador.createEditor()) };
    const auto esperado = fervox::retratar (*nuevo, caso.escala);
    int distintos = 0;
    for (int y = 0; y < visto.getHeight(); ++y)
        for (int x = 0; x < visto.getWidth(); ++x)
            distintos += visto.getPixelAt (x, y) != esperado.getPixelAt (x, y) ? 1 : 0;
    EXPECT_EQ (distintos, 0);
}

// A host sets a parameter from a thread of its own; the knob follows on the message thread.
void desdeOtroHilo (Procesador& p, const char* id, float valor)
{
    std::thread ([&p, id, valor] { banco::fijar (p, id, valor); }).join();
}

INSTANTIATE_TEST_SUITE_P (
    Cambios, CapaVivaTest,
    ::testing::Values (CambioVivo { "drive_down", [] (Procesador& p) { banco::fijar (p, id::drive, 0.0f); }, 1.0f },
                       CambioVivo { "drive_up", [] (Procesador& p) { banco::fijar (p, id::drive, 30.0f); }, 2.0f },
                       CambioVivo { "character", [] (Procesador& p) { banco::fijar (p, id::caracter, 94.0f); }, 1.0f },
                       CambioVivo { "mix", [] (Procesador& p) { banco::fijar (p, id::mezcla, 3.0f); }, 2.0f },
                       CambioVivo { "output", [] (Procesador& p) { banco::fijar (p, id::salida, -17.5f); }, 1.0f },
                       CambioVivo { "host_thread", [] (Procesador& p) { desdeOtroHilo (p, id::salida, 9.0f); }, 1.0f },
                       CambioVivo { "host_thread_2x", [] (Procesador& p) { desdeOtroHilo (p, id::drive, 3.0f); },
                                    2.0f },
                       CambioVivo { "scale_only", [] (Procesador&) {}, 1.0f }),
    [] (const ::testing::TestParamInfo<CambioVivo>& caso) { return std::string (caso.param.nombre); });

// The composite's row kernel, four pixels at a time, against its plain loop: the same
// bytes for any weights and premultiplied layers, on rows whose lengths leave tails.
TEST (Composicion, TheRowKernelWritesWhatThePlainLoopWrites)
{
    namespace d = fervox::composicion::detalle;
    juce::Random azar (15);
    auto premultiplicado = [&azar] (std::vector<std::uint8_t>& fila)
    {
        for (size_t i = 0; i < fila.size(); i += 4)
        {
            const int alfa = azar.nextInt (4) == 0 ? 0 : azar.nextInt (256); // a quarter transparent
            for (int c = 0; c < 3; ++c)
                fila[i + (size_t) c] = (std::uint8_t) azar.nextInt (alfa + 1);
            fila[i + 3] = (std::uint8_t) alfa;
        }
    };
    for (const int ancho : { 1, 5, 7, 8, 37, 64 })
    {
        for (const unsigned peso : { 0u, 1u, 128u, 255u })
        {
            for (const bool conViva : { false, true })
            {
                SCOPED_TRACE (juce::String (ancho) + " pixels, weight " + juce::String (peso) +
                              (conViva ? " with" : " without") + " the live layer");
                const auto n = (size_t) ancho * 4;
                std::vector<std::uint8_t> arriba (n), abajo (n), estatica (n), viva (n);
                for (auto* fila : { &arriba, &abajo })
                    for (auto& b : *fila)
                        b = (std::uint8_t) azar.nextInt (256);
                premultiplicado (estatica);
                premultiplicado (viva);

                std::vector<std::uint8_t> rapida ((size_t) ancho * 3), lenta (rapida.size());
                d::Fila fila { arriba.data(), abajo.data(), peso, estatica.data(), viva.data(), rapida.data(), ancho };
                d::racha (fila, 0, ancho, conViva);
                fila.salida = lenta.data();
                for (int x = 0; x < ancho; ++x)
                    d::pixel (fila, x, conViva);
                EXPECT_EQ (rapida, lenta);
            }
        }
    }
}

TEST_F (PinturaTest, TheNoiseTileIsBuiltOnceForEveryWindow)
{
    fervox::retratar (*editor);
    const auto* primera = SondaEditor::tesela().getPixelData();
    editor.reset();
    editor.reset (dynamic_cast<Editor*> (procesador.createEditor()));
    fervox::retratar (*editor);
    EXPECT_EQ (SondaEditor::tesela().getPixelData(), primera);

    // The same specks on every run: seeded with 808, row by row.
    const auto& tesela = SondaEditor::tesela();
    ASSERT_EQ (tesela.getBounds(), juce::Rectangle<int> (256, 256));
    juce::Random azar (808);
    int distintos = 0, blancos = 0, tintas = 0;
    for (int y = 0; y < 256; ++y)
    {
        for (int x = 0; x < 256; ++x)
        {
            const float v = azar.nextFloat();
            const auto esperado = v < 0.07f   ? juce::Colours::white.withAlpha ((juce::uint8) 0x1A)
                                  : v < 0.18f ? col::tinta.withAlpha ((juce::uint8) 0x12)
                                              : juce::Colours::transparentBlack;
            const auto c = tesela.getPixelAt (x, y);
            distintos += c.getAlpha() != esperado.getAlpha() ? 1 : 0;
            blancos += c.getAlpha() == 0x1A ? 1 : 0;
            tintas += c.getAlpha() == 0x12 ? 1 : 0;
        }
    }
    EXPECT_EQ (distintos, 0);
    EXPECT_NEAR (blancos / 65536.0, 0.07, 0.01);
    EXPECT_NEAR (tintas / 65536.0, 0.11, 0.01);
}

// ---- Character panel and curve ------------------------------------------------

struct Curva
{
    float drive, caracter;
    std::vector<juce::Point<float>> puntos; // where the curve passes
};

class CurvaTest : public PinturaTest, public ::testing::WithParamInterface<Curva>
{
};

TEST_P (CurvaTest, TheCurvePassesItsPointsAndStaysOnTheScreen)
{
    const auto& c = GetParam();
    fijar (id::drive, c.drive);
    fijar (id::caracter, c.caracter);
    const auto img = fervox::retratar (*editor);

    for (auto p : c.puntos)
    {
        SCOPED_TRACE (p.toString());
        const auto cerca = juce::Rectangle<float> (3.0f, 3.0f).withCentre (p).getSmallestIntegerContainer();
        EXPECT_TRUE (alguno (img, cerca, amarilloVivo));
    }

    // The core of the stroke, 2.4 wide, never leaves the plot area. The screen's rounded
    // corners (radius 18), where the yellow backdrop shows, are left out of the search.
    const auto permitido = areaCurva.expanded (2.0f).getSmallestIntegerContainer();
    auto enLaPantalla = [] (int x, int y) { return (x >= 74 && x < 256) || (y >= 300 && y < 374); };
    for (int y = 282; y < 392; ++y)
    {
        for (int x = 56; x < 274; ++x)
        {
            if (enLaPantalla (x, y) && !permitido.contains (x, y))
            {
                ASSERT_FALSE (amarilloVivo (img.getPixelAt (x, y))) << x << ", " << y;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P (
    Ajustes, CurvaTest,
    ::testing::Values (
        Curva {
            12.0f,
            55.0f,
            { { 70.0f, 380.0f }, { 117.5f, 380.0f }, { 165.0f, 337.0f }, { 212.5f, 304.34f }, { 260.0f, 303.49f } } },
        Curva { 0.0f, 0.0f, { { 70.0f, 369.75f }, { 165.0f, 337.0f }, { 260.0f, 304.25f } } },
        Curva { 0.0f, 50.0f, { { 70.0f, 374.84f }, { 260.0f, 311.06f } } },
        Curva { 30.0f, 100.0f, { { 90.0f, 380.0f }, { 165.0f, 337.0f }, { 240.0f, 294.0f } } },
        // The warm curve driven hard reaches about -1.24 on the left: held on the bottom edge.
        Curva { 30.0f, 50.0f, { { 90.0f, 380.0f }, { 240.0f, 304.5f } } }));

TEST_F (PinturaTest, ExactlyTheCurrentCharactersButtonIsLit)
{
    const std::pair<float, int> casos[] = { { 0.0f, 0 },  { 24.0f, 0 }, { 25.0f, 1 }, { 61.0f, 1 },
                                            { 62.0f, 2 }, { 87.0f, 2 }, { 88.0f, 3 }, { 100.0f, 3 } };
    for (const auto& caso : casos)
    {
        const float caracter = caso.first;
        const int encendido = caso.second;
        SCOPED_TRACE (caracter);
        fijar (id::caracter, caracter);
        const auto img = fervox::retratar (*editor);
        for (int i = 0; i < 4; ++i)
        {
            const auto celda = Editor::celdaCaracter (i);
            const auto placa = img.getPixelAt ((int) celda.getX() + 4, (int) celda.getCentreY());
            const bool letrasAmarillas = alguno (img, celda.reduced (8.0f, 6.0f).toNearestInt(), amarilloVivo);
            EXPECT_EQ (oscuro (placa), i == encendido) << "cell " << i;
            EXPECT_EQ (letrasAmarillas, i == encendido) << "cell " << i;
            EXPECT_TRUE (alguno (img, celda.reduced (8.0f, 6.0f).toNearestInt(),
                                 [i, encendido] (juce::Colour c)
                                 { return i == encendido ? amarilloVivo (c) : c.getRed() < 0x60; }))
                << "no name in cell " << i;
        }
    }
}

// ---- Meters -------------------------------------------------------------------

struct Medida
{
    float pico;
    float largo; // bar length in pixels, from 678
    bool rojo;
};

class MedidorPinturaTest : public PinturaTest, public ::testing::WithParamInterface<Medida>
{
};

// A settled bar's length: its pixels at least half covered on the row's centre line.
float largoBarra (const juce::Image& img, int y)
{
    int n = 0;
    for (int x = 678; x < 776; ++x)
        n += img.getPixelAt (x, y).getRed() > 128 ? 1 : 0;
    return (float) n;
}

TEST_P (MedidorPinturaTest, SettledBarsAndNumbersShowTheHeldPeak)
{
    const auto m = GetParam();
    // The input row carries the case; the output row shows half scale throughout.
    procesador.nivelEntrada.store (m.pico);
    procesador.nivelSalida.store (0.5f);
    editor->asentarMedidores();
    const auto img = fervox::retratar (*editor);

    EXPECT_NEAR (largoBarra (img, 290), m.largo, 1.0f);
    EXPECT_NEAR (largoBarra (img, 322), 85.7f, 1.0f);
    if (m.largo > 2.0f)
    {
        const auto barra = img.getPixelAt (680, 290);
        EXPECT_TRUE (m.rojo ? rojizo (barra) : amarilloVivo (barra)) << barra.toDisplayString (false);
    }

    const juce::Rectangle<int> numero { 782, 282, 46, 16 };
    EXPECT_EQ (alguno (img, numero, rojizo), m.rojo);
    EXPECT_EQ (alguno (img, numero, blanquecino), !m.rojo);
}

INSTANTIATE_TEST_SUITE_P (Picos, MedidorPinturaTest,
                          ::testing::Values (Medida { 0.5f, 98.0f * (48.0f - 6.0206f) / 48.0f, false },
                                             Medida { 0.999f, 98.0f, true }, Medida { 0.998f, 98.0f, false },
                                             Medida { 1.19f, 98.0f, true },
                                             Medida { 0.0032f, 0.0f, false }, // about -50 dB
                                             Medida { 0.0f, 0.0f, false }));

// ---- Centred captions -------------------------------------------------------------

// The horizontal centre of the ink in a band of rows between the two cards (ink: a
// clearly darkened yellow).
float centroDeTinta (const juce::Image& img, int y0, int y1)
{
    int izquierda = img.getWidth(), derecha = -1;
    for (int y = y0; y < y1; ++y)
        for (int x = 300; x < 600; ++x)
            if (img.getPixelAt (x, y).getRed() < 190)
            {
                izquierda = std::min (izquierda, x);
                derecha = std::max (derecha, x);
            }
    return (float) (izquierda + derecha + 1) / 2.0f;
}

TEST_F (PinturaTest, TheFooterAndTheDriveCaptionAreCentredOnTheCanvas)
{
    for (float caracter : { 12.0f, 43.0f })
    {
        fijar (id::caracter, caracter);
        const auto img = fervox::retratar (*editor);
        EXPECT_NEAR (centroDeTinta (img, 410, 424), 450.0f, 2.5f);
        EXPECT_NEAR (centroDeTinta (img, 450, 464), 450.0f, 2.5f);
    }
}

// ---- Read-outs ------------------------------------------------------------------

TEST (Lecturas, KnobAndCompensationReadOuts)
{
    const std::pair<float, const char*> porcentajes[] = {
        { 0.0f, "0 %" }, { 100.0f, "100 %" }, { 54.5f, "55 %" }, { 55.0f, "55 %" }, { 12.4f, "12 %" }
    };
    for (auto [v, t] : porcentajes)
        EXPECT_EQ (lectura::porcentaje (v), t) << v;

    const std::pair<float, const char*> decibelios[] = { { 0.0f, "0.0 dB" },    { 0.1f, "+0.1 dB" },
                                                         { 0.04f, "0.0 dB" },   { -24.0f, "-24.0 dB" },
                                                         { 12.0f, "+12.0 dB" }, { -6.02f, "-6.0 dB" } };
    for (auto [v, t] : decibelios)
        EXPECT_EQ (lectura::decibelios (v), t) << v;

    EXPECT_EQ (lectura::compensacion (false, -6.02f), "OFF");
    EXPECT_EQ (lectura::compensacion (true, -6.02f), "-6.0 dB");
    EXPECT_EQ (lectura::compensacion (true, 0.0f), "0.0 dB");
    EXPECT_EQ (lectura::compensacion (true, 3.0f), "+3.0 dB");
}

TEST (Lecturas, PeakNumbersAndTheirColour)
{
    const juce::String infinito = fervox::texto ("-\xe2\x88\x9e");
    const std::pair<float, juce::String> picos[] = { { 0.5f, "-6.0" },    { 0.001f, infinito },  { 0.0f, infinito },
                                                     { -1.0f, infinito }, { 0.00113f, "-58.9" }, { 1.19f, "1.5" },
                                                     { 1.0f, "0.0" } };
    for (const auto& [p, t] : picos)
        EXPECT_EQ (lectura::pico (p), t) << p;

    EXPECT_TRUE (lectura::picoAlTope (0.999f));
    EXPECT_TRUE (lectura::picoAlTope (1.5f));
    EXPECT_FALSE (lectura::picoAlTope (0.998f));
}

TEST (Lecturas, PlainTenthsCompareAsTheirTextsDo)
{
    // The meter screen repaints when its signature changes, and compares
    // numbers instead of making texts: two values must give equal Decimas
    // exactly when their one-decimal texts are equal. Ties, signs of zero and
    // neighbours of ties, each against every other.
    const float valores[] = { -0.04f,
                              0.04f,
                              -0.0f,
                              0.0f,
                              3.25f,
                              std::nextafter (3.25f, 0.0f),
                              std::nextafter (3.25f, 4.0f),
                              3.35f,
                              -3.25f,
                              -3.15f,
                              0.05f,
                              0.15f,
                              0.25f,
                              -0.25f,
                              12.75f,
                              12.85f,
                              -59.0f,
                              1e-8f,
                              -1e-8f,
                              99.95f,
                              100.0f };
    for (float a : valores)
        for (float b : valores)
            EXPECT_EQ (lectura::decimas (a) == lectura::decimas (b), juce::String (a, 1) == juce::String (b, 1))
                << a << " (" << juce::String (a, 1) << ") against " << b << " (" << juce::String (b, 1) << ")";
}

TEST (Lecturas, CaptionsNameTheCharacterAndTheMaker)
{
    const std::pair<float, const char*> bandas[] = { { 24.0f, "SUAVE" }, { 25.0f, "CÁLIDO" }, { 61.0f, "CÁLIDO" },
                                                     { 62.0f, "DURO" },  { 87.0f, "DURO" },   { 88.0f, "CLIP" } };
    for (auto [c, nombre] : bandas)
        EXPECT_EQ (lectura::rotuloSaturacion (c), fervox::texto ("SATURACIÓN · ") + fervox::texto (nombre)) << c;

    EXPECT_EQ (lectura::pie ("example.org"), fervox::texto ("TREMALITH STUDIOS  ·  EXAMPLE.ORG"));
}
} // namespace

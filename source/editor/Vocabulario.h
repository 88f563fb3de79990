#pragma once

#include "processor/Parametros.h"

#include <juce_graphics/juce_graphics.h>

// The editor's drawing vocabulary: palette, the canvas and the fixed rectangles
// on it. Everything that paints uses these names and never writes the values
// again; the characters' names come from the parameters' table.
namespace fervox
{
namespace col
{
inline const juce::Colour amarillo { 0xFFFFE01A };      // main yellow
inline const juce::Colour amarilloClaro { 0xFFFFEE6E }; // top-left end of the backdrop
inline const juce::Colour amarilloHondo { 0xFFF6C700 }; // bottom-right end of the backdrop
inline const juce::Colour lima { 0xFFE4F55A };          // drifting glows of the backdrop
inline const juce::Colour naranja { 0xFFFF9A00 };
inline const juce::Colour ambar { 0xFFFFB800 };
inline const juce::Colour tinta { 0xFF121214 };   // ink on yellow
inline const juce::Colour oscuro { 0xFF141416 };  // lower end of the dark gradients
inline const juce::Colour oscuro2 { 0xFF1E1E21 }; // upper end of the dark gradients
inline const juce::Colour blanco { 0xFFF7F7F4 };  // marks on dark surfaces
inline const juce::Colour rojo { 0xFFE5482A };    // a level at full scale
} // namespace col

// The window's fixed logical canvas, on which every size and position here stands.
inline const juce::Rectangle<float> lienzo { 0.0f, 0.0f, 900.0f, 480.0f };

// The two cards are mirror images, 40 px in from either side; each screen sits
// 16 px inside its card and ends 16 px above the card's bottom edge.
inline const juce::Rectangle<float> tarjetaIzq { 40.0f, 112.0f, 250.0f, 296.0f };
inline const juce::Rectangle<float> tarjetaDer { 610.0f, 112.0f, 250.0f, 296.0f };
inline const juce::Rectangle<float> pantallaCurva { 56.0f, 282.0f, 218.0f, 110.0f };
inline const juce::Rectangle<float> pantallaMedidor { 626.0f, 264.0f, 218.0f, 128.0f };

// The controls: the two switches at the header's right, the drive knob centred
// on the canvas, the character knob inside the left card, mix and output inside
// the right one.
inline const juce::Rectangle<int> botonCompensarZona { 622, 26, 136, 40 };
inline const juce::Rectangle<int> botonTechoZona { 762, 26, 116, 40 };
inline const juce::Rectangle<int> mandoDriveZona { 318, 130, 264, 264 };
inline const juce::Rectangle<int> mandoCaracterZona { 58, 146, 82, 82 };
inline const juce::Rectangle<int> mandoMezclaZona { 634, 140, 78, 78 };
inline const juce::Rectangle<int> mandoSalidaZona { 758, 140, 78, 78 };

// The preset selector and the A/B pair, one group centred in the header
// between the logo and the switches, as tall as the switches.
inline const juce::Rectangle<int> selectorPresetsZona { 300, 26, 232, 40 };
inline const juce::Rectangle<int> selectorABZona { 538, 26, 62, 40 };

// The knobs' values as the window writes them, where a click types one in:
// the character's percentage beside its knob, mix and output under theirs in
// a column 20 px wider than the knob on either side. The drive's is written
// on the knob itself (GeometriaMandos.h).
inline const juce::Rectangle<float> lecturaCaracterZona { 151.0f, 192.0f, 120.0f, 16.0f };
inline const juce::Rectangle<float> lecturaMezclaZona { 614.0f, 222.0f, 118.0f, 20.0f };
inline const juce::Rectangle<float> lecturaSalidaZona { 738.0f, 222.0f, 118.0f, 20.0f };

// The oversampling badge under the two switches, its text against the right
// edge at 874; a click anywhere on it offers the two oversampling choices.
inline const juce::Rectangle<float> insigniaZona { 620.0f, 72.0f, 254.0f, 14.0f };

// The logo: drawn at this place, scaled to this height; its link covers the same area.
inline constexpr float xLogo = 30.0f;
inline constexpr float yLogo = 16.0f;
inline constexpr float altoLogo = 72.0f;

// A String from one of the editor's UTF-8 literals.
inline juce::String texto (const char* utf8)
{
    return juce::String (juce::CharPointer_UTF8 (utf8));
}
} // namespace fervox

#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

// Where the editor places its controls, in window pixels. The asset generator paints the panel
// backgrounds from the same numbers, so the printed labels and bezels sit under the controls.
namespace marvok::layout
{
inline constexpr int editorWidth = 1000;
inline constexpr int fullEditorHeight = 500;
inline constexpr int reducedEditorHeight = 124;

inline constexpr int knobSize = 56;
inline constexpr std::array<int, 8> knobCentreX { 200, 300, 412, 500, 584, 686, 780, 870 };

struct Bounds
{
    int x, y, width, height;
};

inline juce::Rectangle<int> toRectangle (Bounds b) { return { b.x, b.y, b.width, b.height }; }

// The controls of one panel layout; the two layouts differ only in their y positions.
struct PanelLayout
{
    int knobTop;
    Bounds optionsButton, clipLed, powerButton;
};

inline constexpr PanelLayout fullPanel { 422, { 115, 382, 35, 35 }, { 158, 386, 24, 24 }, { 103, 440, 40, 40 } };
inline constexpr PanelLayout reducedPanel { 43, { 115, 10, 35, 35 }, { 158, 15, 24, 24 }, { 103, 62, 40, 40 } };

inline juce::Rectangle<int> knobBounds (const PanelLayout& panel, size_t knob)
{
    return { knobCentreX[knob] - knobSize / 2, panel.knobTop, knobSize, knobSize };
}

// The about page, in page pixels whatever the page's size: the translucent panel and what sits on it.
namespace about
{
inline constexpr Bounds panel { 125, 105, 750, 270 };
inline constexpr float panelCornerSize = 12.0f;
inline constexpr Bounds title { 155, 125, 475, 36 };
inline constexpr Bounds description { 155, 170, 465, 125 };
inline constexpr Bounds juceLogo { 155, 300, 36, 36 };
inline constexpr Bounds middleLogo { 198, 300, 36, 36 };
inline constexpr Bounds vstLogo { 241, 300, 48, 36 };
inline constexpr Bounds channelButton { 655, 172, 82, 58 };
inline constexpr Bounds channelLabel { 635, 232, 122, 24 };
inline constexpr Bounds makerLogo { 632, 275, 128, 72 };
} // namespace about

// The about page's back button: centred, a fixed distance above the bottom edge.
inline constexpr int backButtonWidth = 132;
inline constexpr int backButtonHeight = 30;
inline constexpr int backButtonBottomOffset = 82;

inline juce::Rectangle<int> backButtonBounds (int width, int height)
{
    return { (width - backButtonWidth) / 2, height - backButtonBottomOffset, backButtonWidth, backButtonHeight };
}
} // namespace marvok::layout

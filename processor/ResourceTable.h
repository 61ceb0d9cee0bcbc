#pragma once

#include <array>

// Every embedded resource: its source file in resources/, the name BinaryData knows it by,
// its exact byte count, and for images the pixel size and the number of stacked frames.
// The cabinet library, the editor, the asset generator and the tests all read this table.
namespace marvok::resources
{
enum class Kind
{
    rgbImage,
    rgbaImage,
    impulseResponse
};

struct Resource
{
    const char* fileName;
    const char* name;
    int bytes;
    Kind kind;
    int width; // images only
    int height; // images only
    int frames; // images only: frames stacked top to bottom, each the full width
};

// clang-format off
inline constexpr std::array<Resource, 16> all {{
    { "XJW_Marvok_904R_ui.png",             "XJW_Marvok_904R_ui_png",           2179552, Kind::rgbImage,  2000, 1000,   1 },
    { "XJW_Marvok_904R_ui_small.png",       "XJW_Marvok_904R_ui_small_png",      969971, Kind::rgbImage,  2000,  248,   1 },
    { "Martial_0-10_Gold_large_80x80.png",  "Martial_010_Gold_large_80x80_png",  259268, Kind::rgbaImage,   80, 8080, 101 },
    { "Power_switch_01.png",                "Power_switch_01_png",                 6816, Kind::rgbaImage,  100,  200,   2 },
    { "button_standart.png",                "button_standart_png",                  507, Kind::rgbaImage,   35,   70,   2 },
    { "Red_PC3_LED_Button.png",             "Red_PC3_LED_Button_png",              1377, Kind::rgbaImage,   64,  128,   2 },
    { "aboutwindow.png",                    "aboutwindow_png",                  3743247, Kind::rgbImage,  2000, 1000,   1 },
    { "jucelogo.png",                       "jucelogo_png",                      215787, Kind::rgbaImage,  535,  535,   1 },
    { "clogo.png",                          "clogo_png",                         266423, Kind::rgbaImage, 1034, 1162,   1 },
    { "vstlogo.png",                        "vstlogo_png",                       316192, Kind::rgbaImage, 1022,  599,   1 },
    { "youtubelogo.png",                    "youtubelogo_png",                   279984, Kind::rgbaImage, 2000, 1401,   1 },
    { "logo_3D_Brintoval.png",              "logo_3D_Brintoval_png",               6993, Kind::rgbaImage,  256,  144,   1 },
    { "Cab1_Vintage_Dark_48k_24bit.wav",    "Cab1_Vintage_Dark_48k_24bit_wav",    12332, Kind::impulseResponse, 0, 0, 0 },
    { "Cab2_Modern_Mid_48k_24bit.wav",      "Cab2_Modern_Mid_48k_24bit_wav",      12332, Kind::impulseResponse, 0, 0, 0 },
    { "Cab3_Bright_Edge_48k_24bit.wav",     "Cab3_Bright_Edge_48k_24bit_wav",     12332, Kind::impulseResponse, 0, 0, 0 },
    { "Cab6_Twin_Sparkle_48k_24bit.wav",    "Cab6_Twin_Sparkle_48k_24bit_wav",    12332, Kind::impulseResponse, 0, 0, 0 },
}};
// clang-format on

// Built-in cabinet i is the impulse response "cabinet" choice i names.
inline constexpr std::array<const char*, 4> cabinetResourceNames {
    all[12].name,
    all[13].name,
    all[14].name,
    all[15].name,
};

// The resource of built-in cabinet i, with i clamped to 0..3.
constexpr const char* cabinetResourceName (int cabinetIndex) noexcept
{
    return cabinetResourceNames[cabinetIndex < 0 ? 0 : (cabinetIndex > 3 ? 3 : (std::size_t) cabinetIndex)];
}

// One frame of a film strip or sprite: the full width, the height shared out among the frames.
struct FrameSize
{
    int width, height;
};

constexpr FrameSize frameSizeOf (const Resource& image) noexcept
{
    return { image.width, image.height / image.frames };
}

inline constexpr FrameSize knobFrame = frameSizeOf (all[2]);
inline constexpr int knobFrameCount = all[2].frames;
inline constexpr FrameSize powerSwitchFrame = frameSizeOf (all[3]);
inline constexpr FrameSize optionsButtonFrame = frameSizeOf (all[4]);
inline constexpr FrameSize clipLedFrame = frameSizeOf (all[5]);

inline constexpr const char* knobStrip = all[2].name;
inline constexpr const char* fullBackground = all[0].name;
inline constexpr const char* reducedBackground = all[1].name;
inline constexpr const char* powerSwitch = all[3].name;
inline constexpr const char* optionsButton = all[4].name;
inline constexpr const char* clipLed = all[5].name;
inline constexpr const char* aboutBackground = all[6].name;
inline constexpr const char* jucelogo = all[7].name;
inline constexpr const char* clogo = all[8].name;
inline constexpr const char* vstlogo = all[9].name;
inline constexpr const char* youtubelogo = all[10].name;
inline constexpr const char* makerLogo = all[11].name;
} // namespace marvok::resources

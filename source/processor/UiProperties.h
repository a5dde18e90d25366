#pragma once

#include <array>

namespace vorlen::ui
{

// The editor's view settings travel with the project as properties of the "UI" child of the
// parameter tree. Every property is optional; a reader that finds one missing uses its default.
// They are written without undo and are never part of the A/B slots or of preset files.
constexpr const char* treeType = "UI";

struct Property
{
    const char* name;
    double defaultValue; // booleans as 0 / 1, indices as whole numbers
};

// "uiScale" (the window scale) also lives in the "UI" child; its default is the editor's own size.
constexpr const char* uiScale = "uiScale";

constexpr Property piano { "piano", 0 };
constexpr Property range { "range", 2 };
constexpr Property collisions { "collisions", 1 };
constexpr Property anaPre { "anaPre", 1 };
constexpr Property anaPost { "anaPost", 1 };
constexpr Property anaSc { "anaSc", 1 };
constexpr Property anaPeaks { "anaPeaks", 0 };
constexpr Property anaFreeze { "anaFreeze", 0 };
constexpr Property anaRes { "anaRes", 2 };
constexpr Property anaSpeed { "anaSpeed", 2 };
constexpr Property anaTilt { "anaTilt", 3 };
constexpr Property anaRange { "anaRange", 1 };
constexpr Property specReserve { "specReserve", 0 };

constexpr std::array<Property, 13> propertiesWithDefaults {
    piano, range, collisions, anaPre, anaPost, anaSc, anaPeaks, anaFreeze, anaRes, anaSpeed, anaTilt, anaRange,
    specReserve
};

} // namespace vorlen::ui

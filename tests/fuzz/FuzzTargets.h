#pragma once

// The fuzz targets: each takes one input, runs it through a door outside data comes in by, and
// checks what must hold after it. scripts/fuzz.sh runs them under libFuzzer (FuzzEntry.cpp);
// the test suite replays every file of their corpora through them (CorpusReplayTest.cpp).
// Each returns nothing, or which property the input broke.

#include <optional>
#include <string>
#include <string_view>

namespace vorlen::fuzz
{

using Finding = std::optional<std::string>;

// An EQ file's bytes: an import gives finite bands in their ranges, or a problem; a bands-only
// import exported and imported again gives the same bands within the export's rounding.
Finding eqFile (std::string_view bytes);

// A host state blob restored into the processor: refused with everything as it was, or loaded
// with every value finite and in range; then save, load, save gives the same bytes, and the
// saved project loads as a preset file too.
Finding hostState (std::string_view bytes);

// A user preset file's bytes, loaded both ways (replacing the state, and as one undo step):
// both refuse it with everything as it was, or both load the same values, finite and in range;
// then saving it as a preset, loading that and saving again gives the same bytes.
Finding presetFile (std::string_view bytes);

} // namespace vorlen::fuzz

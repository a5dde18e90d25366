// libFuzzer's entry points for one target, named by VORLEN_FUZZ_TARGET: a broken property ends
// the run as a crash, so libFuzzer keeps the input.
#include "FuzzTargets.h"

#include <juce_events/juce_events.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    // Processors start timers and register with the message manager. Never shut down: the
    // targets' processor lives to the end of the process.
    static auto* juce = new juce::ScopedJuceInitialiser_GUI;
    return juce != nullptr ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto finding = vorlen::fuzz::VORLEN_FUZZ_TARGET ({ reinterpret_cast<const char*> (data), size });
    if (finding)
    {
        std::fprintf (stderr, "Broken property: %s\n", finding->c_str());
        std::abort();
    }
    return 0;
}

#include "FuzzTargets.h"

#include "processor/StateProbes.h"
#include "support/ProcessorSeam.h"

#include <cstdlib>
#include <memory>

namespace vorlen::fuzz
{

namespace
{
    using namespace testing_state;

    // One processor for all inputs (making one per input would be most of the time), put back
    // into the same state with an undo step before each that may have changed it: every load
    // clears the undo history, so a history still there after a load tells that it was refused.
    struct Bench
    {
        QuorvalVorlenProcessor processor;
        juce::MemoryBlock baseline;
        std::unique_ptr<Snapshot> prepared;
        bool changed = true;
        juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                .getChildFile ("vorlen-fuzz-" + juce::Uuid().toString());

        Bench()
        {
            for (int k = 0; k < 4; ++k)
                processor.setBand (k, BandSettings::make (shapeBell, 200.0f * static_cast<float> (k + 1), 3.0f, 1.0f));
            processor.setUiProperty ("anaRes", 1);
            test::ProcessorSeam::setPresetName (processor, "Fuzz baseline");
            baseline = saveState (processor);
            folder.createDirectory();

            static juce::File scratch;
            scratch = folder;
            std::atexit ([] { scratch.deleteRecursively(); });
        }

        void reset()
        {
            restoreState (processor, baseline);
            processor.getUndoManager().beginNewTransaction ("probe");
            processor.setBandParameter (5, params::gain, 1.5f);
            processor.getParameterTree().copyState();
            changed = true;
        }

        // The prepared state, made again only when something may have changed it.
        const Snapshot& prepare()
        {
            if (changed)
                reset();
            if (prepared == nullptr)
                prepared = std::make_unique<Snapshot> (processor);
            changed = false;
            return *prepared;
        }

        // After a load that should have been refused: whether everything is as prepared.
        bool unchanged()
        {
            changed = ! (Snapshot (processor) == *prepared);
            return ! changed;
        }

        bool lastLoadWasRefused() { return processor.getUndoManager().canUndo(); }

        juce::File file (const char* name) const { return folder.getChildFile (name); }
    };

    // Never destroyed: the framework may be shut down before static objects are, and a
    // processor must not outlive it. It stays reachable, so no leak is reported.
    Bench& bench()
    {
        static auto* b = new Bench;
        return *b;
    }

    std::string bytesOf (const juce::File& file)
    {
        juce::MemoryBlock data;
        file.loadFileAsData (data);
        return data.toString().toStdString() + "(" + std::to_string (data.getSize()) + " bytes)";
    }

    // After an accepted load: the project saves, loads and saves the same bytes, both as a host
    // state and as a preset file.
    Finding savesWhatLoadsAgain (Bench& b)
    {
        const auto saved = saveState (b.processor);
        b.reset();
        restoreState (b.processor, saved);
        if (b.lastLoadWasRefused())
            return std::string ("its saved state is refused");
        if (saveState (b.processor) != saved)
            return std::string ("its saved state saves other bytes");

        const auto first = b.file ("First.xml"), second = b.file ("Second.xml");
        if (! b.processor.savePresetFile (first))
            return std::string ("it does not save as a preset file");
        b.reset();
        if (! b.processor.loadPresetFile (first))
            return "its preset file is refused: " + bytesOf (first);
        if (! b.processor.savePresetFile (second) || bytesOf (first) != bytesOf (second))
            return std::string ("its preset file saves other bytes");
        return std::nullopt;
    }
}

Finding hostState (std::string_view bytes)
{
    auto& b = bench();
    b.prepare();
    b.processor.setStateInformation (bytes.data(), static_cast<int> (bytes.size()));
    if (b.lastLoadWasRefused())
        return b.unchanged() ? Finding() : Finding ("refused, but something changed");
    b.changed = true;
    if (auto bad = illegalValue (b.processor))
        return bad;
    return savesWhatLoadsAgain (b);
}

Finding presetFile (std::string_view bytes)
{
    auto& b = bench();
    const auto file = b.file ("Input.xml");
    file.replaceWithData (bytes.data(), bytes.size());

    b.prepare();
    const bool replaced = b.processor.loadPresetFile (file);
    if (! replaced)
    {
        if (! b.lastLoadWasRefused() || ! b.unchanged())
            return std::string ("refused, but something changed");
        if (b.processor.loadPresetFileAsUndoStep (file) || ! b.unchanged())
            return std::string ("refused by one load, not by the other");
        return std::nullopt;
    }
    b.changed = true;
    if (b.lastLoadWasRefused())
        return std::string ("loaded, but the undo history is still there");
    if (auto bad = illegalValue (b.processor))
        return bad;
    const auto values = rawValues (b.processor);

    b.reset();
    if (! b.processor.loadPresetFileAsUndoStep (file) || rawValues (b.processor) != values)
        return std::string ("the load as an undo step gives other values");

    b.reset();
    b.processor.loadPresetFile (file);
    return savesWhatLoadsAgain (b);
}

} // namespace vorlen::fuzz

// Seeded, deterministic fuzzing of the two doors outside data comes in by: host state blobs and
// preset files. Inputs are saved states and preset files with a few mutations each, plus random
// bytes. Every input must either be refused with the instance exactly as it was, or load values
// that are all finite and inside their parameters' ranges. Run under the sanitizers in CI.
#include "StateTestSupport.h"
#include "support/ProcessorSeam.h"

#include <array>
#include <string>

namespace vorlen
{
namespace
{

using namespace testing_state;

// Produces the damaged inputs from one random engine. Each draw moves the engine on, so adding or
// removing a draw changes all inputs after it. The engine's sequence is fixed by the C++ standard
// but the distribution's is not, so another standard library may produce other inputs from the
// same seed.
class Mutator
{
public:
    explicit Mutator (unsigned seed) : random (seed) {}

    // Returns 0 to n - 1, so n has to be at least 1.
    int below (int n) { return std::uniform_int_distribution<int> (0, n - 1) (random); }

    template <typename List>
    auto pick (const List& list)
    {
        return list[static_cast<size_t> (below (static_cast<int> (std::size (list))))];
    }

    // A few edits of the text: the kinds of damage a file or a host can do, and the constructs
    // the loader must refuse or bound.
    std::string mutateText (std::string text)
    {
        // Makes one to three edits: a start value of 2 runs the body with 1 and then with 0. Later
        // edits work on text already damaged by earlier ones.
        for (int edits = 1 + below (3); --edits >= 0;)
        {
            // May equal the text's size, meaning its end, which resize, insert, erase and substr
            // accept. The cases that index a character clamp it to the last one.
            const auto at = static_cast<size_t> (below (static_cast<int> (text.size()) + 1));
            // Draws of 6 and 7 both land in the default case, so a stored value is replaced in a
            // quarter of the edits.
            switch (below (8))
            {
                case 0:
                    if (! text.empty())
                        text[std::min (at, text.size() - 1)] ^= static_cast<char> (1 << below (8));
                    break;
                case 1:
                    if (! text.empty())
                        text[std::min (at, text.size() - 1)] = pick (interestingBytes);
                    break;
                case 2: text.resize (at); break;
                case 3: text.insert (at, pick (tokens)); break;
                case 4: text.erase (at, static_cast<size_t> (below (64))); break;
                case 5: text.insert (at, text.substr (static_cast<size_t> (below (static_cast<int> (text.size()) + 1)), static_cast<size_t> (below (200)))); break;
                default: replaceValue (text); break;
            }
        }
        return text;
    }

    juce::MemoryBlock mutateBlob (const std::string& text)
    {
        // The text is damaged before it is wrapped, so most blobs still have an intact wrapper and
        // their damage gets as far as the XML. The two steps below then damage the wrapper itself,
        // each for one blob in eight.
        auto blob = wrapBytes (mutateText (text));
        if (below (8) == 0)
        {
            const std::array<juce::uint32, 5> lengths { 0u, 1u, 0x80000000u, 0xffffffffu, static_cast<juce::uint32> (below (1 << 20)) };
            const auto length = lengths[static_cast<size_t> (below (static_cast<int> (lengths.size())))];
            // Bytes 4 to 7 of a blob hold the text's length; the text behind them stays as it is.
            blob.copyFrom (&length, 4, 4);
        }
        if (below (8) == 0)
            blob.setSize (static_cast<size_t> (below (static_cast<int> (blob.getSize()) + 1)));
        return blob;
    }

    juce::MemoryBlock randomBlob()
    {
        juce::MemoryBlock blob (static_cast<size_t> (below (300)));
        for (size_t i = 0; i < blob.getSize(); ++i)
            blob[i] = static_cast<char> (below (256));
        // Random bytes would almost never start with the magic of a saved state, so half of the
        // blobs with room for it get that magic and a length from 0 to 399. The bytes after them
        // stay random, and the length rarely fits.
        if (blob.getSize() >= 8 && below (2) == 0)
        {
            const juce::uint32 header[] = { 0x21324356u, static_cast<juce::uint32> (below (400)) };
            blob.copyFrom (header, 0, 8);
        }
        return blob;
    }

private:
    // Swaps one stored number for a hostile or borderline one.
    void replaceValue (std::string& text)
    {
        // The search starts at a random place and takes the next value attribute after it. If
        // there is none, the text stays unchanged.
        size_t at = text.find ("value=\"", static_cast<size_t> (below (static_cast<int> (text.size()))));
        if (at == std::string::npos)
            return;
        // Skips the seven characters just found, so that only what stands between the quotes is
        // replaced. A value whose closing quote was cut off is left alone.
        at += 7;
        const auto end = text.find ('"', at);
        if (end != std::string::npos)
            text.replace (at, end - at, pick (values));
    }

    std::mt19937 random;

    static constexpr char interestingBytes[] = { '<', '>', '"', '\'', '&', '/', '=', ' ', '\0', '\x80', '\xf0', '\xff', '9', '-', 'e', '.' };
    static constexpr const char* tokens[] = { "<a>", "</PARAM>", "</PARAMETERS>", "&#x", "&#", "&amp", "&#1114112;", "&lt;",
                                             "<!DOCTYPE x [<!ENTITY e \"&e;\">]>", "<![CDATA[", "<!--", "-->", "<?", "\"",
                                             "<UI specReserve=\"1\" anaRes=\"9\"/>", "<PARAM id=\"b1_gain\" value=\"2\"/>",
                                             "<PARAM id=\"mode\"/>", " x=\"&#10;\"", "\xc3\xa9", "\xe2\x82", "\r\n" };
    // Mixes values that are not finite, overflow a double, lie outside ranges or are not numbers
    // with harmless ones such as 3.5, so that some inputs can still be accepted.
    static constexpr const char* values[] = { "nan", "-nan", "inf", "-inf", "1e999", "-1e-999", "1e30", "-1e30", "0x10", "",
                                             " ", "7 ", "1.5dB", "3.5", "-0", "0", "1", "29.999", "30.0000001", "40000",
                                             "-80", "0.025", "1e-3", "99999999999999999999", "2.", ".5" };
};

// Takes the text out of a saved blob: 8 bytes of magic and length stand before it and one zero
// byte after it. A blob of 100 bytes gives 91 characters.
std::string textOf (const juce::MemoryBlock& blob)
{
    return { static_cast<const char*> (blob.getData()) + 8, blob.getSize() - 9 };
}

struct StateFuzz : testing::Test
{
    QuorvalVorlenProcessor processor;
    std::optional<Snapshot> baseline;

    // A state unlike every input: a refused input leaves the name "Sentinel", an accepted one
    // replaces it.
    void establishBaseline (const juce::MemoryBlock& sentinel)
    {
        // The restore has to come first because it clears the undo history; the two undo steps
        // then give the snapshot a history that a refused input must not disturb.
        restoreState (processor, sentinel);
        makeUndoStep (processor, 0.5f);
        makeUndoStep (processor, 1.0f);
        baseline.emplace (processor);
    }

    juce::MemoryBlock makeSentinel()
    {
        randomiseParameters (processor, 99);
        test::ProcessorSeam::setPresetName (processor, "Sentinel");
        processor.setUiProperty ("anaRes", 1);
        processor.setBandParameter (2, params::gain, 1.0f);
        return saveState (processor);
    }
};

TEST_F (StateFuzz, HostBlobs)
{
    randomiseParameters (processor, 1);
    setEveryUiProperty (processor);
    test::ProcessorSeam::setPresetName (processor, "Fuzz base");
    const auto base = textOf (saveState (processor));
    const auto sentinel = makeSentinel();
    establishBaseline (sentinel);

    Mutator mutator (20240611);
    int accepted = 0, refused = 0;
    for (int i = 0; i < 2500; ++i)
    {
        const auto blob = i % 10 == 0 ? mutator.randomBlob() : mutator.mutateBlob (base);
        processor.setStateInformation (blob.getData(), static_cast<int> (blob.getSize()));

        if (processor.getPresetName() == "Sentinel")
        {
            ++refused;
            ASSERT_TRUE (Snapshot (processor) == *baseline) << "input " << i;
            continue;
        }

        ++accepted;
        ASSERT_TRUE (rawValuesAreLegal (processor)) << "input " << i;
        ASSERT_FALSE (processor.getUndoManager().canUndo()) << "input " << i;
        establishBaseline (sentinel);
    }
    RecordProperty ("accepted", accepted);
    RecordProperty ("refused", refused);
    EXPECT_GT (accepted, 50);
    EXPECT_GT (refused, 1000);
}

TEST_F (StateFuzz, PresetFiles)
{
    // The unique name keeps test runs that share the temporary folder apart.
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("vorlen-preset-fuzz-" + juce::Uuid().toString());
    ASSERT_TRUE (folder.createDirectory());

    randomiseParameters (processor, 2);
    const auto baseFile = folder.getChildFile ("Base.xml");
    ASSERT_TRUE (processor.savePresetFile (baseFile));
    const auto base = baseFile.loadFileAsString().toStdString();
    const auto sentinel = makeSentinel();
    establishBaseline (sentinel);

    Mutator mutator (7);
    const auto file = folder.getChildFile ("Fuzzed.xml");
    int accepted = 0, refused = 0;
    for (int i = 0; i < 600; ++i)
    {
        const auto text = mutator.mutateText (base);
        // Written with an explicit size because the mutated text can contain zero bytes.
        ASSERT_TRUE (file.replaceWithData (text.data(), text.size()));

        if (! processor.loadPresetFile (file))
        {
            ++refused;
            ASSERT_TRUE (Snapshot (processor) == *baseline) << "input " << i;
            continue;
        }

        ++accepted;
        // The name comes from the file name, Fuzzed.xml, not from the text inside.
        ASSERT_EQ (processor.getPresetName(), "Fuzzed");
        ASSERT_TRUE (rawValuesAreLegal (processor)) << "input " << i;
        // Still the sentinel's value: presets must not bring view settings, not even when a
        // mutation has inserted a UI element with anaRes 9.
        ASSERT_EQ (static_cast<int> (processor.copyUiState().getProperty ("anaRes")), 1) << "input " << i;
        establishBaseline (sentinel);
    }
    folder.deleteRecursively();
    RecordProperty ("accepted", accepted);
    RecordProperty ("refused", refused);
    EXPECT_GT (accepted, 20);
    EXPECT_GT (refused, 200);
}

} // namespace
} // namespace vorlen

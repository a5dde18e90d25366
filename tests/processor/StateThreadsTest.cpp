// A host may save or restore the state on a thread of its own while the user changes view
// settings in the editor. Built with ThreadSanitizer (scripts/test.sh), this is where a view
// setting written beside a state copy or replacement shows up as a race.
#include "display/EqDisplay.h"
#include "editor/shell/QuorvalVorlenEditor.h"
#include "processor/QuorvalVorlenProcessor.h"
#include "processor/UiProperties.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace vorlen
{
namespace
{

EqDisplay& graphOf (QuorvalVorlenEditor& editor)
{
    for (auto* child : editor.getContent().getChildren())
        if (auto* graph = dynamic_cast<EqDisplay*> (child))
            return *graph;
    throw std::logic_error ("the editor has no graph");
}

TEST (StateThreads, HostSavesAndRestoresWhileTheEditorChangesViewSettings)
{
    QuorvalVorlenProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> window (processor.createEditorIfNeeded());
    auto& editor = dynamic_cast<QuorvalVorlenEditor&> (*window);
    auto& graph = graphOf (editor);

    constexpr int rounds = 150;
    std::atomic<int> done { 0 };
    std::thread host ([&] {
        juce::MemoryBlock blob;
        for (int i = 0; i < rounds; ++i, ++done)
        {
            processor.getStateInformation (blob);
            processor.setStateInformation (blob.getData(), static_cast<int> (blob.getSize()));
        }
    });

    // The editor's own calls: the graph's options menu toggling analyzer layers and the piano
    // strip, the window scale, and the graph's refresh that reads the view settings back.
    constexpr int toggles[] = { 1, 2, 3, 6 };
    int changes = 0;
    while (done.load() < rounds)
    {
        graph.handleBackgroundMenuResult (toggles[changes % 4]);
        editor.setUiScale (changes % 2 == 0 ? 1.25f : 1.0f, 1280, 860);
        graph.refresh();
        ++changes;
    }
    host.join();

    EXPECT_GT (changes, 0);
    juce::MemoryBlock blob;
    processor.getStateInformation (blob);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (blob.getData(), static_cast<int> (blob.getSize()));
    ASSERT_NE (xml, nullptr);
    EXPECT_NE (xml->getChildByName (ui::treeType), nullptr);
    window.reset();
}

} // namespace
} // namespace vorlen

// The editor laid out at every size the resize corner allows, at several scales, in both
// languages, with every band control showing: no two controls or captions overlap, and every
// text fits its box at its font (a knob's caption and value, a pill's text, every choice of a
// combo box) without shrinking below the legibility floor.
#include "EditorTestSupport.h"

#include "display/EqDisplay.h"
#include "editor/look/QuorvaLookAndFeel.h"
#include "editor/look/TextFit.h"
#include "editor/shell/EditorScaling.h"
#include "editor/shell/QuorvalVorlenEditor.h"
#include "editor/widgets/QuorvaPillButton.h"
#include "editor/widgets/QuorvaReadout.h"
#include "processor/UiProperties.h"

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace vorlen
{
namespace
{

struct Placed
{
    juce::Component* component;
    juce::Rectangle<int> bounds; // in the content's design units
};

bool isControl (const juce::Component& c)
{
    return dynamic_cast<const juce::Button*> (&c) != nullptr || dynamic_cast<const juce::Slider*> (&c) != nullptr
        || dynamic_cast<const juce::ComboBox*> (&c) != nullptr;
}

// The controls and texts of the header and the strips: what a user reads and presses. The graph
// draws its own layers over itself and is left out, as are the parts inside a control.
void collect (juce::Component& content, juce::Component& parent, std::vector<Placed>& found)
{
    for (auto* child : parent.getChildren())
    {
        if (! child->isVisible() || dynamic_cast<EqDisplay*> (child) != nullptr)
            continue;
        const auto* label = dynamic_cast<juce::Label*> (child);
        if (isControl (*child) || (label != nullptr && label->getText().isNotEmpty()))
            found.push_back ({ child, content.getLocalArea (child, child->getLocalBounds()) });
        else
            collect (content, *child, found);
    }
}

// Whether a text shows whole in its box: the framework squeezes a label's text down to its
// minimum horizontal scale before it cuts it; a pill shrinks its text down to two thirds.
float squeezeOf (const juce::Label& label)
{
    // 0 stands for the framework's default squeeze.
    return label.getMinimumHorizontalScale() > 0.0f ? label.getMinimumHorizontalScale()
                                                    : juce::Font::getDefaultMinimumHorizontalScaleFactor();
}

juce::String cutText (juce::Component& c)
{
    const auto fits = [] (const juce::Font& font, const juce::String& text, float width, float squeeze) {
        return font.getStringWidthFloat (text) * squeeze <= width + 0.5f;
    };
    if (auto* readout = dynamic_cast<QuorvaReadout*> (&c))
    {
        // Each line on its own, squeezed; all of them within the height.
        const auto area = readout->getBorderSize().subtractedFrom (readout->getLocalBounds()).toFloat();
        const auto font = readout->getLookAndFeel().getLabelFont (*readout);
        const auto lines = readout->shownLines();
        bool whole = font.getHeight() * (float) lines.size() <= area.getHeight() + 0.5f;
        for (const auto& line : lines)
            whole = whole && fits (font, line, area.getWidth(), squeezeOf (*readout));
        return whole ? juce::String() : lines.joinIntoString (" | ");
    }
    if (auto* label = dynamic_cast<juce::Label*> (&c);
        label != nullptr
        && (label->getText().containsChar ('\n')
            || label->getBorderSize().subtractedFrom (label->getLocalBounds()).getHeight()
                   >= 2.0f * label->getLookAndFeel().getLabelFont (*label).getHeight()))
    {
        // Lines of their own, or a box as tall as two lines, where the framework wraps the text:
        // it wraps at the box's width and must fit its height.
        const auto area = label->getBorderSize().subtractedFrom (label->getLocalBounds());
        juce::AttributedString text;
        text.append (label->getText(), label->getLookAndFeel().getLabelFont (*label));
        text.setWordWrap (juce::AttributedString::byWord);
        juce::TextLayout layout;
        layout.createLayout (text, (float) area.getWidth());
        return layout.getHeight() <= (float) area.getHeight() + 0.5f ? juce::String() : label->getText();
    }
    if (auto* label = dynamic_cast<juce::Label*> (&c))
    {
        const auto area = label->getBorderSize().subtractedFrom (label->getLocalBounds());
        return fits (label->getLookAndFeel().getLabelFont (*label), label->getText(), (float) area.getWidth(), squeezeOf (*label))
                   ? juce::String()
                   : label->getText();
    }
    if (auto* pill = dynamic_cast<QuorvaPillButton*> (&c))
        return fits (pill->getTextFont(), pill->getButtonText(), pill->getTextArea().getWidth(), 1.0f) ? juce::String() : pill->getButtonText();
    if (auto* box = dynamic_cast<juce::ComboBox*> (&c))
        for (auto* inner : box->getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (inner))
                return cutText (*label);
    return {};
}

// How small a text is drawn, as a share of its design height, where that is below the floor:
// a pill's shrunk font; a label's (a caption, a combo box's choice) as the framework lays its
// glyphs out, which shrinks a text that wraps.
std::optional<float> belowFloor (juce::Component& c)
{
    const auto least = [] (const juce::Font& drawn, const juce::Font& design) -> std::optional<float> {
        if (drawn.getHeight() >= textfit::leastHeight (design) - 0.01f)
            return std::nullopt;
        return drawn.getHeight() / design.getHeight();
    };
    if (auto* pill = dynamic_cast<QuorvaPillButton*> (&c))
        return least (pill->getTextFont(), pill->getDesignFont());
    if (auto* box = dynamic_cast<juce::ComboBox*> (&c))
    {
        for (auto* inner : box->getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (inner))
                return belowFloor (*label);
        return std::nullopt;
    }
    auto* label = dynamic_cast<juce::Label*> (&c);
    auto* look = label != nullptr ? dynamic_cast<QuorvaLookAndFeel*> (&label->getLookAndFeel()) : nullptr;
    if (look == nullptr || label->getText().isEmpty())
        return std::nullopt;
    const auto font = look->getLabelFont (*label);
    const auto area = label->getBorderSize().subtractedFrom (label->getLocalBounds()).toFloat();
    const bool inBox = dynamic_cast<juce::ComboBox*> (label->getParentComponent()) != nullptr;
    const auto lines = dynamic_cast<QuorvaReadout*> (label) != nullptr ? dynamic_cast<QuorvaReadout*> (label)->shownLines()
                                                                       : juce::StringArray { label->getText() };
    auto drawn = font;
    for (const auto& line : lines)
    {
        juce::GlyphArrangement glyphs;
        glyphs.addFittedText (font, line, area.getX(), area.getY(), area.getWidth(), area.getHeight() / (float) lines.size(),
                              label->getJustificationType(),
                              inBox || lines.size() > 1 ? 1 : std::max (1, (int) (area.getHeight() / font.getHeight())),
                              label->getMinimumHorizontalScale());
        for (const auto& glyph : glyphs)
            if (glyph.getBounds().getHeight() < drawn.getHeight())
                drawn = font.withHeight (glyph.getBounds().getHeight());
    }
    return least (drawn, look->getLabelDesignFont());
}

// Runs the check on the control as it shows, on a knob's value box, and on a combo box once
// with each of its choices.
void forEachText (juce::Component& c, const std::function<void (juce::Component&)>& check)
{
    if (dynamic_cast<juce::Slider*> (&c) != nullptr)
        for (auto* inner : c.getChildren())
            if (auto* valueBox = dynamic_cast<juce::Label*> (inner); valueBox != nullptr && valueBox->isVisible())
                check (*valueBox);
    auto* box = dynamic_cast<juce::ComboBox*> (&c);
    juce::Label* shown = nullptr;
    for (auto* inner : box != nullptr ? box->getChildren() : juce::Array<juce::Component*>())
        if (auto* label = dynamic_cast<juce::Label*> (inner))
            shown = label;
    if (shown == nullptr)
    {
        check (c);
        return;
    }
    const auto text = shown->getText();
    for (int i = 0; i < box->getNumItems(); ++i)
    {
        shown->setText (box->getItemText (i), juce::dontSendNotification);
        check (*shown);
    }
    shown->setText (text, juce::dontSendNotification);
}

juce::String nameOf (const juce::Component& c)
{
    if (auto* label = dynamic_cast<const juce::Label*> (&c))
        return "label '" + label->getText() + "'" + (c.getParentComponent() != nullptr ? " in " + c.getParentComponent()->getComponentID() : "");
    if (auto* button = dynamic_cast<const juce::Button*> (&c))
        return "button '" + button->getButtonText() + "' " + c.getComponentID() + c.getTitle();
    return c.getComponentID() + " " + c.getTitle() + " " + c.getName();
}

struct EditorLayout : testing::Test
{
    test::ScratchHome home;
    QuorvalVorlenProcessor processor;
};

TEST_F (EditorLayout, NothingOverlapsAndEveryTextFitsAtEverySize)
{
    // A dynamic band shows every control of the band strip; Linear Phase at its finest
    // resolution with a spectral band the longest latency text; a long factory preset name.
    const auto names = processor.getFactoryPresetNames();
    processor.loadFactoryPreset (names.indexOf ("Hi-hat and cymbals - tame harshness"));
    processor.setBand (0, BandSettings::make (shapeHighShelf, 8000.0f, 3.0f)
                              .withSlope (slopeBrickwall)
                              .withDynamics (-6.0f, -30.0f)
                              .withSpectral());
    for (const auto& [id, value] : { std::pair ("mode", 2.0f), std::pair ("lpRes", 4.0f) })
    {
        auto& parameter = *processor.getParameterTree().getParameter (id);
        parameter.setValueNotifyingHost (parameter.convertTo0to1 (value));
    }
    processor.prepareToPlay (48000.0, 512);

    const juce::Point<int> sizes[] = {
        { scaling::minimumWidth, scaling::minimumHeight },
        { (scaling::minimumWidth + scaling::maximumWidth) / 2, (scaling::minimumHeight + scaling::maximumHeight) / 2 },
        { scaling::maximumWidth, scaling::maximumHeight },
    };
    for (const auto size : sizes)
        for (const float scale : { 0.75f, 1.0f, 2.0f })
            for (const auto language : { Language::english, Language::spanish })
            {
                SCOPED_TRACE (size.toString() + " at " + juce::String (scale) + (language == Language::spanish ? " es" : " en"));
                QuorvalVorlenEditor editor (processor);
                editor.setUiScale (scale, size.x, size.y);
                editor.getTooltips().showLanguage (language);
                // Both side panels open in one language, the graph whole in the other.
                editor.showSidePanel (QuorvalVorlenEditor::SidePanel::match, language == Language::spanish);
                editor.showSidePanel (QuorvalVorlenEditor::SidePanel::instances, language == Language::spanish);
                editor.timerCallback();
                test::findChild<EqDisplay> (editor, [] (auto&) { return true; })->selectOnly (0);
                editor.timerCallback();

                std::vector<Placed> placed;
                collect (editor.getContent(), editor.getContent(), placed);
                ASSERT_GT (placed.size(), 40u);
                for (size_t i = 0; i < placed.size(); ++i)
                {
                    // A combo box with each of its choices.
                    forEachText (*placed[i].component, [&] (juce::Component& c) {
                        EXPECT_EQ (cutText (c), juce::String()) << nameOf (c) << " is cut";
                        EXPECT_EQ (belowFloor (c), std::nullopt) << nameOf (c) << " is drawn below the legibility floor";
                    });
                    EXPECT_TRUE (editor.getContent().getLocalBounds().contains (placed[i].bounds)) << nameOf (*placed[i].component);
                    for (size_t j = i + 1; j < placed.size(); ++j)
                        EXPECT_FALSE (placed[i].bounds.intersects (placed[j].bounds))
                            << nameOf (*placed[i].component) << " " << placed[i].bounds.toString() << " overlaps "
                            << nameOf (*placed[j].component) << " " << placed[j].bounds.toString();
                }
            }
}

} // namespace
} // namespace vorlen

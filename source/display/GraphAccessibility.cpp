#include "GraphAccessibility.h"
#include "EqDisplay.h"
#include "GraphEdits.h"
#include "GraphReadouts.h"
#include "editor/texts/AccessibleTitles.h"

namespace vorlen
{

namespace
{
    constexpr float itemSide = 24.0f;

    class BandValue : public juce::AccessibilityTextValueInterface
    {
    public:
        BandValue (GraphModel& m, int s) : model (m), slot (s) {}
        bool isReadOnly() const override { return true; }
        juce::String getCurrentValueAsString() const override
        {
            return readouts::bandValueText (model.band (slot), model.language);
        }
        void setValueAsString (const juce::String&) override {}

    private:
        GraphModel& model;
        int slot;
    };

    class BandHandler : public juce::AccessibilityHandler
    {
    public:
        BandHandler (GraphBandItem& item, GraphModel& m, juce::AccessibilityActions bandActions)
            : juce::AccessibilityHandler (item, juce::AccessibilityRole::listItem, std::move (bandActions),
                                          { std::make_unique<BandValue> (m, item.getSlot()) }),
              model (m), slot (item.getSlot())
        {
        }

        juce::String getTitle() const override { return readouts::bandTitle (slot, model.band (slot), model.language); }

    private:
        GraphModel& model;
        int slot;
    };
} // namespace

GraphBandItem::GraphBandItem (EqDisplay& d, GraphModel& m, int s) : display (d), model (m), slot (s)
{
    setInterceptsMouseClicks (false, false);
    setMouseClickGrabsKeyboardFocus (false);
}

std::unique_ptr<juce::AccessibilityHandler> GraphBandItem::createAccessibilityHandler()
{
    const auto select = [this] {
        model.selectOnly (slot);
        display.repaint();
    };
    juce::AccessibilityActions actions;
    actions.addAction (juce::AccessibilityActionType::press, select)
        .addAction (juce::AccessibilityActionType::focus, select)
        .addAction (juce::AccessibilityActionType::toggle, [this] {
            model.getBandEdits().beginStep();
            graph::toggleEnabled (model, slot);
            model.getBandEdits().endStep();
            display.repaint();
        })
        .addAction (juce::AccessibilityActionType::showMenu, [this] {
            model.selectOnly (slot);
            display.showBandMenuAtDot (slot);
        });
    return std::make_unique<BandHandler> (*this, model, std::move (actions));
}

//==============================================================================
GraphAccessibility::GraphAccessibility (EqDisplay& d, GraphModel& m) : display (d), model (m)
{
    for (int slot = 0; slot < kNumBands; ++slot)
    {
        items[(size_t) slot] = std::make_unique<GraphBandItem> (display, model, slot);
        display.addChildComponent (*items[(size_t) slot]);
    }
}

void GraphAccessibility::update (bool bandsRead)
{
    int changes = 0;
    juce::String announcement;
    for (int slot = 0; slot < kNumBands; ++slot)
    {
        auto& item = *items[(size_t) slot];
        const auto& band = model.band (slot);
        const auto s = (size_t) slot;

        if (band.used)
        {
            const auto dot = model.dotOf (slot);
            item.setBounds (juce::Rectangle<float> (itemSide, itemSide).withCentre (dot).getSmallestIntegerContainer());
        }
        item.setVisible (band.used);

        const auto text = band.used ? readouts::bandTitle (slot, band, model.language) : juce::String();
        if (text != spoken[s])
        {
            spoken[s] = text;
            if (auto* handler = item.getAccessibilityHandler(); handler != nullptr && band.used)
            {
                handler->notifyAccessibilityEvent (juce::AccessibilityEvent::titleChanged);
                handler->notifyAccessibilityEvent (juce::AccessibilityEvent::valueChanged);
            }
        }

        if (bandsRead && band.used != wasUsed[s])
        {
            ++changes;
            announcement = band.used ? text.replaceFirstOccurrenceOf (": ", textFor (titles::bandCreated, model.language))
                                     : textFor (titles::band, model.language) + juce::String (slot + 1) + textFor (titles::bandDeleted, model.language);
            wasUsed[s] = band.used;
        }
    }
    if (bandsRead && changes == 1 && ! first)
        announce (announcement);
    if (bandsRead)
        first = false;
}

} // namespace vorlen

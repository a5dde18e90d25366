#include "SidePanel.h"

#include "editor/look/ChassisPainting.h"
#include "editor/look/QuorvaPalette.h"

namespace vorlen
{

namespace
{
    constexpr int closeWidth = 26;
}

SidePanel::SidePanel()
{
    addAndMakeVisible (closeButton);
    addAndMakeVisible (titleLabel);
    closeButton.onClick = [this] {
        if (onClose)
            onClose();
    };
    titleLabel.setColour (juce::Label::textColourId, juce::Colour (productAccents.light));
    titleLabel.setJustificationType (juce::Justification::centredLeft);

    // Ids for tests and tools.
    closeButton.setComponentID ("closeButton");
    titleLabel.setComponentID ("titleLabel");
}

void SidePanel::setTitle (const juce::String& title)
{
    titleLabel.setText (title, juce::dontSendNotification);
}

juce::Rectangle<int> SidePanel::layoutTitleRow()
{
    const int width = std::max (0, getWidth() - 2 * sidePadding);
    const int height = std::max (0, getHeight() - 2 * topPadding);
    const int rowHeight = std::min (height, titleHeight);
    const int xWidth = std::min (width, closeWidth);

    closeButton.setBounds (sidePadding + width - xWidth, topPadding, xWidth, rowHeight);
    titleLabel.setBounds (sidePadding, topPadding, width - xWidth, rowHeight);
    return { sidePadding, topPadding + rowHeight, width, height - rowHeight };
}

void SidePanel::paint (juce::Graphics& g)
{
    drawOverlayFrame (g, getLocalBounds().toFloat(), accentOf (*this, Accent::light));
}

} // namespace vorlen

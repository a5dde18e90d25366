#include "QuorvaReadout.h"

namespace vorlen
{

juce::Rectangle<int> QuorvaReadout::textArea() const
{
    return getBorderSize().subtractedFrom (getLocalBounds());
}

juce::StringArray QuorvaReadout::shownLines()
{
    const auto text = getText();
    const auto drawn = getLookAndFeel().getLabelFont (*this);
    const float squeeze = getMinimumHorizontalScale() > 0.0f ? getMinimumHorizontalScale()
                                                             : juce::Font::getDefaultMinimumHorizontalScaleFactor();
    const int opening = text.indexOf (" (");
    if (opening < 0 || drawn.getStringWidthFloat (text) * squeeze <= static_cast<float> (textArea().getWidth()))
        return { text };
    return { text.substring (0, opening), text.substring (opening + 1) };
}

void QuorvaReadout::paint (juce::Graphics& g)
{
    const auto lines = shownLines();
    if (lines.size() < 2 || isBeingEdited())
    {
        juce::Label::paint (g);
        return;
    }
    const auto drawn = getLookAndFeel().getLabelFont (*this);
    const int lineHeight = juce::roundToInt (drawn.getHeight());
    auto area = textArea();
    area = area.withSizeKeepingCentre (area.getWidth(), std::min (area.getHeight(), lineHeight * lines.size()));
    g.setColour (findColour (textColourId).withMultipliedAlpha (isEnabled() ? 1.0f : 0.5f));
    g.setFont (drawn);
    for (const auto& line : lines)
        g.drawFittedText (line, area.removeFromTop (lineHeight), getJustificationType().getOnlyHorizontalFlags()
                                                                     | juce::Justification::verticallyCentred,
                          1, getMinimumHorizontalScale());
}

} // namespace vorlen

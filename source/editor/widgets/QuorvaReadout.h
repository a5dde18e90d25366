#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vorlen
{

// A status read-out such as "2048 smp (42.7 ms + SPEC)": one line, squeezed to fit as any label
// is; when even squeezed it does not fit, two lines broken before the parenthesis (the value,
// then what it means), each squeezed to fit on its own, never a break inside the parenthesis.
class QuorvaReadout : public juce::Label
{
public:
    // The text as it shows at the read-out's current width: one line or two.
    juce::StringArray shownLines();

    void paint (juce::Graphics&) override;

private:
    juce::Rectangle<int> textArea() const;
};

} // namespace vorlen

#pragma once

#include "BandIcons.h"
#include "editor/look/QuorvaPalette.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace vorlen
{

// A square button with one of the band icons. Besides the usual click it reports the press,
// the horizontal drag distance and the release, which the solo icon uses to sweep its band.
class BandIconButton : public juce::Button
{
public:
    explicit BandIconButton (BandIcon icon);

    // Lit: toggled on, or, for the headphones, held down.
    bool isLit() const;

    void paintButton (juce::Graphics&, bool isHighlighted, bool isDown) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    BandIcon iconKind;
    juce::Colour accent { productAccents.light };

    std::function<void()> onPress;
    // Whole pixels right of the press point (negative to the left).
    std::function<void (int)> onDrag;
    std::function<void()> onRelease;
};

} // namespace vorlen

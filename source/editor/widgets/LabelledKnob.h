#pragma once

#include "QuorvaKnob.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace vorlen
{

// A knob with its caption, for the editor's global knobs and the band strip. Its owner styles
// and places it. Members are destroyed in reverse order: the attachment lets go of the slider
// before the slider goes.
struct LabelledKnob
{
    QuorvaKnob slider;
    juce::Label caption { {}, {} };
    std::unique_ptr<juce::SliderParameterAttachment> attachment;

    // Attaches the knob to a parameter, whose default a double-click returns to.
    void attach (juce::RangedAudioParameter& parameter, juce::UndoManager* undoManager)
    {
        attachment = std::make_unique<juce::SliderParameterAttachment> (parameter, slider, undoManager);
        slider.setDefaultValue (parameter.convertFrom0to1 (parameter.getDefaultValue()));
    }
};

} // namespace vorlen

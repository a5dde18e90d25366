#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace vorlen
{

// A knob with its caption, for the editor's global knobs and the band strip. Its owner styles,
// places and attaches it. Members are destroyed in reverse order: the attachment lets go of
// the slider before the slider goes.
struct LabelledKnob
{
    juce::Slider slider;
    juce::Label caption { {}, {} };
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;
};

} // namespace vorlen

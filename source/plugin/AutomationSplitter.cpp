#include "AutomationSplitter.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace vorlen
{
namespace
{
using namespace Steinberg;
using namespace Steinberg::Vst;

template <typename Sample>
Sample** channelsOf (const AudioBusBuffers& bus)
{
    if constexpr (std::is_same_v<Sample, Sample32>)
        return bus.channelBuffers32;
    else
        return bus.channelBuffers64;
}

// The host's buses with every channel advanced by `start` samples, their channel pointers kept
// in `storage` (maxChannels per bus); null buffers stay null, silence flags are the host's.
template <typename Sample>
void advanceBuses (const AudioBusBuffers* host, int32 count, AudioBusBuffers* part, Sample** storage, int32 start)
{
    for (int32 bus = 0; bus < count; ++bus, storage += AutomationSplitter::maxChannels)
    {
        part[bus] = host[bus];
        Sample** channels = channelsOf<Sample> (host[bus]);
        if (channels == nullptr)
            continue;

        for (int32 ch = 0; ch < host[bus].numChannels; ++ch)
            storage[ch] = channels[ch] != nullptr ? channels[ch] + start : nullptr;
        if constexpr (std::is_same_v<Sample, Sample32>)
            part[bus].channelBuffers32 = storage;
        else
            part[bus].channelBuffers64 = storage;
    }
}

bool busesFit (const AudioBusBuffers* buses, int32 count)
{
    if (count < 0 || count > AutomationSplitter::maxBuses || (count > 0 && buses == nullptr))
        return false;
    return std::all_of (buses, buses + count, [] (const AudioBusBuffers& bus) {
        return bus.numChannels >= 0 && bus.numChannels <= AutomationSplitter::maxChannels;
    });
}

// The host's context for the block, moved on to a position `samples` into it. What cannot be
// moved on without the tempo is marked unknown rather than left wrong; a cycle's wrap inside a
// block is not followed (hosts end their blocks there).
ProcessContext advanced (ProcessContext context, int32 samples)
{
    if (samples == 0 || context.sampleRate <= 0.0)
        return context;

    const double seconds = samples / context.sampleRate;
    context.projectTimeSamples += samples;
    if ((context.state & ProcessContext::kContTimeValid) != 0)
        context.continousTimeSamples += samples;
    if ((context.state & ProcessContext::kSystemTimeValid) != 0)
        context.systemTime += static_cast<int64> (std::llround (seconds * 1.0e9));

    if ((context.state & ProcessContext::kTempoValid) == 0 || context.tempo <= 0.0)
    {
        context.state &= ~static_cast<uint32> (ProcessContext::kProjectTimeMusicValid | ProcessContext::kBarPositionValid
                                               | ProcessContext::kClockValid);
        return context;
    }

    const double quarters = seconds * context.tempo / 60.0;
    context.projectTimeMusic += quarters;

    const bool meterKnown = (context.state & ProcessContext::kTimeSigValid) != 0 && context.timeSigNumerator > 0
                            && context.timeSigDenominator > 0;
    if (! meterKnown)
        context.state &= ~static_cast<uint32> (ProcessContext::kBarPositionValid);
    else if ((context.state & ProcessContext::kBarPositionValid) != 0)
    {
        const double bar = 4.0 * context.timeSigNumerator / context.timeSigDenominator;
        context.barPositionMusic += bar * std::floor ((context.projectTimeMusic - context.barPositionMusic) / bar);
    }

    // MIDI clock ticks come 24 to the quarter note.
    if ((context.state & ProcessContext::kClockValid) != 0)
    {
        const double tick = context.sampleRate * 60.0 / (24.0 * context.tempo);
        const double toNext = context.samplesToNextClock - samples;
        context.samplesToNextClock = static_cast<int32> (std::lround (toNext - tick * std::floor (toNext / tick)));
    }
    return context;
}

// The value on the host's straight line between two points.
ParamValue along (ParamValue fromValue, int32 fromOffset, ParamValue toValue, int32 toOffset, int32 position)
{
    if (toOffset <= fromOffset)
        return toValue;
    const double t = std::clamp (static_cast<double> (position - fromOffset) / (toOffset - fromOffset), 0.0, 1.0);
    return fromValue + t * (toValue - fromValue);
}

} // namespace

tresult AutomationSplitter::process (IAudioProcessor& processor, ProcessData& data) noexcept
{
    if (data.inputParameterChanges == nullptr || data.numSamples <= grid || ! busesFit (data.inputs, data.numInputs)
        || ! busesFit (data.outputs, data.numOutputs) || ! load (*data.inputParameterChanges, data.numSamples))
        return processor.process (data);

    std::fill (outputSilence.begin(), outputSilence.end(), ~uint64 { 0 });
    for (int32 start = 0; start < data.numSamples;)
    {
        const auto end = collectChanges (start, data.numSamples);
        const auto result = runPart (processor, data, start, end);
        if (result != kResultOk)
            return result;
        start = end;
    }

    for (int32 bus = 0; bus < data.numOutputs; ++bus)
        data.outputs[bus].silenceFlags = outputSilence[static_cast<std::size_t> (bus)];
    return kResultOk;
}

bool AutomationSplitter::load (IParameterChanges& changes, int32 numSamples) noexcept
{
    lastStart = (numSamples - 1) / grid * grid;
    const auto count = changes.getParameterCount();
    if (count <= 0 || count > static_cast<int32> (cursors.size()))
        return false;

    numCursors = 0;
    bool inside = false;
    for (int32 i = 0; i < count; ++i)
    {
        auto* queue = changes.getParameterData (i);
        const auto points = queue != nullptr ? queue->getPointCount() : 0;
        Cursor cursor { queue, points };
        int32 lastOffset = 0;
        ParamValue lastValue = 0.0;
        if (points <= 0 || queue->getPoint (0, cursor.toOffset, cursor.toValue) != kResultTrue
            || queue->getPoint (points - 1, lastOffset, lastValue) != kResultTrue)
            continue;

        inside = inside || startOf (lastOffset) > 0;
        cursors[static_cast<std::size_t> (numCursors++)] = cursor;
    }
    return inside;
}

int32 AutomationSplitter::startOf (int32 offset) const noexcept
{
    return std::clamp ((offset + grid / 2) / grid * grid, 0, lastStart);
}

int32 AutomationSplitter::collectChanges (int32 start, int32 numSamples) noexcept
{
    changesAtStart.clear();
    int32 end = numSamples;

    for (int c = 0; c < numCursors; ++c)
    {
        auto& cursor = cursors[static_cast<std::size_t> (c)];
        while (cursor.next < cursor.count && startOf (cursor.toOffset) <= start)
        {
            cursor.fromOffset = cursor.toOffset;
            cursor.fromValue = cursor.toValue;
            ++cursor.next;
            if (cursor.next < cursor.count
                && cursor.queue->getPoint (cursor.next, cursor.toOffset, cursor.toValue) != kResultTrue)
                cursor.count = cursor.next;
        }

        const bool pointAhead = cursor.next < cursor.count;
        if (pointAhead)
            end = std::min (end, startOf (cursor.toOffset));
        if (cursor.next == 0)
            continue;

        const bool ramp = pointAhead && cursor.toValue != cursor.fromValue;
        const auto value = ramp ? along (cursor.fromValue, cursor.fromOffset, cursor.toValue, cursor.toOffset, start)
                                : cursor.fromValue;
        if (ramp)
            end = std::min (end, start + longestRampStep);

        if (! cursor.sent || value != cursor.sentValue)
        {
            changesAtStart.add (cursor.queue->getParameterId(), value);
            cursor.sent = true;
            cursor.sentValue = value;
        }
    }
    return end;
}

tresult AutomationSplitter::runPart (IAudioProcessor& processor, ProcessData& data, int32 start, int32 end) noexcept
{
    ProcessData part = data;
    part.numSamples = end - start;

    if (data.symbolicSampleSize == kSample64)
    {
        advanceBuses (data.inputs, data.numInputs, inputs.data(), inputChannels64.data(), start);
        advanceBuses (data.outputs, data.numOutputs, outputs.data(), outputChannels64.data(), start);
    }
    else
    {
        advanceBuses (data.inputs, data.numInputs, inputs.data(), inputChannels32.data(), start);
        advanceBuses (data.outputs, data.numOutputs, outputs.data(), outputChannels32.data(), start);
    }
    part.inputs = data.numInputs > 0 ? inputs.data() : data.inputs;
    part.outputs = data.numOutputs > 0 ? outputs.data() : data.outputs;
    part.inputParameterChanges = &changesAtStart;

    // The component declares no event buses, so hosts send no events and the framework reads
    // none; whatever a host sends anyway goes with the first part, as it came. What the plug-in
    // reports back, the framework gathers over the whole block and hands over with the last part.
    part.inputEvents = start == 0 ? data.inputEvents : nullptr;
    part.outputEvents = end == data.numSamples ? data.outputEvents : nullptr;
    part.outputParameterChanges = end == data.numSamples ? data.outputParameterChanges : nullptr;

    if (data.processContext != nullptr)
    {
        context = advanced (*data.processContext, start);
        part.processContext = &context;
    }

    const auto result = processor.process (part);
    for (int32 bus = 0; bus < data.numOutputs; ++bus)
        outputSilence[static_cast<std::size_t> (bus)] &= outputs[static_cast<std::size_t> (bus)].silenceFlags;
    return result;
}

} // namespace vorlen

#include "DirectProcess.h"

#include <pluginterfaces/vst/ivstcomponent.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <tuple>
#include <utility>

namespace vorlen::test
{

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{

template <typename Interface>
tresult answer (Interface* self, const TUID requested, void** obj)
{
    if (FUnknownPrivate::iidEqual (requested, FUnknown::iid) || FUnknownPrivate::iidEqual (requested, Interface::iid))
    {
        *obj = self;
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

// One parameter's points for a block, with room reserved up front.
class Queue final : public IParamValueQueue
{
public:
    static constexpr std::size_t maxPoints = 1024;

    Queue() { points.reserve (maxPoints); }
    virtual ~Queue() = default;

    ParamID id = 0;
    std::vector<std::pair<int32, ParamValue>> points;

    ParamID PLUGIN_API getParameterId() override { return id; }
    int32 PLUGIN_API getPointCount() override { return static_cast<int32> (points.size()); }

    tresult PLUGIN_API getPoint (int32 index, int32& offset, ParamValue& value) override
    {
        if (index < 0 || index >= getPointCount())
            return kInvalidArgument;
        std::tie (offset, value) = points[static_cast<std::size_t> (index)];
        return kResultTrue;
    }

    tresult PLUGIN_API addPoint (int32, ParamValue, int32&) override { return kResultFalse; }
    tresult PLUGIN_API queryInterface (const TUID requested, void** obj) override { return answer (this, requested, obj); }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }
};

} // namespace

// The block's queues, one per parameter that has points, in the order their first points came.
class DirectProcess::Changes final : public IParameterChanges
{
public:
    explicit Changes (std::size_t numParameters) : queues (numParameters), queueOf (numParameters, -1)
    {
        order.reserve (numParameters);
    }

    virtual ~Changes() = default;

    void add (std::size_t parameter, ParamID id, int32 offset, ParamValue value)
    {
        if (queueOf[parameter] < 0)
        {
            queueOf[parameter] = static_cast<int> (order.size());
            order.push_back (&queues[parameter]);
            queues[parameter].id = id;
        }
        auto& points = queues[parameter].points;
        if (points.size() == Queue::maxPoints || (! points.empty() && points.back().first >= offset))
            throw std::invalid_argument ("too many points, or not in increasing offset");
        points.emplace_back (offset, value);
    }

    void clear()
    {
        for (auto* queue : order)
            queue->points.clear();
        order.clear();
        std::fill (queueOf.begin(), queueOf.end(), -1);
    }

    int32 PLUGIN_API getParameterCount() override { return static_cast<int32> (order.size()); }

    IParamValueQueue* PLUGIN_API getParameterData (int32 index) override
    {
        return index >= 0 && index < getParameterCount() ? order[static_cast<std::size_t> (index)] : nullptr;
    }

    IParamValueQueue* PLUGIN_API addParameterData (const ParamID&, int32& index) override
    {
        index = -1;
        return nullptr;
    }

    tresult PLUGIN_API queryInterface (const TUID requested, void** obj) override { return answer (this, requested, obj); }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

private:
    std::vector<Queue> queues;
    std::vector<Queue*> order;
    std::vector<int> queueOf;
};

DirectProcess::DirectProcess (juce::AudioPluginInstance& plugin)
{
    for (auto* parameter : plugin.getParameters())
    {
        const auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (parameter);
        if (hosted == nullptr)
            throw std::runtime_error ("not a hosted VST3 parameter");
        ids.push_back (static_cast<ParamID> (hosted->getParameterID().getLargeIntValue()));
    }
    changes = std::make_unique<Changes> (ids.size());

    struct FindComponent : juce::ExtensionsVisitor
    {
        IComponent* component = nullptr;
        void visitVST3Client (const VST3Client& client) override { component = client.getIComponentPtr(); }
    } find;
    plugin.getExtensions (find);
    auto* component = find.component;
    if (component == nullptr
        || component->queryInterface (IAudioProcessor::iid, reinterpret_cast<void**> (&processor)) != kResultOk)
        throw std::runtime_error ("no VST3 audio processor");

    context.state = ProcessContext::kPlaying | ProcessContext::kTempoValid | ProcessContext::kTimeSigValid
                    | ProcessContext::kProjectTimeMusicValid | ProcessContext::kBarPositionValid;
    context.sampleRate = plugin.getSampleRate();
    context.tempo = 120.0;
    context.timeSigNumerator = 4;
    context.timeSigDenominator = 4;
}

DirectProcess::~DirectProcess()
{
    if (processor != nullptr)
        processor->release();
}

void DirectProcess::addPoint (int parameterIndex, int offset, double normalised)
{
    if (parameterIndex < 0 || static_cast<std::size_t> (parameterIndex) >= ids.size())
        throw std::invalid_argument ("no such parameter");
    changes->add (static_cast<std::size_t> (parameterIndex), ids[static_cast<std::size_t> (parameterIndex)], offset, normalised);
}

tresult DirectProcess::process (float* left, float* right, int numSamples, float* sidechainLeft, float* sidechainRight)
{
    float* main[] = { left, right };
    float* sidechain[] = { sidechainLeft, sidechainRight };
    AudioBusBuffers inputs[2], output;
    inputs[0].numChannels = 2;
    inputs[0].channelBuffers32 = main;
    if (sidechainLeft != nullptr)
    {
        inputs[1].numChannels = 2;
        inputs[1].channelBuffers32 = sidechain;
    }
    output.numChannels = 2;
    output.channelBuffers32 = main;

    ProcessData data;
    data.processMode = kRealtime;
    data.symbolicSampleSize = kSample32;
    data.numSamples = numSamples;
    data.numInputs = 2;
    data.numOutputs = 1;
    data.inputs = inputs;
    data.outputs = &output;
    data.inputParameterChanges = changes.get();
    data.processContext = &context;

    const auto result = processor->process (data);
    changes->clear();

    context.projectTimeSamples += numSamples;
    context.projectTimeMusic += numSamples / context.sampleRate * context.tempo / 60.0;
    context.barPositionMusic = 4.0 * std::floor (context.projectTimeMusic / 4.0);
    return result;
}

std::vector<float> playDirect (DirectProcess& host, const std::vector<float>& input, int blockSize,
                               const std::function<void (int, int)>& automate)
{
    std::vector<float> left (input), right (input);
    for (std::size_t start = 0; start < input.size(); start += static_cast<std::size_t> (blockSize))
    {
        const auto length = std::min (static_cast<std::size_t> (blockSize), input.size() - start);
        automate (static_cast<int> (start), static_cast<int> (length));
        if (host.process (left.data() + start, right.data() + start, static_cast<int> (length)) != kResultOk)
            throw std::runtime_error ("the plug-in refused a block");
    }
    return left;
}

std::vector<double> windowLevelsDb (const std::vector<float>& signal, int window)
{
    std::vector<double> levels;
    const auto size = static_cast<std::size_t> (window);
    for (std::size_t start = 0; start + size <= signal.size(); start += size)
    {
        double sum = 0.0;
        for (std::size_t i = start; i < start + size; ++i)
            sum += static_cast<double> (signal[i]) * static_cast<double> (signal[i]);
        levels.push_back (10.0 * std::log10 (std::max (sum / window, 1.0e-20)));
    }
    return levels;
}

} // namespace vorlen::test

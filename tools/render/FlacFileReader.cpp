#include "FlacFileReader.h"

#include <FLAC/stream_decoder.h>

#include <memory>
#include <vector>

namespace vorlen::render
{

namespace
{

struct DecoderDeleter
{
    void operator() (FLAC__StreamDecoder* decoder) const { FLAC__stream_decoder_delete (decoder); }
};

// Collects decoded frames; libFLAC calls back into it from process_until_end_of_stream.
struct FlacSink
{
    std::vector<std::vector<float>> channels;
    unsigned sampleRate = 0;
    unsigned bitsPerSample = 0;
    juce::String error;

    static FLAC__StreamDecoderWriteStatus write (const FLAC__StreamDecoder*, const FLAC__Frame* frame,
                                                 const FLAC__int32* const buffer[], void* client)
    {
        auto& sink = *static_cast<FlacSink*> (client);
        const auto numChannels = frame->header.channels;
        if (sink.channels.empty())
            sink.channels.resize (numChannels);
        if (sink.channels.size() != numChannels)
        {
            sink.error = "the channel count changes inside the stream";
            return FLAC__STREAM_DECODER_WRITE_STATUS_ABORT;
        }

        sink.sampleRate = frame->header.sample_rate;
        sink.bitsPerSample = frame->header.bits_per_sample;
        const float scale = 1.0f / static_cast<float> (1u << (frame->header.bits_per_sample - 1));
        for (unsigned c = 0; c < numChannels; ++c)
        {
            auto& target = sink.channels[c];
            for (unsigned i = 0; i < frame->header.blocksize; ++i)
                target.push_back (static_cast<float> (buffer[c][i]) * scale);
        }
        return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
    }

    static void metadata (const FLAC__StreamDecoder*, const FLAC__StreamMetadata* block, void* client)
    {
        auto& sink = *static_cast<FlacSink*> (client);
        if (block->type != FLAC__METADATA_TYPE_STREAMINFO)
            return;
        const auto& info = block->data.stream_info;
        sink.sampleRate = info.sample_rate;
        sink.bitsPerSample = info.bits_per_sample;
        sink.channels.resize (info.channels);
        for (auto& channel : sink.channels)
            channel.reserve (static_cast<std::size_t> (info.total_samples));
    }

    static void fault (const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus status, void* client)
    {
        auto& sink = *static_cast<FlacSink*> (client);
        if (sink.error.isEmpty())
            sink.error = juce::String ("corrupt FLAC data (") + FLAC__StreamDecoderErrorStatusString[status] + ")";
    }
};

} // namespace

FlacReadResult readFlacFile (const juce::File& file)
{
    FlacReadResult result;
    std::unique_ptr<FLAC__StreamDecoder, DecoderDeleter> decoder (FLAC__stream_decoder_new());
    if (decoder == nullptr)
    {
        result.error = "cannot start the FLAC decoder";
        return result;
    }

    FlacSink sink;
    const auto path = file.getFullPathName();
    if (FLAC__stream_decoder_init_file (decoder.get(), path.toRawUTF8(), &FlacSink::write, &FlacSink::metadata,
                                        &FlacSink::fault, &sink)
        != FLAC__STREAM_DECODER_INIT_STATUS_OK)
    {
        result.error = "cannot open it as FLAC";
        return result;
    }

    const bool decoded = FLAC__stream_decoder_process_until_end_of_stream (decoder.get()) != 0;
    FLAC__stream_decoder_finish (decoder.get());

    if (sink.error.isNotEmpty())
        result.error = sink.error;
    else if (! decoded || sink.sampleRate == 0 || sink.channels.empty())
        result.error = "not a readable FLAC stream";
    if (! result.ok())
        return result;

    const auto numChannels = static_cast<int> (sink.channels.size());
    const auto numSamples = static_cast<int> (sink.channels.front().size());
    result.clip.audio.setSize (numChannels, numSamples);
    for (int c = 0; c < numChannels; ++c)
        result.clip.audio.copyFrom (c, 0, sink.channels[(std::size_t) c].data(), numSamples);
    result.clip.sampleRate = sink.sampleRate;
    result.clip.description = "FLAC, " + juce::String (sink.bitsPerSample) + "-bit";
    return result;
}

} // namespace vorlen::render

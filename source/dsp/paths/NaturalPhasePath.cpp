#include "NaturalPhasePath.h"

#include "dsp/dynamics/DynamicsDetector.h"

#include <algorithm>

namespace vorlen
{

namespace
{

bool isOn (const BandSettings& b) noexcept
{
    return b.used && b.enabled;
}

} // namespace

int NaturalPhasePath::factorFor (double rate) noexcept
{
    return rate <= 50000.0 ? 4 : (rate <= 100000.0 ? 2 : 1);
}

int NaturalPhasePath::latency (double rate) noexcept
{
    switch (factorFor (rate))
    {
        case 4: return HalfBandResampler::kOuterHalfLength + HalfBandResampler::kInnerHalfLength / 2;
        case 2: return HalfBandResampler::kOuterHalfLength;
        default: return 0;
    }
}

void NaturalPhasePath::prepare (double rate, int maxBlock)
{
    sampleRate = rate;
    oversampling = factorFor (rate);
    high.prepare (sampleRate * oversampling, oversampling);
    base.prepare (sampleRate);
    highOwns.fill (oversampling == 1);

    for (auto* stages : { &wetLeftStages, &wetRightStages, &detectorLeftStages, &detectorRightStages })
    {
        (*stages)[0].design (HalfBandResampler::kOuterHalfLength, HalfBandResampler::kOuterBeta);
        (*stages)[1].design (HalfBandResampler::kInnerHalfLength, HalfBandResampler::kInnerBeta);
    }

    const auto size = static_cast<std::size_t> (oversampling * std::max (maxBlock, 1) + 8);
    for (auto* buffer : { &highLeft, &highRight, &twiceRate, &detectorLeft, &detectorRight, &sidechainLeft, &sidechainRight })
        buffer->assign (size, 0.0);

    reset();
}

void NaturalPhasePath::publishDynamicsTo (DynamicsReadout* target) noexcept
{
    high.publishDynamicsTo (target, &highPublishes);
    base.publishDynamicsTo (target, &basePublishes);
}

void NaturalPhasePath::reset() noexcept
{
    high.reset();
    base.reset();
    for (auto* stages : { &wetLeftStages, &wetRightStages, &detectorLeftStages, &detectorRightStages })
        for (auto& stage : *stages)
            stage.reset();
    highRan = false;
}

bool NaturalPhasePath::wantsHighBank (const BandSettings& band, bool nowHigh) const noexcept
{
    // Two thresholds, so that a band gliding about one of them does not hop to and fro.
    return oversampling == 1 || band.shape == shapeFlatTilt
        || static_cast<double> (band.frequency) > (nowHigh ? 0.08 : 0.1) * sampleRate;
}

void NaturalPhasePath::keep (const std::array<BandSettings, kNumBands>& bands, bool gainQOn, double attack,
                             double release) noexcept
{
    settings = bands;
    gainQ = gainQOn;
    attackMs = attack;
    releaseMs = release;
}

void NaturalPhasePath::update (const std::array<BandSettings, kNumBands>& bands, bool gainQOn, double attack,
                               double release) noexcept
{
    keep (bands, gainQOn, attack, release);
    for (std::size_t i = 0; i < settings.size(); ++i)
    {
        const bool wanted = wantsHighBank (settings[i], highOwns[i]);
        if (wanted == highOwns[i])
            continue;
        // A band moves only once silent in its old bank; until then it fades out of both.
        const IirBandBank& current = highOwns[i] ? high : base;
        if (current.band (static_cast<int> (i)).mix > 0.0)
            settings[i].used = false;
        else
            highOwns[i] = wanted;
    }
    loadBanks();
}

void NaturalPhasePath::takeOverAll (const std::array<BandSettings, kNumBands>& bands, bool gainQOn, double attack,
                                    double release) noexcept
{
    keep (bands, gainQOn, attack, release);
    for (std::size_t i = 0; i < settings.size(); ++i)
        highOwns[i] = wantsHighBank (settings[i], highOwns[i]);
    loadBanks();
    high.takeOverAll();
    base.takeOverAll();
}

void NaturalPhasePath::loadBanks() noexcept
{
    highNeeded = false;
    oversampledDetection = false;
    highSettings = baseSettings = settings;
    for (std::size_t i = 0; i < settings.size(); ++i)
    {
        (highOwns[i] ? baseSettings : highSettings)[i].used = false;
        highPublishes[i] = highOwns[i];
        basePublishes[i] = ! highOwns[i];
        highNeeded = highNeeded || isOn (highSettings[i]);
        oversampledDetection = oversampledDetection || DynamicsDetector::isDynamic (highSettings[i]);
    }
    high.load (highSettings, gainQ, attackMs, releaseMs);
    base.load (baseSettings, gainQ, attackMs, releaseMs);
}

void NaturalPhasePath::upsample (HalfBandResampler* stages, const double* input, double* output, int n) noexcept
{
    if (oversampling == 2)
    {
        stages[0].upsample (input, output, n);
        return;
    }
    stages[0].upsample (input, twiceRate.data(), n);
    stages[1].upsample (twiceRate.data(), output, 2 * n);
}

void NaturalPhasePath::downsample (HalfBandResampler* stages, const double* input, double* output, int n) noexcept
{
    if (oversampling == 2)
    {
        stages[0].downsample (input, output, n);
        return;
    }
    stages[1].downsample (input, twiceRate.data(), 2 * n);
    stages[0].downsample (twiceRate.data(), output, n);
}

void NaturalPhasePath::holdSidechain (const double* input, double* output, int n) const noexcept
{
    for (int k = 0; k < n; ++k)
        std::fill_n (output + k * oversampling, oversampling, input[k]);
}

void NaturalPhasePath::run (double* wetLeft, double* wetRight, const double* inputLeft, const double* inputRight,
                            const double* scLeft, const double* scRight, int n) noexcept
{
    if (oversampling == 1)
    {
        highRan = true;
        high.process (wetLeft, wetRight, inputLeft, inputRight, scLeft, scRight, n);
        return;
    }

    base.process (wetLeft, wetRight, inputLeft, inputRight, scLeft, scRight, n);

    upsample (wetLeftStages.data(), wetLeft, highLeft.data(), n);
    if (wetRight != nullptr)
        upsample (wetRightStages.data(), wetRight, highRight.data(), n);

    // The detector inputs are resampled only while an oversampled band listens to them; their
    // filters start from silence each time it begins to.
    if (oversampledDetection)
    {
        upsample (detectorLeftStages.data(), inputLeft, detectorLeft.data(), n);
        if (inputRight != nullptr)
            upsample (detectorRightStages.data(), inputRight, detectorRight.data(), n);
    }
    else
    {
        for (auto* stages : { &detectorLeftStages, &detectorRightStages })
            for (auto& stage : *stages)
                stage.reset();
    }

    const double* highScLeft = nullptr;
    const double* highScRight = nullptr;
    if (scLeft != nullptr)
    {
        holdSidechain (scLeft, sidechainLeft.data(), n);
        highScLeft = sidechainLeft.data();
        if (scRight != nullptr)
        {
            holdSidechain (scRight, sidechainRight.data(), n);
            highScRight = sidechainRight.data();
        }
    }

    highRan = highNeeded;
    for (int i = 0; i < kNumBands && ! highRan; ++i)
        highRan = high.band (i).mix > 0.0 || high.band (i).targetMix > 0.0;

    const int highN = oversampling * n;
    if (highRan)
        high.process (highLeft.data(), wetRight != nullptr ? highRight.data() : nullptr, detectorLeft.data(),
                      inputRight != nullptr ? detectorRight.data() : nullptr, highScLeft, highScRight, highN);

    downsample (wetLeftStages.data(), highLeft.data(), wetLeft, n);
    if (wetRight != nullptr)
        downsample (wetRightStages.data(), highRight.data(), wetRight, n);
}

} // namespace vorlen

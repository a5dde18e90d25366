#include "PeerSettings.h"

#include <cmath>
#include <stdexcept>

namespace vorlen::bench
{

namespace
{

using Kind = BandSpec::Kind;

juce::String number (double value)
{
    return juce::String (value, 6);
}

BandSpec bell (double frequency, double gainDb, double q)
{
    return { Kind::bell, frequency, gainDb, q, 12 };
}

BandSpec cut (Kind kind, double frequency, int slope)
{
    return { kind, frequency, 0.0, 0.707, slope };
}

// fil4's bells take a bandwidth rather than a Q. Measured through this host: a +6 dB bell at
// 1 kHz with bandwidth 0.44 gives the same +1.9 dB at 500 Hz as a Q of 1 does here and in LSP.
double fil4BandwidthForQ (double q)
{
    return 0.44 / q;
}

} // namespace

Scenario noBands()
{
    return { "no band (host and frame)", {} };
}

Scenario sixBellsTwoCuts()
{
    Scenario s { "6 bells + 2 cuts 24 dB/oct", {} };
    s.bands.push_back (cut (Kind::lowCut, 30.0, 24));
    const double frequencies[] { 100.0, 250.0, 630.0, 1600.0, 4000.0, 10000.0 };
    for (int i = 0; i < 6; ++i)
        s.bands.push_back (bell (frequencies[i], i % 2 == 0 ? 4.0 : -4.0, 1.0));
    s.bands.push_back (cut (Kind::highCut, 18000.0, 24));
    return s;
}

Scenario fil4FullSet()
{
    Scenario s { "4 bells + 2 shelves + 2 cuts 12 dB/oct", {} };
    s.bands.push_back (cut (Kind::lowCut, 30.0, 12));
    s.bands.push_back ({ Kind::lowShelf, 100.0, 3.0, 0.707, 12 });
    const double frequencies[] { 250.0, 630.0, 1600.0, 4000.0 };
    for (int i = 0; i < 4; ++i)
        s.bands.push_back (bell (frequencies[i], i % 2 == 0 ? -4.0 : 4.0, 1.0));
    s.bands.push_back ({ Kind::highShelf, 10000.0, -3.0, 0.707, 12 });
    s.bands.push_back (cut (Kind::highCut, 18000.0, 12));
    return s;
}

Scenario twentyFourBells()
{
    Scenario s { "24 bells", {} };
    for (int i = 0; i < 24; ++i)
        s.bands.push_back (bell (40.0 * std::pow (400.0, i / 23.0), i % 2 == 0 ? 3.0 : -3.0, 2.0));
    return s;
}

ParameterValues vorlenValues (const Scenario& scenario, const juce::String& mode)
{
    ParameterValues values { { "Processing Mode", mode } };
    for (std::size_t i = 0; i < scenario.bands.size(); ++i)
    {
        const auto& band = scenario.bands[i];
        const auto prefix = "Band " + juce::String (static_cast<int> (i) + 1) + " ";
        const char* shape = "Bell";
        switch (band.kind)
        {
            case Kind::bell: shape = "Bell"; break;
            case Kind::lowShelf: shape = "Low Shelf"; break;
            case Kind::highShelf: shape = "High Shelf"; break;
            case Kind::lowCut: shape = "Low Cut"; break;
            case Kind::highCut: shape = "High Cut"; break;
        }
        values.push_back ({ prefix + "Shape", shape });
        values.push_back ({ prefix + "Frequency", number (band.frequency) });
        values.push_back ({ prefix + "Gain", number (band.gainDb) });
        values.push_back ({ prefix + "Q", number (band.q) });
        values.push_back ({ prefix + "Slope", juce::String (band.slopeDbPerOctave) + " dB/oct" });
        values.push_back ({ prefix + "Used", "On" });
    }
    return values;
}

ParameterValues lspValues (const Scenario& scenario, const juce::String& mode)
{
    ParameterValues values { { "sym:mode", mode } };
    for (std::size_t i = 0; i < scenario.bands.size(); ++i)
    {
        const auto& band = scenario.bands[i];
        const auto n = juce::String (static_cast<int> (i));
        const char* type = "Bell";
        switch (band.kind)
        {
            case Kind::bell: type = "Bell"; break;
            case Kind::lowShelf: type = "Lo-shelf"; break;
            case Kind::highShelf: type = "Hi-shelf"; break;
            case Kind::lowCut: type = "Hi-pass"; break;
            case Kind::highCut: type = "Lo-pass"; break;
        }
        const bool isCut = band.kind == Kind::lowCut || band.kind == Kind::highCut;
        values.push_back ({ "sym:ft_" + n, type });
        values.push_back ({ "sym:fm_" + n, "RLC (BT)" });
        values.push_back ({ "sym:s_" + n, isCut && band.slopeDbPerOctave == 24 ? "x2" : "x1" });
        values.push_back ({ "sym:f_" + n, number (band.frequency) });
        values.push_back ({ "sym:g_" + n, number (std::pow (10.0, band.gainDb / 20.0)) });
        values.push_back ({ "sym:q_" + n, number (band.q) });
    }
    return values;
}

bool fitsFil4 (const Scenario& scenario)
{
    try
    {
        fil4Values (scenario);
        return true;
    }
    catch (const std::invalid_argument&)
    {
        return false;
    }
}

ParameterValues fil4Values (const Scenario& scenario)
{
    ParameterValues values;
    bool highPass = false, lowPass = false, lowShelf = false, highShelf = false;
    int bells = 0;

    for (const auto& band : scenario.bands)
    {
        if ((band.kind == Kind::lowCut || band.kind == Kind::highCut) && band.slopeDbPerOctave != 12)
            throw std::invalid_argument ("fil4's cuts are 12 dB/oct only");

        switch (band.kind)
        {
            case Kind::lowCut:
                if (std::exchange (highPass, true))
                    throw std::invalid_argument ("fil4 has one high-pass");
                values.push_back ({ "sym:HPfreq", number (band.frequency) });
                values.push_back ({ "sym:HPQ", "0.7" });
                break;
            case Kind::highCut:
                if (std::exchange (lowPass, true))
                    throw std::invalid_argument ("fil4 has one low-pass");
                values.push_back ({ "sym:LPfreq", number (band.frequency) });
                values.push_back ({ "sym:LPQ", "0.7" });
                break;
            case Kind::lowShelf:
                if (std::exchange (lowShelf, true))
                    throw std::invalid_argument ("fil4 has one low shelf");
                values.push_back ({ "sym:LSfreq", number (band.frequency) });
                values.push_back ({ "sym:LSgain", number (band.gainDb) });
                break;
            case Kind::highShelf:
                if (std::exchange (highShelf, true))
                    throw std::invalid_argument ("fil4 has one high shelf");
                values.push_back ({ "sym:HSfreq", number (band.frequency) });
                values.push_back ({ "sym:HSgain", number (band.gainDb) });
                break;
            case Kind::bell:
            {
                if (++bells > 4)
                    throw std::invalid_argument ("fil4 has four bells");
                const auto n = juce::String (bells);
                values.push_back ({ "sym:freq" + n, number (band.frequency) });
                values.push_back ({ "sym:gain" + n, number (band.gainDb) });
                values.push_back ({ "sym:q" + n, number (fil4BandwidthForQ (band.q)) });
                break;
            }
        }
    }

    const auto onOff = [] (bool on) { return juce::String (on ? "On" : "Off"); };
    values.push_back ({ "sym:HighPass", onOff (highPass) });
    values.push_back ({ "sym:LowPass", onOff (lowPass) });
    values.push_back ({ "sym:LSsec", onOff (lowShelf) });
    values.push_back ({ "sym:HSsec", onOff (highShelf) });
    for (int i = 1; i <= 4; ++i)
        values.push_back ({ "sym:sec" + juce::String (i), onOff (i <= bells) });
    return values;
}

} // namespace vorlen::bench

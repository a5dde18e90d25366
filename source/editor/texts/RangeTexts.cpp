#include "RangeTexts.h"

#include "dsp/EqSettings.h"

#include <string>

namespace vorlen::rangetexts
{

namespace
{
    // "10 Hz", "30 kHz"; "-30", "+30".
    juce::String hz (double value)
    {
        return value >= 1000.0 ? juce::String (value / 1000.0) + " kHz" : juce::String (value) + " Hz";
    }

    juce::String signedDb (double value)
    {
        return (value > 0.0 ? "+" : "") + juce::String (value);
    }

    // The pair kept for the program's life: built once from the two languages' texts.
    struct Kept
    {
        std::string english, spanish;
        TextPair pair;

        Kept (const juce::String& en, const juce::String& es)
            : english (en.toStdString()), spanish (es.toStdString()), pair { english.c_str(), spanish.c_str() }
        {
        }
    };
} // namespace

const TextPair& bandFrequency()
{
    static const Kept text { "Frequency of the band, " + hz (kMinFrequencyHz) + " to " + hz (kMaxFrequencyHz) + ".",
                             juce::String::fromUTF8 ("Frecuencia de la banda, de ") + hz (kMinFrequencyHz) + " a "
                                 + hz (kMaxFrequencyHz) + "." };
    return text.pair;
}

const TextPair& bandGain()
{
    static const Kept text { "Gain, " + signedDb (-kMaxGainDb) + " to " + signedDb (kMaxGainDb) + " dB.",
                             "Ganancia, de " + signedDb (-kMaxGainDb) + " a " + signedDb (kMaxGainDb) + " dB." };
    return text.pair;
}

const TextPair& outputGain()
{
    static const Kept text { "Output gain, " + signedDb (-kMaxOutputDb) + " to " + signedDb (kMaxOutputDb) + " dB.",
                             "Ganancia de salida, de " + signedDb (-kMaxOutputDb) + " a " + signedDb (kMaxOutputDb) + " dB." };
    return text.pair;
}

} // namespace vorlen::rangetexts

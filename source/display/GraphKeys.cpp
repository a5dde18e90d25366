#include "GraphKeys.h"
#include "EqDisplay.h"
#include "GraphEdits.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace vorlen
{
namespace graphkeys
{

const std::vector<Binding>& bindings()
{
    using K = juce::KeyPress;
    static const std::vector<Binding> table {
        { Action::frequency, With::nothing, { K::leftKey, K::rightKey }, { "Left/Right", "Izquierda/Derecha" },
          { "frequency (1/12 octave; Ctrl fine, Shift 1 octave)", "frecuencia (1/12 de octava; Ctrl fino, Shift 1 octava)" } },
        { Action::gain, With::nothing, { K::downKey, K::upKey }, { "Up/Down", "Arriba/Abajo" },
          { "gain (0.5 dB; Ctrl fine, Shift 3 dB); on cuts Q", "ganancia (0,5 dB; Ctrl fino, Shift 3 dB); en los cortes, Q" } },
        { Action::q, With::nothing, { K::pageDownKey, K::pageUpKey }, { "Page Up/Page Down", "RePág/AvPág" },
          { "Q", "Q" } },
        { Action::dynamicRange, With::alt, { K::downKey, K::upKey }, { "Alt+Up/Down", "Alt+Arriba/Abajo" },
          { "dynamic range", "rango dinámico" } },
        { Action::previousBand, With::nothing, { K::homeKey }, { "Home", "Inicio" },
          { "previous band (by frequency)", "banda anterior (por frecuencia)" } },
        { Action::nextBand, With::nothing, { K::endKey }, { "End", "Fin" },
          { "next band", "banda siguiente" } },
        { Action::newBand, With::nothing, { 'N' }, { "N", "N" },
          { "new band (a bell above the selected one, or at 1 kHz)", "banda nueva (una campana arriba de la elegida, o en 1 kHz)" } },
        { Action::enabled, With::nothing, { 'E' }, { "E", "E" }, { "on/off", "prender/apagar" } },
        { Action::solo, With::nothing, { 'S' }, { "S", "S" }, { "solo", "solo" } },
        { Action::shape, With::nothing, { '1', '2', '3', '4', '5', '6', '7', '8', '9' }, { "1-9", "1-9" },
          { "shape (1 Bell ... 9 Flat Tilt)", "forma (1 Campana ... 9 Tilt plano)" } },
        { Action::slope, With::nothing, { ',', '.' }, { ", and .", ", y ." }, { "slope", "pendiente" } },
        { Action::placement, With::nothing, { 'P' }, { "P", "P" },
          { "stereo placement", "ubicación estéreo" } },
        { Action::dynamic, With::nothing, { 'D' }, { "D", "D" }, { "dynamic EQ", "EQ dinámico" } },
        { Action::spectral, With::shift, { 'D' }, { "Shift+D", "Shift+D" },
          { "spectral dynamics", "dinámica espectral" } },
        { Action::sidechain, With::nothing, { 'K' }, { "K", "K" },
          { "external sidechain", "sidechain externo" } },
        { Action::resetGain, With::nothing, { '0' }, { "0", "0" }, { "gain to 0 dB", "ganancia a 0 dB" } },
        { Action::bandMenu, With::nothing, { 'M' }, { "M", "M" }, { "band menu", "menú de la banda" } },
        { Action::typeFrequency, With::nothing, { K::returnKey }, { "Enter", "Intro" },
          { "type the frequency", "escribir la frecuencia" } },
        { Action::deleteBands, With::nothing, { K::deleteKey, K::backspaceKey }, { "Delete", "Supr" },
          { "delete", "borrar" } },
        { Action::deselect, With::nothing, { K::escapeKey }, { "Esc", "Esc" }, { "select none", "no elegir ninguna" } },
        { Action::selectAll, With::ctrl, { 'A' }, { "Ctrl+A", "Ctrl+A" }, { "select all", "elegir todas" } },
    };
    return table;
}

bool isStepped (Action action) noexcept
{
    return action == Action::frequency || action == Action::gain || action == Action::q || action == Action::dynamicRange;
}

namespace
{
    int normalisedCode (const juce::KeyPress& key)
    {
        const int code = key.getKeyCode();
        return code >= 'a' && code <= 'z' ? code - 'a' + 'A' : code;
    }

    bool modifiersFit (const Binding& b, const juce::ModifierKeys& mods)
    {
        const bool stepped = isStepped (b.action);
        switch (b.with)
        {
            case With::ctrl:
                return mods.isCtrlDown();
            case With::alt:
                return mods.isAltDown();
            case With::shift:
                return mods.isShiftDown() && ! mods.isCtrlDown() && ! mods.isAltDown();
            case With::nothing:
                break;
        }
        if (mods.isAltDown())
            return false;
        return stepped || ! (mods.isShiftDown() || mods.isCtrlDown());
    }
} // namespace

Match find (const juce::KeyPress& key)
{
    const int code = normalisedCode (key);
    const auto mods = key.getModifiers();
    for (const auto& binding : bindings())
    {
        const auto k = std::find (binding.keys.begin(), binding.keys.end(), code);
        if (k != binding.keys.end() && modifiersFit (binding, mods))
            return { &binding, static_cast<int> (k - binding.keys.begin()) };
    }
    return {};
}

juce::String helpText (Language language)
{
    juce::StringArray lines;
    for (const auto& binding : bindings())
        lines.add (textFor (binding.keyNames, language) + " = " + textFor (binding.description, language));
    return textFor ({ "Keys, with the graph focused (click it, or Tab to it): ",
                      "Teclas, con el gráfico activo (clic en él, o Tab hasta él): " },
                    language)
         + lines.joinIntoString ("; ") + ".";
}

const TextPair& helpButtonText()
{
    // Built once from the table; the tooltips keep pointers to the texts.
    static const auto join = [] (Language language) {
        return (textFor (hovertexts::helpButton, language) + "\n" + helpText (language)).toStdString();
    };
    static const std::string english = join (Language::english), spanish = join (Language::spanish);
    static const TextPair text { english.c_str(), spanish.c_str() };
    return text;
}

} // namespace graphkeys

//==============================================================================
namespace
{
    // Step sizes, plain and with Ctrl (fine) or Shift (coarse), as the mouse's drags scale them.
    struct Steps
    {
        double plain, fine, coarse;

        double pick (const juce::ModifierKeys& mods) const noexcept
        {
            return mods.isCtrlDown() ? fine : mods.isShiftDown() ? coarse : plain;
        }
    };

    constexpr Steps octaveSteps { 1.0 / 12.0, 1.0 / 120.0, 1.0 };
    constexpr Steps decibelSteps { 0.5, 0.05, 3.0 };
    // In octaves of Q: a sixth of an octave, a tenth of that, or a doubling.
    constexpr Steps qSteps { 1.0 / 6.0, 1.0 / 60.0, 1.0 };

    constexpr double newBandHz = 1000.0;

    BandSettings stepped (BandSettings band, graphkeys::Action action, double direction, const juce::ModifierKeys& mods)
    {
        using graph::limited;
        using graphkeys::Action;
        const auto scaleQ = [&] { band.q = (float) limited (params::q, double (band.q) * std::exp2 (direction * qSteps.pick (mods))); };
        switch (action)
        {
            case Action::frequency:
                band.frequency = (float) limited (params::frequency, double (band.frequency) * std::exp2 (direction * octaveSteps.pick (mods)));
                break;
            case Action::gain:
                if (hasDynamicGain (band.shape))
                    band.gain = (float) limited (params::gain, double (band.gain) + direction * decibelSteps.pick (mods));
                else
                    scaleQ();
                break;
            case Action::q:
                scaleQ();
                break;
            case Action::dynamicRange:
                band.dynamicRange = (float) limited (params::dynamicRange, double (band.dynamicRange) + direction * decibelSteps.pick (mods));
                break;
            default:
                break;
        }
        return band;
    }

    // The change a key makes to each selected band, from the primary band's state so that a
    // mixed selection ends up alike; false where the key means nothing for the band.
    bool applyToBand (BandSettings& band, const BandSettings& primary, graphkeys::Action action, int keyIndex)
    {
        using graphkeys::Action;
        const bool gainBearing = hasDynamicGain (band.shape);
        switch (action)
        {
            case Action::enabled:
                band.enabled = ! primary.enabled;
                return true;
            case Action::shape:
                band.shape = keyIndex;
                return true;
            case Action::slope:
                if (! shapeTraits (band.shape).hasSlope)
                    return false;
                band.slope = std::clamp (band.slope + (keyIndex == 0 ? -1 : 1), 0, kNumSlopes - 1);
                return true;
            case Action::placement:
                band.placement = (primary.placement + 1) % kNumPlacements;
                return true;
            case Action::dynamic:
                if (! gainBearing)
                    return false;
                band.dynamic = ! primary.dynamic;
                return true;
            case Action::spectral:
                if (! gainBearing || ! band.dynamic)
                    return false;
                band.spectral = ! primary.spectral;
                return true;
            case Action::sidechain:
                if (! band.dynamic)
                    return false;
                band.externalSidechain = ! primary.externalSidechain;
                return true;
            case Action::resetGain:
                if (! gainBearing)
                    return false;
                band.gain = 0.0f;
                return true;
            default:
                return false;
        }
    }
} // namespace

GraphKeys::GraphKeys (EqDisplay& d, GraphModel& m) : display (d), model (m) {}

bool GraphKeys::keyPressed (const juce::KeyPress& key)
{
    using graphkeys::Action;
    const auto match = graphkeys::find (key);
    if (match.binding == nullptr)
        return false;

    const auto action = match.binding->action;
    switch (action)
    {
        case Action::previousBand:
        case Action::nextBand:
            return selectNeighbour (action == Action::nextBand ? 1 : -1);
        case Action::newBand:
            return createBand();
        case Action::deleteBands:
            if (model.selection().empty())
                return false;
            burst.end();
            display.deleteSelectedBands();
            return true;
        case Action::deselect:
            if (model.selection().empty())
                return false;
            model.selectOnly (-1);
            display.repaint();
            return true;
        case Action::selectAll:
        {
            std::vector<int> all;
            for (int slot = 0; slot < kNumBands; ++slot)
                if (model.band (slot).used)
                    all.push_back (slot);
            model.setSelection (std::move (all));
            display.repaint();
            return true;
        }
        case Action::solo:
        {
            const int primary = model.primaryBand();
            if (primary < 0)
                return false;
            graph::setSolo (model, model.soloBand() == primary ? -1 : primary);
            display.repaint();
            return true;
        }
        case Action::bandMenu:
            if (model.primaryBand() < 0)
                return false;
            burst.end();
            display.showBandMenuAtDot (model.primaryBand());
            return true;
        case Action::typeFrequency:
            if (model.primaryBand() < 0 || ! display.onTypeFrequency)
                return false;
            display.onTypeFrequency();
            return true;
        default:
            return editBands (action, match.keyIndex, key.getModifiers());
    }
}

bool GraphKeys::editBands (graphkeys::Action action, int keyIndex, const juce::ModifierKeys& mods)
{
    const auto targets = model.selection();
    if (targets.empty() || model.primaryBand() < 0)
        return false;

    auto& edits = model.getBandEdits();
    auto& history = edits.history();
    const auto now = juce::Time::getMillisecondCounter();
    if (! burst.continues (targets, now, history))
        edits.beginStep();

    const auto primary = model.band (model.primaryBand());
    const double direction = keyIndex == 0 ? -1.0 : 1.0;
    bool acted = false;
    for (const int slot : targets)
    {
        auto band = model.band (slot);
        if (graphkeys::isStepped (action))
            band = stepped (band, action, direction, mods);
        else if (! applyToBand (band, primary, action, keyIndex))
            continue;
        acted = true;
        graph::writeBand (model, slot, band);
    }
    edits.endStep();
    burst.noteEdit (targets, now, history);
    display.repaint();
    return acted;
}

bool GraphKeys::selectNeighbour (int direction)
{
    std::vector<int> used;
    for (int slot = 0; slot < kNumBands; ++slot)
        if (model.band (slot).used)
            used.push_back (slot);
    if (used.empty())
        return false;

    // Bands at the same frequency keep their slot order.
    std::stable_sort (used.begin(), used.end(),
                      [this] (int a, int b) { return model.band (a).frequency < model.band (b).frequency; });
    const auto current = std::find (used.begin(), used.end(), model.primaryBand());
    int index = 0;
    if (current == used.end())
        index = direction > 0 ? 0 : static_cast<int> (used.size()) - 1;
    else
        index = std::clamp (static_cast<int> (current - used.begin()) + direction, 0, static_cast<int> (used.size()) - 1);

    burst.end();
    model.selectOnly (used[(size_t) index]);
    display.repaint();
    return true;
}

bool GraphKeys::createBand()
{
    double hz = newBandHz;
    if (const int primary = model.primaryBand(); primary >= 0)
    {
        // Halfway (in octaves) to the nearest band above, or an octave up when there is none.
        const double from = model.band (primary).frequency;
        double nearestAbove = 0.0;
        for (int slot = 0; slot < kNumBands; ++slot)
        {
            const auto& band = model.band (slot);
            const double hzOf = band.frequency;
            if (band.used && hzOf > from && (nearestAbove == 0.0 || hzOf < nearestAbove))
                nearestAbove = hzOf;
        }
        hz = nearestAbove > 0.0 ? std::sqrt (from * nearestAbove) : std::min (from * 2.0, kMaxFrequencyHz);
    }
    burst.end();
    if (graph::createBand (model, {}, true, hz) < 0)
        return false;
    display.repaint();
    return true;
}

} // namespace vorlen

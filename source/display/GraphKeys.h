#pragma once

#include "GraphModel.h"
#include "UndoBurst.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace vorlen
{

class EqDisplay;

// The graph's keys: every band operation the mouse can do has one. The table below is the only
// list of them; the help text is written from it.
namespace graphkeys
{
    enum class Action
    {
        frequency,    // selected bands' frequency
        gain,         // their gain; Q on shapes without a gain, as a vertical drag does
        q,
        dynamicRange,
        previousBand, // by frequency
        nextBand,
        newBand,
        enabled,
        solo, // latched, as the band menu's
        shape,
        slope,
        placement,
        dynamic,
        spectral,
        sidechain,
        resetGain,
        bandMenu,
        typeFrequency, // in the band strip's value box
        deleteBands,
        deselect,
        selectAll
    };

    // The modifier a binding is pressed with. Stepped actions also take Ctrl (fine) and
    // Shift (coarse), as drags do.
    enum class With
    {
        nothing,
        shift,
        ctrl,
        alt
    };

    struct Binding
    {
        Action action;
        With with;
        // Stepped actions: the key that steps down, then the one that steps up. Shapes: one key
        // per shape, in shape order. Otherwise the keys that do the same.
        std::vector<int> keys;
        TextPair keyNames;
        TextPair description;
    };

    const std::vector<Binding>& bindings();
    bool isStepped (Action action) noexcept;

    struct Match
    {
        const Binding* binding = nullptr;
        int keyIndex = 0;
    };
    // The binding a key press asks for; none for keys the graph passes on.
    Match find (const juce::KeyPress& key);

    // Every binding, as the help button's hover text lists them after the mouse's.
    juce::String helpText (Language language);
    // The help button's hover text: the mouse's help, then the keys'.
    const TextPair& helpButtonText();
} // namespace graphkeys

// Acts on the graph's key presses by the table: one undo step per burst of presses on the same
// selection within a second, as a drag is one.
class GraphKeys
{
public:
    GraphKeys (EqDisplay& display, GraphModel& model);

    // Whether the key acted; a key that changes nothing is passed on to the host.
    bool keyPressed (const juce::KeyPress& key);

    // Another gesture started: the next key press is a step of its own.
    void endBurst() noexcept { burst.end(); }

private:
    bool editBands (graphkeys::Action action, int keyIndex, const juce::ModifierKeys& mods);
    bool selectNeighbour (int direction);
    bool createBand();

    EqDisplay& display;
    GraphModel& model;
    UndoBurst burst { 1000 };
};

} // namespace vorlen

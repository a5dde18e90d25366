#include "GraphMenus.h"
#include "GraphEdits.h"
#include "GraphReadouts.h"

#include "editor/texts/GraphMenuTexts.h"
#include "processor/UiReading.h"

#include <algorithm>
#include <array>
#include <span>

namespace vorlen::graph
{

namespace
{
    enum MenuResult : int
    {
        dynamicItem = 1,
        spectralItem,
        sidechainItem,
        soloItem,
        enabledItem,
        resetGainItem,
        deleteItem,
        shapeBase = 100,
        slopeBase = 200,
        placementBase = 300
    };

    // The analyzer options menu.
    enum OptionsResult : int
    {
        inputItem = 1,
        outputItem,
        sidechainLayerItem,
        peakHoldItem,
        freezeItem,
        pianoItem,
        deleteAllItem,
        specReserveItem,
        rangeBase = 100,
        resolutionBase = 200,
        speedBase = 300,
        tiltBase = 400,
        analyzerRangeBase = 500
    };

    // The submenus that each set one index property: result ids from base to base + count - 1.
    struct IndexChoice
    {
        int base;
        const ui::Property& property;
        int count;
    };
    const std::array<IndexChoice, 5> indexChoices { { { rangeBase, ui::range, (int) displayRangesDb.size() },
                                                      { resolutionBase, ui::anaRes, 4 },
                                                      { speedBase, ui::anaSpeed, 5 },
                                                      { tiltBase, ui::anaTilt, (int) analyzerTiltsDbPerOctave.size() },
                                                      { analyzerRangeBase, ui::anaRange, (int) analyzerRangesDb.size() } } };

    juce::PopupMenu choiceMenu (int base, int current, const juce::StringArray& texts)
    {
        juce::PopupMenu menu;
        int index = 0;
        for (const auto& text : texts)
        {
            menu.addItem (base + index, text, true, index == current);
            ++index;
        }
        return menu;
    }

    juce::PopupMenu choiceMenu (int base, int current, std::span<const TextPair> texts, Language language)
    {
        juce::PopupMenu menu;
        int index = 0;
        for (const auto& text : texts)
        {
            menu.addItem (base + index, textFor (text, language), true, index == current);
            ++index;
        }
        return menu;
    }
}

juce::PopupMenu buildBandMenu (const GraphModel& model, int slot)
{
    const auto& band = model.band (slot);
    const bool gainBearing = hasDynamicGain (band.shape);
    const auto language = model.language;
    const auto text = [language] (const TextPair& pair) { return textFor (pair, language); };

    juce::PopupMenu shapes, slopes;
    for (int shape = 0; shape < kNumShapes; ++shape)
        shapes.addItem (shapeBase + shape, readouts::shapeName (shape, language), true, shape == band.shape);
    for (int slope = 0; slope < kNumSlopes; ++slope)
        slopes.addItem (slopeBase + slope, readouts::slopeName (slope), true, slope == band.slope);
    juce::PopupMenu placements;
    int placement = 0;
    for (const auto& name : params::specOf (params::placement).choices)
    {
        placements.addItem (placementBase + placement, textFor ({ name.english, name.spanish }, language), true,
                            placement == band.placement);
        ++placement;
    }

    juce::PopupMenu menu;
    menu.addSectionHeader (text (menutexts::bandHeader) + juce::String (slot + 1));
    menu.addSubMenu (text (menutexts::shape), shapes);
    menu.addSubMenu (text (menutexts::slope), slopes, shapeTraits (band.shape).hasSlope);
    menu.addSubMenu (text (menutexts::placement), placements);
    menu.addSeparator();
    menu.addItem (dynamicItem, text (menutexts::dynamic), gainBearing, band.dynamic);
    menu.addItem (spectralItem, text (menutexts::spectral), gainBearing && band.dynamic, band.spectral);
    menu.addItem (sidechainItem, text (menutexts::sidechain), band.dynamic,
                  band.externalSidechain);
    menu.addSeparator();
    menu.addItem (soloItem, text (menutexts::solo), true, model.soloBand() == slot);
    menu.addItem (enabledItem, text (menutexts::enabled), true, band.enabled);
    menu.addItem (resetGainItem, text (menutexts::resetGain), gainBearing, false);
    menu.addItem (deleteItem, text (menutexts::deleteBand), true, false);
    return menu;
}

bool handleBandMenuResult (GraphModel& model, int slot, int result)
{
    if (result == 0 || slot < 0 || slot >= kNumBands)
        return false;

    auto& edits = model.getBandEdits();
    edits.beginStep();
    auto band = model.band (slot);
    switch (result)
    {
        case dynamicItem: band.dynamic = ! band.dynamic; break;
        case spectralItem: band.spectral = ! band.spectral; break;
        case sidechainItem: band.externalSidechain = ! band.externalSidechain; break;
        case enabledItem: band.enabled = ! band.enabled; break;
        case resetGainItem: band.gain = 0.0f; break;
        case soloItem:
            setSolo (model, model.soloBand() == slot ? -1 : slot);
            return true;
        case deleteItem:
            deleteSelectedBands (model);
            return true;
        default:
            if (result >= shapeBase && result < shapeBase + kNumShapes)
                band.shape = result - shapeBase;
            else if (result >= slopeBase && result < slopeBase + kNumSlopes)
                band.slope = result - slopeBase;
            else if (result >= placementBase && result < placementBase + kNumPlacements)
                band.placement = result - placementBase;
            else
                return false;
            break;
    }
    writeBand (model, slot, band);
    edits.endStep();
    return true;
}

juce::PopupMenu buildBackgroundMenu (const GraphModel& model)
{
    const auto uiState = model.uiState();
    const auto language = model.language;
    const auto text = [language] (const TextPair& pair) { return textFor (pair, language); };
    const auto flag = [&uiState] (const ui::Property& property) { return ui::readFlag (uiState, property); };
    const auto current = [&uiState] (const IndexChoice& choice) {
        return ui::readIndex (uiState, choice.property, choice.count - 1);
    };

    juce::PopupMenu menu;
    menu.addSubMenu (text (menutexts::displayRange),
                     choiceMenu (rangeBase, current (indexChoices[0]), displayRangeNames()));
    menu.addSeparator();
    menu.addSectionHeader (text (menutexts::analyzer));
    menu.addItem (inputItem, text (menutexts::showInput), true, flag (ui::anaPre));
    menu.addItem (outputItem, text (menutexts::showOutput), true, flag (ui::anaPost));
    menu.addItem (sidechainLayerItem, text (menutexts::showSidechain), true, flag (ui::anaSc));
    menu.addItem (peakHoldItem, text (menutexts::peakHold), true, flag (ui::anaPeaks));
    menu.addItem (freezeItem, text (menutexts::freeze), true, flag (ui::anaFreeze));
    menu.addSubMenu (text (menutexts::resolution),
                     choiceMenu (resolutionBase, current (indexChoices[1]), { "Low", "Medium", "High", "Maximum" }));
    menu.addSubMenu (text (menutexts::speed),
                     choiceMenu (speedBase, current (indexChoices[2]),
                                 menutexts::speeds,
                                 language));
    menu.addSubMenu (text (menutexts::tilt),
                     choiceMenu (tiltBase, current (indexChoices[3]), analyzerTiltNames()));
    menu.addSubMenu (text (menutexts::analyzerRange), choiceMenu (analyzerRangeBase, current (indexChoices[4]), analyzerRangeNames()));
    menu.addSeparator();
    menu.addItem (pianoItem, text (menutexts::piano), true, flag (ui::piano));
    menu.addSeparator();
    menu.addItem (specReserveItem,
                  text (menutexts::specReserve),
                  true, model.getViewSettings().spectralReserved());
    menu.addItem (deleteAllItem, text (menutexts::deleteAll));
    return menu;
}

// View settings are written without undo; only deleting the bands is an undo step.
bool handleBackgroundMenuResult (GraphModel& model, int result)
{
    auto& view = model.getViewSettings();
    const auto invert = [&view] (const ui::Property& property) { view.invert (property); };

    switch (result)
    {
        case 0: return false;
        case inputItem: invert (ui::anaPre); break;
        case outputItem: invert (ui::anaPost); break;
        case sidechainLayerItem: invert (ui::anaSc); break;
        case freezeItem: invert (ui::anaFreeze); break;
        case pianoItem: invert (ui::piano); break;
        case peakHoldItem:
            invert (ui::anaPeaks);
            model.resetOutputPeaks();
            break;
        case deleteAllItem:
            model.getBandEdits().deleteAll();
            model.selectOnly (-1);
            break;
        case specReserveItem: view.setSpectralReserved (! view.spectralReserved()); break;
        default:
        {
            const auto choice = std::find_if (indexChoices.begin(), indexChoices.end(), [result] (const IndexChoice& c) {
                return result >= c.base && result < c.base + c.count;
            });
            if (choice == indexChoices.end())
                return false;
            view.set (choice->property, result - choice->base);
            break;
        }
    }
    return true;
}

} // namespace vorlen::graph

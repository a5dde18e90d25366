#include "EqDisplay.h"

#include "processor/QuorvalVorlenProcessor.h"

namespace vorlen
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

    using Texts = std::initializer_list<const char*>;

    juce::PopupMenu choiceMenu (int base, int current, Texts texts)
    {
        juce::PopupMenu menu;
        int index = 0;
        for (const char* text : texts)
        {
            menu.addItem (base + index, juce::String::fromUTF8 (text), true, index == current);
            ++index;
        }
        return menu;
    }
}

juce::PopupMenu EqDisplay::buildBandMenu (int slot) const
{
    const auto& band = bands[(size_t) slot];
    const bool gainBearing = hasDynamicGain (band.shape);
    const auto text = [this] (const char* english, const char* spanish) {
        return isSpanish ? juce::String::fromUTF8 (spanish) : juce::String (english);
    };

    const auto shapes = isSpanish
        ? choiceMenu (shapeBase, band.shape, { "Campana", "Shelf grave", "Corte grave", "Shelf agudo", "Corte agudo",
                                               "Notch", "Pasabanda", "Tilt shelf", "Tilt plano" })
        : choiceMenu (shapeBase, band.shape, { "Bell", "Low Shelf", "Low Cut", "High Shelf", "High Cut", "Notch",
                                               "Band Pass", "Tilt Shelf", "Flat Tilt" });
    const auto slopes = choiceMenu (slopeBase, band.slope, { "6 dB/oct", "12 dB/oct", "18 dB/oct", "24 dB/oct",
                                                             "30 dB/oct", "36 dB/oct", "48 dB/oct", "72 dB/oct",
                                                             "96 dB/oct", "Brickwall" });
    const auto placements = isSpanish
        ? choiceMenu (placementBase, band.placement, { "Estéreo", "Izquierda", "Derecha", "Centro (Mid)", "Lados (Side)" })
        : choiceMenu (placementBase, band.placement, { "Stereo", "Left", "Right", "Mid", "Side" });

    juce::PopupMenu menu;
    menu.addSectionHeader (text ("Band ", "Banda ") + juce::String (slot + 1));
    menu.addSubMenu (text ("Shape", "Forma"), shapes);
    menu.addSubMenu (text ("Slope", "Pendiente"), slopes, band.shape != shapeBell && band.shape != shapeFlatTilt);
    menu.addSubMenu (text ("Stereo placement", "Ubicación estéreo"), placements);
    menu.addSeparator();
    menu.addItem (dynamicItem, text ("Dynamic EQ", "EQ dinámico"), gainBearing, band.dynamic);
    menu.addItem (spectralItem, text ("Spectral dynamics", "Dinámica espectral"), gainBearing && band.dynamic, band.spectral);
    menu.addItem (sidechainItem, text ("Listen to external sidechain", "Escuchar el sidechain externo"), band.dynamic,
                  band.externalSidechain);
    menu.addSeparator();
    menu.addItem (soloItem, text ("Solo (listen to this band)", "Solo (escuchar esta banda)"), true,
                  processor.soloBand.load() == slot);
    menu.addItem (enabledItem, text ("Enabled", "Prendida"), true, band.enabled);
    menu.addItem (resetGainItem, text ("Reset gain to 0 dB", "Ganancia a 0 dB"), gainBearing, false);
    menu.addItem (deleteItem, text ("Delete", "Borrar"), true, false);
    return menu;
}

void EqDisplay::showBandMenu (int slot)
{
    juce::Component::SafePointer<EqDisplay> safe (this);
    buildBandMenu (slot).showMenuAsync (juce::PopupMenu::Options().withMousePosition(), [safe, slot] (int result) {
        if (safe != nullptr)
            safe->handleBandMenuResult (slot, result);
    });
}

void EqDisplay::handleBandMenuResult (int slot, int result)
{
    if (result == 0 || slot < 0 || slot >= kNumBands)
        return;

    processor.beginUndoStep ({});
    auto band = bands[(size_t) slot];
    switch (result)
    {
        case dynamicItem: band.dynamic = ! band.dynamic; break;
        case spectralItem: band.spectral = ! band.spectral; break;
        case sidechainItem: band.externalSidechain = ! band.externalSidechain; break;
        case enabledItem: band.enabled = ! band.enabled; break;
        case resetGainItem: band.gain = 0.0f; break;
        case soloItem:
            setSolo (processor.soloBand.load() == slot ? -1 : slot);
            repaint();
            return;
        case deleteItem:
            deleteSelectedBands();
            return;
        default:
            if (result >= shapeBase && result < shapeBase + kNumShapes)
                band.shape = result - shapeBase;
            else if (result >= slopeBase && result < slopeBase + kNumSlopes)
                band.slope = result - slopeBase;
            else if (result >= placementBase && result < placementBase + kNumPlacements)
                band.placement = result - placementBase;
            else
                return;
            break;
    }
    writeBand (slot, band);
    processor.recordPendingParameterChanges();
    repaint();
}

} // namespace vorlen

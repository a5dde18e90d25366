// The compared instance on the graph: the strength rule of the collision marks, its spectrum
// line and the marks as drawn, and repainting only when the compared data changes.
#include "GraphTestSupport.h"
#include "RenderSupport.h"

#include "display/CollisionMarks.h"
#include "display/GraphGeometry.h"
#include "processor/InstanceRegistry.h"
#include "processor/UiProperties.h"

#include <algorithm>
#include <cmath>

using namespace vorlen;
using vorlen::test::render;

namespace
{

// An entry of the registry as another instance would publish it, removed at the end.
struct FakeInstance
{
    FakeInstance() : id (InstanceRegistry::instance().registerInstance()) {}
    ~FakeInstance() { InstanceRegistry::instance().unregisterInstance (id); }

    void publish (const DisplayCurve& spectrum)
    {
        DisplayCurve curve {};
        InstanceRegistry::instance().publish (id, {}, spectrum, curve);
    }

    const int id;
};

DisplayCurve flat (float db)
{
    DisplayCurve curve;
    curve.fill (db);
    return curve;
}

struct GraphCompare : test::GraphFixture
{
    GraphCompare()
    {
        // Untilted, so a flat spectrum is a level line.
        processor.setUiProperty (ui::anaTilt.name, 0);
        display.refresh();
    }

    float levelY (double db) const
    {
        const auto plot = mapping().plot;
        return plot.getY() + plot.getHeight() * float (-db / 90.0);
    }

    float gridX (int index) const { return mapping().gridX (index); }

    // This instance's output spectrum from a 1 kHz sine at -6 dBFS, analysed by its own timer.
    void playSine()
    {
        constexpr double rate = 48000.0;
        constexpr int block = 1600;
        processor.prepareToPlay (rate, block);
        juce::AudioBuffer<float> buffer (2, block);
        juce::MidiBuffer midi;
        double phase = 0.0;
        for (int tick = 0; tick < 40; ++tick)
        {
            for (int i = 0; i < block; ++i, phase += 2.0 * juce::MathConstants<double>::pi * 1000.0 / rate)
                for (int ch = 0; ch < 2; ++ch)
                    buffer.setSample (ch, i, float (0.5 * std::sin (phase)));
            processor.processBlock (buffer, midi);
            processor.timerCallback();
        }
    }
};

} // namespace

TEST (CollisionMarks, StrengthFromLoudnessAndCloseness)
{
    EXPECT_DOUBLE_EQ (graph::collisionFloorDb (60.0), -33.0);
    EXPECT_DOUBLE_EQ (graph::collisionFloorDb (90.0), -49.5);
    EXPECT_DOUBLE_EQ (graph::collisionFloorDb (120.0), -66.0);

    constexpr double floor = -49.5;
    struct Case
    {
        double own, their;
        float opacity;
    };
    const Case cases[] = {
        { floor + 30.0, floor + 30.0, 0.55f },  // equal, 30 dB above the floor: full strength
        { floor + 30.0, floor + 39.0, 0.275f }, // 9 dB apart: half
        { floor + 39.0, floor + 30.0, 0.275f },
        { floor + 30.0, floor + 48.0, 0.0f },   // 18 dB apart: none
        { floor + 24.0, floor + 24.0, 0.55f },  // 24 dB above is loud enough for full strength
        { floor + 12.0, floor + 12.0, 0.275f }, // quieter: weaker
        { floor, floor, 0.0f },                 // on the floor: no loudness
        { floor - 1.0, floor + 30.0, 0.0f },    // one of them below the floor
        { floor + 0.4, floor + 0.4, 0.0f },     // 0.017 of full strength is left out
        { floor + 0.6, floor + 0.6, 0.55f * 0.025f },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (graph::collisionOpacity (c.own, c.their, floor), c.opacity, 1.0e-6) << c.own << " / " << c.their;
}

TEST_F (GraphCompare, DrawsTheChosenSpectrumAsALine)
{
    FakeInstance other;
    other.publish (flat (-30.0f));
    const int x = juce::roundToInt (gridX (123));
    const int y = juce::roundToInt (levelY (-30.0));
    const auto greyAt = [&] (const juce::Image& image) {
        for (int dy = -1; dy <= 1; ++dy)
            if (const auto c = image.getPixelAt (x, y + dy); c.getBrightness() > 0.3f && c.getSaturation() < 0.2f)
                return true;
        return false;
    };
    EXPECT_FALSE (greyAt (render (display)));

    display.setCompareInstance (other.id);
    display.refresh();
    EXPECT_TRUE (greyAt (render (display)));

    display.setCompareInstance (0);
    display.refresh();
    EXPECT_FALSE (greyAt (render (display)));
}

TEST_F (GraphCompare, CollisionMarksFadeAsTheSpectraDiffer)
{
    playSine();
    const auto own = processor.getOutputAnalyzer().spectrumDb();
    const int peak = int (std::max_element (own.begin(), own.end()) - own.begin());
    ASSERT_GT (own[(size_t) peak], -20.0f) << "a loud sine";

    FakeInstance other;
    display.setCompareInstance (other.id);
    const juce::Point<int> probe (juce::roundToInt (gridX (peak)), juce::roundToInt (mapping().plot.getBottom()) - 3);

    // How much redder than without marks the probe is, for the other instance louder by delta.
    const auto redExcess = [&] (float delta) {
        auto louder = own;
        for (auto& v : louder)
            v += delta;
        other.publish (louder);
        processor.setUiProperty (ui::collisions.name, false);
        display.refresh();
        const auto off = render (display).getPixelAt (probe.x, probe.y);
        processor.setUiProperty (ui::collisions.name, true);
        display.refresh();
        const auto on = render (display).getPixelAt (probe.x, probe.y);
        return int (on.getRed()) - int (off.getRed());
    };

    const int equal = redExcess (0.0f), apart9 = redExcess (9.0f), apart18 = redExcess (18.0f);
    EXPECT_GT (equal, 60) << "full strength";
    EXPECT_GT (apart9, 15);
    EXPECT_LT (apart9, equal - 15) << "weaker at 9 dB";
    EXPECT_LE (std::abs (apart18), 1) << "none at 18 dB";
}

TEST_F (GraphCompare, RepaintsOnlyWhenTheComparedDataChanges)
{
    FakeInstance other;
    other.publish (flat (-40.0f));
    display.setCompareInstance (other.id);
    EXPECT_TRUE (display.refresh()) << "chosen";
    EXPECT_FALSE (display.refresh());

    juce::Thread::sleep (2);
    other.publish (flat (-40.0f));
    EXPECT_FALSE (display.refresh()) << "published again, the same data";

    other.publish (flat (-41.0f));
    EXPECT_TRUE (display.refresh()) << "new data";
    EXPECT_FALSE (display.refresh());

    display.setCompareInstance (0);
    EXPECT_TRUE (display.refresh()) << "none chosen";
}

TEST_F (GraphCompare, AChosenInstanceThatGoesAwayIsNoLongerDrawn)
{
    auto other = std::make_unique<FakeInstance>();
    other->publish (flat (-30.0f));
    display.setCompareInstance (other->id);
    display.refresh();
    const auto withOther = render (display);

    other.reset();
    EXPECT_TRUE (display.refresh());
    EXPECT_EQ (display.getCompareInstance() != 0, true) << "the choice stays";
    const auto without = render (display);
    const int x = juce::roundToInt (gridX (200)), y = juce::roundToInt (levelY (-30.0));
    EXPECT_GT (withOther.getPixelAt (x, y).getBrightness(), without.getPixelAt (x, y).getBrightness() + 0.15f);
}

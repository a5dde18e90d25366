#include "ABSlots.h"

#include "processor/QuorvalVorlenProcessor.h"

namespace vorlen
{

ABSlots::ABSlots (QuorvalVorlenProcessor& p) : processor (p) {}

int ABSlots::current() const noexcept
{
    return processor.getCurrentAB();
}

void ABSlots::choose (int slot)
{
    if (current() != slot)
        processor.toggleAB();
}

void ABSlots::copyToOther()
{
    processor.copyToOtherAB();
}

} // namespace vorlen

#pragma once

namespace vorlen
{

class QuorvalVorlenProcessor;

// The two stored settings the header's A and B pills compare, kept by the processor: the view
// settings are never switched, and both operations end a band solo.
class ABSlots
{
public:
    explicit ABSlots (QuorvalVorlenProcessor& processor);

    // 0 while A is current, 1 while B is.
    int current() const noexcept;
    // Makes the slot current: the settings go into the current slot and the other one's come
    // back. A slot already current stays as it is.
    void choose (int slot);
    // The settings stored into the other slot, without switching.
    void copyToOther();

private:
    QuorvalVorlenProcessor& processor;
};

} // namespace vorlen

#pragma once

#include <cmath>

namespace vorlen
{

// A value gliding towards a target: each step moves it by coefficient times the distance left,
// and, with a snap distance, onto the target once closer than that.
struct OnePoleSmoother
{
    double value = 0.0;

    double step (double target, double coefficient) noexcept
    {
        value += (target - value) * coefficient;
        return value;
    }

    double step (double target, double coefficient, double snap) noexcept
    {
        // At the target a step changes nothing.
        if (value == target)
            return value;
        step (target, coefficient);
        if (std::abs (target - value) < snap)
            value = target;
        return value;
    }

    // True when a step towards target would leave the value as it is, and so would every
    // later one: a block may then hold it instead of stepping.
    bool settled (double target, double coefficient) const noexcept
    {
        return value + (target - value) * coefficient == value;
    }
};

} // namespace vorlen

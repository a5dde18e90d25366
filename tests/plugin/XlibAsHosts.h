#pragma once

namespace vorlen::test
{

// What a host application does before its first Xlib call (the framework does it only for
// its own applications): Xlib ready for threads, since the module talks to the display from
// its own message thread too, and X errors that are not fatal ignored, as without a window
// manager some window properties do not exist.
void prepareXlibAsAHostDoes();

} // namespace vorlen::test

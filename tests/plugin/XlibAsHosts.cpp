#include "XlibAsHosts.h"

#include <X11/Xlib.h>

namespace vorlen::test
{

void prepareXlibAsAHostDoes()
{
    static const bool prepared = [] {
        XInitThreads();
        XSetErrorHandler ([] (Display*, XErrorEvent*) { return 0; });
        return true;
    }();
    (void) prepared;
}

} // namespace vorlen::test

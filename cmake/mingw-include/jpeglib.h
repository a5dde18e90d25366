// Included by the framework's JPEG reader inside its own namespace. On mingw, libjpeg leaves
// its 'boolean' type to the Windows headers (a global typedef), which that namespace must see.
#include_next <jpeglib.h>
using ::boolean;

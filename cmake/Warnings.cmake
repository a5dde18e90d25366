# Warnings for the project's own code. JUCE's headers are included as system headers,
# so these flags only speak about what we write.
add_library(vorlen_warnings INTERFACE)
target_compile_options(vorlen_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wcast-align -Woverloaded-virtual
    -Wnull-dereference -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough)

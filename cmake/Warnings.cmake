# Warnings for the project's own code. JUCE's module sources are compiled inside the plug-in's
# shared-code library, so the flags are attached to our own files only, and JUCE's headers are
# included as system headers.
set(VORLEN_WARNING_FLAGS
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wcast-align -Woverloaded-virtual
    -Wnull-dereference -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough)

add_library(vorlen_warnings INTERFACE)
target_compile_options(vorlen_warnings INTERFACE ${VORLEN_WARNING_FLAGS})

# Cross build for 64-bit Windows with Debian's mingw-w64 (posix threads, for std::thread).
# VORLEN_MINGW_PREFIX names the folder scripts/build-mingw-deps.sh filled with the Windows builds
# of libpng, libjpeg-turbo, FFTW, Highway and GoogleTest; the first configure takes it from the
# environment and keeps it in the cache.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(triplet x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${triplet}-windres)
set(CMAKE_AR ${triplet}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${triplet}-gcc-ranlib-posix CACHE FILEPATH "")

if(NOT VORLEN_MINGW_PREFIX AND DEFINED ENV{VORLEN_MINGW_PREFIX})
    set(VORLEN_MINGW_PREFIX "$ENV{VORLEN_MINGW_PREFIX}" CACHE PATH "Windows builds of the libraries")
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VORLEN_MINGW_PREFIX)

set(CMAKE_FIND_ROOT_PATH /usr/${triplet} ${VORLEN_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The framework's package is the host's: its modules are sources, its code generator (juceaide)
# a native tool.
set(JUCE_DIR /usr/lib/x86_64-linux-gnu/cmake/JUCE-7.0.5 CACHE PATH "")

# pkg-config reads only the Windows libraries' files, and takes each one's prefix from where it
# found it, so the paths it gives go through the folder named here (a build folder's link to
# the prefix keeps its compile lines, and so its compiler cache hits, when the prefix changes).
set(ENV{PKG_CONFIG_LIBDIR} "${VORLEN_MINGW_PREFIX}/lib/pkgconfig:/usr/${triplet}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(PKG_CONFIG_ARGN --define-prefix CACHE STRING "")

# Programs built for Windows that a build runs (Highway's and GoogleTest's test discovery) run
# under Wine.
find_program(VORLEN_WINE64 NAMES wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
find_program(VORLEN_WINE64 NAMES wine64)
if(VORLEN_WINE64)
    set(CMAKE_CROSSCOMPILING_EMULATOR "${VORLEN_WINE64}")
endif()

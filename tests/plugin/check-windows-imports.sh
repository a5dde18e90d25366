#!/usr/bin/env bash
# Fails unless every given Windows program or module imports only DLLs that every Windows
# installation has: the C and C++ runtimes, winpthreads and the libraries are linked statically,
# so a user needs nothing but the zip. Reads the import tables with mingw-w64's objdump.
set -euo pipefail

# Windows' own DLLs the framework may use (matched without regard to case).
system_dlls="advapi32 comctl32 comdlg32 crypt32 d2d1 d3d11 dwrite dxgi gdi32 gdiplus imm32 kernel32 msvcrt
ole32 oleaut32 opengl32 rpcrt4 setupapi shell32 shlwapi user32 uxtheme version wininet winmm ws2_32 wsock32"

status=0
for file in "$@"; do
    imports=$(x86_64-w64-mingw32-objdump -p "$file" | sed -n 's/^\s*DLL Name: //p')
    if [ -z "$imports" ]; then
        echo "no import table read from $file"
        status=1
        continue
    fi
    for dll in $imports; do
        name=$(echo "${dll%.[dD][lL][lL]}" | tr '[:upper:]' '[:lower:]')
        if ! grep -qw "$name" <<<"$system_dlls"; then
            echo "$(basename "$file") imports $dll, which is not part of Windows"
            status=1
        fi
    done
    echo "$(basename "$file"): $(echo $imports)"
done
exit $status

#!/usr/bin/env bash
# Starts or stops the Wine server of a Wine prefix that the Windows tests run in.
#   scripts/wine-prefix.sh start DIR [x11]   make the prefix when new, start its server
#   scripts/wine-prefix.sh stop DIR          stop that server (by the PID start wrote)
# The server is started first, with its output sent to /dev/null: otherwise the first Wine
# program starts it, and Wine's helpers inherit and hold that program's output pipe (ctest's test
# discovery then waits for them until it times out). Without "x11", programs in the prefix use
# Wine's null graphics driver: without a display the framework's hidden message windows cannot be
# made under the X11 driver, and messages posted to the message thread would never arrive.
# The prefix's user folders (Documents, ...) are its own folders, not links into $HOME.
set -euo pipefail

command=${1:?usage: wine-prefix.sh start|stop DIR [x11]}
prefix=$(mkdir -p "${2:?usage: wine-prefix.sh start|stop DIR [x11]}" && cd "$2" && pwd)
driver=${3:-null}
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="winemenubuilder.exe=d"
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
pidfile="$prefix/.wineserver.pid"

stop() {
    [ -f "$pidfile" ] || return 0
    local pid
    pid=$(cat "$pidfile")
    rm -f "$pidfile"
    kill -0 "$pid" 2>/dev/null || return 0
    # Ends the prefix's programs and its server, which saves the registry.
    "$wineserver" -k >/dev/null 2>&1 || true
    for _ in $(seq 50); do
        kill -0 "$pid" 2>/dev/null || return 0
        sleep 0.1
    done
    kill "$pid" 2>/dev/null || true
}

case "$command" in
start)
    "$(dirname "$0")/install-deps.sh" wine64 xvfb xauth
    stop
    "$wineserver" -f -p </dev/null >/dev/null 2>&1 &
    echo $! > "$pidfile"
    "$wine" wineboot -i </dev/null >/dev/null 2>&1
    users="$prefix/drive_c/users/$(id -un)"
    for link in "$users"/*; do
        if [ -L "$link" ]; then
            rm "$link"
            mkdir "$link"
        fi
    done
    if [ "$driver" = x11 ]; then
        "$wine" reg delete 'HKCU\Software\Wine\Drivers' /v Graphics /f </dev/null >/dev/null 2>&1 || true
    else
        "$wine" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f </dev/null >/dev/null 2>&1
    fi
    ;;
stop)
    stop
    ;;
*)
    echo "usage: wine-prefix.sh start|stop DIR [x11]" >&2
    exit 2
    ;;
esac

#!/usr/bin/env bash
# The built LV2 bundle as LV2's own tools see it: its turtle files valid against the LV2 schemas
# Debian ships (lv2-dev's, checked by sord_validate), and lilv's lv2info finding the plug-in by
# its URI with its ports: four audio inputs (the sidechain's two optional and marked as a
# sidechain), two audio outputs, the control atom ports, and the latency, free-wheeling and
# enabled ports.
# usage: check-lv2-bundle.sh <bundle folder> <plug-in URI>
set -euo pipefail
bundle=$(cd "$1" && pwd)
uri=$2

mapfile -t schemas < <(dpkg -L lv2-dev | grep -E '^/usr/lib/lv2/[^/]+\.lv2/[^/]+\.ttl$' | grep -v '/manifest\.ttl$')
[ ${#schemas[@]} -gt 0 ] || { echo "no LV2 schemas from lv2-dev"; exit 1; }
sord_validate "${schemas[@]}" "$bundle"/*.ttl

# Only the build's bundle and the system's LV2 folder: never a copy installed in ~/.lv2.
info=$(LV2_PATH="$(dirname "$bundle"):/usr/lib/lv2" lv2info "$uri")
echo "$info" | grep -v '^		' | head -20

expect() {
    grep -q -E -- "$1" <<<"$info" || { echo "lv2info shows no line matching: $1"; exit 1; }
}
expect "^$uri\$"
expect 'Name: +QuorvaTech Vorlen EQ'
expect "Bundle: +file://.*$(basename "$bundle" | sed 's/ /%20/g')/"
expect 'Has latency: +yes'
for symbol in audio_in_1 audio_in_2 audio_in_3 audio_in_4 audio_out_1 audio_out_2 in out latency freeWheeling enabled; do
    expect "Symbol: +$symbol\$"
done
expect 'Port 10:'
[ "$(grep -c 'lv2core#isSideChain' <<<"$info")" -eq 2 ] || { echo "lv2info shows other than two sidechain ports"; exit 1; }
[ "$(grep -c 'lv2core#connectionOptional' <<<"$info")" -ge 2 ] || { echo "lv2info shows the sidechain ports required"; exit 1; }
[ "$(grep -c -E '^	Port [0-9]+:' <<<"$info")" -eq 11 ] || { echo "lv2info lists other than 11 ports"; exit 1; }

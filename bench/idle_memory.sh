#!/usr/bin/env bash
# Idle resident memory of the window process before and after a sign-in, each measured by the
# app's own `--report-startup` (after `--sign-in` it presses "Login" itself) against the stand-in
# identity provider and FHIR server on loopback. Prints the medians and their ratio, and the
# memory of the processes the sign-in started (the sign-in page and the web engine's helpers).
#
#   bench/idle_memory.sh [build-folder]     QORVIN_BENCH_RUNS sets the runs (default 5)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/dev}
runs=${QORVIN_BENCH_RUNS:-5}
app="$PWD/$build/bin/qorvin_researcher"
work=$(mktemp -d)
servers=""
cleanup() {
    [ -n "$servers" ] && kill "$servers" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# The servers end when their input closes: a pipe held open by this script.
mkfifo "$work/hold"
node tests/servers/serve.mjs --graphql-port 0 --identity-port 0 <"$work/hold" >"$work/servers" &
servers=$!
exec 3>"$work/hold"
for _ in $(seq 100); do [ -s "$work/servers" ] && break; sleep 0.1; done
field() { python3 -c "import json,sys; print(json.loads(open(sys.argv[1]).readline())[sys.argv[2]])" "$work/servers" "$1"; }
graphql=$(field graphql)
identity=$(field identity)
sed "s#^BASEURL_GRAPHQL=.*#BASEURL_GRAPHQL=$graphql#" assets/.env >"$work/env"

measure() {
    local home="$work/home"
    rm -rf "$home" && mkdir -p "$home/.config" "$home/.local/share" "$home/.cache" "$home/run"
    chmod 700 "$home/run"
    # No session bus: no secret service, so no sign-in is kept from one run to the next.
    env -u DBUS_SESSION_BUS_ADDRESS HOME="$home" XDG_CONFIG_HOME="$home/.config" \
        XDG_DATA_HOME="$home/.local/share" XDG_CACHE_HOME="$home/.cache" \
        XDG_RUNTIME_DIR="$home/run" QORVIN_IDENTITY_AUTHORITY="$identity" \
        QTWEBENGINE_DISABLE_SANDBOX=1 QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu \
        xvfb-run -a "$app" --report-startup "$@" --env "$work/env" 2>/dev/null | grep '^Start-up:'
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

: >"$work/before"
: >"$work/after"
: >"$work/during"
: >"$work/left"
for run in $(seq "$runs"); do
    measure | sed -n 's/^Start-up: idle resident memory \([0-9.]*\) MB/\1/p' >>"$work/before"
    out=$(measure --sign-in)
    sed -n 's/^Start-up: idle resident memory \([0-9.]*\) MB/\1/p' <<<"$out" >>"$work/after"
    sed -n 's/^Start-up: \([0-9]*\) helper processes, \([0-9.]*\) MB.*/\1 \2/p' <<<"$out" >>"$work/left"
    sed -n 's/.*meanwhile at most \([0-9]*\) helper processes, \([0-9.]*\) MB.*/\1 \2/p' <<<"$out" >>"$work/during"
    grep -q 'idle resident memory' <<<"$out" || { echo "run $run: not signed in:"; echo "$out"; exit 1; }
    echo "run $run: before $(tail -1 "$work/before") MB, after sign-in $(tail -1 "$work/after") MB," \
        "during sign-in $(tail -1 "$work/during" | awk '{ print $1 " processes, " $2 " MB" }')"
done
before=$(median <"$work/before")
after=$(median <"$work/after")
during=$(awk '{ print $2 }' "$work/during" | median)
echo "idle resident memory, median of $runs: before sign-in $before MB, after sign-in $after MB," \
    "ratio $(awk -v a="$after" -v b="$before" 'BEGIN { printf "%.2f", a / b }') (target <= 1.5)"
echo "processes started by the sign-in: $during MB proportional set size while it ran (median);" \
    "left once signed in: at most $(awk '{ print $1 }' "$work/left" | sort -n | tail -1) processes"

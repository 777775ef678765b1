#!/usr/bin/env bash
# Resident memory and time of `qorvin show` and `qorvin verify` over exports whose report.json,
# manifest or kept verification result is a text of nested lists just under the size the
# reader accepts, against reading the same bytes with `wc -c`.
# Usage: bench/bounded_reading.sh [build dir, default build/dev]
set -euo pipefail
cd "$(dirname "$0")/.."
build="$(cd "${1:-build/dev}" && pwd)"
home=$(mktemp -d /tmp/qorvin-bench-XXXXXX)
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config"
export QT_LOGGING_RULES="*=false"
support="$XDG_DATA_HOME/Qorvin/Qorvin Researcher"
exports="$home/exports"

python3 - "$exports" "$support" <<'PY'
import hashlib, os, sys
exports, support = sys.argv[1], sys.argv[2]
MiB = 1 << 20
def nested(prefix, size):
    # Lists 200 deep, side by side, up to just under `size` bytes.
    item = "[" * 200 + "]" * 200
    count = (size - len(prefix) - 64) // (len(item) + 1)
    return prefix + ",".join([item] * count) + "]}"
def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)
write(f"{exports}/report/report.json", nested('{"recordings":[', 64 * MiB - 4096))
write(f"{exports}/manifest/.qorvin-manifest.json",
      nested('{"formatVersion":1,"appVersion":"0.1.0","importedAt":"2026-01-01T00:00:00.000Z",'
             '"source":{"kind":"files"},"recordings":[', 16 * MiB - 4096))
record = nested('{"checkedAt":"2030-01-01T00:00:00.000Z","result":"verified","recordings":[',
                16 * MiB - 4096)
# Where the app keeps its own results, and where earlier versions kept them: in the export.
write(f"{exports}/record/.qorvin-verification.json", record)
key = hashlib.sha256(os.path.realpath(f"{exports}/record").encode()).hexdigest()
write(f"{support}/verifications/{key}.json", record)
PY

measure() { # label, file read by the anchor, command...
    local label="$1" file="$2"
    shift 2
    local own anchor
    /usr/bin/time -o "$home/own" -f "%M %e" "$@" >/dev/null 2>&1 || true
    /usr/bin/time -o "$home/anchor" -f "%e" wc -c "$file" >/dev/null
    read -r kb seconds < <(tail -n 1 "$home/own")
    anchor=$(cat "$home/anchor")
    python3 -c "import sys; kb, s, a = float(sys.argv[2]), float(sys.argv[3]), float(sys.argv[4]); \
print(f'{sys.argv[1]}: {kb / 1024:.0f} MB resident, {s:.2f} s (wc -c {a:.2f} s); \
target <= 256 MB, <= 5 s')" "$label" "$kb" "$seconds" "$anchor"
}

measure "show, 64 MiB nested report.json" "$exports/report/report.json" \
    "$build/bin/qorvin" show --json "$exports/report"
measure "show, 16 MiB nested manifest" "$exports/manifest/.qorvin-manifest.json" \
    "$build/bin/qorvin" show --json "$exports/manifest"
measure "verify, 16 MiB nested manifest" "$exports/manifest/.qorvin-manifest.json" \
    "$build/bin/qorvin" verify --json "$exports/manifest"
measure "show, 16 MiB nested verification record" "$exports/record/.qorvin-verification.json" \
    "$build/bin/qorvin" show --json "$exports/record"

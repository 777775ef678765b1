#!/usr/bin/env bash
# Whole-process cost of `qorvin exports --json` against `find` over the same store of
# 1,000 dates x 10 exports (mixed markers), plus the in-process scan alone.
# Usage: bench/store_scan.sh [build dir, default build/dev]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/dev}"
home=$(mktemp -d /tmp/qorvin-bench-XXXXXX)
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config"
data="$XDG_DATA_HOME/Qorvin/Qorvin Researcher/data"

python3 - "$data" <<'PY'
import os, sys
root = sys.argv[1]
markers = [[], [".1"], [".2"], [".3"], [".4", "Error_log.txt"], [".4"]]
for d in range(1000):
    date = "%04d-%02d-%02d_%d" % (2000 + d // 365, d % 12 + 1, d % 28 + 1, d)
    for e in range(10):
        path = os.path.join(root, date, "export %d" % e)
        os.makedirs(path)
        open(os.path.join(path, "recording.lmr"), "w").close()
        for m in markers[(d + e) % 6]:
            with open(os.path.join(path, m), "w") as f:
                f.write("failed: bench")
PY

"$build/bin/qorvin" exports --json > /dev/null   # warm the cache
hyperfine --warmup 3 --runs 30 -N --export-json "$home/result.json" \
    "$build/bin/qorvin exports --json" \
    "find \"$data\" -mindepth 1 -maxdepth 3" >/dev/null
python3 - "$home/result.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))["results"]
q, f = r[0]["mean"] * 1000, r[1]["mean"] * 1000
print(f"qorvin exports --json: {q:.1f} ms, find: {f:.1f} ms, ratio {q / f:.2f}x (target <= 2x)")
PY
"$build/bin/store_scan_bench" --benchmark_min_time=1 2>/dev/null | grep BM_StoreScan

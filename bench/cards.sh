#!/usr/bin/env bash
# SD-card import benchmarks, in one run:
#   qorvin cards copy (rsync + progress polling + header read)  vs  rsync -h --stats
#       --remove-source-files of the same files run directly, timed in interleaved pairs
#                                                                     (target: ratio <= 1.05)
#   CPU time of one card poll (five passes) with a card inserted     (target: < 50 ms)
# The card is a folder standing for a mounted volume; a fixture lsblk (a shell script) on PATH
# lists it. For the poll the script's own cost is measured and replaced by the real
# `lsblk --json --bytes` run the same number of times.
#
# usage: bench/cards.sh [BUILD_DIR]      (default build/dev; needs hyperfine and rsync)
# Environment: QORVIN_BENCH_DIR (default /tmp/qorvin-cards-bench, deleted at the end),
#              QORVIN_BENCH_MB (total recording size, default 2048), QORVIN_BENCH_RUNS (5).
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build/dev}" && pwd)
qorvin=$build/bin/qorvin
poll_bench=$build/bin/card_poll_bench
work=${QORVIN_BENCH_DIR:-/tmp/qorvin-cards-bench}
total_mb=${QORVIN_BENCH_MB:-2048}
runs=${QORVIN_BENCH_RUNS:-5}
files=8
file_mb=$((total_mb / files))
uuid=0E23-1A2B

for tool in hyperfine rsync python3; do
    command -v "$tool" >/dev/null || { echo "missing $tool" >&2; exit 2; }
done
[ -x "$qorvin" ] && [ -x "$poll_bench" ] || { echo "build first: $qorvin, $poll_bench" >&2; exit 2; }

rm -rf "$work"
mkdir -p "$work"
trap 'rm -rf "$work"' EXIT

home=$work/home
export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share
unset XDG_DOWNLOAD_DIR QORVIN_VERBOSE
staging_root="$XDG_DATA_HOME/Qorvin/Qorvin Researcher/qorvinFiles"

# A version 3 header (32 bytes, little-endian) followed by the payload.
header() {
    printf 'LMR1\x03\x00\x00\x00\x00\x70\x2b\x04\x90\x01\x00\x00\x10\x32\x54\x76\x98\xba\xdc\x0e\x03\x02\x01\x00\x00\x00\x00\x00'
}

echo "== generating $files recordings of $file_mb MB"
master=$work/master
mkdir -p "$master"
for i in $(seq 1 $files); do
    { header; head -c $((file_mb * 1024 * 1024 - 32)) /dev/urandom; } >"$master/rec_$i.lmr"
done

card="$work/media/QORVIN CARD"
direct=$work/direct
mkdir -p "$card" "$direct"

# lsblk --json --bytes of a USB card reader whose FAT volume is mounted at $card.
tools=$work/tools
mkdir -p "$tools"
python3 - "$card" "$uuid" >"$work/lsblk.json" <<'PY'
import json, sys
card, uuid = sys.argv[1], sys.argv[2]
print(json.dumps({"blockdevices": [{
    "name": "sdb", "path": "/dev/sdb", "type": "disk", "fstype": None, "label": None,
    "uuid": None, "size": 31914983424, "rm": True, "hotplug": True, "tran": "usb",
    "mountpoint": None, "children": [{
        "name": "sdb1", "path": "/dev/sdb1", "type": "part", "fstype": "vfat",
        "label": "QORVIN CARD", "uuid": uuid, "size": 31910789120, "rm": True,
        "hotplug": True, "tran": None, "mountpoint": card}]}]}, indent=3))
PY
real_lsblk=$(command -v lsblk)
cat >"$tools/lsblk" <<SH
#!/bin/sh
echo >>"$work/lsblk.calls"
[ -n "\${QORVIN_BENCH_REAL_LSBLK:-}" ] && "$real_lsblk" --json --bytes --output NAME,PATH,TYPE,FSTYPE,LABEL,UUID,SIZE,RM,HOTPLUG,TRAN,MOUNTPOINT >/dev/null 2>&1
cat "$work/lsblk.json"
SH
chmod +x "$tools/lsblk"
export PATH=$tools:$PATH

# The card gets its recordings back before every run: hard links to the master copies, so
# rsync --remove-source-files empties the card and the master stays. `sync` first, so one
# run's dirty pages are not written back during the next.
refill="rm -rf '$staging_root' '$direct'; mkdir -p '$direct'; rm -f '$card'/*.lmr; ln '$master'/*.lmr '$card'/; sync"
eval "$refill"
"$qorvin" cards

echo "== qorvin cards copy vs rsync ($runs pairs, interleaved)"
# Timed in pairs, alternating which goes first, so a machine whose load drifts during the run
# (other work, write-back) weighs on both sides alike; hyperfine would run all of one first.
python3 - "$runs" "$qorvin" "$uuid" "$card" "$direct" "$refill" "$work/copy.json" <<'PY'
import glob, json, subprocess, sys, time
runs, qorvin, uuid, card, direct, refill, out = sys.argv[1:]
def run(name):
    subprocess.run(["bash", "-c", refill], check=True)
    argv = ([qorvin, "cards", "copy", uuid] if name == "qorvin" else
            ["rsync", "-h", "--stats", "--remove-source-files",
             *sorted(glob.glob(card + "/*.lmr")), direct])
    start = time.perf_counter()
    subprocess.run(argv, check=True, stdout=subprocess.DEVNULL)
    return time.perf_counter() - start
results = {"qorvin": [], "rsync": []}
for i in range(int(runs) + 1):  # the first pair only warms the caches
    for name in (["qorvin", "rsync"] if i % 2 == 0 else ["rsync", "qorvin"]):
        elapsed = run(name)
        if i > 0:
            results[name].append(elapsed)
    if i > 0:
        print(f"  pair {i}: qorvin {results['qorvin'][-1]:6.3f} s   rsync {results['rsync'][-1]:6.3f} s")
json.dump(results, open(out, "w"))
PY
eval "$refill"
# The job waits 200 ms before it starts copying (part of the behaviour); the process start,
# one card listing and the header read are the rest of the fixed cost.
hyperfine -N --warmup 1 --runs "$runs" --export-json "$work/fixed.json" \
    -n "qorvin cards (one listing)" "$qorvin cards" >/dev/null

echo "== CPU time of one five-pass poll with a card inserted"
# Twice: with the fixture lsblk alone (its sh and cat), then also running the real lsblk each
# time. The difference is what the real tool costs; the poll's own cost is the process's CPU
# plus that.
: >"$work/lsblk.calls"
"$poll_bench" | tee "$work/poll_fixture.txt"
echo "lsblk runs during the poll: $(wc -l <"$work/lsblk.calls")"
QORVIN_BENCH_REAL_LSBLK=1 "$poll_bench" | tee "$work/poll_real.txt"

echo
echo "== summary (median of $runs runs; load: $(cut -d' ' -f1-3 /proc/loadavg))"
python3 - "$work/copy.json" "$work/fixed.json" "$total_mb" <<'PY'
import json, statistics, sys
r = json.load(open(sys.argv[1]))
fixed = json.load(open(sys.argv[2]))["results"][0]["median"]
q, a = statistics.median(r["qorvin"]), statistics.median(r["rsync"])
pairs = statistics.median(x / y for x, y in zip(r["qorvin"], r["rsync"]))
mb = int(sys.argv[3])
print(f"cards copy {mb} MB       qorvin {q:7.3f} s   rsync {a:7.3f} s   ratio {q / a:5.3f}x"
      f"   (median of pair ratios {pairs:5.3f}x)")
print(f"  of which fixed          200 ms job wait + {fixed * 1000:.0f} ms process start and listing")
print(f"  ratio without the wait  {(q - 0.2) / a:5.3f}x")
print(f"  left after wait, start and listing  {(q - a - 0.2 - fixed) * 1000:+.0f} ms"
      f"  (the header read, the card identity, process exit and the disk's own spread)")
PY
python3 - "$work/poll_fixture.txt" "$work/poll_real.txt" <<'PY'
import re, sys
def parts(path):
    text = open(path).read()
    m = re.search(r"process ([\d.]+) ms, tool runs ([\d.]+) ms", text)
    return float(m.group(1)), float(m.group(2))
own_a, fixture = parts(sys.argv[1])
own_b, with_real = parts(sys.argv[2])
own = (own_a + own_b) / 2
print(f"poll CPU (5 passes)      process {own:5.1f} ms + real lsblk runs {with_real - fixture:5.1f} ms"
      f" = {own + with_real - fixture:5.1f} ms   (fixture sh+cat alone: {fixture:.1f} ms)")
PY

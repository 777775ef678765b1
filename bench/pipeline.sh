#!/usr/bin/env bash
# Whole-process benchmarks of the recording pipeline against the anchor tools, in one run.
# Every import copies each byte and hashes it (a stored ZIP's archive is hashed too), so the
# fair anchor is the machine's floor for that result: the larger of `cp` of the same files and
# SHA-256 of the bytes that must be hashed, one file per core (openssl, which uses the
# processor's SHA instructions):
#   qorvin import --zip (stored)            vs  floor (cp | hash entries + archive)  (<= 1.25x)
#   qorvin import --zip (deflated)          vs  unzip, then hash                     (<= 0.3x)
#   qorvin import FILE...                   vs  floor (cp | hash files)              (<= 1.25x)
#   qorvin download                         vs  floor (cp -r | hash files)           (<= 1.25x)
#   qorvin import --dir (a move)            absolute time
#   qorvin verify (the manifest's hashing)  vs  sha256sum
# The ratios to bare cp and unzip are printed as well.
# (timed in interleaved pairs by pairs.py, with wall and CPU time), plus peak memory
# (/usr/bin/time -v) above the idle process, and the in-process event-loop gap while an
# extraction and a download run together.
#
# usage: bench/pipeline.sh [BUILD_DIR]      (default build/dev; needs hyperfine, zip, unzip)
# Environment: QORVIN_BENCH_DIR (default /tmp/qorvin-bench, deleted at the end),
#              QORVIN_BENCH_MB (total recording size, default 2048), QORVIN_BENCH_RUNS (5).
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build/dev}" && pwd)
qorvin=$build/bin/qorvin
gap_bench=$build/bin/event_loop_gap_bench
work=${QORVIN_BENCH_DIR:-/tmp/qorvin-bench}
total_mb=${QORVIN_BENCH_MB:-2048}
runs=${QORVIN_BENCH_RUNS:-5}
files=8
file_mb=$((total_mb / files))

for tool in hyperfine zip unzip sha256sum openssl xargs /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "missing $tool" >&2; exit 2; }
done
[ -x "$qorvin" ] && [ -x "$gap_bench" ] || { echo "build first: $qorvin, $gap_bench" >&2; exit 2; }

rm -rf "$work"
mkdir -p "$work"
trap 'rm -rf "$work"' EXIT

home=$work/home
export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share
unset XDG_DOWNLOAD_DIR QORVIN_VERBOSE
data_root="$XDG_DATA_HOME/Qorvin/Qorvin Researcher/data/$(date +%F)"

# A version 3 header (32 bytes, little-endian) followed by the payload.
header() {
    printf 'LMR1\x03\x00\x00\x00\x00\x70\x2b\x04\x90\x01\x00\x00\x10\x32\x54\x76\x98\xba\xdc\x0e\x03\x02\x01\x00\x00\x00\x00\x00'
}

echo "== generating $files recordings of $file_mb MB (half incompressible, half compressible)"
src=$work/recordings
mkdir -p "$src"
for i in $(seq 1 $files); do
    {
        header
        if [ $((i % 2)) -eq 1 ]; then
            head -c $((file_mb * 1024 * 1024 - 32)) /dev/urandom
        else
            # Sample-like data: repeating counters compress well but not trivially.
            (seq 1 100000000 || true) | head -c $((file_mb * 1024 * 1024 - 32))
        fi
    } >"$src/rec_$i.lmr"
done
(cd "$src" && zip -q -0 "$work/stored.zip" ./*.lmr && zip -q -6 "$work/deflated.zip" ./*.lmr)
ls -l "$work"/*.zip | awk '{print $5, $9}'

idle_rss=$(/usr/bin/time -v "$qorvin" paths 2>&1 >/dev/null | awk '/Maximum resident/ {print $6}')

peak_rss() { # command... -> peak RSS in kB
    /usr/bin/time -v "$@" 2>&1 >/dev/null | awk '/Maximum resident/ {print $6}'
}

results=$work/results
mkdir -p "$results"
rssreport=$work/rss.txt
: >"$rssreport"
record_rss() { # label command...
    local label=$1
    shift
    local rss
    rss=$(peak_rss "$@")
    printf '%-28s %7d kB  (+%d kB over idle)\n' "$label" "$rss" $((rss - idle_rss)) >>"$rssreport"
}

out=$work/out
pairs() { # out.json name-a prepare-a command-a name-b prepare-b command-b
    python3 "$here/bench/pairs.py" "$runs" "$@"
}
echo "== import from a stored ZIP vs cp of the same files ($runs pairs, interleaved)"
pairs "$results/zip_stored.json" \
    "qorvin" "rm -rf '$data_root/Z'; sync" "'$qorvin' import Z --zip '$work/stored.zip' --no-analysis" \
    "cp" "rm -rf '$out'; mkdir -p '$out'; sync" "cp '$src'/*.lmr '$out'/"
echo "== import from a deflated ZIP vs unzip ($runs pairs, interleaved)"
pairs "$results/zip_deflated.json" \
    "qorvin" "rm -rf '$data_root/Z'; sync" "'$qorvin' import Z --zip '$work/deflated.zip' --no-analysis" \
    "unzip" "rm -rf '$out'; mkdir -p '$out'; sync" "unzip -o -q '$work/deflated.zip' -d '$out'"
rm -rf "$data_root/Z" "$out"
for kind in stored deflated; do
    record_rss "import --zip $kind" "$qorvin" import Z --zip "$work/$kind.zip" --no-analysis
    rm -rf "$data_root/Z"
done

echo "== import of dropped files vs cp ($runs pairs, interleaved)"
pairs "$results/files.json" \
    "qorvin" "rm -rf '$data_root/F'; sync" "'$qorvin' import F '$src'/*.lmr --no-analysis" \
    "cp" "rm -rf '$out'; mkdir -p '$out'; sync" "cp '$src'/*.lmr '$out'/"
rm -rf "$data_root/F" "$out"
record_rss "import FILE..." "$qorvin" import F "$src"/rec_1.lmr "$src"/rec_2.lmr "$src"/rec_3.lmr \
    "$src"/rec_4.lmr "$src"/rec_5.lmr "$src"/rec_6.lmr "$src"/rec_7.lmr "$src"/rec_8.lmr --no-analysis

echo "== import from a staging directory (a move)"
staging=$work/staging
hyperfine --runs "$runs" --export-json "$results/move.json" \
    --prepare "rm -rf '$data_root/S' '$staging'; mkdir -p '$staging'; ln '$src'/*.lmr '$staging'/" \
    -n "qorvin import --dir" "'$qorvin' import S --dir '$staging' --no-analysis"
hyperfine --runs "$runs" -n "qorvin paths (process start)" "'$qorvin' paths" \
    --export-json "$results/start.json" >/dev/null

echo "== download vs cp -r ($runs pairs, interleaved)"
export_dir="$data_root/F"
"$qorvin" import F "$src"/*.lmr --no-analysis >/dev/null
pairs "$results/download.json" \
    "qorvin" "rm -rf '$home/Downloads'; sync" "'$qorvin' download '$export_dir'" \
    "cp -r" "rm -rf '$out'; mkdir -p '$out'; sync" "cp -r '$export_dir' '$out/'"
rm -rf "$home/Downloads" "$out"
record_rss "download" "$qorvin" download "$export_dir"
rm -rf "$home/Downloads"

echo "== hashing: qorvin verify vs sha256sum over the same recordings"
# Imports and downloads hash as the bytes pass; this is the cost of one such pass on its own.
hyperfine --runs "$runs" --warmup 1 --export-json "$results/verify.json" \
    -n "qorvin verify" "'$qorvin' verify '$export_dir'" \
    -n "sha256sum" "sha256sum '$export_dir'/*.lmr"

echo "== the hashing floor: SHA-256 of what each import must hash, one file per core"
cores=$(nproc)
hash_each() { # files... -> the hashing command for them, one file per core
    printf "printf '%%s\\\\0' %s | xargs -0 -P%d -n1 openssl dgst -sha256 >/dev/null" "$*" "$cores"
}
hyperfine --runs "$runs" --warmup 1 --export-json "$results/hash.json" \
    -n "recordings" "$(hash_each "'$src'/*.lmr")" \
    -n "recordings + stored archive" "$(hash_each "'$src'/*.lmr" "'$work/stored.zip'")" \
    -n "recordings + deflated archive" "$(hash_each "'$src'/*.lmr" "'$work/deflated.zip'")"

echo "== event-loop gap while a ${total_mb} MB extraction and a ${total_mb} MB download run"
mkdir -p "$work/gap"
"$gap_bench" "$work/stored.zip" "$export_dir" "$work/gap" | tee "$results/gap.txt"
rm -rf "$work/gap"

echo
echo "== summary (median of $runs runs, ratio = qorvin / anchor)"
uptime
pair_ratio() { # json label [target]
    python3 - "$@" "$total_mb" <<'PY'
import json, statistics, sys
path, label, target, mb = sys.argv[1], sys.argv[2], sys.argv[3], float(sys.argv[4])
r = json.load(open(path))
(qn, q), (an, a) = list(r.items())
qw, aw = statistics.median(q["wall"]), statistics.median(a["wall"])
pairs = statistics.median(x / y for x, y in zip(q["wall"], a["wall"]))
print(f"{label:28s} qorvin {qw:7.3f} s   {an} {aw:7.3f} s   ratio {qw / aw:5.2f}x"
      f" (pairs {pairs:5.2f}x, target {target})   CPU/GB qorvin "
      f"{statistics.median(q['cpu']) * 1024 / mb:5.2f} s, {an} {statistics.median(a['cpu']) * 1024 / mb:5.2f} s")
PY
}
pair_ratio "$results/zip_stored.json" "import --zip stored vs cp" "floor"
pair_ratio "$results/zip_deflated.json" "import --zip deflated" "unzip+hash"
pair_ratio "$results/files.json" "import FILE... vs cp" "floor"
pair_ratio "$results/download.json" "download vs cp -r" "floor"
echo "against the hashing floor:"
python3 - "$results" <<'PY'
import json, statistics, sys
results = sys.argv[1]
hashing = {r["command"]: r["median"] for r in json.load(open(f"{results}/hash.json"))["results"]}
def medians(name):
    (qn, q), (an, a) = list(json.load(open(f"{results}/{name}.json")).items())
    return statistics.median(q["wall"]), statistics.median(a["wall"])
def floor_line(label, name, hashed, target):
    q, anchor = medians(name)
    floor = max(anchor, hashing[hashed])
    print(f"{label:28s} qorvin {q:7.3f} s   floor {floor:7.3f} s (copy {anchor:.3f} s, hash "
          f"{hashing[hashed]:.3f} s)   ratio {q / floor:5.2f}x (target {target})")
floor_line("import --zip stored", "zip_stored", "recordings + stored archive", "<= 1.25x")
floor_line("import FILE...", "files", "recordings", "<= 1.25x")
floor_line("download", "download", "recordings", "<= 1.25x")
q, unzip = medians("zip_deflated")
then_hash = unzip + hashing["recordings + deflated archive"]
print(f"{'import --zip deflated':28s} qorvin {q:7.3f} s   unzip then hash {then_hash:7.3f} s"
      f"   ratio {q / then_hash:5.2f}x (target <= 0.3x)")
PY
python3 - "$results/verify.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))["results"]
qa, qb = r[0]["median"], r[1]["median"]
print(f"{'verify vs sha256sum':28s} qorvin {qa:7.3f} s   anchor {qb:7.3f} s   ratio {qa / qb:5.2f}x")
PY
python3 - "$results/verify.json" "$total_mb" <<'PY'
import json, sys
anchor = json.load(open(sys.argv[1]))["results"][1]["median"]
print(f"{'SHA-256 alone (sha256sum)':28s} {float(sys.argv[2]) / anchor:7.0f} MB/s")
PY
python3 - "$results/move.json" "$results/start.json" <<'PY'
import json, sys
move = json.load(open(sys.argv[1]))["results"][0]["median"]
start = json.load(open(sys.argv[2]))["results"][0]["median"]
print(f"{'import --dir (move)':28s} {move * 1000:7.1f} ms   (process start alone {start * 1000:.1f} ms)")
PY
echo "peak RSS (idle qorvin: $idle_rss kB):"
cat "$rssreport"
grep -E "idle control:|during jobs:" "$results/gap.txt"

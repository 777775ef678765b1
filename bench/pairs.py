#!/usr/bin/env python3
"""Times two commands in interleaved pairs, alternating which goes first, so load that drifts
during a run (other work, write-back) weighs on both alike; hyperfine would run all of one
first. The first pair only warms the caches.

usage: pairs.py RUNS OUT.json NAME_A PREPARE_A COMMAND_A NAME_B PREPARE_B COMMAND_B
PREPARE and COMMAND are bash command lines; PREPARE is not timed. OUT.json gets, per name, the
wall and CPU (user + system, the command and everything it waited for) seconds of each run.
"""
import json
import os
import subprocess
import sys
import time


def timed(command):
    start = time.perf_counter()
    child = subprocess.Popen(["bash", "-c", command], stdout=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.perf_counter() - start
    if status != 0:
        sys.exit(f"failed ({status}): {command}")
    return wall, usage.ru_utime + usage.ru_stime


def main():
    runs, out = int(sys.argv[1]), sys.argv[2]
    sides = [sys.argv[3:6], sys.argv[6:9]]
    results = {name: {"wall": [], "cpu": []} for name, _, _ in sides}
    for i in range(runs + 1):
        for name, prepare, command in (sides if i % 2 == 0 else sides[::-1]):
            subprocess.run(["bash", "-c", prepare], check=True)
            wall, cpu = timed(command)
            if i > 0:
                results[name]["wall"].append(wall)
                results[name]["cpu"].append(cpu)
        if i > 0:
            print("  pair %d: " % i + "   ".join(
                f"{name} {results[name]['wall'][-1]:6.3f} s" for name, _, _ in sides))
    json.dump(results, open(out, "w"))


main()

#!/usr/bin/python3
"""A stand-in recorder behind the command-line surface of the `mcumgr` client.

For development and tests only; it is never shipped as the real client. The simulated recorder
lives in a JSON state file named by the environment variable QORVIN_RECORDER_SIMULATOR (created
with a default recorder when missing). Every run appends its command to the state's "calls".

  mcumgr-simulator --conntype serial --connstring dev=/dev/ttySIM0,baud=115200 WORDS...
  mcumgr-simulator --simulator-discover      prints the port name while attached (else nothing)
  mcumgr-simulator --serve-smp [--link PATH] [--recorders N]
                                             serves the recorder (or N of them) over SMP, each
                                             on a pseudo-terminal (see smp_server.py)

WORDS: stat qorvin_stats | stat cpuinfo_stats | image list | image upload FILE |
       image test HASH | image confirm [HASH] | reset | echo TEXT | datetime [now|VALUE]

State keys (all optional; see default_state): tty, attached, enumerateAfterChecks, cpuid,
supplyMv (null: no pwr_supply_mv row), slots (two entries or null: version, hash, bootable,
active, confirmed, pending, permanent), restartSeconds, restartedAt, clock, failures.
Discovery counts its runs in "discoveries"; "enumerateAfterChecks": N lets N of them find nothing.
A failure is {"command": "WORDS prefix", "stderr": "...", "exitCode": N, "delay": SECONDS,
"times": N}: runs whose words start with `command` wait `delay`, then fail with `stderr` and
`exitCode` (exit 1 when only stderr is given; a bare delay lets the command go on). "times"
limits how often it applies; without it, it always does.
"""

import contextlib
import datetime
import fcntl
import hashlib
import json
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.realpath(__file__)))
import mcuboot  # noqa: E402

ENV_STATE = "QORVIN_RECORDER_SIMULATOR"


def default_state():
    def image_hash(version):
        body = hashlib.sha256(version.encode()).digest() * 128
        return mcuboot.read_image(mcuboot.build_image(mcuboot.parse_version(version), body))[1]

    return {
        "tty": "ttySIM0",
        "attached": True,
        "enumerateAfterChecks": 0,
        "cpuid": "3735928559",
        "supplyMv": 4012,
        "slots": [
            {"version": "1.1.0", "hash": image_hash("1.1.0"), "bootable": True, "active": True,
             "confirmed": True, "pending": False, "permanent": False},
            {"version": "1.0.0", "hash": image_hash("1.0.0"), "bootable": True, "active": False,
             "confirmed": False, "pending": False, "permanent": False},
        ],
        "restartSeconds": 3,
        "restartedAt": 0,
        "clock": None,
        "failures": [],
        "calls": [],
    }


class Fail(Exception):
    def __init__(self, message, code=1):
        super().__init__(message)
        self.code = code


@contextlib.contextmanager
def locked_state(path):
    """The state, loaded under an exclusive lock and saved (atomically) when the block ends."""
    with open(path + ".lock", "a") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                state = json.load(f)
        else:
            state = default_state()
        yield state
        temporary = path + ".tmp"
        with open(temporary, "w", encoding="utf-8") as f:
            json.dump(state, f, indent=2)
        os.replace(temporary, path)


def split_arguments(argv):
    options, words, i = {}, [], 0
    while i < len(argv):
        arg = argv[i]
        name = arg.split("=", 1)[0]
        if name in ("--conntype", "--connstring"):
            if "=" in arg:
                options[name] = arg.split("=", 1)[1]
            elif i + 1 < len(argv):
                options[name] = argv[i + 1]
                i += 1
            else:
                raise Fail(f"Error: flag needs an argument: {arg}", 2)
        elif arg.startswith("--"):
            raise Fail(f"Error: unknown flag: {arg}", 2)
        else:
            words.append(arg)
        i += 1
    return options, words


def device_of(connstring):
    fields = dict(part.split("=", 1) for part in connstring.split(",") if "=" in part)
    return fields.get("dev", "")


def check_port(state, options):
    if options.get("--conntype") != "serial":
        raise Fail("Error: no connection type given (expected --conntype serial)", 2)
    device = device_of(options.get("--connstring", ""))
    tty = state.get("tty", "")
    if not state.get("attached", True) or device not in (f"/dev/{tty}", f"/dev/tty.{tty}"):
        raise Fail(f"Error: open {device}: no such file or directory")


def flags_text(slot):
    return " ".join(flag for flag in ("active", "confirmed", "pending", "permanent")
                    if slot.get(flag))


def image_list_text(state):
    lines = ["Images:"]
    for number, slot in enumerate(state.get("slots") or []):
        if slot is None:
            continue
        lines += [f" image=0 slot={number}",
                  f"    version: {slot['version']}",
                  f"    bootable: {'true' if slot.get('bootable', True) else 'false'}",
                  f"    flags: {flags_text(slot)}",
                  f"    hash: {slot['hash']}"]
    lines.append("Split status: N/A (0)")
    return "\n".join(lines) + "\n"


def stat_text(state, group):
    if group == "qorvin_stats":
        rows = [("boot_count", 7)]
        if state.get("supplyMv") is not None:
            rows.append(("pwr_supply_mv", state["supplyMv"]))
    elif group == "cpuinfo_stats":
        rows = [] if state.get("cpuid") in (None, "") else [("cpuid", state["cpuid"])]
    else:
        raise Fail(f"Error: unknown stat group: {group}")
    return f"stat group: {group}\n" + "".join(f"{value:>10} {name}\n" for name, value in rows)


def slots_of(state):
    slots = state.setdefault("slots", [None, None])
    while len(slots) < 2:
        slots.append(None)
    return slots


def slot_with_hash(state, given):
    for number, slot in enumerate(slots_of(state)):
        if slot and slot["hash"] == given.lower():
            return number, slot
    raise Fail(f"Error: no image with hash {given}")


def upload(state, path):
    try:
        with open(path, "rb") as f:
            data = f.read()
    except OSError as error:
        raise Fail(f"Error: {error.strerror}: {path}")
    try:
        version, image_hash = mcuboot.read_image(data)
    except mcuboot.ImageError as error:
        raise Fail(f"Error: image rejected: {error}")
    slots_of(state)[1] = {"version": version, "hash": image_hash, "bootable": True,
                          "active": False, "confirmed": False, "pending": False,
                          "permanent": False}
    return f"{len(data)} / {len(data)} [====] 100.00%\nDone\n"


def reset(state):
    slots = slots_of(state)
    current, other = slots
    if other and other.get("pending"):
        # Swap to the pending image; a test swap runs unconfirmed until confirmed.
        confirmed = other.get("permanent", False)
        slots[0] = dict(other, active=True, confirmed=confirmed, pending=False, permanent=False)
        slots[1] = dict(current, active=False, confirmed=False) if current else None
    elif current and not current.get("confirmed") and other:
        # An unconfirmed test image is reverted at the next restart.
        slots[0] = dict(other, active=True, confirmed=True, pending=False, permanent=False)
        slots[1] = dict(current, active=False, confirmed=False)
    state["restartedAt"] = time.time()
    return ""


def restarting(state):
    return time.time() < state.get("restartedAt", 0) + state.get("restartSeconds", 0)


def run_command(state, words):
    if words[:1] == ["stat"] and len(words) == 2:
        return stat_text(state, words[1])
    if words == ["image", "list"]:
        return image_list_text(state)
    if words[:2] == ["image", "upload"] and len(words) == 3:
        return upload(state, words[2])
    if words[:2] == ["image", "test"] and len(words) == 3:
        number, slot = slot_with_hash(state, words[2])
        if number != 0:
            slot["pending"] = True
        return image_list_text(state)
    if words[:2] == ["image", "confirm"] and len(words) in (2, 3):
        number, slot = slot_with_hash(state, words[2]) if len(words) == 3 else (0, slots_of(state)[0])
        if number == 0 and slot:
            slot["confirmed"] = True
        elif slot:
            slot["pending"] = slot["permanent"] = True
        return image_list_text(state)
    if words == ["reset"]:
        return reset(state)
    if words[:1] == ["echo"] and len(words) == 2:
        return words[1] + "\n"
    if words[:1] == ["datetime"] and len(words) <= 2:
        if len(words) == 1:
            return f"datetime: {state.get('clock') or ''}\n"
        value = words[1]
        if value == "now":
            # The tool's "now": local wall time with its offset from UTC.
            value = datetime.datetime.now().astimezone().isoformat(timespec="seconds")
        state["clock"] = value
        return ""
    raise Fail(f"Error: unknown command: {' '.join(words)}", 2)


def take_failure(state, command):
    for failure in state.get("failures", []):
        if not command.startswith(failure.get("command", "")):
            continue
        times = failure.get("times")
        if times is not None:
            if times <= 0:
                continue
            failure["times"] = times - 1
        return failure
    return None


def simulate(path, argv):
    if argv[:1] == ["--serve-smp"]:
        import smp_server
        usage = Fail("usage: mcumgr-simulator --serve-smp [--link PATH] [--recorders N]", 2)
        options = argv[1:]
        if len(options) % 2:
            raise usage
        pairs = dict(zip(options[::2], options[1::2]))
        if len(pairs) * 2 != len(options) or not set(pairs) <= {"--link", "--recorders"}:
            raise usage
        count = pairs.get("--recorders", "1")
        if not count.isdigit() or not 1 <= int(count) <= 64:
            raise usage
        return smp_server.serve(path, pairs.get("--link"), locked_state, sys.modules[__name__],
                                int(count))
    if argv == ["--simulator-discover"]:
        with locked_state(path) as state:
            state["discoveries"] = state.get("discoveries", 0) + 1
            waiting = state.get("enumerateAfterChecks", 0)
            if waiting > 0:
                state["enumerateAfterChecks"] = waiting - 1
            elif state.get("attached", True):
                print(state.get("tty", ""))
        return 0

    options, words = split_arguments(argv)
    if not words:
        raise Fail("Error: no command given", 2)
    command = " ".join(words)
    with locked_state(path) as state:
        state.setdefault("calls", []).append(command)
        failure = take_failure(state, command)
    if failure and failure.get("delay"):
        time.sleep(failure["delay"])
    if failure and ("stderr" in failure or "exitCode" in failure):
        message = failure.get("stderr", "")
        raise Fail(message, failure.get("exitCode", 1))

    with locked_state(path) as state:
        check_port(state, options)
        if words[0] != "datetime" and restarting(state):
            raise Fail("Error: NMP timeout")
        output = run_command(state, words)
    sys.stdout.write(output)
    return 0


def main():
    path = os.environ.get(ENV_STATE)
    if not path:
        print(f"Error: {ENV_STATE} must name the simulated recorder's state file",
              file=sys.stderr)
        return 2
    try:
        return simulate(path, sys.argv[1:])
    except Fail as failure:
        if str(failure):
            print(failure, file=sys.stderr)
        return failure.code


if __name__ == "__main__":
    sys.exit(main())

"""The simulated recorder speaking SMP over a pseudo-terminal, as a real one does over USB serial.

For development and tests only. The recorder's state is the same JSON state file the `mcumgr`
surface uses (QORVIN_RECORDER_SIMULATOR); requests served here are not added to its "calls".
CBOR comes from python3-cbor2, so the client is checked against an encoder we did not write.

  mcumgr-simulator --serve-smp [--link PATH] [--recorders N]

prints the port's path (PATH when given: a symbolic link kept pointing at the current
pseudo-terminal, as a stable device name would) as the first line on standard output and serves
until it is ended. With --recorders N it serves N recorders at once, each on its own
pseudo-terminal and from its own state file, and prints one path per line: the first recorder is
the state file's (and PATH's), recorder K (K >= 2) lives in STATE-K.json beside it (STATE being
the file's name without ".json"; created with CPU id 3000000000 + K when missing) and is reached
through PATH-K. Each recorder answers on its own thread, so one that is busy keeps no other
waiting.

"flashWriteMs" in a recorder's state makes it spend that long on every upload chunk before it
answers, as a recorder's flash write does.

Faults come from the state's "smpFaults" list, each {"command": NAME, "fault": KIND, ...} with
an optional "times" like the mcumgr surface's failures. NAME is one of echo, reset, datetime,
stat, "image list", "image test", "image confirm", "image upload" (a prefix matches). KIND:
  badCrc   the answer's checksum is wrong
  flood    the answer comes after "count" copies of it with a wrong checksum
  drop     no answer
  slow     the answer comes after "delay" seconds
  rc       the answer is {"rc": "rc"}
  err      the answer is {"err": {"group": "group", "rc": "rc"}}
  vanish   the recorder disappears for good (for uploads once the offset reaches "afterOffset")
  newPath  on reset: the recorder comes back on a new pseudo-terminal
"""

import base64
import binascii
import hashlib
import os
import select
import signal
import sys
import threading
import time
import tty

import cbor2

import mcuboot

START = b"\x06\x09"
CONTINUATION = b"\x04\x14"
FRAME_LIMIT = 127


def encode_frames(packet, corrupt=False):
    crc = binascii.crc_hqx(packet, 0) ^ (0x00FF if corrupt else 0)
    raw = (len(packet) + 2).to_bytes(2, "big") + packet + crc.to_bytes(2, "big")
    text = base64.b64encode(raw)
    step = (FRAME_LIMIT - 3) // 4 * 4
    frames = []
    for at in range(0, len(text), step):
        frames.append((START if at == 0 else CONTINUATION) + text[at:at + step] + b"\n")
    return b"".join(frames)


class Decoder:
    def __init__(self):
        self.line = b""
        self.raw = None

    def feed(self, data):
        packets = []
        self.line += data
        while b"\n" in self.line:
            line, self.line = self.line.split(b"\n", 1)
            packet = self.frame(line.rstrip(b"\r"))
            if packet is not None:
                packets.append(packet)
        if len(self.line) > 4096:
            self.line = b""
        return packets

    def frame(self, line):
        if line.startswith(START):
            self.raw = b""
        elif not line.startswith(CONTINUATION) or self.raw is None:
            return None
        try:
            self.raw += base64.b64decode(line[2:], validate=True)
        except binascii.Error:
            self.raw = None
            return None
        if len(self.raw) < 2:
            return None
        length = int.from_bytes(self.raw[:2], "big")
        if len(self.raw) - 2 < length:
            return None
        raw, self.raw = self.raw, None
        body, crc = raw[2:length], raw[length:length + 2]
        if len(raw) - 2 != length or binascii.crc_hqx(body, 0) != int.from_bytes(crc, "big"):
            return None
        return body


COMMANDS = {(0, 0): "echo", (0, 4): "datetime", (0, 5): "reset", (2, 0): "stat",
            (1, 1): "image upload"}


def command_name(op, group, command, body):
    if (group, command) == (1, 0):
        if op == 0:
            return "image list"
        return "image confirm" if body.get("confirm") else "image test"
    return COMMANDS.get((group, command), f"group {group} command {command}")


def take_fault(state, name, body):
    for fault in state.get("smpFaults", []):
        if not name.startswith(fault.get("command", "")):
            continue
        if fault.get("fault") == "vanish" and name == "image upload" and \
                body.get("off", 0) < fault.get("afterOffset", 0):
            continue
        times = fault.get("times")
        if times is not None:
            if times <= 0:
                continue
            fault["times"] = times - 1
        return fault
    return None


def slot_entries(state, slots_of):
    entries = []
    for number, slot in enumerate(slots_of(state)):
        if slot is None:
            continue
        entry = {"image": 0, "slot": number, "version": slot["version"],
                 "hash": bytes.fromhex(slot["hash"])}
        for flag in ("bootable", "pending", "confirmed", "active", "permanent"):
            if slot.get(flag):
                entry[flag] = True
        entries.append(entry)
    return {"images": entries, "splitStatus": 0}


class Vanished(Exception):
    """The recorder is gone for good (its port closed)."""


class Recorder:
    def __init__(self, state_path, link):
        self.state_path = state_path
        self.link = link
        self.master = self.slave = None
        self.upload = None
        self.silent_until = 0
        self.flash_write_ms = 0
        self.open_port()

    def open_port(self):
        self.master, self.slave = os.openpty()
        tty.setraw(self.slave)
        path = os.ttyname(self.slave)
        if self.link:
            temporary = self.link + ".new"
            if os.path.lexists(temporary):
                os.unlink(temporary)
            os.symlink(path, temporary)
            os.replace(temporary, self.link)
        self.path = path

    def close_port(self):
        for fd in (self.master, self.slave):
            if fd is not None:
                os.close(fd)
        self.master = self.slave = None
        if self.link and os.path.lexists(self.link):
            os.unlink(self.link)

    def write_all(self, data):
        # Blocks while the pseudo-terminal is full, until the client reads.
        view = memoryview(data)
        while view:
            view = view[os.write(self.master, view):]

    def handle(self, packet, locked_state, sim):
        if len(packet) < 8:
            return
        first, flags, length, group, sequence, command = \
            packet[0], packet[1], int.from_bytes(packet[2:4], "big"), \
            int.from_bytes(packet[4:6], "big"), packet[6], packet[7]
        version, op = (first >> 3) & 3, first & 7
        if op not in (0, 2) or length != len(packet) - 8:
            return
        try:
            body = cbor2.loads(packet[8:]) if length else {}
        except Exception:
            body = None
        if time.time() < self.silent_until:
            return
        with locked_state(self.state_path) as state:
            self.flash_write_ms = state.get("flashWriteMs", 0)
            name = command_name(op, group, command, body if isinstance(body, dict) else {})
            fault = take_fault(state, name, body if isinstance(body, dict) else {})
            answer = None
            if fault is None or fault.get("fault") in ("badCrc", "flood", "slow", "newPath"):
                answer = self.serve(state, sim, name, body)
        kind = fault.get("fault") if fault else None
        if kind == "drop":
            return
        if kind == "vanish":
            self.close_port()
            raise Vanished()
        if kind == "rc":
            answer = {"rc": fault.get("rc", 1)}
        if kind == "err":
            answer = {"err": {"group": fault.get("group", group), "rc": fault.get("rc", 1)}}
        if kind == "slow":
            time.sleep(fault.get("delay", 5))
        if name == "image upload" and self.flash_write_ms:
            time.sleep(self.flash_write_ms / 1000)
        data = cbor2.dumps(answer)
        header = bytes([(version << 3) | (op + 1), flags]) + len(data).to_bytes(2, "big") + \
            group.to_bytes(2, "big") + bytes([sequence, command])
        frames = encode_frames(header + data, corrupt=kind == "badCrc")
        if kind == "flood":
            self.write_all(encode_frames(header + data, corrupt=True) * fault.get("count", 1000))
        os.write(self.master, frames)
        if name == "reset" and answer == {}:
            self.restart(fault, locked_state)

    def restart(self, fault, locked_state):
        with locked_state(self.state_path) as state:
            seconds = state.get("restartSeconds", 0)
        if fault and fault.get("fault") == "newPath":
            time.sleep(0.2)
            self.close_port()
            time.sleep(seconds)
            self.open_port()
            return
        self.silent_until = time.time() + seconds

    def serve(self, state, sim, name, body):
        if not isinstance(body, dict):
            return {"rc": 3}
        if name == "echo":
            return {"r": str(body.get("d", ""))}
        if name == "datetime":
            value = body.get("datetime")
            if not isinstance(value, str):
                return {"rc": 3}
            state["clock"] = value
            return {}
        if name == "reset":
            sim.reset(state)
            state["restartedAt"] = 0
            return {}
        if name == "stat":
            group = body.get("name")
            fields = {}
            if group == "qorvin_stats":
                fields["boot_count"] = 7
                if state.get("supplyMv") is not None:
                    fields["pwr_supply_mv"] = int(state["supplyMv"])
            elif group == "cpuinfo_stats":
                if state.get("cpuid") not in (None, ""):
                    fields["cpuid"] = int(state["cpuid"])
            else:
                return {"rc": 5}
            return {"name": group, "fields": fields}
        if name == "image list":
            return slot_entries(state, sim.slots_of)
        if name in ("image test", "image confirm"):
            given = body.get("hash")
            confirm = bool(body.get("confirm"))
            slots = sim.slots_of(state)
            if given is None and confirm:
                number, slot = 0, slots[0]
            else:
                found = [(n, s) for n, s in enumerate(slots)
                         if s and isinstance(given, bytes) and s["hash"] == given.hex()]
                if not found:
                    return {"rc": 3, "rsn": "no image with that hash"}
                number, slot = found[0]
            if number == 0 and confirm:
                slot["confirmed"] = True
            elif number != 0:
                slot["pending"] = True
                if confirm:
                    slot["permanent"] = True
            return slot_entries(state, sim.slots_of)
        if name == "image upload":
            return self.take_chunk(state, sim, body)
        return {"rc": 8}

    def take_chunk(self, state, sim, body):
        off, data = body.get("off"), body.get("data", b"")
        if not isinstance(off, int) or not isinstance(data, bytes):
            return {"rc": 3}
        if off == 0:
            length, sha = body.get("len"), body.get("sha")
            if not isinstance(length, int):
                return {"rc": 3}
            kept = self.upload
            if kept and kept["sha"] == sha and kept["len"] == length and kept["data"]:
                # The same image again: go on where it stopped.
                return {"off": len(kept["data"])}
            self.upload = {"sha": sha, "len": length, "data": bytearray()}
        upload = self.upload
        if upload is None or off != len(upload["data"]):
            return {"off": len(upload["data"]) if upload else 0}
        upload["data"] += data[:upload["len"] - off]
        if len(upload["data"]) == upload["len"]:
            image = bytes(upload["data"])
            self.upload = None
            if upload["sha"] is not None and hashlib.sha256(image).digest() != upload["sha"]:
                return {"rc": 9, "rsn": "image SHA-256 mismatch"}
            try:
                version, image_hash = mcuboot.read_image(image)
            except mcuboot.ImageError as error:
                return {"rc": 3, "rsn": f"image rejected: {error}"}
            sim.slots_of(state)[1] = {"version": version, "hash": image_hash, "bootable": True,
                                      "active": False, "confirmed": False, "pending": False,
                                      "permanent": False}
            return {"off": upload["len"], "match": True}
        return {"off": len(upload["data"])}


def recorder_files(state_path, link, count, locked_state, sim):
    """The state file and link of each of `count` recorders; the ones after the first get a CPU
    id of their own when their state is new."""
    stem = state_path[:-5] if state_path.endswith(".json") else state_path
    files = [(state_path, link)]
    for number in range(2, count + 1):
        path = f"{stem}-{number}.json"
        if not os.path.exists(path):
            with locked_state(path) as state:
                state["cpuid"] = str(3000000000 + number)
        files.append((path, f"{link}-{number}" if link else None))
    return files


def serve_one(recorder, locked_state, sim):
    decoder = Decoder()
    try:
        while recorder.master is not None:
            readable, _, _ = select.select([recorder.master], [], [], 0.5)
            if not readable:
                continue
            try:
                data = os.read(recorder.master, 4096)
            except OSError:
                data = b""
            if not data:
                continue
            for packet in decoder.feed(data):
                master = recorder.master
                recorder.handle(packet, locked_state, sim)
                if recorder.master != master:
                    decoder = Decoder()
                    break
    except (Vanished, BrokenPipeError, OSError):
        pass


def serve(state_path, link, locked_state, sim, count=1):
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    recorders = [Recorder(path, own_link)
                 for path, own_link in recorder_files(state_path, link, count, locked_state, sim)]
    for recorder in recorders:
        print(recorder.link or recorder.path, flush=True)
    threads = [threading.Thread(target=serve_one, args=(recorder, locked_state, sim), daemon=True)
               for recorder in recorders]
    for thread in threads:
        thread.start()
    try:
        while any(thread.is_alive() for thread in threads):
            for thread in threads:
                thread.join(0.5)
    except KeyboardInterrupt:
        pass
    finally:
        for recorder in recorders:
            recorder.close_port()
    return 0

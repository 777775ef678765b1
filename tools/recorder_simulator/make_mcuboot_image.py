#!/usr/bin/python3
"""Writes a valid MCUboot test image and prints its SHA-256 hash (the one `image list` shows).

usage: make_mcuboot_image.py --version 1.2.3 [--size BYTES] [--seed TEXT] OUT
"""

import argparse
import hashlib
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.realpath(__file__)))
import mcuboot  # noqa: E402


def body_bytes(size, seed):
    # Deterministic filler, so the same arguments give the same image (and hash).
    out = bytearray()
    block = hashlib.sha256(seed.encode()).digest()
    while len(out) < size:
        out += block
        block = hashlib.sha256(block).digest()
    return bytes(out[:size])


def main():
    parser = argparse.ArgumentParser(description="Write a valid MCUboot test image.")
    parser.add_argument("--version", required=True, help="MAJOR.MINOR.REVISION[.BUILD]")
    parser.add_argument("--size", type=int, default=4096, help="body size in bytes")
    parser.add_argument("--seed", default="", help="varies the body (default: the version)")
    parser.add_argument("out")
    args = parser.parse_args()
    try:
        version = mcuboot.parse_version(args.version)
    except ValueError as error:
        parser.error(str(error))
    if args.size < 0:
        parser.error("--size must not be negative")
    image = mcuboot.build_image(version, body_bytes(args.size, args.seed or args.version))
    with open(args.out, "wb") as out:
        out.write(image)
    print(mcuboot.read_image(image)[1])


if __name__ == "__main__":
    main()

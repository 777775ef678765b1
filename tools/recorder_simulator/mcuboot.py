"""MCUboot image format: just enough to build test images and to check uploaded ones.

Layout: a 32-byte little-endian header, the image body, optionally a protected TLV area
(magic 0x6908), then the TLV area (magic 0x6907) holding the SHA-256 of header, body and
protected TLVs under type 0x10.
"""

import hashlib
import struct

IMAGE_MAGIC = 0x96F3B83D
TLV_INFO_MAGIC = 0x6907
TLV_PROT_INFO_MAGIC = 0x6908
TLV_SHA256 = 0x10
HEADER = struct.Struct("<IIHHII BBHI I")  # magic, load, hdr size, prot tlv size, img size,
# flags, version major, minor, revision, build, pad
HEADER_SIZE = 32


class ImageError(Exception):
    pass


def parse_version(text):
    parts = text.split(".")
    if len(parts) not in (3, 4) or not all(p.isdigit() for p in parts):
        raise ValueError(f"version must be MAJOR.MINOR.REVISION[.BUILD]: {text}")
    numbers = [int(p) for p in parts] + ([0] if len(parts) == 3 else [])
    major, minor, revision, build = numbers
    if major > 255 or minor > 255 or revision > 65535 or build > 0xFFFFFFFF:
        raise ValueError(f"version out of range: {text}")
    return major, minor, revision, build


def build_image(version, body):
    """A valid image of `body` with the given (major, minor, revision, build)."""
    major, minor, revision, build = version
    header = HEADER.pack(IMAGE_MAGIC, 0, HEADER_SIZE, 0, len(body), 0, major, minor, revision,
                         build, 0)
    digest = hashlib.sha256(header + body).digest()
    tlvs = struct.pack("<HH", TLV_SHA256, len(digest)) + digest
    return header + body + struct.pack("<HH", TLV_INFO_MAGIC, 4 + len(tlvs)) + tlvs


def read_image(data):
    """Returns (version text, hash hex) of a valid image; raises ImageError otherwise."""
    if len(data) < HEADER_SIZE:
        raise ImageError("not an MCUboot image (too short)")
    (magic, _load, hdr_size, prot_size, img_size, _flags, major, minor, revision, build,
     _pad) = HEADER.unpack_from(data, 0)
    if magic != IMAGE_MAGIC:
        raise ImageError("not an MCUboot image (bad magic)")
    if hdr_size < HEADER_SIZE:
        raise ImageError("not an MCUboot image (bad header size)")
    signed_end = hdr_size + img_size
    tlv_start = signed_end + prot_size
    if prot_size:
        if signed_end + 4 > len(data):
            raise ImageError("truncated image")
        prot_magic, prot_total = struct.unpack_from("<HH", data, signed_end)
        if prot_magic != TLV_PROT_INFO_MAGIC or prot_total != prot_size:
            raise ImageError("bad protected TLV area")
    if tlv_start + 4 > len(data):
        raise ImageError("truncated image (no TLV area)")
    tlv_magic, tlv_total = struct.unpack_from("<HH", data, tlv_start)
    if tlv_magic != TLV_INFO_MAGIC or tlv_start + tlv_total > len(data):
        raise ImageError("bad TLV area")
    offset, end = tlv_start + 4, tlv_start + tlv_total
    stored = None
    while offset + 4 <= end:
        kind, length = struct.unpack_from("<HH", data, offset)
        offset += 4
        if offset + length > end:
            raise ImageError("bad TLV entry")
        if kind == TLV_SHA256 and length == 32:
            stored = data[offset:offset + length]
        offset += length
    if stored is None:
        raise ImageError("image has no SHA-256")
    if hashlib.sha256(data[:tlv_start]).digest() != stored:
        raise ImageError("image hash mismatch")
    version = f"{major}.{minor}.{revision}" + (f".{build}" if build else "")
    return version, stored.hex()

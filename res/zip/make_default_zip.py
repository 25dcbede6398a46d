#!/usr/bin/env python3
"""Makes the launcher's default-files archive and the uninstall icon in it.

Writes res/art/uninstall.ico (16x16, 32 bits per pixel, 1150 bytes) and
res/zip/default.zip, which holds "systemset.ini" and "uninstall.ico", both
deflated, as made on an MS-DOS host with only the archive attribute, no extra
fields and fixed stored dates. Every byte follows from this file (and zlib's
level-9 deflate), so running it again gives the same archive.

Usage: res/zip/make_default_zip.py [--check]
  --check  build into memory and compare with the committed files.
"""
import math
import struct
import sys
import zlib
from pathlib import Path

RES = Path(__file__).resolve().parent.parent

# The default settings file: CR LF line ends, plain ASCII, 137 bytes.
SETTINGS_LINES = [
    "[Info]", "code=", "pwd=", "rem=1",
    "[Setting]", "soundoff=0", "autostart=0", "autologin=0",
    "screenshots=Ctrl+Shift+A", "screentoggle=F10", "fullscreen=F11",
]
SETTINGS = "".join(line + "\r\n" for line in SETTINGS_LINES).encode("ascii")

# (name, stored local date and time)
ENTRIES = [
    ("systemset.ini", (2013, 11, 27, 9, 52, 6)),
    ("uninstall.ico", (2013, 11, 22, 11, 28, 40)),
]

DOS_ARCHIVE = 0x20
MADE_BY_DOS_V20 = 20  # host 0 (MS-DOS) in the high byte, ZIP format version 2.0


def coverage(px, py, inside, samples=4):
    """Fraction of the pixel (px, py) for which inside(x, y) holds."""
    hits = 0
    for sy in range(samples):
        for sx in range(samples):
            x = px + (sx + 0.5) / samples
            y = py + (sy + 0.5) / samples
            hits += inside(x, y)
    return hits / (samples * samples)


def uninstall_pixels():
    """16x16 RGBA rows, top row first: a red disc with a white cross."""
    cx = cy = 8.0

    def disc(x, y):
        return (x - cx) ** 2 + (y - cy) ** 2 <= 7.4 ** 2

    def cross(x, y):
        dx, dy = x - cx, y - cy
        if max(abs(dx), abs(dy)) > 3.9:
            return False
        return abs(dx - dy) / math.sqrt(2) <= 1.05 or abs(dx + dy) / math.sqrt(2) <= 1.05

    red, dark, white = (214, 48, 49), (150, 24, 28), (255, 255, 255)
    rows = []
    for py in range(16):
        row = []
        for px in range(16):
            a_disc = coverage(px, py, disc)
            a_cross = coverage(px, py, cross)
            # darker rim towards the bottom for a little depth
            t = py / 15.0
            base = tuple(round(r * (1 - 0.35 * t) + d * 0.35 * t) for r, d in zip(red, dark))
            rgb = tuple(round(b * (1 - a_cross) + w * a_cross) for b, w in zip(base, white))
            row.append(rgb + (round(255 * a_disc),))
        rows.append(row)
    return rows


def make_icon():
    rows = uninstall_pixels()
    width = height = 16
    pixels = b"".join(
        bytes((b, g, r, a)) for row in reversed(rows) for (r, g, b, a) in row)  # bottom-up BGRA
    # AND mask: 1 bit per pixel, rows padded to 32 bits; set where fully transparent.
    mask = b""
    for row in reversed(rows):
        bits = 0
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits |= 1 << (15 - x)
        mask += struct.pack(">H", bits) + b"\0\0"
    header = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 32, 0,
                         len(pixels) + len(mask), 0, 0, 0, 0)
    image = header + pixels + mask
    icondir = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", width, height, 0, 0, 1, 32, len(image), 6 + 16)
    data = icondir + entry + image
    assert len(data) == 1150, len(data)
    return data


def dos_datetime(y, mo, d, h, mi, s):
    return (h << 11) | (mi << 5) | (s // 2), ((y - 1980) << 9) | (mo << 5) | d


def deflate(data):
    c = zlib.compressobj(9, zlib.DEFLATED, -15, 9)
    return c.compress(data) + c.flush()


def make_zip(files):
    out = b""
    central = b""
    for name, stamp in ENTRIES:
        data = files[name]
        packed = deflate(data)
        crc = zlib.crc32(data) & 0xFFFFFFFF
        dtime, ddate = dos_datetime(*stamp)
        fname = name.encode("ascii")
        offset = len(out)
        out += struct.pack("<IHHHHHIIIHH", 0x04034B50, 20, 0, 8, dtime, ddate, crc,
                           len(packed), len(data), len(fname), 0) + fname + packed
        central += struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, MADE_BY_DOS_V20, 20, 0, 8,
                               dtime, ddate, crc, len(packed), len(data), len(fname), 0, 0, 0, 0,
                               DOS_ARCHIVE, offset) + fname
    end = struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, len(ENTRIES), len(ENTRIES), len(central),
                      len(out), 0)
    return out + central + end


def main():
    assert len(SETTINGS) == 137, len(SETTINGS)
    icon = make_icon()
    archive = make_zip({"systemset.ini": SETTINGS, "uninstall.ico": icon})
    targets = {RES / "art" / "uninstall.ico": icon, RES / "zip" / "default.zip": archive}
    if "--check" in sys.argv[1:]:
        stale = [str(p) for p, data in targets.items() if not p.exists() or p.read_bytes() != data]
        if stale:
            print("out of date: " + ", ".join(stale))
            return 1
        return 0
    for path, data in targets.items():
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(data)
        print(f"{path.relative_to(RES.parent)}: {len(data)} bytes")
    return 0


if __name__ == "__main__":
    sys.exit(main())

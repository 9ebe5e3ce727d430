#!/usr/bin/env python3
"""Times and weighs the loading of each TIFF layout against Pillow's: every load in a fresh process, the two in turn,
on one core and on four. Prints a Markdown table of the median seconds of the load and the median peak memory of the
process (VmHWM), ours and Pillow's, with their ratios; a layout that Pillow cannot read is weighed against the picture's
bytes and, for signed samples, against the same picture unsigned. The uncompressed grey file is also timed against the
same pixels in the library's own BMP.

    tiff_layouts.py [BUILD] [--size WIDTHxHEIGHT] [--runs N]

Needs Pillow, NumPy and tifffile, libtiff's tiffcp and taskset (Debian: python3-pil python3-numpy python3-tifffile
libtiff-tools util-linux)."""

import os
import statistics
import struct
import subprocess
import sys
import tempfile

import numpy as np
import tifffile

arguments = [a for a in sys.argv[1:] if not a.startswith("--")]
options = dict(zip(sys.argv[1::2], sys.argv[2::2]))
BUILD = arguments[0] if arguments and arguments[0] not in options.values() else os.path.join(
    os.path.dirname(__file__), "..", "..", "build")
LOADER = os.path.join(BUILD, "benchmarks", "load_image")
WIDTH, HEIGHT = (int(v) for v in options.get("--size", "6000x4000").split("x"))
RUNS = int(options.get("--runs", "5"))
PYTHON = "/usr/bin/python3"
work = tempfile.mkdtemp(prefix="tiff_layouts.")

PILLOW = """
import sys, time
from PIL import Image
Image.MAX_IMAGE_PIXELS = None  # the large sizes are asked for
start = time.perf_counter()
image = Image.open(sys.argv[1])
image.load()
seconds = time.perf_counter() - start
peak = next(line for line in open('/proc/self/status') if line.startswith('VmHWM')).split()[1]
print('loaded', image.size[0], image.size[1], f'{seconds:.4f}', peak)
"""


def path(name):
    return os.path.join(work, name)


def picture():
    """A photograph's worth of detail: two ramps and some noise, so that the codecs compress it as they would one."""
    y, x = np.mgrid[0:HEIGHT, 0:WIDTH]
    noise = np.random.default_rng(7).integers(0, 24, (HEIGHT, WIDTH))
    return ((x * 255 // WIDTH + y * 255 // HEIGHT) // 2 + noise).clip(0, 255).astype(np.uint16)


def packed_12_bits(name, grey):
    """12-bit grey in strips of 64 rows, packed from the highest bit, as libtiff writes it, by hand."""
    rows = 64
    samples = (grey.astype(np.uint32) * 4095 // 255).astype(np.uint16)
    high, low = samples[:, 0::2], samples[:, 1::2]
    packed = np.stack([high >> 4, (high & 15) << 4 | low >> 8, low & 255], axis=-1).astype(np.uint8)
    data = packed.reshape(HEIGHT, -1).tobytes()
    row_bytes = WIDTH * 3 // 2
    strips = [data[top * row_bytes:(top + rows) * row_bytes] for top in range(0, HEIGHT, rows)]
    entries = [(256, 4, 1, WIDTH), (257, 4, 1, HEIGHT), (258, 3, 1, 12), (259, 3, 1, 1), (262, 3, 1, 1),
               (277, 3, 1, 1), (278, 4, 1, rows)]
    count = len(strips)
    directory = 8
    arrays = directory + 2 + 12 * (len(entries) + 2) + 4
    offsets = arrays + 8 * count
    entries += [(273, 4, count, arrays), (279, 4, count, arrays + 4 * count)]
    entries.sort()
    out = b"II*\0" + struct.pack("<I", directory) + struct.pack("<H", len(entries))
    for tag, kind, number, value in entries:
        out += struct.pack("<HHI", tag, kind, number) + (struct.pack("<HH", value, 0) if kind == 3 else
                                                          struct.pack("<I", value))
    out += b"\0\0\0\0"
    at = offsets
    for strip in strips:
        out += struct.pack("<I", at)
        at += len(strip)
    out += b"".join(struct.pack("<I", len(strip)) for strip in strips) + b"".join(strips)
    with open(path(name), "wb") as file:
        file.write(out)


def make_files():
    grey = picture()
    grey8 = grey.astype(np.uint8)
    colour8 = np.stack([grey8, 255 - grey8, grey8 // 2 + 64], axis=-1)
    colour16 = colour8.astype(np.uint16) * 257 + np.random.default_rng(8).integers(0, 200, colour8.shape).astype(
        np.uint16)
    tifffile.imwrite(path("grey.tif"), grey8, photometric="minisblack", rowsperstrip=64)
    from PIL import Image
    Image.open(path("grey.tif")).save(path("grey.bmp"))
    tifffile.imwrite(path("grey16.tif"), grey.astype(np.uint16) * 257, photometric="minisblack", rowsperstrip=32)
    tifffile.imwrite(path("rgb.tif"), colour8, photometric="rgb", rowsperstrip=32)
    tifffile.imwrite(path("rgb16.tif"), colour16, photometric="rgb", rowsperstrip=16)
    tifffile.imwrite(path("rgb16-planes.tif"), colour16.transpose(2, 0, 1), photometric="rgb",
                     planarconfig="separate", rowsperstrip=16, compression="zlib")
    tifffile.imwrite(path("rgb16-planes-tiles.tif"), colour16.transpose(2, 0, 1), photometric="rgb",
                     planarconfig="separate", tile=(256, 256), compression="zlib")
    tifffile.imwrite(path("signed16.tif"), (colour16.astype(np.int32) - 32768).astype(np.int16), photometric="rgb",
                     rowsperstrip=16, compression="zlib")
    tifffile.imwrite(path("unsigned16.tif"), colour16, photometric="rgb", rowsperstrip=16, compression="zlib")
    packed_12_bits("grey12-raw.tif", grey8)
    for name, base, options in [("grey-lzw.tif", "grey.tif", ["-c", "lzw:2"]),
                                ("grey-deflate.tif", "grey.tif", ["-c", "zip:2"]),
                                ("grey-zstd.tif", "grey.tif", ["-c", "zstd"]),
                                ("grey-lzma.tif", "grey.tif", ["-c", "lzma"]),
                                ("grey-tiles.tif", "grey.tif", ["-c", "zip", "-t", "-w", "256", "-l", "256"]),
                                ("grey12.tif", "grey12-raw.tif", ["-c", "lzw"]),
                                ("rgb-deflate.tif", "rgb.tif", ["-c", "zip:2"])]:
        subprocess.run(["tiffcp", *options, path(base), path(name)], check=True)


# name, file, loaded as, whether Pillow reads it
LAYOUTS = [
    ("8-bit grey, uncompressed", "grey.tif", "grey", True),
    ("8-bit grey, LZW with predictor", "grey-lzw.tif", "grey", True),
    ("8-bit grey, Deflate with predictor", "grey-deflate.tif", "grey", True),
    ("8-bit grey, zstd", "grey-zstd.tif", "grey", True),
    ("8-bit grey, LZMA", "grey-lzma.tif", "grey", True),
    ("8-bit grey, Deflate tiles of 256", "grey-tiles.tif", "grey", True),
    ("12-bit grey, LZW", "grey12.tif", "grey", True),
    ("16-bit grey, uncompressed", "grey16.tif", "grey", True),
    ("8-bit RGB, uncompressed", "rgb.tif", "colour", True),
    ("8-bit RGB, Deflate with predictor", "rgb-deflate.tif", "colour", True),
    ("16-bit RGB, uncompressed", "rgb16.tif", "colour", True),
    ("16-bit RGB, Deflate, in planes", "rgb16-planes.tif", "colour", True),
    ("16-bit RGB, Deflate, in planes and tiles", "rgb16-planes-tiles.tif", "colour", True),
    ("16-bit RGB, Deflate (beside the signed)", "unsigned16.tif", "colour", True),
    ("signed 16-bit RGB, Deflate", "signed16.tif", "colour", False),
]


def measure(command, cores):
    """The load's seconds and the process's peak memory in MB, as the command prints them."""
    out = subprocess.run(["taskset", "-c", cores, *command], capture_output=True, text=True).stdout.split()
    if not out or out[0] != "loaded":
        return None
    return float(out[3]), int(out[4]) / 1024


def medians(samples):
    return statistics.median(s[0] for s in samples), statistics.median(s[1] for s in samples)


def main():
    make_files()
    ours_of = {}
    print(f"{WIDTH} x {HEIGHT}, median of {RUNS} loads, each in a fresh process, ours and Pillow's in turn\n")
    print("| layout | cores | ours s | Pillow s | time ratio | ours MB | Pillow MB | memory ratio |")
    print("|---|---|---|---|---|---|---|---|")
    for cores in ("0", "0-3"):
        for name, file, mode, pillow_reads in LAYOUTS:
            ours, theirs = [], []
            for _ in range(RUNS):
                ours.append(measure([LOADER, path(file), mode, "-"], cores))
                if pillow_reads:
                    theirs.append(measure([PYTHON, "-c", PILLOW, path(file)], cores))
            if None in ours:
                print(f"| {name} | {cores} | refused | | | | | |")
                continue
            seconds, megabytes = medians(ours)
            ours_of[(file, cores)] = (seconds, megabytes)
            count = "1" if cores == "0" else "4"
            if pillow_reads and None not in theirs:
                their_seconds, their_megabytes = medians(theirs)
                print(f"| {name} | {count} | {seconds:.3f} | {their_seconds:.3f} | {seconds / their_seconds:.2f} | "
                      f"{megabytes:.0f} | {their_megabytes:.0f} | {megabytes / their_megabytes:.2f} |")
            else:
                picture_mb = WIDTH * HEIGHT * (3 if mode == "colour" else 1) / 2**20
                unsigned = ours_of.get(("unsigned16.tif", cores))
                versus = f"{seconds / unsigned[0]:.2f} of the unsigned" if unsigned else ""
                print(f"| {name} | {count} | {seconds:.3f} | cannot read | {versus} | {megabytes:.0f} | | "
                      f"{megabytes / picture_mb:.2f} of the picture |")
        if ("grey.tif", cores) in ours_of:
            bmp = [measure([LOADER, path("grey.bmp"), "grey", "-"], cores) for _ in range(RUNS)]
            bmp_seconds, bmp_megabytes = medians(bmp)
            seconds = ours_of[("grey.tif", cores)][0]
            print(f"| 8-bit grey, the same pixels in BMP | {'1' if cores == '0' else '4'} | {bmp_seconds:.3f} | | "
                  f"TIFF {seconds / bmp_seconds:.2f} of BMP | {bmp_megabytes:.0f} | | |")


main()

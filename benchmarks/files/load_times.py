#!/usr/bin/python3
"""Times a load of a camera-sized file of each format by the library and by an independent decoder, each in a fresh
process held to one CPU, in turn, and prints a Markdown table: the median wall time of each, the median of the ratios
of the pairs, and the peak resident memory of each process (its largest VmHWM).

    load_times.py PHOTO [BUILD] [--runs N] [--cpu C] [--size WIDTHxHEIGHT]

PHOTO is scaled to the size (6000 x 4000 by default), with a little noise, as grey and as colour (three channels of it
shifted and turned apart); the files are written by other encoders than the library's: Pillow for BMP, PNG and TIFF
(deflate), libjpeg-turbo's cjpeg (quality 90, 4:2:0 for colour) and OpenJPEG's opj_compress (reversible, its defaults).
The library's side loads the file and writes nothing; the references: Pillow for BMP, PNG and TIFF, which loads the file
and writes nothing too, djpeg for JPEG, which writes its pixels to /dev/null, and opj_decompress for JPEG 2000, which
writes them to a file in memory.
BUILD is the build folder, build/ by default; load_image is its benchmarks/load_image.
Needs Pillow and NumPy for this Python, cjpeg and djpeg, opj_compress and opj_decompress (Debian: python3-pil
python3-numpy libjpeg-turbo-progs libopenjp2-tools)."""

import atexit
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

import numpy
from PIL import Image

Image.MAX_IMAGE_PIXELS = None

arguments = sys.argv[1:]


def option(name, default):
    if name in arguments:
        index = arguments.index(name)
        value = arguments[index + 1]
        del arguments[index:index + 2]
        return value
    return default


runs = int(option("--runs", "5"))
cpu = int(option("--cpu", "0"))
width, height = (int(v) for v in option("--size", "6000x4000").split("x"))
if not arguments:
    sys.exit(__doc__)
photo = arguments[0]
build = arguments[1] if len(arguments) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "build")
loader = os.path.join(build, "benchmarks", "load_image")
work = tempfile.mkdtemp(prefix="load_times.", dir="/dev/shm" if os.path.isdir("/dev/shm") else None)
atexit.register(shutil.rmtree, work, True)

# From an open file, so that Pillow decodes every pixel rather than mapping a file of raw rows.
PILLOW = ("import sys\nfrom PIL import Image\nImage.MAX_IMAGE_PIXELS = None\n"
          "with open(sys.argv[1], 'rb') as file:\n    Image.open(file).load()\n")


def run(command):
    """Wall seconds and peak resident MB of one process held to the CPU."""
    start = time.perf_counter()
    process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                               preexec_fn=lambda: os.sched_setaffinity(0, {cpu}))
    output = process.stdout.read()
    _, status, usage = os.wait4(process.pid, 0)
    seconds = time.perf_counter() - start
    if status != 0 or output.startswith(b"error"):
        sys.exit(f"{' '.join(command)} failed: {output.decode(errors='replace')}")
    return seconds, usage.ru_maxrss / 1024


def scenes():
    """The photograph scaled up, with a little sensor noise; in colour, its channels shifted and turned apart."""
    grey = numpy.asarray(Image.open(photo).convert("L").resize((width, height), Image.LANCZOS), dtype=numpy.float32)
    noise = numpy.random.default_rng(1).normal(0, 3, (height, width, 3)).astype(numpy.float32)
    channels = [grey, numpy.roll(grey, (height // 7, width // 5), (0, 1)), grey[::-1, ::-1]]
    colour = numpy.stack(channels, axis=2) + noise
    as_bytes = lambda pixels: numpy.clip(pixels + 0.5, 0, 255).astype(numpy.uint8)
    return as_bytes(grey + noise[:, :, 0]), as_bytes(colour)


def make_files():
    files = []
    for colour, pixels in zip((False, True), scenes()):
        image = Image.fromarray(pixels)
        kind = "colour" if colour else "grey"
        stem = os.path.join(work, f"{kind}")
        raw = stem + (".ppm" if colour else ".pgm")
        image.save(raw)
        image.save(stem + ".bmp")
        image.save(stem + ".png")
        image.save(stem + ".tif", compression="tiff_adobe_deflate")
        subprocess.run(["cjpeg", "-quality", "90", "-outfile", stem + ".jpg", raw], check=True)
        subprocess.run(["opj_compress", "-i", raw, "-o", stem + ".jp2"], check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        output = os.path.join(work, "out" + (".ppm" if colour else ".pgm"))
        pillow = lambda file: ["/usr/bin/python3", "-c", PILLOW, file]
        files += [
            ("BMP", kind, stem + ".bmp", "Pillow", pillow(stem + ".bmp")),
            ("PNG", kind, stem + ".png", "Pillow", pillow(stem + ".png")),
            ("TIFF, deflate", kind, stem + ".tif", "Pillow", pillow(stem + ".tif")),
            ("JPEG", kind, stem + ".jpg", "djpeg", ["djpeg", "-outfile", "/dev/null", stem + ".jpg"]),
            ("JPEG 2000", kind, stem + ".jp2", "opj_decompress",
             ["opj_decompress", "-quiet", "-i", stem + ".jp2", "-o", output]),
        ]
    return files


print(f"{width} x {height}, {runs} pairs in turn after one of each, on CPU {cpu}")
print()
print("| file | size, MB | ours, ms | reference | reference, ms | ratio | our peak, MB | reference's peak, MB |")
print("|---|---:|---:|---|---:|---:|---:|---:|")
for name, kind, file, reference, command in make_files():
    ours = [loader, file, kind, "-"]
    run(ours), run(command)
    pairs = [(run(ours), run(command)) for _ in range(runs)]
    our_times = [pair[0][0] * 1000 for pair in pairs]
    their_times = [pair[1][0] * 1000 for pair in pairs]
    ratio = statistics.median(a / b for a, b in zip(our_times, their_times))
    print(f"| {name}, {kind} | {os.path.getsize(file) / 1e6:.1f} | {statistics.median(our_times):.0f} | {reference} "
          f"| {statistics.median(their_times):.0f} | {ratio:.2f} | {max(p[0][1] for p in pairs):.0f} "
          f"| {max(p[1][1] for p in pairs):.0f} |", flush=True)


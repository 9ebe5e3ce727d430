#!/usr/bin/env python3
"""Writes image files of every layout family of the five formats with other encoders than the library's, loads each
with load_image as grey and as colour, and compares the pixels with those that an independent decoder makes of the same
file. Prints a Markdown table: the largest difference of a level, or the error of a refused file.

    valid_files.py [BUILD]          BUILD is the build folder, build/ by default

Needs Pillow, NumPy and tifffile, libjpeg-turbo's cjpeg, djpeg and jpegtran, libtiff's tiffcp, tiffset and tiff2rgba,
OpenJPEG's opj_compress and opj_decompress, ImageMagick's convert, GraphicsMagick, libvips, netpbm, ffmpeg, OpenCV's
Python module, Grok, the PNG optimisers optipng, pngcrush, zopflipng and advpng, jpegoptim and exiftool (Debian:
python3-pil python3-numpy python3-tifffile libjpeg-turbo-progs libtiff-tools libopenjp2-tools imagemagick
graphicsmagick libvips-tools netpbm ffmpeg python3-opencv grokj2k-tools optipng pngcrush zopfli advancecomp jpegoptim
libimage-exiftool-perl). A case whose tool is missing says "not made"."""

import os
import random
import struct
import subprocess
import sys
import tempfile

from PIL import Image

BUILD = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "build")
LOADER = os.path.join(BUILD, "benchmarks", "load_image")
CONVERT = "/usr/bin/convert"
work = tempfile.mkdtemp(prefix="valid_files.")


def path(name):
    return os.path.join(work, name)


def run(*command):
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def gradient(width, height, colour):
    image = Image.new("RGB" if colour else "L", (width, height))
    if colour:
        image.putdata([((x * 255) // max(width - 1, 1), (y * 255) // max(height - 1, 1), (x * y * 7) % 256)
                       for y in range(height) for x in range(width)])
    else:
        image.putdata([(x * 3 + y * 5 + (x * y) % 17) % 256 for y in range(height) for x in range(width)])
    return image


def source(width, height, colour):
    name = path(f"source-{width}x{height}-{'c' if colour else 'g'}.{'ppm' if colour else 'pgm'}")
    if not os.path.exists(name):
        gradient(width, height, colour).save(name)
    return name


def pillow_reference(file):
    image = Image.open(file)
    image.load()
    if image.mode in ("I;16", "I;16B", "I"):
        image = image.convert("I").point(lambda v: v * (1 / 257) + 128 / 257).convert("L")  # the nearest 8-bit level
    return image.convert("RGB")


def netpbm_reference(command, file):
    out = path("reference.pnm")
    run(*command, "-outfile", out, file) if command[0] == "djpeg" else run(*command, "-i", file, "-o", out)
    return Image.open(out).convert("RGB")


def djpeg(file):
    return netpbm_reference(["djpeg", "-strict", "-pnm"], file)


def opj(file):
    out = path("reference.png")
    run("opj_decompress", "-i", file, "-o", out)
    image = Image.open(out)
    image.load()
    if image.mode in ("I;16", "I"):
        image = image.convert("I").point(lambda v: v * (1 / 257) + 128 / 257).convert("L")
    return image.convert("RGB")


def luma(r, g, b):
    return (9798 * r + 19235 * g + 3735 * b + (1 << 14)) >> 15


def load(file, mode):
    out = path("loaded." + ("pgm" if mode == "grey" else "ppm"))
    words = subprocess.run([LOADER, file, mode, out], check=True, capture_output=True, text=True).stdout.split(None, 4)
    if words[0] == "error":
        return None, f"refused ({words[1]})"
    return Image.open(out), None


def compare(file, reference):
    cells = []
    width, height = reference.size
    rgb = list(reference.getdata())
    for mode in ("grey", "colour"):
        loaded, error = load(file, mode)
        if error:
            cells.append(error)
            continue
        if loaded.size != reference.size:
            cells.append(f"size {loaded.size}")
            continue
        got = list(loaded.getdata())
        if mode == "grey":
            worst = max(abs(g - luma(*c)) for g, c in zip(got, rgb))
        else:
            worst = max(max(abs(a - b) for a, b in zip(g, c)) for g, c in zip(got, rgb))
        cells.append("exact" if worst == 0 else f"differs by {worst}")
    return cells


rows = []


def case(form, layout, make, decode):
    try:
        file = make()
        cells = compare(file, decode(file))
    except (subprocess.CalledProcessError, OSError, ValueError, ImportError) as failure:
        cells = [f"not made: {type(failure).__name__}", ""]
    rows.append((form, layout, *cells))


# JPEG ----------------------------------------------------------------------------------------------------------------

def cjpeg(name, colour, *options, size=(97, 61)):
    def make():
        out = path(name)
        run("cjpeg", *options, "-outfile", out, source(*size, colour))
        return out
    return make


def jpegtran(name, base, *options):
    def make():
        out = path(name)
        run("jpegtran", *options, "-outfile", out, base())
        return out
    return make


def scans(name, colour, script):
    def make():
        script_file = path(name + ".txt")
        with open(script_file, "w") as text:
            text.write(script)
        return jpegtran(name, cjpeg(name + ".base.jpg", colour), "-scans", script_file)()
    return make


def with_trailer(name, base, size):
    def make():
        random.seed(size)
        trailer = bytearray(random.randrange(256) for _ in range(size))
        trailer[size // 2:size // 2 + 4] = b"\xff\xda\x00\x08"
        with open(base(), "rb") as file:
            body = file.read()
        with open(path(name), "wb") as file:
            file.write(body + bytes(trailer))
        return path(name)
    return make


def convert(name, *arguments, input_file=None):
    def make():
        run(CONVERT, input_file() if callable(input_file) else input_file, *arguments, path(name))
        return path(name)
    return make


for colour in (False, True):
    kind = "colour" if colour else "grey"
    case("JPEG", f"baseline, {kind}", cjpeg(f"base-{kind}.jpg", colour), djpeg)
    case("JPEG", f"baseline, {kind}, 1 x 1", cjpeg(f"one-{kind}.jpg", colour, size=(1, 1)), djpeg)
    case("JPEG", f"baseline, {kind}, 6000 x 4000", cjpeg(f"large-{kind}.jpg", colour, size=(6000, 4000)), djpeg)
    case("JPEG", f"optimised tables, {kind}", cjpeg(f"opt-{kind}.jpg", colour, "-optimize"), djpeg)
    case("JPEG", f"progressive, {kind}", cjpeg(f"prog-{kind}.jpg", colour, "-progressive"), djpeg)
    case("JPEG", f"restart every row, {kind}", cjpeg(f"rst-{kind}.jpg", colour, "-restart", "1"), djpeg)
    case("JPEG", f"arithmetic, {kind}", cjpeg(f"arith-{kind}.jpg", colour, "-arithmetic"), djpeg)
    case("JPEG", f"arithmetic progressive, {kind}", cjpeg(f"arithp-{kind}.jpg", colour, "-arithmetic", "-progressive"),
         djpeg)
    components = "0,1,2" if colour else "0"
    case("JPEG", f"scans: first coefficients only, {kind}", scans(f"dc-{kind}.jpg", colour, f"{components}: 0-0, 0, 0;\n"),
         djpeg)
    ac = "".join(f"{c}: 1-9, 0, 0;\n" for c in range(3 if colour else 1))
    case("JPEG", f"scans: AC 1 to 9 only, {kind}", scans(f"ac9-{kind}.jpg", colour, f"{components}: 0-0, 0, 0;\n" + ac),
         djpeg)
    al = "".join(f"{c}: 1-63, 0, 1;\n" for c in range(3 if colour else 1))
    case("JPEG", f"scans: Al = 1 never refined, {kind}",
         scans(f"al1-{kind}.jpg", colour, f"{components}: 0-0, 0, 1;\n" + al), djpeg)
    case("JPEG", f"2 MB trailer with a scan marker, {kind}",
         with_trailer(f"trailer-{kind}.jpg", cjpeg(f"t-{kind}.jpg", colour), 2 << 20), djpeg)
for sampling in ("1x1", "2x1", "1x2", "2x2", "4x1", "4x2"):
    case("JPEG", f"subsampling {sampling}", cjpeg(f"sample-{sampling}.jpg", True, "-sample", sampling), djpeg)
case("JPEG", "CMYK (ImageMagick)", convert("cmyk.jpg", "-colorspace", "CMYK", input_file=source(97, 61, True)),
     pillow_reference)
case("JPEG", "EXIF and comment (ImageMagick)",
     convert("meta.jpg", "-set", "comment", "made elsewhere", "-define", "jpeg:extent=20kb",
             input_file=source(97, 61, True)), djpeg)
case("JPEG", "Pillow, quality 95, 4:4:4",
     lambda: (gradient(97, 61, True).save(path("pil.jpg"), quality=95, subsampling=0), path("pil.jpg"))[1], djpeg)

# PNG -----------------------------------------------------------------------------------------------------------------

def pillow_png(name, mode, **options):
    def make():
        base = gradient(97, 61, mode not in ("L", "1", "I;16", "LA"))
        if mode == "I;16":
            image = base.convert("I").point(lambda v: v * 257).convert("I;16")
        elif mode == "P":
            image = base.convert("P", palette=Image.Palette.ADAPTIVE, colors=options.pop("colors", 256))
        else:
            image = base.convert(mode)
        if mode in ("LA", "RGBA"):
            image.putalpha(Image.linear_gradient("L").resize(image.size))
        image.save(path(name), **options)
        return path(name)
    return make


for layout, name, mode, options in (
        ("grey 1 bit", "g1.png", "1", {}), ("grey 8 bits", "g8.png", "L", {}), ("grey 16 bits", "g16.png", "I;16", {}),
        ("grey and alpha", "ga.png", "LA", {}), ("RGB 8 bits", "rgb.png", "RGB", {}), ("RGBA", "rgba.png", "RGBA", {}),
        ("palette 8 bits", "p8.png", "P", {}), ("palette 2 bits", "p2.png", "P", {"colors": 4, "bits": 2}),
        ("interlaced RGB", "i.png", "RGB", {"optimize": False}), ("best compression", "z9.png", "RGB", {"compress_level": 9})):
    case("PNG", layout, pillow_png(name, mode, **options), pillow_reference)
for layout, name, arguments in (
        ("grey 2 bits (ImageMagick)", "g2.png", ["-depth", "2", "-colorspace", "Gray"]),
        ("grey 4 bits (ImageMagick)", "g4.png", ["-depth", "4", "-colorspace", "Gray"]),
        ("RGB 16 bits (ImageMagick)", "rgb16.png", ["-depth", "16"]),
        ("interlaced (ImageMagick)", "il.png", ["-interlace", "PNG"]),
        ("fastest compression (ImageMagick)", "fast.png", ["-define", "png:compression-level=1"]),
        ("gamma and text chunks (ImageMagick)", "anc.png", ["-gamma", "0.8", "-set", "comment", "hello"])):
    case("PNG", layout, convert(name, *arguments, input_file=source(97, 61, True)), pillow_reference)
case("PNG", "6000 x 4000", convert("large.png", input_file=source(6000, 4000, True)), pillow_reference)
case("PNG", "1 x 1", convert("one.png", input_file=source(1, 1, True)), pillow_reference)

# TIFF ----------------------------------------------------------------------------------------------------------------

def tiffcp(name, base, *options):
    def make():
        run("tiffcp", *options, base(), path(name))
        return path(name)
    return make


def pillow_tiff(name, mode, colour=True, size=(97, 61)):
    def make():
        image = gradient(*size, colour)
        if mode == "I;16":
            image = image.convert("I").point(lambda v: v * 257).convert("I;16")
        elif mode == "P":
            image = image.convert("P", palette=Image.Palette.ADAPTIVE)
        elif mode == "RGBA":
            image = image.convert("RGBA")
            image.putalpha(Image.linear_gradient("L").resize(image.size))
        elif mode == "1":
            image = image.convert("1")
        image.save(path(name))
        return path(name)
    return make


rgb_tif, grey_tif = pillow_tiff("rgb.tif", "RGB"), pillow_tiff("grey.tif", "L", False)
for compression in ("none", "lzw", "zip", "packbits", "lzw:2", "zip:2", "jpeg"):
    for kind, base in (("grey", grey_tif), ("RGB", rgb_tif)):
        strips = ["-r", "16"] if compression == "jpeg" else []  # JPEG strips hold whole rows of blocks
        case("TIFF", f"{compression}, {kind}",
             tiffcp(f"c-{compression.replace(':', '')}-{kind}.tif", base, "-c", compression, *strips), pillow_reference)
case("TIFF", "strips of 8 rows", tiffcp("strips.tif", rgb_tif, "-r", "8"), pillow_reference)
case("TIFF", "tiles of 16 x 16", tiffcp("tiles.tif", rgb_tif, "-t", "-w", "16", "-l", "16"), pillow_reference)
case("TIFF", "RGB in planes", tiffcp("planes.tif", rgb_tif, "-p", "separate"), pillow_reference)
case("TIFF", "grey in planes", tiffcp("gplanes.tif", grey_tif, "-p", "separate"), pillow_reference)
case("TIFF", "palette in planes", tiffcp("pplanes.tif", pillow_tiff("pal.tif", "P"), "-p", "separate"), pillow_reference)
case("TIFF", "palette", pillow_tiff("pal2.tif", "P"), pillow_reference)
case("TIFF", "grey 16 bits", pillow_tiff("g16.tif", "I;16", False), pillow_reference)
case("TIFF", "RGB 16 bits (ImageMagick)", convert("rgb16.tif", "-depth", "16", input_file=source(97, 61, True)),
     pillow_reference)
case("TIFF", "RGBA, unassociated alpha", pillow_tiff("rgba.tif", "RGBA"), pillow_reference)
case("TIFF", "CMYK in strips (ImageMagick)", convert("cmyk.tif", "-colorspace", "CMYK", input_file=source(97, 61, True)),
     pillow_reference)
case("TIFF", "bilevel", pillow_tiff("bw.tif", "1"), pillow_reference)
for compression in ("g3", "g4"):
    case("TIFF", f"bilevel, fax {compression}", tiffcp(f"fax-{compression}.tif", pillow_tiff("bw2.tif", "1"), "-c", compression),
         pillow_reference)
case("TIFF", "BigTIFF", tiffcp("big.tif", rgb_tif, "-8"), pillow_reference)
case("TIFF", "two pages, the first loaded",
     lambda: (run("tiffcp", rgb_tif(), grey_tif(), path("pages.tif")), path("pages.tif"))[1],
     lambda file: pillow_reference(rgb_tif()))
case("TIFF", "6000 x 4000, LZW", tiffcp("large.tif", pillow_tiff("l.tif", "RGB", size=(6000, 4000)), "-c", "lzw"),
     pillow_reference)

# BMP -----------------------------------------------------------------------------------------------------------------

def top_down(name, base):
    def make():
        with open(base(), "rb") as file:
            data = bytearray(file.read())
        offset, = struct.unpack_from("<I", data, 10)
        width, height = struct.unpack_from("<ii", data, 18)
        bits, = struct.unpack_from("<H", data, 28)
        pitch = (width * bits + 31) // 32 * 4
        rows = [data[offset + r * pitch:offset + (r + 1) * pitch] for r in range(height)]
        data[offset:offset + pitch * height] = b"".join(reversed(rows))
        struct.pack_into("<i", data, 22, -height)
        with open(path(name), "wb") as file:
            file.write(data)
        return path(name)
    return make


def bitfields32(name, header):
    def make():
        image = gradient(97, 61, True)
        width, height = image.size
        pixels = b"".join(struct.pack("<BBBB", *image.getpixel((x, y)), 255) for y in range(height) for x in range(width))
        masks = struct.pack("<III", 0xFF, 0xFF00, 0xFF0000)
        info = struct.pack("<IiiHHIIiiII", header, width, -height, 1, 32, 3, len(pixels), 2835, 2835, 0, 0) + masks
        if header == 108:
            info += struct.pack("<I", 0xFF000000) + b"BGRs" + bytes(48)
        offset = 14 + len(info)
        with open(path(name), "wb") as file:
            file.write(b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset) + info + pixels)
        return path(name)
    return make


bmp_source = source(97, 61, True)
for layout, name, arguments in (
        ("24 bits", "b24.bmp", ["BMP3:"]), ("8 bits, palette", "b8.bmp", ["-colors", "200", "-type", "Palette", "BMP3:"]),
        ("4 bits, palette", "b4.bmp", ["-colors", "16", "-type", "Palette", "BMP3:"]),
        ("1 bit", "b1.bmp", ["-monochrome", "BMP3:"]),
        ("RLE8, every row ended", "rle8.bmp", ["-colors", "200", "-type", "Palette", "-compress", "RLE", "BMP3:"]),
        ("version 2 header", "v2.bmp", ["BMP2:"]), ("version 5 header", "v5.bmp", ["BMP:"]),
        ("32 bits with alpha, version 5 header", "b32.bmp", ["-alpha", "set", "BMP:"]),
        ("16 bits 5-6-5", "b565.bmp", ["-define", "bmp:subtype=RGB565", "BMP:"])):
    def make(name=name, arguments=arguments):
        run(CONVERT, bmp_source, *arguments[:-1], arguments[-1] + path(name))
        return path(name)
    case("BMP", layout + " (ImageMagick)", make, pillow_reference)
case("BMP", "24 bits (Pillow)", lambda: (gradient(97, 61, True).save(path("p24.bmp")), path("p24.bmp"))[1], pillow_reference)
case("BMP", "RLE8 (Pillow reads it)", lambda: path("rle8.bmp"), pillow_reference)
case("BMP", "24 bits, top-down", top_down("td.bmp", lambda: path("p24.bmp")), pillow_reference)
case("BMP", "32 bits, own masks, version 3 header", bitfields32("bf3.bmp", 40), lambda file: pillow_reference(bmp_source))
case("BMP", "32 bits, own masks, version 4 header", bitfields32("bf4.bmp", 108), lambda file: pillow_reference(bmp_source))
case("BMP", "6000 x 4000, 24 bits", lambda: (gradient(6000, 4000, True).save(path("large.bmp")), path("large.bmp"))[1],
     pillow_reference)

# JPEG 2000 -----------------------------------------------------------------------------------------------------------

def opj_compress(name, *options, colour=True, size=(97, 61)):
    def make():
        run("opj_compress", "-i", source(*size, colour), "-o", path(name), *options)
        return path(name)
    return make


def empty_packets(name):
    def make():
        flat = path("flat.pgm")
        image = Image.new("L", (64, 64), 128)
        for y in range(32, 64):
            for x in range(32, 64):
                image.putpixel((x, y), (x * 3 + y) % 256)
        image.save(flat)
        run("opj_compress", "-i", flat, "-o", path(name), "-SOP", "-EPH", "-t", "32,32")
        with open(path(name), "rb") as file:
            data = bytearray(file.read())
        last = data.index(b"\xff\x90\x00\x0a\x00\x03")
        at = 0
        while (at := data.find(b"\xff\x91\x00\x04", at)) != -1 and at < last:
            if data[at + 6] == 0x80:
                data[at + 6] = 0
            at += 7
        with open(path(name), "wb") as file:
            file.write(data)
        return path(name)
    return make


for layout, name, options in (
        ("lossless, j2k", "a.j2k", []), ("lossless, jp2", "a.jp2", []), ("irreversible", "i.jp2", ["-I", "-r", "20"]),
        ("one resolution", "n1.j2k", ["-n", "1"]), ("three resolutions", "n3.j2k", ["-n", "3"]),
        ("three layers", "l3.j2k", ["-r", "40,20,10"]), ("tiles of 32 x 32", "t.j2k", ["-t", "32,32"]),
        ("precincts", "pr.j2k", ["-c", "[32,32],[32,32]"]), ("code blocks 16 x 16", "cb.j2k", ["-b", "16,16"]),
        ("SOP and EPH markers", "m.j2k", ["-SOP", "-EPH"]), ("tile-parts by resolution", "tp.j2k", ["-t", "32,32", "-TP", "R"])):
    case("JPEG 2000", layout, opj_compress(name, *options), opj)
for progression in ("LRCP", "RLCP", "RPCL", "PCRL", "CPRL"):
    case("JPEG 2000", f"progression {progression}", opj_compress(f"p-{progression}.j2k", "-p", progression), opj)
case("JPEG 2000", "grey", opj_compress("g.jp2", colour=False), opj)
case("JPEG 2000", "tiles of empty packets", empty_packets("empty.j2k"), opj)
case("JPEG 2000", "2400 x 1800", opj_compress("large.jp2", size=(2400, 1800)), opj)

# Layouts of other encoders ------------------------------------------------------------------------------------------

def made(name, *command):
    """A file that a command writes, given the path that it is to write."""
    def make():
        run(*[argument(path(name)) if callable(argument) else argument for argument in command])
        return path(name)
    return make


def output(file):
    return file


def tiff2rgba(file):
    out = path("reference-rgba.tif")
    run("tiff2rgba", file, out)
    return Image.open(out).convert("RGB")


def ffmpeg_reference(file):
    out = path("reference-ffmpeg.ppm")
    run("ffmpeg", "-y", "-loglevel", "error", "-i", file, "-pix_fmt", "rgb24", out)
    return Image.open(out).convert("RGB")


def truth(image):
    return lambda file: image.convert("RGB")


colour_source, grey_source = source(97, 61, True), source(97, 61, False)


def with_maxval(name, maxval, colour):
    """The source at another maxval, by netpbm's pamdepth."""
    def make():
        with open(path(name), "wb") as out:
            subprocess.run(["pamdepth", str(maxval), colour_source if colour else grey_source], check=True, stdout=out,
                           stderr=subprocess.DEVNULL)
        return path(name)
    return make


def pnm_levels(file):
    """A binary PGM or PPM of any maxval, each sample the nearest 8-bit level: v out of maxval."""
    with open(file, "rb") as pnm:
        data = pnm.read()
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    at += 1
    magic, width, height, maxval = fields[0], int(fields[1]), int(fields[2]), int(fields[3])
    channels = 3 if magic == b"P6" else 1
    size = 2 if maxval > 255 else 1
    count = width * height * channels
    values = struct.unpack(f">{count}{'H' if size == 2 else 'B'}", data[at:at + count * size])
    levels = bytes((v * 255 + maxval // 2) // maxval for v in values)
    return Image.frombytes("RGB" if channels == 3 else "L", (width, height), levels).convert("RGB")


for bits, colour in ((12, False), (10, True), (16, False)):
    kind = "RGB" if colour else "grey"
    depth = with_maxval(f"p{bits}.pnm", (1 << bits) - 1, colour)
    case("JPEG 2000", f"{bits}-bit {kind} (pamdepth, opj_compress)",
         made(f"p{bits}.j2k", "opj_compress", "-i", lambda _, depth=depth: depth(), "-o", output),
         lambda file, bits=bits: pnm_levels(path(f"p{bits}.pnm")))


def raw_4_bits():
    """4-bit samples, one a byte, as opj_compress takes raw input: it codes a PGM of maxval 15 in 8 bits."""
    pnm = with_maxval("p4.pnm", 15, False)()
    with open(pnm, "rb") as file:
        data = file.read()
    with open(path("p4.raw"), "wb") as file:
        file.write(data[-97 * 61:])
    return path("p4.raw")


case("JPEG 2000", "4-bit grey (opj_compress of raw samples)",
     made("p4.j2k", "opj_compress", "-i", lambda _: raw_4_bits(), "-F", "97,61,1,4,u", "-o", output),
     lambda file: pnm_levels(path("p4.pnm")))


def opj_upsampled(file):
    out = path("reference-upsampled.ppm")
    run("opj_decompress", "-i", file, "-o", out, "-upsample")
    return Image.open(out).convert("RGB")
case("JPEG 2000", "chroma at half resolution, bare code stream (ffmpeg yuv420p)",
     made("yuv420.j2k", "ffmpeg", "-y", "-loglevel", "error", "-i", colour_source, "-pix_fmt", "yuv420p", "-c:v",
          "jpeg2000", "-f", "image2", output), opj_upsampled)
case("JPEG 2000", "chroma at half resolution, bare code stream (ffmpeg yuv420p), against ffmpeg's decoder",
     lambda: path("yuv420.j2k"), ffmpeg_reference)
case("JPEG 2000", "chroma at half resolution, sYCC (vips --subsample-mode on)",
     made("vips-sub.jp2", "vips", "jp2ksave", colour_source, output, "--subsample-mode", "on", "--lossless"),
     opj_upsampled)
case("JPEG 2000", "lossless (vips)", made("vips.jp2", "vips", "jp2ksave", colour_source, output, "--lossless"), opj)

def masked_words(file):
    """A 16-bit BMP of bit fields decoded here: each pixel's word taken by the file's masks, each channel a level out
    of its mask's largest value, as PNG scales its depths."""
    with open(file, "rb") as bmp:
        data = bmp.read()
    offset, header = struct.unpack_from("<II", data, 10)
    width, height = struct.unpack_from("<ii", data, 18)
    masks = struct.unpack_from("<III", data, 54)
    pitch = (width * 2 + 3) // 4 * 4
    image = Image.new("RGB", (width, abs(height)))
    for row in range(abs(height)):
        y = row if height < 0 else abs(height) - 1 - row
        for x in range(width):
            word, = struct.unpack_from("<H", data, offset + row * pitch + 2 * x)
            levels = []
            for mask in masks:
                shift = (mask & -mask).bit_length() - 1
                largest = mask >> shift
                levels.append(((word & mask) >> shift) * 255 // largest if largest else 0)
            image.putpixel((x, y), tuple(levels))
    return image


four_bits = gradient(97, 61, True).point(lambda v: (v >> 4) * 17)
case("BMP", "16 bits x-4-4-4 (ffmpeg rgb444le)",
     made("x444.bmp", "ffmpeg", "-y", "-loglevel", "error", "-i", colour_source, "-pix_fmt", "rgb444le", "-c:v", "bmp",
          output), masked_words)
case("BMP", "16 bits x-4-4-4 (ffmpeg rgb444le), against ffmpeg's decoder", lambda: path("x444.bmp"), ffmpeg_reference)
case("BMP", "16 bits x-1-5-5-5 (ffmpeg rgb555le)",
     made("x555.bmp", "ffmpeg", "-y", "-loglevel", "error", "-i", colour_source, "-pix_fmt", "rgb555le", "-c:v", "bmp",
          output), ffmpeg_reference)


def masked16(name, masks, header, compression=3):
    """A 16-bit BMP of the source's colours at 4 bits each, by masks of the caller's, after a header of a size."""
    def make():
        image = gradient(97, 61, True)
        width, height = image.size
        shifts = [(mask & -mask).bit_length() - 1 for mask in masks[:3]]
        pixels = b""
        for y in range(height):
            row = b"".join(struct.pack("<H", sum(((c >> 4) << shift) for c, shift in zip(image.getpixel((x, y)), shifts))
                                       | (masks[3] if len(masks) > 3 else 0)) for x in range(width))
            pixels += row + bytes(-len(row) % 4)
        mask_bytes = b"".join(struct.pack("<I", mask) for mask in masks)
        info = struct.pack("<IiiHHIIiiII", header, width, -height, 1, 16, compression, len(pixels), 2835, 2835, 0, 0)
        if header == 40:
            between = mask_bytes
        else:
            info += (mask_bytes + bytes(16))[:16] + b"BGRs" + bytes(header - 60)
            between = b""
        offset = 14 + len(info) + len(between)
        with open(path(name), "wb") as file:
            file.write(b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset) + info + between + pixels)
        return path(name)
    return make


case("BMP", "16 bits 4-4-4-4 with alpha, version 5 header (by hand)",
     masked16("a4444.bmp", [0xF00, 0xF0, 0xF, 0xF000], 124), truth(four_bits))
case("BMP", "16 bits, alpha bit fields, version 3 header (by hand)",
     masked16("ab.bmp", [0xF00, 0xF0, 0xF, 0xF000], 40, compression=6), truth(four_bits))


def os2_header(name, size):
    """The source as a 24-bit BMP behind an OS/2 2.x header of a size, whole (64) or shortened."""
    def make():
        with open(path("p24.bmp"), "rb") as file:
            data = bytearray(file.read())
        offset, = struct.unpack_from("<I", data, 10)
        info = bytearray(data[14:54])
        info[0:4] = struct.pack("<I", size)
        info = (bytes(info) + bytes(24))[:size]
        body = data[offset:]
        new_offset = 14 + size
        with open(path(name), "wb") as file:
            file.write(b"BM" + struct.pack("<IHHI", new_offset + len(body), 0, 0, new_offset) + info + body)
        return path(name)
    return make


for size in (64, 40 + 8, 16):
    case("BMP", f"OS/2 2.x header of {size} bytes (by hand)", os2_header(f"os2-{size}.bmp", size),
         truth(gradient(97, 61, True)))

case("TIFF", "2-bit grey (vips --bitdepth 2)",
     made("v2.tif", "vips", "tiffsave", grey_source, output, "--bitdepth", "2"), tiff2rgba)
case("TIFF", "2-bit palette (GraphicsMagick -colors 4 -type Palette)",
     made("gm2.tif", "gm", "convert", colour_source, "-colors", "4", "-type", "Palette", output), tiff2rgba)


def pnm_tiff(name, maxval):
    def make():
        with open(path(name), "wb") as out:
            subprocess.run(["pnmtotiff", with_maxval(name + ".pgm", maxval, False)()], check=True, stdout=out,
                           stderr=subprocess.DEVNULL)
        return path(name)
    return make


case("TIFF", "2-bit grey (pnmtotiff of maxval 3)", pnm_tiff("pnm2.tif", 3), tiff2rgba)
case("TIFF", "float RGB (vips cast float)",
     lambda: (run("vips", "cast", colour_source, path("f.v"), "float"), run("vips", "tiffsave", path("f.v"), path("f.tif")),
              path("f.tif"))[2], truth(Image.open(colour_source)))
for compression in ("none", "zip", "lzw"):
    case("TIFF", f"tiled RGB in planes, {compression} (tiffcp -p separate -t)",
         tiffcp(f"tp-{compression}.tif", rgb_tif, "-p", "separate", "-t", "-c", compression), tiff2rgba)
case("TIFF", "tiled grey in planes (tiffcp -p separate -t)", tiffcp("tpg.tif", grey_tif, "-p", "separate", "-t"),
     tiff2rgba)
case("TIFF", "JPEG-compressed RGB in planes (tiffcp), against its source",
     tiffcp("jp.tif", rgb_tif, "-p", "separate", "-c", "jpeg:r", "-r", "16"), lambda file: pillow_reference(rgb_tif()))
case("JPEG", "lossless (ffmpeg ljpeg): refused with its name",
     made("lossless.jpg", "ffmpeg", "-y", "-loglevel", "error", "-i", colour_source, "-c:v", "ljpeg", "-strict", "-1",
          "-f", "image2", output), truth(Image.open(colour_source)))

def rewritten(name, base, *command):
    """A copy of a file that a tool rewrites in place, given the path of the copy."""
    def make():
        with open(base(), "rb") as source_file, open(path(name), "wb") as copy:
            copy.write(source_file.read())
        run(*[path(name) if argument is output else argument for argument in command])
        return path(name)
    return make


png_rgb = convert("opt-source.png", input_file=colour_source)
for tool, command in (("optipng -o7", ["optipng", "-quiet", "-o7", output]),
                      ("pngcrush -brute", ["pngcrush", "-q", "-brute", "-ow", output]),
                      ("advpng -z4", ["advpng", "-q", "-z", "-4", output])):
    case("PNG", f"RGB rewritten by {tool}", rewritten(f"{tool.split()[0]}.png", png_rgb, *command), pillow_reference)
case("PNG", "RGB rewritten by zopflipng",
     lambda: (run("zopflipng", "-y", png_rgb(), path("zopfli.png")), path("zopfli.png"))[1], pillow_reference)
jpeg_rgb = cjpeg("opt-source.jpg", True)
case("JPEG", "rewritten by jpegoptim --strip-all", rewritten("jo.jpg", jpeg_rgb, "jpegoptim", "-q", "--strip-all", output),
     djpeg)
case("JPEG", "rewritten progressive by jpegoptim --all-progressive",
     rewritten("jop.jpg", jpeg_rgb, "jpegoptim", "-q", "--all-progressive", output), djpeg)
case("JPEG", "EXIF orientation 6 set by exiftool (loaded as stored)",
     rewritten("exif.jpg", jpeg_rgb, "exiftool", "-q", "-overwrite_original", "-Orientation=6", "-n", output), djpeg)


def opencv(name, *parameters):
    def make():
        import cv2
        cv2.imwrite(path(name), cv2.imread(colour_source), list(parameters))
        return path(name)
    return make


for layout, name, parameters in (("PNG", "cv.png", []), ("TIFF", "cv.tif", []), ("BMP", "cv.bmp", []),
                                 ("JPEG", "cv.jpg", [1, 95]), ("JPEG 2000", "cv.jp2", [])):
    reference = {"JPEG": djpeg, "JPEG 2000": opj}.get(layout, pillow_reference)
    case(layout, "OpenCV's writer", opencv(name, *parameters), reference)
case("JPEG 2000", "Grok, lossless", made("grok.j2k", "grk_compress", "-i", colour_source, "-o", output), opj)
case("JPEG 2000", "Grok, irreversible, tiles of 128 x 128",
     made("grok.jp2", "grk_compress", "-i", source(400, 300, True), "-o", output, "-I", "-r", "20", "-t", "128,128"),
     opj)

# The third round's kinds: JPEG 2000 palettes and subsampled RGB, TIFF samples of every kind -------------------------


def array_tiff(name, data, **options):
    """A TIFF that tifffile writes of an array of samples, with its options."""
    def make():
        import tifffile
        tifffile.imwrite(path(name), data, **options)
        return path(name)
    return make


def levels(array):
    """An array of 8-bit levels, grey or RGB, as a reference picture."""
    import numpy
    return Image.fromarray(numpy.asarray(array, dtype=numpy.uint8), "L" if array.ndim == 2 else "RGB")


def palette_jp2(name):
    """A JP2 of one index component whose palette maps its four indices to red, green, blue and white (by hand)."""
    def make():
        with open(path("indices.pgm"), "wb") as file:
            file.write(b"P5\n97 61\n255\n" + bytes((x // 25) % 4 for y in range(61) for x in range(97)))
        run("opj_compress", "-i", path("indices.pgm"), "-o", path("indices.j2k"))
        with open(path("indices.j2k"), "rb") as file:
            stream = file.read()

        def box(kind, body):
            return struct.pack(">I", 8 + len(body)) + kind + body

        colours = [(255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 255)]
        header = box(b"ihdr", struct.pack(">IIHBBBB", 61, 97, 1, 7, 7, 0, 0)) + \
            box(b"colr", struct.pack(">BBBI", 1, 0, 0, 16)) + \
            box(b"pclr", struct.pack(">HB", len(colours), 3) + bytes([7, 7, 7]) + bytes(sum(colours, ()))) + \
            box(b"cmap", b"".join(struct.pack(">HBB", 0, 1, channel) for channel in range(3)))
        with open(path(name), "wb") as file:
            file.write(box(b"jP  ", b"\r\n\x87\n") + box(b"ftyp", b"jp2 " + struct.pack(">I", 0) + b"jp2 ") +
                       box(b"jp2h", header) + box(b"jp2c", stream))
        return path(name)
    return make


case("JPEG 2000", "palette of four colours, pclr and cmap boxes (by hand)", palette_jp2("palette.jp2"), opj)
case("JPEG 2000", "RGB, every component subsampled 2 x 2 (opj_compress -s 2,2)",
     opj_compress("sub22.j2k", "-s", "2,2"), opj_upsampled)


def numpy_five():
    import numpy
    return numpy.dstack([numpy.asarray(gradient(97, 61, False))] * 5)


def sample_kinds():
    """The TIFF sample kinds of this round, each with the levels that its samples stand for."""
    import numpy
    ys, xs = numpy.mgrid[0:61, 0:97]
    wide = ((xs * 677 + ys * 1031) % 65536).astype(numpy.uint16)
    alpha = ((xs * 3 + ys * 5) % 65536).astype(numpy.uint16)
    nearest = (wide.astype(numpy.int64) + 128) // 257
    base = numpy.asarray(gradient(97, 61, True))
    grey = numpy.asarray(gradient(97, 61, False))
    spread = base.copy()
    spread[0, 0], spread[0, 1] = (255, 0, 0), (0, 255, 255)  # every channel from 0 to 255, so that a stretch is exact
    ramp = numpy.tile(numpy.linspace(0, 1, 97, dtype=numpy.float16), (61, 1))
    stretched = numpy.rint(ramp.astype(numpy.float64) * 255)
    return [
        ("16-bit grey with unassociated alpha (tifffile)",
         array_tiff("ga16.tif", numpy.dstack([wide, alpha]), photometric="minisblack", extrasamples=[2]), nearest),
        ("16-bit grey with unassociated alpha, in planes (tifffile)",
         array_tiff("ga16p.tif", numpy.stack([wide, alpha]), photometric="minisblack", planarconfig="separate",
                    extrasamples=[2]), nearest),
        ("16-bit grey with associated alpha (tifffile)",
         array_tiff("gaa16.tif", numpy.dstack([wide, alpha]), photometric="minisblack", extrasamples=[1]), nearest),
        ("16-bit grey, white at 0 (tifffile)", array_tiff("miw16.tif", wide, photometric="miniswhite"),
         (65535 - wide.astype(numpy.int64) + 128) // 257),
        ("signed 8-bit grey (tifffile)", array_tiff("s8.tif", (grey.astype(numpy.int16) - 128).astype(numpy.int8),
                                                    photometric="minisblack"), grey),
        ("signed 8-bit RGB (tifffile)", array_tiff("s8rgb.tif", (base.astype(numpy.int16) - 128).astype(numpy.int8),
                                                   photometric="rgb"), base),
        ("grey half floats, a ramp from 0 to 1 (tifffile)", array_tiff("f16.tif", ramp, photometric="minisblack"),
         stretched),
        ("signed 16-bit RGB (tifffile), stretched",
         array_tiff("s16rgb.tif", (spread.astype(numpy.int32) * 257 - 32768).astype(numpy.int16), photometric="rgb"),
         spread),
    ]


for layout, make, expected in sample_kinds():
    case("TIFF", layout, make, truth(levels(expected)))
for depth in (10, 12, 14):
    for compression in ("None", "LZW"):
        for colour, source_file in (("grey", grey_source), ("RGB", colour_source)):
            case("TIFF", f"{depth}-bit {colour}, {compression.lower()} (convert -depth {depth})",
                 convert(f"d{depth}-{colour}-{compression}.tif", "-depth", str(depth), "-compress", compression,
                         input_file=source_file), truth(Image.open(source_file)))
case("TIFF", "tiled JPEG grey, tiles of 64 x 64 (tiffcp -c jpeg -t)",
     tiffcp("tjg.tif", grey_tif, "-c", "jpeg", "-t", "-w", "64", "-l", "64"), tiff2rgba)
case("TIFF", "five samples a pixel (tifffile): refused with its name",
     array_tiff("five.tif", numpy_five(), photometric="minisblack", extrasamples=[0, 0, 0, 0]),
     truth(gradient(97, 61, False)))

print("| format | layout | as grey | as colour |")
print("|---|---|---|---|")
for row in rows:
    print("| " + " | ".join(row) + " |")

#!/usr/bin/env python3
"""Writes the seed corpus of each fuzz target into fuzz/corpus/<target>/:
tiny valid files of every kind the target reads. Needs python3-pil.
Run again only to change the seeds; the files are kept in the repository."""
import io
import math
import os
import struct

from PIL import Image

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")


def write(target, name, data):
    folder = os.path.join(ROOT, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


# Mesh files: keyword, six header numbers, a skipped line, four numbers a point.
def mesh(step, width, height, target, count=None):
    points = [(x, y) for y in range(0, height + step, step) for x in range(0, width + step, step)]
    lines = ["GRID_POINT_TYPE", str(step), "0", "0", str(width), str(height),
             str(len(points) if count is None else count), "source_x source_y target_x target_y"]
    for x, y in points:
        tx, ty = target(x, y)
        lines.append("%d %d %d %d" % (x, y, tx, ty))
    return ("\n".join(lines) + "\n").encode()


def swell(x, y):
    dx, dy = x - 50, y - 50
    d = math.hypot(dx, dy)
    f = 1 + 0.5 * (1 - d / 45) if 0 < d < 45 else 1
    return int(50 + dx * f), int(50 + dy * f)


write("fuzz_mesh", "shift.filter", mesh(20, 40, 40, lambda x, y: (x - 7, y + 3)))
write("fuzz_mesh", "swell.filter", mesh(20, 100, 100, swell))
write("fuzz_mesh", "count-mismatch.filter", mesh(20, 40, 40, lambda x, y: (x, y), count=8))
# Every cell folded over the whole area: once a freeze of seconds at the first warp.
write("fuzz_mesh", "folded-8x8.filter",
      mesh(1, 8, 8, lambda x, y: (16, 16) if (x + y) % 2 else (-8, -8)))


# Language files: UTF-16LE with a byte-order mark, key and text lines, CR LF.
def lang(pairs):
    text = "".join(k + "\r\n" + v + "\r\n" for k, v in pairs)
    return b"\xff\xfe" + text.encode("utf-16-le")


write("fuzz_lang", "Lang.zlang", lang([
    ("Zelkor Pictavo", "Zelkor Pictavo"),
    ("The data lenght does not match the expected value.", "Die Datenlänge stimmt nicht."),
    ("Open", "Öffnen  \t"),
    ("Smile \U0001F600", "Lächeln"),
]))
write("fuzz_lang", "long-line.zlang", lang([("Key", "x" * 1100), ("After", "it")]))


def jpeg(image, **options):
    out = io.BytesIO()
    image.save(out, "JPEG", quality=50, **options)
    return out.getvalue()


def picture(mode, size=(16, 12)):
    image = Image.new("RGB", size)
    image.putdata([((x * 16) % 256, (y * 20) % 256, (x ^ y) * 8 % 256)
                   for y in range(size[1]) for x in range(size[0])])
    return image.convert(mode)


# An EXIF block (APP1 body) with Make and Model in its first directory, and an
# orientation after them when given.
def exif(make, model, big_endian=False, orientation=None):
    e = ">" if big_endian else "<"
    values = [(271, make + b"\0"), (272, model + b"\0")]
    ifd_offset = 8
    data_offset = ifd_offset + 2 + 12 * (len(values) + (orientation is not None)) + 4
    entries, data = b"", b""
    for tag, value in values:
        if len(value) <= 4:
            entries += struct.pack(e + "HHI", tag, 2, len(value)) + value.ljust(4, b"\0")
        else:
            entries += struct.pack(e + "HHII", tag, 2, len(value), data_offset + len(data))
            data += value + (b"\0" if len(value) % 2 else b"")
    if orientation is not None:
        entries += struct.pack(e + "HHIH", 274, 3, 1, orientation) + b"\0\0"
    tiff = (b"MM" if big_endian else b"II") + struct.pack(e + "HI", 42, ifd_offset)
    tiff += struct.pack(e + "H", len(entries) // 12) + entries + struct.pack(e + "I", 0) + data
    return b"Exif\0\0" + tiff


def png(image):
    out = io.BytesIO()
    image.save(out, "PNG")
    return out.getvalue()


def bmp(image):
    out = io.BytesIO()
    image.save(out, "BMP")
    return out.getvalue()


write("fuzz_image", "tags.jpg", jpeg(picture("RGB"), exif=exif(b"Zelkor", b"Cam 1")))
write("fuzz_image", "turned-right.jpg", jpeg(picture("RGB", (16, 8)), exif=exif(b"Zelkor", b"Cam 1", orientation=6)))
write("fuzz_image", "grey-progressive.jpg", jpeg(picture("L"), progressive=True))
write("fuzz_image", "wide.jpg", jpeg(picture("RGB", (64, 8))))
write("fuzz_image", "rgba.png", png(picture("RGBA")))
write("fuzz_image", "palette.png", png(picture("P")))
write("fuzz_image", "grey.png", png(picture("L", (5, 7))))
write("fuzz_image", "rgb24.bmp", bmp(picture("RGB", (5, 3))))
write("fuzz_image", "palette8.bmp", bmp(picture("P", (7, 2))))

write("fuzz_exif", "intel.jpg", jpeg(picture("RGB", (8, 8)), exif=exif(b"Zelkor", b"Cam 1")))
write("fuzz_exif", "motorola.jpg", jpeg(picture("RGB", (8, 8)), exif=exif(b"Zk", b"A longer model name", True)))
write("fuzz_exif", "short-values.jpg", jpeg(picture("RGB", (8, 8)), exif=exif(b"Z", b"M1")))
write("fuzz_exif", "transposed-motorola.jpg",
      jpeg(picture("RGB", (8, 8)), exif=exif(b"Zk", b"Cam 2", True, orientation=5)))
write("fuzz_exif", "plain.jpg", jpeg(picture("RGB", (8, 8))))

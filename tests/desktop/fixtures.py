"""The photos the suite opens, made fresh for every run.

Each photo has large areas of distinct colour and some texture, so that a
frame, a stamp or a warp shows up clearly in the pixels.
"""

import os

from PIL import Image, ImageDraw

EXIF_MAKE = 0x010F
EXIF_MODEL = 0x0110
EXIF_ORIENTATION = 0x0112

CAMERA_MAKE = "Zelkor"
CAMERA_MODEL = "Tumblo camera"


def picture(width, height):
    image = Image.new("RGB", (width, height))
    pixels = image.load()
    for y in range(height):
        for x in range(width):
            pixels[x, y] = (40 + 160 * x // width, 60 + 140 * y // height, 150)
    draw = ImageDraw.Draw(image)
    w, h = width, height
    draw.ellipse((w * 3 // 10, h // 5, w * 7 // 10, h * 4 // 5), fill=(240, 200, 40), outline=(20, 20, 20), width=6)
    for i in range(0, w, max(8, w // 20)):
        draw.line((i, 0, i, h // 10), fill=(250, 250, 250), width=3)
    draw.rectangle((w // 20, h * 7 // 10, w // 4, h * 9 // 10), fill=(30, 120, 60))
    return image


def exif(make, model):
    tags = Image.Exif()
    tags[EXIF_MAKE] = make
    tags[EXIF_MODEL] = model
    return tags


def make_fixtures(folder):
    """Writes every fixture into the folder; returns their paths by name."""
    os.makedirs(folder, exist_ok=True)
    paths = {name: os.path.join(folder, file) for name, file in (
        ("camera", "camera.jpg"), ("other", "other camera.jpg"), ("turned", "turned phone.jpg"),
        ("portrait", "portrait.jpg"),
        ("bmp", "drawing.bmp"), ("png", "wide.png"), ("not_a_picture", "notes.jpg"),
        ("png_named_jpeg", "wide from the web.jpeg"))}
    picture(640, 480).save(paths["camera"], quality=92, exif=exif(CAMERA_MAKE, CAMERA_MODEL))
    picture(640, 480).transpose(Image.Transpose.FLIP_LEFT_RIGHT).save(
        paths["other"], quality=92, exif=exif("Other Optics", "Snapper 5"))
    # The camera photo as a phone stores it: on its side, with an orientation that
    # turns it right (clockwise) to show it.
    turned = exif(CAMERA_MAKE, CAMERA_MODEL)
    turned[EXIF_ORIENTATION] = 6
    picture(640, 480).transpose(Image.Transpose.ROTATE_90).save(paths["turned"], quality=92, exif=turned)
    picture(480, 640).save(paths["portrait"], quality=92)
    picture(480, 640).save(paths["bmp"])
    picture(1000, 500).save(paths["png"])
    # The content decides, not the name.
    picture(800, 600).transpose(Image.Transpose.FLIP_TOP_BOTTOM).save(paths["png_named_jpeg"], format="PNG")
    with open(paths["not_a_picture"], "w") as f:
        f.write("A shopping list, not a photo.\n" * 20)
    return paths


def exif_tags(path):
    """Make and Model of a saved JPEG, None where absent."""
    with Image.open(path) as image:
        tags = image.getexif()
        return tags.get(EXIF_MAKE), tags.get(EXIF_MODEL)


def exif_orientation(path):
    """The orientation tag of a JPEG, None where absent."""
    with Image.open(path) as image:
        return image.getexif().get(EXIF_ORIENTATION)

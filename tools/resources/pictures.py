"""SVG to PNG, or to JPEG.

`name.svg` becomes `name.png`, and `name.jpg.svg` becomes the JPEG `name.jpg`, drawn on the ink colour wherever the
picture is not opaque. A sheet, `anything.sheet.svg`, holds several pictures: each top-level
`<svg id="name" width height>` becomes `name.png` in the sheet's folder, and shares the sheet's defs and styles.
"""
import struct
import zlib
from functools import partial
from xml.etree import ElementTree

from job import Job, SourceError, parse_xml, placed_files, run

SVG = "{http://www.w3.org/2000/svg}"
ElementTree.register_namespace("", SVG[1:-1])
INK = (0x0E, 0x0B, 0x24)
JPEG_QUALITY = 92


def render(source, picture):
    return run(source, "rsvg-convert", stdin=ElementTree.tostring(picture))


def pixel_rows(source, png):
    """The width, the height, the bytes a pixel and the rows of an 8-bit RGB or RGBA PNG, as rsvg-convert writes
    them, with their filters undone."""
    chunks, position = {}, 8
    while position < len(png):
        length, kind = struct.unpack(">I4s", png[position : position + 8])
        chunks.setdefault(kind, []).append(png[position + 8 : position + 8 + length])
        position += 12 + length
    width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", chunks[b"IHDR"][0])
    if depth != 8 or colour not in (2, 6) or interlace:
        raise SourceError(source, "rsvg-convert gave a PNG that is not plain 8-bit RGB or RGBA")
    size = 3 if colour == 2 else 4
    data, stride = zlib.decompress(b"".join(chunks[b"IDAT"])), width * size
    previous, rows = bytearray(stride), []
    for y in range(height):
        start = y * (stride + 1)
        rows.append(unfiltered(data[start], bytearray(data[start + 1 : start + 1 + stride]), previous, size))
        previous = rows[-1]
    return width, height, size, rows


def unfiltered(kind, row, previous, size):
    for x in range(len(row)):
        left = row[x - size] if x >= size else 0
        up, corner = previous[x], previous[x - size] if x >= size else 0
        if kind == 1:
            row[x] = (row[x] + left) & 0xFF
        elif kind == 2:
            row[x] = (row[x] + up) & 0xFF
        elif kind == 3:
            row[x] = (row[x] + (left + up) // 2) & 0xFF
        elif kind == 4:
            guess = left + up - corner
            near = min((abs(guess - left), 0, left), (abs(guess - up), 1, up), (abs(guess - corner), 2, corner))
            row[x] = (row[x] + near[2]) & 0xFF
    return row


def ppm_on_ink(source, png):
    """The picture as a binary PPM, each pixel laid over the ink colour by its alpha."""
    width, height, size, rows = pixel_rows(source, png)
    pixels = bytearray()
    for row in rows:
        if size == 3:
            pixels += row
            continue
        for x in range(0, len(row), 4):
            alpha = row[x + 3]
            pixels += bytes((row[x + c] * alpha + INK[c] * (255 - alpha) + 127) // 255 for c in range(3))
    return b"P6 %d %d 255\n" % (width, height) + bytes(pixels)


def jpeg(source, png):
    return run(source, "cjpeg", "-quality", JPEG_QUALITY, "-optimize", stdin=ppm_on_ink(source, png))


def single(source, target):
    if source.name.endswith(".jpg.svg"):
        return {str(target.with_suffix("")): jpeg(source, render(source, parse_xml(source)))}
    return {str(target.with_suffix(".png")): render(source, parse_xml(source))}


def sheet(source, target):
    root = parse_xml(source)
    shared = [element for element in root if element.tag in (SVG + "defs", SVG + "style")]
    made = {}
    for picture in root.findall(SVG + "svg"):
        if not {"id", "width", "height"} <= picture.attrib.keys():
            raise SourceError(source, "each picture of a sheet needs an id, a width and a height")
        # x and y only lay the sheet out for a person who opens it.
        alone = ElementTree.Element(picture.tag, {k: v for k, v in picture.items() if k not in ("x", "y")})
        alone.extend(shared + list(picture))
        made[str(target.parent / f"{picture.get('id')}.png")] = render(source, alone)
    return made


def jobs(content):
    for source, target in placed_files(content):
        if source.suffix == ".svg":
            make = sheet if source.name.endswith(".sheet.svg") else single
            yield Job(str(target), [source], partial(make, source, target))

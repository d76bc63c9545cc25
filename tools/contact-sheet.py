#!/usr/bin/env python3
"""Lays pictures out in a grid, each with a small caption under it, and writes the sheet as one PNG.

    tools/contact-sheet.py [--columns N] [--width PIXELS] [--title TEXT] OUTPUT.png PICTURE.png...

The caption is the picture's file name without its extension. The sheet is composed as SVG, with each picture
embedded, and drawn by rsvg-convert.
"""
import argparse
import base64
import html
import math
import shutil
import struct
import subprocess
import sys
import tempfile
from pathlib import Path

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
GAP = 16
CAPTION = 28
TITLE = 44


def png_size(data):
    """The width and height from a PNG's header, or None when it is not a PNG."""
    if len(data) < 24 or not data.startswith(PNG_SIGNATURE) or data[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", data[16:24])


def compose(pictures, columns, width, title):
    """The SVG of the sheet: `pictures` is a list of (caption, PNG bytes, (width, height))."""
    height = max(round(width * size[1] / size[0]) for _, _, size in pictures)
    rows = math.ceil(len(pictures) / columns)
    top = TITLE if title else 0
    sheet_width = GAP + columns * (width + GAP)
    sheet_height = top + GAP + rows * (height + CAPTION + GAP)
    parts = [
        f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
        f'width="{sheet_width}" height="{sheet_height}">',
        f'<rect width="{sheet_width}" height="{sheet_height}" fill="#202024"/>',
    ]
    if title:
        parts.append(f'<text x="{GAP}" y="{TITLE - 12}" font-family="sans-serif" font-size="24" fill="#ffffff">'
                     f"{html.escape(title)}</text>")
    for index, (caption, data, size) in enumerate(pictures):
        x = GAP + index % columns * (width + GAP)
        y = top + GAP + index // columns * (height + CAPTION + GAP)
        shown = round(width * size[1] / size[0])
        encoded = base64.b64encode(data).decode("ascii")
        parts.append(f'<image x="{x}" y="{y}" width="{width}" height="{shown}" preserveAspectRatio="xMidYMid meet" '
                     f'xlink:href="data:image/png;base64,{encoded}"/>')
        parts.append(f'<text x="{x + width / 2}" y="{y + height + CAPTION - 8}" text-anchor="middle" '
                     f'font-family="sans-serif" font-size="16" fill="#d0d0d8">{html.escape(caption)}</text>')
    parts.append("</svg>")
    return "\n".join(parts)


def main(argv):
    parser = argparse.ArgumentParser(description="Lays PNG files out in a grid with captions, as one PNG.")
    parser.add_argument("--columns", type=int, default=4, help="pictures a row (4)")
    parser.add_argument("--width", type=int, default=270, help="the width of each picture on the sheet (270)")
    parser.add_argument("--title", default="", help="a line above the grid")
    parser.add_argument("output", type=Path)
    parser.add_argument("pictures", type=Path, nargs="+")
    options = parser.parse_args(argv)
    if options.columns < 1 or options.width < 16:
        parser.error("--columns must be at least 1 and --width at least 16")
    renderer = shutil.which("rsvg-convert")
    if not renderer:
        sys.exit("contact-sheet: rsvg-convert is missing; ./play or ./check installs it")

    pictures = []
    for path in options.pictures:
        try:
            data = path.read_bytes()
        except OSError as error:
            sys.exit(f"contact-sheet: cannot read {path}: {error.strerror}")
        size = png_size(data)
        if not size or 0 in size:
            sys.exit(f"contact-sheet: {path} is not a PNG picture")
        pictures.append((path.stem, data, size))

    svg = compose(pictures, min(options.columns, len(pictures)), options.width, options.title)
    with tempfile.NamedTemporaryFile("w", suffix=".svg", encoding="utf-8") as source:
        source.write(svg)
        source.flush()
        drawn = subprocess.run([renderer, "--format", "png", "--output", str(options.output), source.name],
                               capture_output=True, text=True)
    if drawn.returncode != 0:
        sys.exit(f"contact-sheet: rsvg-convert failed: {drawn.stderr.strip()}")


if __name__ == "__main__":
    main(sys.argv[1:])

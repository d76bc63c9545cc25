"""SVG to PNG.

`name.svg` becomes `name.png`. A sheet, `anything.sheet.svg`, holds several pictures: each top-level
`<svg id="name" width height>` becomes `name.png` in the sheet's folder, and shares the sheet's defs and styles.
"""
from functools import partial
from xml.etree import ElementTree

from job import Job, SourceError, parse_xml, placed_files, run

SVG = "{http://www.w3.org/2000/svg}"
ElementTree.register_namespace("", SVG[1:-1])


def render(source, picture):
    return run(source, "rsvg-convert", stdin=ElementTree.tostring(picture))


def single(source, target):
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

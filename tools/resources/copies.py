"""Sources that the game reads as they are written. Their syntax is checked on the way."""
import json
from functools import partial
from pathlib import Path

from job import Job, SourceError, parse_xml, placed_files


def check_json(source):
    try:
        json.loads(source.read_bytes())
    except json.JSONDecodeError as error:
        raise SourceError(source, error.msg, error.lineno) from None


CHECKS = {".xml": parse_xml, ".plist": parse_xml, ".json": check_json, ".ExportJson": check_json}
UNCHECKED = (".csv", ".html")
# Resources that are one source placed twice: the song table of the USA is the same as the other, for now.
TWINS = {Path("data/song_list.csv"): [Path("data/song_list_us.csv")]}


def copy(source, target):
    if source.suffix in CHECKS:
        CHECKS[source.suffix](source)
    data = source.read_bytes()
    return {str(path): data for path in [target, *TWINS.get(target, [])]}


def jobs(content):
    for source, target in placed_files(content):
        if source.suffix in CHECKS or source.suffix in UNCHECKED:
            yield Job(str(target), [source], partial(copy, source, target))

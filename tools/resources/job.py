"""What every kind of resource shares: a unit of work, its errors, and running outside programs."""
import subprocess
from dataclasses import dataclass
from pathlib import Path
from typing import Callable, Sequence
from xml.etree import ElementTree

# A file that a job names below this folder is served by the song host rather than packaged with the game: the
# build writes it below the served folder, not among the resources.
SERVED = "song-host/"


class SourceError(Exception):
    """A fault in a source file, worded as file:line: message."""

    def __init__(self, source, message, line=1):
        super().__init__(f"{source}:{line}: {message}")


@dataclass
class Job:
    """Runs again whenever one of its inputs changes. `make` returns the plain bytes of each resource by path."""

    name: str
    inputs: Sequence[Path]
    make: Callable[[], dict[str, bytes]]


def run(source, *command, stdin=b"", line=1):
    """Returns the program's output; its failure is blamed on that line of `source`."""
    try:
        done = subprocess.run([str(word) for word in command], input=stdin, capture_output=True, check=False)
    except FileNotFoundError:
        raise SourceError(source, f"{command[0]} is not installed", line) from None
    if done.returncode != 0:
        complaint = (done.stderr or done.stdout).decode(errors="replace").strip()
        raise SourceError(source, f"{command[0]} failed: {complaint}", line)
    return done.stdout


def parse_xml(source):
    try:
        return ElementTree.parse(source).getroot()
    except ElementTree.ParseError as error:
        raise SourceError(source, error, error.position[0]) from None


def placed_files(content):
    """Yields each file of the folders whose layout carries over to the resources, with its path there."""
    for folder, prefix in {"art": "", "ui": "UI", "data": "data", "language": "language", "pages": "pages"}.items():
        for source in sorted((content / folder).rglob("*")):
            if source.is_file():
                yield source, Path(prefix) / source.relative_to(content / folder)

"""The flag of each country of data/country.csv, taken from Debian's iso-flags-png-320x240 at build time.

A row's code names the flag: `country/CODE.png` is the package's picture of that code. The codes that stand for no
country, "0" and "Aearth", have a drawn picture instead (art/country/).
"""
import csv
from functools import partial
from pathlib import Path

from job import Job, SourceError

FLAGS = Path("/usr/share/iso-flags-png-320x240")
TABLE = Path("data") / "country.csv"
NO_COUNTRY = ("0", "Aearth")


def codes(table):
    """Yields each code of the table with its line, the header left out."""
    with table.open(newline="", encoding="utf-8") as rows:
        for line, row in enumerate(csv.reader(rows), 1):
            if line > 1 and len(row) > 1 and row[1] not in NO_COUNTRY:
                yield row[1], line


def copy(flag, target):
    return {target: flag.read_bytes()}


def jobs(content):
    table = content / TABLE
    if not table.exists():
        return
    if not FLAGS.is_dir():
        raise SourceError(table, f"the flags are missing: {FLAGS} comes with iso-flags-png-320x240")
    for code, line in codes(table):
        flag = FLAGS / f"{code.lower()}.png"
        if not flag.exists():
            raise SourceError(table, f"no flag for {code!r} in {FLAGS}", line)
        target = f"country/{code}.png"
        yield Job(target, [flag], partial(copy, flag, target))

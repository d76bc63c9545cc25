#!/usr/bin/env python3
"""What a score's chart will be, for the one who writes the score: its length, its tiles and their kinds, how dense
it is, and the cells of its row in data/song_list.csv that follow from it. Makes no audio, so it takes a second,
unless `--audio FOLDER` asks for the song, its preview and its chart there, as the build makes them (unscrambled).

    python3 tools/resources/song_report.py [--audio FOLDER] content/music/10002.abc [more scores]
"""
import argparse
import math
import subprocess
import sys
import tempfile
from collections import Counter
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

import charts  # noqa: E402
import songs  # noqa: E402
from job import SourceError  # noqa: E402


def report(source):
    chart = songs.chart_of(source)
    times = charts.read_times(chart)
    notes = chart["note"][:-1]
    kinds = Counter()
    played = []
    for note, (start, end) in zip(notes, times):
        column = note["column"]
        if column == charts.MARKER_LANE:
            kinds["background mark"] += 1
            continue
        kind = "slide" if "seg" in note else "switch" if column >= charts.SWITCH_COLUMNS else \
            "hold" if "endbeat" in note else "tap"
        kinds[kind] += 1
        played.append((start, max(start, end)))
    starts = sorted(start for start, _ in played)
    chords = sum(1 for first, second in zip(starts, starts[1:]) if abs(second - first) < 1)
    units = sum({"tap": 1, "hold": 2, "switch": 2, "slide": 3}[kind] * count for kind, count in kinds.items()
                if kind != "background mark")
    # The chart's closing note, which marks the end of the music, is timed as any other.
    music_end = charts.read_times({"time": chart["time"], "note": [chart["note"][-1], {}]})[0][0]
    tempos = [entry["bpm"] for entry in chart["time"]]
    span = (starts[-1] - starts[0]) / 1000 if len(starts) > 1 else 0
    print(f"{source.name}")
    print(f"  music ends at {music_end / 1000:.1f} s; first tile at {starts[0] / 1000:.2f} s, last at "
          f"{starts[-1] / 1000:.1f} s" if starts else "  no tile")
    print(f"  tiles {len(played)} ({', '.join(f'{count} {kind}' for kind, count in sorted(kinds.items()))}), "
          f"{chords} chords, {units} scoring units")
    if span:
        print(f"  {len(played) / span:.2f} tiles a second over the played span")
    print(f"  tempo {tempos[0]:g}" + (f", changing to {', '.join(f'{bpm:g}' for bpm in tempos[1:])}"
                                      if len(tempos) > 1 else ""))
    print(f"  song_list.csv: listenBPM {tempos[0]:g}; trySongTime at least {math.ceil(music_end / 1000)}, the end "
          "of the music, or the audio's length where its room rings on (--audio tells)")


def audio_seconds(mp3):
    with tempfile.TemporaryDirectory() as folder:
        wave = Path(folder) / "decoded.wav"
        subprocess.run(["lame", "--quiet", "--decode", str(mp3), str(wave)], check=True)
        return float(subprocess.run(["soxi", "-D", str(wave)], check=True, capture_output=True, text=True).stdout)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--audio", type=Path, help="where to write the song, its preview and its chart")
    parser.add_argument("scores", type=Path, nargs="+")
    options = parser.parse_args()
    failed = False
    for source in options.scores:
        try:
            report(source)
            if options.audio:
                for name, data in songs.make(source, source.stem).items():
                    path = options.audio / Path(name).name
                    path.parent.mkdir(parents=True, exist_ok=True)
                    path.write_bytes(data)
                    print(f"  wrote {path}")
                print(f"  the audio lasts {audio_seconds(options.audio / f'{source.stem}.mp3'):.2f} s")
        except SourceError as fault:
            print(f"error: {fault}", file=sys.stderr)
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

"""The song pipeline: a score's chart against its own audio, the rules every chart keeps, and faults in scores."""
import array
import bisect
import json
import re
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[3]
sys.path.insert(0, str(ROOT / "tools" / "resources"))

import songs  # noqa: E402
from job import SourceError  # noqa: E402

RATE = 44100

# A melody of separate notes over a bass, with a chord, a hold, a slide, a background marker, a switch note and a
# change of tempo.
SMALL = """X:1
T:Check
M:4/4
L:1/8
Q:1/4=100
%%velmora tiles tune
%%velmora difficulty 2
V:tune
V:low clef=bass
K:C
V:tune
%%MIDI program 0
z8 |
c z e z g z [ce] z | g4 z2 c' z |
%%velmora slide
c' b a g
%%velmora slide end
z4 |
%%velmora background 2
%%velmora switch
[Q:1/4=140] e6 z2 | d z c z B z A z | c8 |]
V:low
%%MIDI program 32
%%MIDI beat 60 50 45 1
z8 | C,8 | C,8 | G,,8 | C,8 | G,,8 | C,8 |]
"""

# Two tile voices at the hardest level: runs, chords and an accompaniment that fills every gap.
DENSE = """X:1
T:Dense
M:4/4
L:1/16
Q:1/4=120
%%velmora tiles lead arp
%%velmora difficulty 5
%%velmora speed 1.2
V:lead
V:arp
K:Am
V:lead
%%MIDI program 0
z16 | z16 |
A2c2 e2a2 g2e2 c2e2 | [Ae]4 d2c2 B2c2 d2e2 | f4 e2d2 c4 B2A2 | ^G8 z4 E4 |
%%velmora switch
A8 c4 e4 |
a2g2 f2e2 d2c2 B2A2 | [ce]4 [Bd]4 [Ac]4 [GB]4 |
%%velmora slide
A2B2 c2d2 e2f2 g2a2 |
%%velmora slide end
[Q:1/4=150] a4 e4 c4 A4 | e2e2 e2e2 d2d2 c2c2 | A16 |]
V:arp
%%MIDI program 0
z16 | A,CEA, CEA,C EA,CE A,CEA |
A,CEA, CEA,C EA,CE A,CEA | A,CEA, CEA,C EA,CE A,CEA | D,F,A,D F,A,D,F, A,DF,A, D,F,A,D |
E,^G,B,E G,B,E,G, B,EG,B, E,G,B,E | A,CEA, CEA,C EA,CE A,CEA | F,A,CF A,CF,A, CFA,C F,A,CF |
C,E,G,C E,G,C,E, G,CE,G, C,E,G,C | F,A,CF A,CF,A, CFA,C F,A,CF | A,CEA, CEA,C EA,CE A,CEA |
E,^G,B,E G,B,E,G, B,EG,B, E,G,B,E | A,CEA, CEA,C EA,CE A,CEA |]
"""


def write(folder, text, name="10001.abc"):
    path = Path(folder) / name
    path.write_text(text)
    return path


def speed_of(text):
    found = re.search(r"^%%velmora speed (\S+)", text, re.MULTILINE)
    return float(found[1]) if found else 1.0


class Tile:
    """A chart note as the game places it, read straight from the JSON, without the game's rounding."""

    def __init__(self, note, tempo_at, unit):
        def value(beat):
            return beat[0] + beat[1] / beat[2]

        self.unit = unit
        self.column = note.get("column", 0)
        self.lane = self.column - 5 if self.column >= 5 else self.column
        begin = value(note["beat"])
        self.start, tempo = tempo_at(begin)
        # A hold's end and a slide's path count in beats of the tempo at their start.
        self.held = "endbeat" in note
        self.end = self.start + (value(note["endbeat"]) - begin) * 60000 / tempo if self.held else self.start
        self.length = (self.end - self.start) / unit if self.held else 1
        self.lanes = {self.lane} | {self.lane + segment["x"] for segment in note.get("seg", [])}
        if self.lanes:
            self.lanes = set(range(min(self.lanes), max(self.lanes) + 1))

    @property
    def image(self):
        """The time span that the tile's picture covers on its way past the judge line, in ms."""
        return self.start - self.unit / 2, (self.end if self.held else self.start + self.unit) - self.unit / 2


def read_chart(chart, speed):
    entries = chart["time"]
    beats = [entry["beat"][0] + entry["beat"][1] / entry["beat"][2] for entry in entries]
    tempos = [entry["bpm"] for entry in entries]
    starts = [0.0]
    for index in range(1, len(beats)):
        starts.append(starts[-1] + (beats[index] - beats[index - 1]) * 60000 / tempos[index - 1])

    def tempo_at(beat):
        index = bisect.bisect_right(beats, beat) - 1
        return starts[index] + (beat - beats[index]) * 60000 / tempos[index], tempos[index]

    unit = 30000 / (tempos[0] * speed)  # the time the field takes to scroll by one tap tile's height
    return [Tile(note, tempo_at, unit) for note in chart["note"][:-1]], unit


def envelope(mp3, folder):
    """The loudest sample of each millisecond of the MP3. lame's decoder leaves out the encoder's delay, as the
    game's player does, so the first sample is the song's start."""
    song, wave = Path(folder) / "song.mp3", Path(folder) / "decoded.wav"
    song.write_bytes(mp3)
    subprocess.run(["lame", "--quiet", "--decode", song, wave], check=True)
    samples = array.array("f")
    mono = subprocess.run(["sox", wave, "-t", "f32", "-c", "1", "-"], capture_output=True, check=True)
    samples.frombytes(mono.stdout)
    edges = [round(ms * RATE / 1000) for ms in range(len(samples) * 1000 // RATE + 1)]
    return [max(map(abs, samples[edges[ms]:edges[ms + 1]]), default=0) for ms in range(len(edges) - 1)]


def onset_near(level, ms):
    """The first millisecond within 40 ms of a time where the sound grows to half as loud again as it was at most
    in the 30 ms before: where a note strikes."""
    return next((at for at in range(int(ms) - 40, int(ms) + 41)
                 if max(level[at - 2 : at + 1]) > 1.5 * max(level[at - 30 : at - 2]) + 0.01), None)


class ChartRules:
    def assert_playable(self, chart, speed):
        tiles, unit = read_chart(chart, speed)
        played = [tile for tile in tiles if tile.column != 4]
        self.assertTrue(played)
        for lane in range(4):
            spans = sorted(tile.image for tile in played if lane in tile.lanes)
            for (_, top), (bottom, _) in zip(spans, spans[1:]):
                self.assertLessEqual(top, bottom + 0.01, f"tiles overlap in lane {lane} at {bottom:.0f} ms")
        for tile in played:
            at_once = [other for other in played if abs(other.start - tile.start) < 1 or
                       other.held and other.start < tile.start < other.end - 50]
            self.assertLessEqual(len(at_once), 2, f"more than two fingers at {tile.start:.0f} ms")
        self.assert_spawned_off_screen(tiles, unit)

    def assert_spawned_off_screen(self, tiles, unit):
        """Steps the play field at 60 frames a second, in units of a tap tile's height: the screen is 4 tall, the
        judge line 2.6 from its top, and a tile's anchor, its lowest point, is 0.75 below the judge line when the
        tile is due. Ten tiles are live at once. A frame removes the tiles whose top has passed the bottom, scrolls,
        then spawns the next tiles where they belong."""

        def anchor(tile, now):
            return 2.6 + 0.75 + (now - tile.start) / unit

        live, next_tile, now, removed = [], 0, 0.0, True
        while next_tile < len(tiles) or live:
            while removed and len(live) < 10 and next_tile < len(tiles):
                tile = tiles[next_tile]
                self.assertTrue(tile.column == 4 or anchor(tile, now) <= 0,
                                f"the tile at {tile.start:.0f} ms appears inside the screen")
                live.append(tile)
                next_tile += 1
            kept = [tile for tile in live if anchor(tile, now) - (tile.length + 0.5) < 4]
            removed, live, now = len(kept) < len(live), kept, now + 1000 / 60


class SmallSongTest(ChartRules, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with tempfile.TemporaryDirectory() as folder:
            cls.files = songs.make(write(folder, SMALL), "10001")
            cls.level = envelope(cls.files["mp3/10001.mp3"], folder)
        cls.chart = json.loads(cls.files["song/10001.mc"])
        cls.tiles, _ = read_chart(cls.chart, 1.0)

    def test_tiles_are_due_when_their_notes_sound(self):
        played = [tile for tile in self.tiles if tile.column != 4]
        self.assertEqual(len(played), 14)  # thirteen places, one a chord, one a slide over four notes
        for tile in played:
            self.assertAlmostEqual(onset_near(self.level, tile.start) or 0, tile.start, delta=15)

    def test_kinds_of_tile(self):
        columns = [note["column"] for note in self.chart["note"][:-1]]
        self.assertIn(4, columns)
        background = next(note for note in self.chart["note"] if note["column"] == 4)
        self.assertEqual(background["dir"], 3)
        self.assertEqual(sum(column >= 5 for column in columns), 1)
        self.assertEqual(sum("seg" in note for note in self.chart["note"]), 1)
        self.assertEqual([round(entry["bpm"], 3) for entry in self.chart["time"]], [100, 140])

    def test_holds_end_with_their_notes(self):
        # The half note g4 of bar 3 and the switch note e6 after the change to 140 a minute.
        beat, fast_beat = 600, 60000 / 140
        bar_three, change = 2 * 4 * beat, 4 * 4 * beat
        holds = [tile for tile in self.tiles if tile.held and tile.column != 4]
        for start, length in ((bar_three, 2 * beat), (change, 3 * fast_beat)):
            hold = min(holds, key=lambda tile: abs(tile.start - start))
            self.assertAlmostEqual(hold.start, start, delta=3)
            self.assertAlmostEqual(hold.end, start + length, delta=3)

    def test_slide_follows_the_falling_run(self):
        slide = next(note for note in self.chart["note"] if "seg" in note)
        offsets = [segment["x"] for segment in slide["seg"]]
        self.assertEqual(offsets, sorted(offsets, reverse=True))
        self.assertEqual(offsets[-1], -3)
        self.assertTrue(all(abs(a - b) <= 1 for a, b in zip(offsets, offsets[1:])))

    def test_playable_with_two_fingers(self):
        self.assert_playable(self.chart, 1.0)

    def test_audio_is_loud_enough_without_clipping(self):
        peak = max(self.level)
        self.assertLess(peak, 10 ** (-1 / 20))
        self.assertGreater(peak, 10 ** (-12 / 20))
        preview = self.files["mp3/10001_listen.mp3"]
        self.assertGreater(len(preview), 10000)


class ChartTest(ChartRules, unittest.TestCase):
    def test_every_chart_is_playable(self):
        # Scrolling slowly, the play field's ten live tiles reach less far ahead, and fewer tiles fit.
        scores = [("dense", DENSE), ("dense, scrolling slowly", DENSE.replace("speed 1.2", "speed 0.7"))]
        scores += [(path.name, path.read_text()) for path in sorted((ROOT / "content" / "music").glob("*.abc"))]
        with tempfile.TemporaryDirectory() as folder:
            for name, text in scores:
                with self.subTest(name):
                    self.assert_playable(songs.chart_of(write(folder, text)), speed_of(text))

    def test_density_follows_the_difficulty(self):
        with tempfile.TemporaryDirectory() as folder:
            rates = []
            for difficulty in (1, 5):
                text = DENSE.replace("difficulty 5", f"difficulty {difficulty}")
                tiles, _ = read_chart(songs.chart_of(write(folder, text)), 1.2)
                played = [tile for tile in tiles if tile.column != 4]
                rates.append(len(played) / (played[-1].start - played[0].start) * 1000)
        self.assertAlmostEqual(rates[0], 1.5, delta=0.3)
        self.assertGreater(rates[1], 4.5)


class FaultTest(unittest.TestCase):
    CASES = [
        ("broken music", SMALL.replace("c z e z", "c z e ] z"), "c z e ] z"),
        ("unknown directive", SMALL.replace("%%velmora switch", "%%velmora swtich"), "%%velmora swtich"),
        ("slide never ends", SMALL.replace("%%velmora slide end\n", ""), "%%velmora slide"),
        ("switch on a short note", SMALL.replace("e6 z2", "e z7"), "%%velmora switch"),
        ("tiles from a missing voice", SMALL.replace("tiles tune", "tiles tuen"), "%%velmora tiles"),
        ("voice without an instrument", SMALL.replace("%%MIDI program 32\n", ""), "V:low\n%%MIDI beat"),
        ("directive before the music", SMALL.replace("%%velmora difficulty 2", "%%velmora switch"),
         "%%velmora switch"),
        ("difficulty out of range", SMALL.replace("difficulty 2", "difficulty 9"), "%%velmora difficulty"),
    ]

    def test_faults_name_the_file_and_line(self):
        with tempfile.TemporaryDirectory() as folder:
            for name, text, culprit in self.CASES:
                with self.subTest(name):
                    path = write(folder, text)
                    line = text[: text.index(culprit)].count("\n") + 1
                    with self.assertRaisesRegex(SourceError, f"^{re.escape(str(path))}:{line}: "):
                        songs.chart_of(path)


if __name__ == "__main__":
    unittest.main()

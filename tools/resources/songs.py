"""Songs from ABC scores. `content/music/ID.abc` gives the song `mp3/ID.mp3`, its preview `mp3/ID_listen.mp3` and its
chart `song/ID.mc`. One MIDI file renders the music and places the tiles, so a tile is due when its note sounds.
The audio of a score marked `hosted` goes to the song host's files instead of the resources; its chart stays.
docs/content.md describes the `%%velmora` directives of a score.
"""
import json
import math
import re
import tempfile
from functools import partial
from itertools import accumulate
from pathlib import Path

import charts
import sounds
from job import SERVED, Job, SourceError, run
from sounds import RATE, SOUNDFONT

# The score's directives reach the MIDI file as controller events that General MIDI leaves undefined, so the
# synthesiser ignores them: one names the voice of its track, two more carry the number of a directive in the music.
VOICE_MARK = 110
DIRECTIVE_MARKS = (112, 113)
# abc2midi strikes the notes of a chord one after another, 10 ticks apart unless told otherwise: a tile on the third
# note of a chord would sound some 30 ms after it is due. Struck together, they sound when their tiles are due.
CHORDS_TOGETHER = "%%MIDI chordattack 0"
# The note of each tile is struck at least this hard, so that what a finger plays is heard at once over the rest: a
# soft note of the accompaniment swells for 20 ms or more before it rises above the music around it.
TILE_VELOCITY = 96

LOUDNESS = -16.0  # LUFS, measured as broadcasters do, with a simpler filter
HIGHEST_PEAK = -1.5  # dB; MP3 coding overshoots a little
LIMIT_ABOVE = -4.0  # dB; peaks above this are pressed down so that a quiet-looking score still reaches the loudness
PREVIEW_SECONDS = 20.0
PREVIEW_FADES = (1.0, 3.0)  # seconds in and out: the preview loops
ROOM = ("reverb", 22, 50, 75, 100, 8)

GLOBAL = {"tiles": (1, 16), "difficulty": (1, 1), "rate": (1, 1), "speed": (1, 1), "hold": (1, 1), "hosted": (0, 0)}
PLACED = {"preview": (0, 1), "slide": (0, 1), "switch": (0, 0), "background": (1, 1)}
DIRECTIVE = re.compile(r"%%velmora\b\s*(.*)")
VOICE = re.compile(r"V:\s*(\S+)")
REPORT = re.compile(r"^(Error|Warning)(?: in line-char (\d+)-\d+)?\s*:\s*(.*)$", re.MULTILINE)


class Score:
    """The score as abc2midi reads it: the same music, with each directive in the music turned into a mark."""

    def __init__(self, source):
        self.source = source
        self.settings = charts.Settings()
        self.tile_voices, self.tiles_line = [], 1
        self.hosted = False  # the song host serves the audio, which the game downloads
        self.voices = {}  # voice name to its number, in the order the music brings them
        self.voice_lines = {}
        self.marks = []
        self.lines, self.origins = [], []  # abc2midi's lines, and the source line of each
        text = source.read_text(encoding="utf-8").splitlines()
        key = next((index for index, line in enumerate(text) if line.startswith("K:")), len(text))
        has_voices = any(VOICE.match(line) for line in text[key:])
        last = max((number for number, line in enumerate(text, 1) if line.strip()), default=0)
        body = False
        for number, line in enumerate(text, 1):
            if body and not line.strip() and number < last:
                raise SourceError(source, "an empty line ends the tune: leave a % there instead", number)
            if directive := DIRECTIVE.match(line):
                self.emit("%", number)
                self.directive(directive[1].split(), number, body)
                continue
            if line.startswith("K:") and not body:
                self.emit(CHORDS_TOGETHER, number)
            self.emit(line, number)
            if line.startswith("X:") and body:
                raise SourceError(source, "a song is one tune: this is a second X: field", number)
            elif line.startswith("K:") and not body:
                body = True
                if not has_voices:
                    self.voice("1", number)
            elif body and (voice := VOICE.match(line)):
                self.voice(voice[1], number)
        if not body:
            raise SourceError(source, "the score has no K: field, so no music")
        missing = [name for name in self.tile_voices if name not in self.voices]
        if missing:
            raise SourceError(source, f"no voice '{missing[0]}' in the music", self.tiles_line)
        self.tile_voices = self.tile_voices or [next(iter(self.voices))]

    def emit(self, line, origin):
        self.lines.append(line)
        self.origins.append(origin)

    def voice(self, name, line):
        self.voices.setdefault(name, len(self.voices))
        self.voice_lines.setdefault(name, line)
        self.emit(f"%%MIDI control {VOICE_MARK} {self.voices[name]}", line)

    def fail(self, message, line):
        raise SourceError(self.source, message, line)

    def directive(self, words, line, body):
        if not words:
            self.fail("a velmora directive needs a word", line)
        word, args = words[0], words[1:]
        if word not in GLOBAL and word not in PLACED:
            self.fail(f"unknown velmora directive '{word}'", line)
        fewest, most = (GLOBAL | PLACED)[word]
        if not fewest <= len(args) <= most:
            self.fail(f"'{word}' takes {fewest}" + (f" to {most}" if most > fewest else "") + " values", line)
        if word in PLACED:
            if not body:
                self.fail(f"'{word}' marks a place in the music: put it after the K: field", line)
            self.check_placed(word, args, line)
            number = len(self.marks)
            self.marks.append(charts.Mark(line, word, args))
            for controller, value in zip(DIRECTIVE_MARKS, (number >> 7, number & 127)):
                self.emit(f"%%MIDI control {controller} {value}", line)
        elif word == "tiles":
            self.tile_voices, self.tiles_line = args, line
        elif word == "difficulty":
            self.settings.difficulty = int(self.number(args[0], line, 1, 5, whole=True))
        elif word == "rate":
            self.settings.rate = self.number(args[0], line, 0.2, 10)
        elif word == "speed":
            self.settings.speed = self.number(args[0], line, 0.3, 4)
        elif word == "hold":
            self.settings.hold_beats = self.number(args[0], line, 0.5, 16)
        elif word == "hosted":
            self.hosted = True

    def check_placed(self, word, args, line):
        if word == "preview" and args:
            self.number(args[0], line, 5, 60)
        elif word == "slide" and args and args != ["end"]:
            self.fail("a slide is 'slide', then 'slide end'", line)
        elif word == "background" and args[0] not in ("1", "2"):
            self.fail("the background is 1 or 2", line)

    def number(self, text, line, low, high, whole=False):
        try:
            value = int(text) if whole else float(text)
        except ValueError:
            value = None
        if value is None or not low <= value <= high:
            self.fail(f"expected {'a whole number' if whole else 'a number'} from {low} to {high}, not '{text}'", line)
        return value

    def abc2midi(self, folder):
        tune, midi = folder / "score.abc", folder / "score.mid"
        tune.write_text("\n".join(self.lines) + "\n", encoding="utf-8")
        report = run(self.source, "abc2midi", tune, "-o", midi).decode(errors="replace")
        for kind, line, message in REPORT.findall(report):
            origin = self.origins[min(int(line), len(self.origins)) - 1] if line else 1
            self.fail(f"abc2midi {'finds' if kind == 'Error' else 'warns'}: {message.strip()}", origin)
        if not midi.exists():
            self.fail("abc2midi made no MIDI file", 1)
        return midi


class Performance:
    """What the MIDI file plays: each voice's notes, the tempo map and where the marks fell."""

    def __init__(self, score, midi):
        self.score = score
        table = run(score.source, "midicsv", midi).decode(errors="replace")
        rows = [[cell.strip() for cell in row.split(",")] for row in table.splitlines()]
        header = next(row for row in rows if row[2] == "Header")
        ppq, tracks = int(header[5]), int(header[4])
        tempos, by_track = [], {}
        for row in rows:
            track, tick, kind = int(row[0]), int(row[1]), row[2]
            if kind == "Tempo":
                tempos.append((tick, int(row[3])))
            # abc2midi copies the first voice's controllers into the tempo track of a file of several tracks.
            if track and not (tracks > 1 and track == 1):
                by_track.setdefault(track, []).append((tick, kind, row[3:]))
        self.timing = charts.Timing(ppq, tempos)
        # The music ends with the last event of its voices: the tempo track may run on past them after a late
        # change of tempo.
        self.end_tick = max((tick for events in by_track.values() for tick, _, _ in events),
                            default=max(int(row[1]) for row in rows))
        self.notes, self.marks = {}, []
        for events in by_track.values():
            self.read_track(events)
        self.marks.sort(key=lambda mark: mark.tick)

    def read_track(self, events):
        voice, sounding, notes, has_program, pending = None, {}, [], False, None
        names = {number: name for name, number in self.score.voices.items()}
        for tick, kind, fields in events:
            if kind == "Control_c" and int(fields[1]) == VOICE_MARK:
                voice = names.get(int(fields[2]))
            elif kind == "Control_c" and int(fields[1]) == DIRECTIVE_MARKS[0]:
                pending = int(fields[2]) << 7
            elif kind == "Control_c" and int(fields[1]) == DIRECTIVE_MARKS[1] and pending is not None:
                mark = self.score.marks[pending | int(fields[2])]
                self.marks.append(charts.Mark(mark.line, mark.word, mark.args, tick))
                pending = None
            elif kind == "Program_c":
                has_program = True
            elif kind in ("Note_on_c", "Note_off_c"):
                channel, pitch, velocity = map(int, fields)
                if kind == "Note_on_c" and velocity:
                    if not has_program and voice:
                        raise SourceError(self.score.source, f"voice '{voice}' names no instrument: give it a "
                                          "'%%MIDI program'", self.score.voice_lines[voice])
                    sounding.setdefault((channel, pitch), []).append(len(notes))
                    notes.append(charts.Note(pitch, tick, tick, velocity))
                elif sounding.get((channel, pitch)):
                    notes[sounding[(channel, pitch)].pop(0)].off = tick
        if voice:
            self.notes.setdefault(voice, []).extend(notes)

    def voice_notes(self, name):
        return sorted(self.notes.get(name, []), key=lambda note: (note.on, note.pitch))

    def ms(self, tick):
        return float(self.timing.ms(tick))


def synthesise(score, midi, wave):
    # Loaded by command, with no reset, only the instruments in use are unpacked.
    commands = wave.with_suffix(".commands")
    commands.write_text(f"load {SOUNDFONT} 0\n")
    run(score.source, "fluidsynth", "-niq", "-R0", "-C0", "-o", "synth.dynamic-sample-loading=1", "-o",
        "player.reset-synth=0", "-o", "synth.default-soundfont=", "-f", commands, "-r", RATE, "-O", "float", "-F",
        wave, midi)


def sox(score, *arguments):
    return run(score.source, "sox", "-R", *arguments)


def loudness(score, wave):
    """Integrated loudness in LUFS: a high shelf and a low cut stand in for the standard filter, and 400 ms blocks
    are gated at -70 LUFS and 10 LU below their mean."""
    rate = 11025
    weighted = memoryview(sox(score, wave, "-t", "f32", "-r", rate, "-", "highpass", 38, "treble", 4, 1681)).cast("f")
    frames = len(weighted) // 2
    energy = [0.0, *accumulate(sample * sample for sample in weighted)]
    block, hop = 4 * rate // 10, rate // 10
    blocks = [(energy[2 * (start + block)] - energy[2 * start]) / block for start in range(0, frames - block, hop)]
    loud = [value for value in blocks if value > 10 ** ((-70 + 0.691) / 10)]
    if not loud:
        raise SourceError(score.source, "the song is silent")
    gate = sum(loud) / len(loud) / 10
    kept = [value for value in loud if value > gate]
    return -0.691 + 10 * math.log10(sum(kept) / len(kept))


def peak(score, wave):
    samples = memoryview(sox(score, wave, "-t", "f32", "-")).cast("f")
    return 20 * math.log10(max(max(samples), -min(samples), 1e-9))


def master(score, raw, folder):
    """The whole song at the set loudness, its loudest moments limited below full scale, with the room's tail."""
    roomy, mastered = folder / "roomy.wav", folder / "mastered.wav"
    sox(score, raw, "-e", "floating-point", "-b", 32, roomy, "highpass", 30, "pad", 0, 2, *ROOM)
    gain = LOUDNESS - loudness(score, roomy)
    if peak(score, roomy) + gain > LIMIT_ABOVE:
        limited = folder / "limited.wav"
        # Above the knee the level rises at a third of the rate, with a fast attack and a slow release.
        knee = LIMIT_ABOVE - 3
        sox(score, roomy, "-e", "floating-point", "-b", 32, limited, "gain", gain, "compand", "0.002,0.25",
            f"6:{knee - 20},{knee - 20},{knee},{knee},0,{knee + 2}", 0, -90, 0.002, "gain", -gain)
        roomy = limited
        gain = LOUDNESS - loudness(score, roomy)
    excess = peak(score, roomy) + gain - HIGHEST_PEAK
    trimmed = folder / "trimmed.wav"
    sox(score, roomy, "-e", "floating-point", "-b", 32, trimmed, "gain", gain - max(0, excess),
        "reverse", "silence", 1, 0.02, "-75d", "reverse")
    sox(score, trimmed, mastered, "fade", "h", 0, "-0", 0.4)
    return mastered


def duration(score, wave):
    return float(run(score.source, "soxi", "-D", wave))


def encode(score, wave, mp3, *effects):
    sixteen = mp3.with_suffix(".wav")
    sox(score, wave, "-b", 16, sixteen, *effects)
    run(score.source, "lame", "--quiet", "-V", 2, sixteen, mp3)
    return mp3.read_bytes()


def preview_start(score, performance):
    """Where the preview begins, in seconds, and how long it lasts: at its mark, or else with the melody."""
    marks = [mark for mark in performance.marks if mark.word == "preview"]
    if marks:
        return performance.ms(marks[0].tick) / 1000, float(marks[0].args[0]) if marks[0].args else PREVIEW_SECONDS
    melody = performance.voice_notes(score.tile_voices[0])
    return performance.ms(melody[0].on) / 1000 if melody else 0, PREVIEW_SECONDS


def make_chart(score, performance):
    """The chart, and the tiles it was written from."""
    voices = [performance.voice_notes(name) for name in score.tile_voices]
    charter = charts.Charter(score.source, score.settings, performance.timing, voices, performance.marks)
    tiles = charter.make()
    chart = charts.chart(performance.timing, tiles, performance.end_tick)
    # The game computes times in single precision; the beats written must give back each tile's time.
    for tile, (start, end) in zip(tiles, charts.read_times(chart)):
        if abs(start - float(tile.start)) > 0.5 or tile.holds_finger and abs(end - float(tile.end)) > 0.5:
            raise SourceError(score.source, f"a tile at {float(tile.start):.1f} ms would be read at {start:.1f} ms")
    return chart, tiles


def accented(score, midi, tiles, folder):
    """The MIDI file with the note of each tile struck at least `TILE_VELOCITY` hard."""
    due = {(tile.tick, tile.pitch) for tile in tiles if tile.kind != "marker"}
    rows = run(score.source, "midicsv", midi).decode(errors="replace").splitlines()
    out = []
    for row in rows:
        cells = [cell.strip() for cell in row.split(",")]
        if len(cells) == 6 and cells[2] == "Note_on_c" and int(cells[5]) and (int(cells[1]), int(cells[4])) in due:
            cells[5] = str(max(int(cells[5]), TILE_VELOCITY))
            row = ", ".join(cells)
        out.append(row)
    rows = out
    table, louder = folder / "accented.csv", folder / "accented.mid"
    table.write_text("\n".join(rows) + "\n")
    run(score.source, "csvmidi", table, louder)
    return louder


def perform(source, folder):
    score = Score(source)
    midi = score.abc2midi(folder)
    return score, midi, Performance(score, midi)


def chart_of(source):
    """The chart alone, without the audio."""
    with tempfile.TemporaryDirectory() as name:
        score, _, performance = perform(source, Path(name))
        return make_chart(score, performance)[0]


def make(source, song):
    with tempfile.TemporaryDirectory() as name:
        folder = Path(name)
        score, midi, performance = perform(source, folder)
        chart, tiles = make_chart(score, performance)
        raw = folder / "raw.wav"
        synthesise(score, accented(score, midi, tiles, folder), raw)
        mastered = master(score, raw, folder)
        start, length = preview_start(score, performance)
        length = min(length, duration(score, mastered) - start)
        fade_in, fade_out = PREVIEW_FADES
        audio = SERVED + "mp3" if score.hosted else "mp3"
        return {
            f"{audio}/{song}.mp3": encode(score, mastered, folder / "song.mp3"),
            f"{audio}/{song}_listen.mp3": encode(score, mastered, folder / "listen.mp3", "trim", start, length,
                                                 "fade", "h", fade_in, length, fade_out),
            f"song/{song}.mc": json.dumps(chart, separators=(",", ":")).encode(),
        }


def jobs(content):
    for source in sorted((content / "music").glob("*.abc")):
        # The soundfont and the sample rate are the sound effects' too.
        yield Job(f"music/{source.stem}", [source, Path(charts.__file__), Path(sounds.__file__)],
                  partial(make, source, source.stem))

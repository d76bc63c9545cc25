"""A song's chart, made from the notes of its score's tile voices and written in the game's JSON chart form.

Times are in milliseconds of the song's audio, as exact fractions until they are written. The play field's sizes are
measured in units: a unit is the height of a tap tile, and the field scrolls one unit in `unit_ms` milliseconds.
"""
import bisect
import struct
from dataclasses import dataclass, field
from fractions import Fraction
from typing import Optional

from job import SourceError

LANES = 4
MARKER_LANE = 4
SWITCH_COLUMNS = 5  # a switch note's column is its lane plus this
BACKGROUND_DIRS = {1: 9, 2: 3}
RATES = {1: 1.5, 2: 2.5, 3: 3.5, 4: 4.75, 5: 6.0}  # tiles a second by difficulty
CHORDS_FROM = 2  # the lowest difficulty with two-tile chords
CHORDS_WITH_VOICES_FROM = 4  # from here a chord may join the melody with another tile voice

# The play field, in units: the judge line lies 2.6 units below the top of a 4-unit screen, and a tile's anchor,
# its lowest point, reaches the judge line's 0.75 units below when the tile is due. At most ten tiles are spawned at
# once; a tile is removed, and the next spawned, once its top has left the bottom of the screen.
LIVE_TILES = 10
SPAWN_LEAD = 3.35  # units before its time, a tile must still be wholly above the screen
REMOVAL_LAG = 1.15  # units after its end, a tile leaves the screen
FRAME_MS = 1000 / 30  # a slow frame: a tile may be removed and replaced this much late

LANE_GAP = 0.4  # units of empty lane between two tiles, so that they neither touch nor come too fast
FINGER_FREE_MS = 50  # a hold ending this close to a tile's time leaves its finger free for it
SHORTEST_GAP_MS = 100  # the closest two tiles may follow each other
CHORD_SPREAD_MS = 30  # notes that start this close together make one chord
CONTOUR_MS = 2500  # a pitch is high or low against those played this long before and after it
TURN_BEATS = Fraction(1, 2)  # the longest time a slide takes to move by one lane
SHORTEST_TURN_BEATS = Fraction(1, 4)
BEAT_DENOMINATOR = 3840  # beats that are no exact fraction of a beat are rounded to this


@dataclass
class Note:
    pitch: int
    on: int  # ticks
    off: int
    velocity: int
    voice: int = 0  # among the tile voices


@dataclass
class Mark:
    """A directive placed in the music: `word` happens at `tick`."""

    line: int
    word: str
    args: list
    tick: int = 0


@dataclass
class Settings:
    difficulty: int = 1
    rate: Optional[float] = None
    speed: float = 1.0
    hold_beats: float = 1.5

    @property
    def tiles_per_second(self):
        return self.rate or RATES[self.difficulty]


class Timing:
    """The tempo map of the MIDI file: ticks to milliseconds and beats."""

    def __init__(self, ppq, tempos):
        self.ppq = ppq
        changes = {0: 500000}  # MIDI's tempo until the first change
        for tick, microseconds in tempos:
            changes[tick] = microseconds
        self.ticks = sorted(changes)
        self.tempos = [changes[tick] for tick in self.ticks]
        self.starts = [Fraction(0)]
        for index in range(1, len(self.ticks)):
            span = self.ticks[index] - self.ticks[index - 1]
            self.starts.append(self.starts[-1] + Fraction(span * self.tempos[index - 1], 1000 * ppq))

    def segment(self, tick):
        return bisect.bisect_right(self.ticks, tick) - 1

    def ms(self, tick):
        index = self.segment(tick)
        return self.starts[index] + Fraction((tick - self.ticks[index]) * self.tempos[index], 1000 * self.ppq)

    def bpm(self, tick):
        return Fraction(60_000_000, self.tempos[self.segment(tick)])

    def beats(self, tick):
        return Fraction(tick, self.ppq)


@dataclass
class Tile:
    kind: str  # "tap", "hold", "switch", "slide" or "marker"
    tick: int
    start: Fraction  # ms
    end: Fraction
    pitch: int = 0
    lane: int = 0
    line: int = 0  # the directive that asked for it, if one did
    direction: int = 0  # a marker's background code
    path: list = field(default_factory=list)  # a slide's turns: (ms, lane offset), the first at its start
    last_pitch: int = 0  # a slide's last note
    side: int = 0  # during a hold: the side, -1 or 1, where the other finger plays
    partner: Optional["Tile"] = None

    @property
    def lanes(self):
        if self.kind == "slide":
            offsets = [offset for _, offset in self.path]
            return range(self.lane + min(offsets), self.lane + max(offsets) + 1)
        return range(self.lane, self.lane + 1)

    @property
    def holds_finger(self):
        return self.kind in ("hold", "switch", "slide")


class Charter:
    def __init__(self, source, settings, timing, voices, marks):
        """`voices` are the note lists of the tile voices, the melody first; `marks` the directives in the music."""
        self.source = source
        self.settings = settings
        self.timing = timing
        self.voices = voices
        self.marks = marks
        base_bpm = timing.bpm(0)
        self.unit_ms = Fraction(30_000) / (base_bpm * Fraction(settings.speed).limit_denominator(1000))

    def fail(self, message, line=1):
        raise SourceError(self.source, message, line)

    def make(self):
        melody = self.voices[0]
        if not melody:
            self.fail("the melody voice has no notes")
        slides, taken = self.slides(melody)
        groups = [group for group in self.groups() if not any(start <= group[0] < end for start, end in taken)]
        switches = self.switches(groups)
        tiles = self.place(self.select(groups, slides + switches))
        return self.fit_to_screen(sorted(tiles + self.markers(), key=lambda tile: (tile.start, tile.lane)))

    def groups(self):
        """Each tick where tile voices start notes: (tick, main note, other note or None, is the melody's)."""
        starting = sorted(((note.on, voice, note) for voice, notes in enumerate(self.voices) for note in notes),
                          key=lambda start: start[:2])
        starts = {}
        for tick, voice, note in starting:
            note.voice = voice
            first = next(reversed(starts), None)
            # abc2midi strikes the notes of a chord one after another, a few milliseconds apart.
            if first is not None and self.timing.ms(tick) - self.timing.ms(first) <= CHORD_SPREAD_MS:
                tick = first
            starts.setdefault(tick, []).append((voice, note))
        groups = []
        for tick in starts:
            notes = starts[tick]
            melody = [note for voice, note in notes if voice == 0]
            main = max(melody or [note for _, note in notes], key=lambda note: note.pitch)
            others = [note for _, note in notes if note.pitch != main.pitch]
            other = min(others, key=lambda note: (note.pitch, -note.off)) if others else None
            groups.append((tick, main, other, bool(melody)))
        return groups

    def paired_marks(self, opening, closing):
        """The (opening mark, closing mark) pairs, in order, of directives that span a stretch of music."""
        pairs, open_mark = [], None
        for mark in self.marks:
            if mark.word == opening and mark.args != ["end"]:
                if open_mark:
                    self.fail(f"a {opening} starts before the one of line {open_mark.line} ends", mark.line)
                open_mark = mark
            elif mark.word == opening:
                if not open_mark:
                    self.fail(f"'{opening} end' without a {opening} before it", mark.line)
                pairs.append((open_mark, mark))
                open_mark = None
        if open_mark:
            self.fail(f"this {opening} has no '{closing}'", open_mark.line)
        return pairs

    def slides(self, melody):
        slides, taken = [], []
        for opening, closing in self.paired_marks("slide", "slide end"):
            notes = [note for note in melody if opening.tick <= note.on < closing.tick]
            if not notes:
                self.fail("no melody note starts within this slide", opening.line)
            slide = self.slide(notes, opening.line)
            slides.append(slide)
            taken.append((opening.tick, notes[-1].off))
        return slides, taken

    def slide(self, notes, line):
        """The path turns one lane towards the pitch of each new note, over up to half a beat from its start, and
        keeps within four lanes."""
        timing = self.timing
        start, end = timing.ms(notes[0].on), timing.ms(notes[-1].off)
        path, offset, low, high = [(start, 0)], 0, 0, 0
        for previous, note, following in zip(notes, notes[1:], [*notes[2:], None]):
            step = (note.pitch > previous.pitch) - (note.pitch < previous.pitch)
            turn = min(TURN_BEATS, timing.beats((following.on if following else note.off) - note.on) / 2)
            # abc2midi ends a note a tick early, so a turn may be that much short of a quarter beat.
            if not step or turn < SHORTEST_TURN_BEATS - Fraction(2, timing.ppq):
                continue
            if max(high, offset + step) - min(low, offset + step) >= LANES:
                continue
            offset += step
            low, high = min(low, offset), max(high, offset)
            path += [(timing.ms(note.on), path[-1][1]), (timing.ms(note.on + int(turn * timing.ppq)), offset)]
        if len(path) == 1:
            # A slide of one note, or of notes at one pitch, still moves: a lane aside, at its start.
            turn = min(int(TURN_BEATS * timing.ppq), (notes[-1].off - notes[0].on) // 2)
            path.append((timing.ms(notes[0].on + turn), 1))
        path = [turn for index, turn in enumerate(path) if index == 0 or turn[0] > path[index - 1][0]]
        if end - start < 2 * self.unit_ms:
            self.fail("this slide is too short to be followed", line)
        return Tile("slide", notes[0].on, start, end, notes[0].pitch, line=line, path=path,
                    last_pitch=notes[-1].pitch)

    def is_long(self, note):
        length = self.timing.ms(note.off) - self.timing.ms(note.on)
        return note.off - note.on >= self.settings.hold_beats * self.timing.ppq and length >= 2 * self.unit_ms

    def switches(self, groups):
        """A switch note is the first melody note at or after its mark, held."""
        switches = []
        for mark in (mark for mark in self.marks if mark.word == "switch"):
            group = next((group for group in groups if group[3] and group[0] >= mark.tick), None)
            if not group:
                self.fail("no melody note follows this switch", mark.line)
            tick, note = group[0], group[1]
            if not self.is_long(note):
                self.fail("a switch note must be long enough to hold: the next melody note is too short", mark.line)
            groups.remove(group)
            ms = self.timing.ms
            switches.append(Tile("switch", tick, ms(tick), ms(note.off), note.pitch, line=mark.line))
        return switches

    def markers(self):
        tiles = []
        for mark in (mark for mark in self.marks if mark.word == "background"):
            when = self.timing.ms(mark.tick)
            tiles.append(Tile("marker", mark.tick, when, when, lane=MARKER_LANE, line=mark.line,
                              direction=BACKGROUND_DIRS[int(mark.args[0])]))
        return tiles

    def select(self, groups, fixed):
        """Picks the notes that become tiles. The melody's come before the others', and long notes and notes on the
        beat first, each at least a gap from those already picked: the narrowest gap that keeps below the
        difficulty's rate. What the rate still allows is then filled in evenly, with the next narrower gap."""
        timing, ppq = self.timing, self.timing.ppq
        candidates = []
        for tick, main, other, melodic in groups:
            on_beat = tick % ppq <= 1  # abc2midi starts a note one tick after its beat
            rank = (melodic, min(main.off - main.on, 2 * ppq), on_beat, main.velocity, -tick)
            chord = other if other and self.settings.difficulty >= CHORDS_FROM and self.chord(main, other) else None
            candidates.append((rank, timing.ms(tick), main, chord, tick))
        candidates.sort(key=lambda candidate: candidate[0], reverse=True)
        slides = [(tile.start, tile.end) for tile in fixed if tile.kind == "slide"]
        everything = [tile.start for tile in fixed] + [candidate[1] for candidate in candidates]
        wanted = max(1, round(self.settings.tiles_per_second * float(max(everything) - min(everything)) / 1000))

        def pick(gap, chosen=(), share=None):
            starts = sorted([tile.start for tile in fixed] + [candidate[1] for candidate in chosen])
            picked, count, due = list(chosen), len(fixed) + sum(1 + bool(candidate[3]) for candidate in chosen), 0
            order = candidates if share is None else sorted(candidates, key=lambda candidate: candidate[1])
            for candidate in order:
                when = candidate[1]
                if candidate in chosen or any(start - gap < when < end for start, end in slides):
                    continue
                index = bisect.bisect_left(starts, when)
                if index < len(starts) and starts[index] - when < gap or index and when - starts[index - 1] < gap:
                    continue
                if share is not None:
                    due += share
                    if due < 1:
                        continue
                    due -= 1
                starts.insert(index, when)
                picked.append(candidate)
                count += 1 + bool(candidate[3])
            return picked, count

        low, high = Fraction(SHORTEST_GAP_MS), Fraction(5000)
        picked, count = pick(low)
        if count > wanted:
            for _ in range(24):
                middle = (low + high) / 2
                low, high = (middle, high) if pick(middle)[1] > wanted else (low, middle)
            picked, count = pick(high)
            more = pick(low, picked)
            if more[1] > count:
                picked = pick(low, picked, Fraction(wanted - count, more[1] - count))[0]
        tiles = list(fixed)
        for _, when, main, other, tick in picked:
            tile = Tile("tap", tick, when, when, main.pitch)
            if self.is_long(main) and not any(start - self.unit_ms < timing.ms(main.off) and when < end
                                              for start, end in slides):
                tile.kind, tile.end = "hold", timing.ms(main.off)
            if other:
                tile.partner = Tile("tap", tick, when, when, other.pitch)
            tiles.append(tile)
        return sorted(tiles, key=lambda tile: tile.start)

    def chord(self, main, other):
        """Two tiles at once where the melody itself plays two notes, or, on the harder levels, where another tile
        voice joins it on a beat."""
        if other.voice == main.voice == 0:
            return True
        return self.settings.difficulty >= CHORDS_WITH_VOICES_FROM and main.on % self.timing.ppq <= 1

    def contour_lanes(self, tiles):
        """Where each tile's pitch ranks among the pitches played in the seconds around it, as a lane: the highest
        to the right, and every lane in use."""
        starts = [tile.start for tile in tiles]
        lanes = []
        for tile in tiles:
            first = bisect.bisect_left(starts, tile.start - CONTOUR_MS)
            last = bisect.bisect_right(starts, tile.start + CONTOUR_MS)
            pitches = [tiles[index].pitch for index in range(first, last)]
            below = sum(pitch < tile.pitch for pitch in pitches) + sum(pitch == tile.pitch for pitch in pitches) / 2
            lanes.append(min(LANES - 1, int(LANES * below / len(pitches))))
        return lanes

    def place(self, tiles):
        """Gives each tile its lane, in time order, dropping the tiles that find no lane where they can be played
        with two fingers."""
        self.lane_free = [Fraction(-10**9)] * LANES  # when each lane's last tile has scrolled by
        self.holding = []  # tiles that keep a finger down
        placed, previous = [], None
        for tile, target in zip(tiles, self.contour_lanes(tiles)):
            options = self.options(tile, target, previous)
            choice = next((option for option in options if self.playable(tile, option)), None)
            if choice is None and tile.partner:
                tile.partner = None
                options = self.options(tile, target, previous)
                choice = next((option for option in options if self.playable(tile, option)), None)
            if choice is None and tile.kind in ("slide", "switch"):
                choice = self.make_room(tile, options, placed)
                if choice is None:
                    self.fail(f"no lane is free for this {tile.kind}: the tiles around it leave no room", tile.line)
            if choice is None:
                continue
            self.occupy(tile, choice)
            placed.append(tile)
            if tile.partner:
                placed.append(tile.partner)
            previous = tile
        return placed

    def make_room(self, tile, options, placed):
        """Clears the way for a slide or a switch note, which the score asked for: the fewest of the tiles just
        before it give way."""
        bottom, gap = self.image(tile)[0], LANE_GAP * self.unit_ms

        def blockers(option):
            lanes = set(self.lanes_of(tile, option))
            return [other for other in placed if other.kind not in ("slide", "switch") and (
                lanes & set(other.lanes) and self.image(other)[1] + gap > bottom
                or other.holds_finger and other.end - FINGER_FREE_MS > tile.start)]

        best = min(options, key=lambda option: len(blockers(option)))
        for other in blockers(best):
            placed.remove(other)
        self.lane_free = [Fraction(-10**9)] * LANES
        for other in placed:
            for lane in other.lanes:
                self.lane_free[lane] = max(self.lane_free[lane], self.image(other)[1] + gap)
        self.holding = [other for other in placed if other.holds_finger]
        return best if self.playable(tile, best) else None

    def lanes_of(self, tile, option):
        offsets = [offset for _, offset in tile.path] if tile.kind == "slide" else [0]
        return range(option[0] + min(offsets), option[0] + max(offsets) + 1)

    def options(self, tile, target, previous):
        """The lanes, or for a chord the pairs of lanes, in the order the melody's contour prefers them."""

        def cost(lane):
            value = abs(lane - target)
            if previous:
                last_lane = previous.lane + (previous.path[-1][1] if previous.kind == "slide" else 0)
                last_pitch = previous.last_pitch if previous.kind == "slide" else previous.pitch
                rise = (tile.pitch > last_pitch) - (tile.pitch < last_pitch)
                move = (lane > last_lane) - (lane < last_lane)
                if rise and move != rise:
                    value += 3 if move else 2
                elif not rise and move:
                    value += 0.5
                value += 0.3 * max(0, abs(lane - last_lane) - 1)
            return value

        if tile.kind == "slide":
            offsets = [offset for _, offset in tile.path]
            lanes = range(-min(offsets), LANES - max(offsets))
            return [(lane,) for lane in sorted(lanes, key=lambda lane: (cost(lane), lane))]
        if not tile.partner:
            return [(lane,) for lane in sorted(range(LANES), key=lambda lane: (cost(lane), lane))]
        interval = abs(tile.pitch - tile.partner.pitch)
        width = 1 if interval <= 7 else 2
        pairs = []
        for main in range(LANES):
            for other in range(LANES):
                if (other < main) == (tile.partner.pitch < tile.pitch) and other != main:
                    pairs.append((cost(main) + 0.5 * abs(abs(main - other) - width), main, other))
        return [(main, other) for _, main, other in sorted(pairs)]

    def image(self, tile):
        """The stretch of time that the tile's picture covers as it passes the judge line."""
        half = self.unit_ms / 2
        return tile.start - half, (tile.end if tile.holds_finger else tile.start + self.unit_ms) - half

    def playable(self, tile, option):
        """Checks a lane choice: the lanes are empty, two fingers suffice, and no hand crosses the other."""
        lanes = list(self.lanes_of(tile, option))
        bottom = self.image(tile)[0]
        if any(self.lane_free[lane] > bottom for lane in lanes):
            return False
        if tile.partner and self.lane_free[option[1]] > bottom:
            return False
        self.holding = [held for held in self.holding if held.end - FINGER_FREE_MS > tile.start]
        fingers = len(self.holding) + 1 + bool(tile.partner)
        if fingers > 2 or self.holding and (tile.kind == "slide" or any(held.kind == "slide" for held in self.holding)):
            return False
        for held in self.holding:
            chosen = [*lanes, *option[1:]]
            sides = {(lane > held.lane) - (lane < held.lane) for lane in chosen}
            if len(sides) != 1 or 0 in sides or held.side and sides != {held.side}:
                return False
        return True

    def occupy(self, tile, option):
        tile.lane = option[0]
        if tile.partner:
            tile.partner.lane = option[1]
        gap = LANE_GAP * self.unit_ms
        for placed in [tile, tile.partner] if tile.partner else [tile]:
            top = self.image(placed)[1] + gap
            for lane in placed.lanes:
                self.lane_free[lane] = max(self.lane_free[lane], top)
        for held in self.holding:
            held.side = held.side or ((tile.lane > held.lane) - (tile.lane < held.lane))
        if tile.holds_finger:
            if tile.partner:
                tile.side = (tile.partner.lane > tile.lane) - (tile.partner.lane < tile.lane)
            self.holding.append(tile)

    def length_units(self, tile):
        return (tile.end - tile.start) / self.unit_ms if tile.holds_finger else 1

    def fit_to_screen(self, tiles):
        """Drops each tile that would be spawned where the player can already see it: the ten live tiles must reach
        far enough ahead of the judge line."""
        kept, removals, last_spawn = [], [], Fraction(0)
        for tile in tiles:
            spawned = Fraction(0)
            if len(kept) >= LIVE_TILES:
                spawned = max(sorted(removals)[len(kept) - LIVE_TILES] + FRAME_MS, last_spawn)
            if tile.start - spawned < SPAWN_LEAD * self.unit_ms and tile.kind != "marker":
                if tile.kind in ("slide", "switch"):
                    self.fail(f"this {tile.kind} would appear inside the screen: play fewer tiles before it", tile.line)
                continue
            last_spawn = spawned
            kept.append(tile)
            removals.append(tile.start + (REMOVAL_LAG + self.length_units(tile)) * self.unit_ms)
        return kept


def beat_array(beats):
    whole = beats.numerator // beats.denominator
    part = (beats - whole).limit_denominator(BEAT_DENOMINATOR)
    if part == 1:
        whole, part = whole + 1, Fraction(0)
    return [whole, part.numerator, part.denominator]


def chart(timing, tiles, end_tick):
    """The JSON chart. A hold's end and a slide's turns are written in the beats of the tempo at its start, which is
    how the game reads them; so a tile that spans a tempo change still ends with its note."""
    times = [{"beat": beat_array(timing.beats(tick)), "bpm": float(timing.bpm(tick))} for tick in timing.ticks]
    notes = []
    for tile in tiles:
        start = timing.beats(tile.tick)
        in_beats = timing.bpm(tile.tick) / 60000
        note = {"beat": beat_array(start), "column": tile.lane}
        if tile.kind == "marker":
            note["dir"] = tile.direction
        if tile.kind == "switch":
            note["column"] = tile.lane + SWITCH_COLUMNS
        if tile.holds_finger:
            note["endbeat"] = beat_array(start + (tile.end - tile.start) * in_beats)
        if tile.kind == "slide":
            turns = [*tile.path[1:], (tile.end, tile.path[-1][1])]
            note["seg"] = [{"beat": beat_array((when - tile.start) * in_beats), "x": offset} for when, offset in turns]
        notes.append(note)
    # The game reads every note but the last: the last one marks the end of the music.
    notes.append({"beat": beat_array(timing.beats(end_tick)), "column": MARKER_LANE})
    return {"time": times, "note": notes}


def f32(value):
    return struct.unpack("f", struct.pack("f", value))[0]


def read_times(chart_data):
    """The start and end in milliseconds of each note as the game computes them, in single precision: used to prove
    that the written beats give back the intended times."""

    def beat(array):
        return f32(f32(f32(array[1]) / f32(array[2])) + f32(array[0]))

    entries = chart_data["time"]
    base = f32(entries[0]["bpm"])
    beats = [beat(entry["beat"]) for entry in entries]
    tempos = [f32(entry["bpm"]) for entry in entries]
    cursor, shift = (1, 0.0) if len(beats) >= 2 else (0, 0.0)
    origin, tempo = (beats[1], tempos[1]) if cursor else (0.0, base)
    ms_per_beat = f32(60000 / base)
    times = []
    for note in chart_data["note"][:-1]:
        start = beat(note["beat"])
        finish = beat(note["endbeat"]) if "endbeat" in note else 0.0
        ratio = 1.0
        if cursor and start >= origin:
            while cursor + 1 < len(beats) and start >= beats[cursor + 1]:
                step = beats[cursor + 1] - origin
                shift = f32(shift + f32(f32(step / f32(tempo / base)) - step))
                origin, tempo, cursor = beats[cursor + 1], tempos[cursor + 1], cursor + 1
            if tempo != base:
                ratio = f32(tempo / base)
                step = f32(start - origin)
                shift = f32(shift + f32(f32(step / ratio) - step))
                origin = start
        if cursor and finish - start > 0.5:
            finish = f32(start + f32(f32(finish - start) / ratio))
            if finish - start <= 0.5:
                finish = f32(start + 0.5)
        times.append((f32(f32(start + shift) * ms_per_beat), f32(f32(finish + shift) * ms_per_beat)))
    return times

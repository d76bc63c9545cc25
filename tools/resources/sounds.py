"""Sound recipes to MP3. `content/sound/*.sounds` holds the recipes; docs/content.md describes them."""
import math
import re
import tempfile
from dataclasses import dataclass, field
from functools import partial
from itertools import accumulate
from pathlib import Path

from job import Job, SourceError, run

SOUNDFONT = "/usr/share/sounds/sf3/MuseScore_General_Lite.sf3"
RATE = 44100
FLOAT_STEREO = ("-r", RATE, "-c", 2, "-e", "floating-point", "-b", 32)
WORKING_PEAK = -18  # dB; sox clips between effects, so layers are mixed well below full scale
HIGHEST_PEAK = -1.5  # dB; MP3 coding overshoots a little

# General MIDI programs, counted from 0.
INSTRUMENTS = {
    "piano": 0, "epiano": 4, "celesta": 8, "glockenspiel": 9, "vibraphone": 11, "marimba": 12, "bass": 32,
    "pizzicato": 45, "harp": 46, "timpani": 47, "strings": 48, "trumpet": 56, "horn": 60,
}
# The tempo makes a plain note last a tenth of a second.
TUNE = "X:1\nM:none\nL:1/16\nQ:1/4=150\nK:C\n%%MIDI program {program}\n%%MIDI nobeataccents\n{notes} z16\n"

NUMBER = r"(-?\d+(?:\.\d+)?)"
HEADING = re.compile(rf"(\w+): {NUMBER} s, {NUMBER} dB(?:, room {NUMBER})?(, loop)?")
LAYER = re.compile(rf"\s+{NUMBER} s\s+{NUMBER} dB\s+(\w+)\s+(.+)")


@dataclass
class Layer:
    line: int
    start: float
    gain: float
    voice: str
    text: str


@dataclass
class Recipe:
    source: Path
    line: int
    name: str
    length: float
    loudness: float
    room: float
    loops: bool
    layers: list[Layer] = field(default_factory=list)

    def run(self, *command, line=None):
        return run(self.source, *command, line=line or self.line)

    def sox(self, *arguments, line=None):
        return self.run("sox", "-R", *arguments, line=line)


def parse(source):
    recipes = []
    for line, text in enumerate(source.read_text().splitlines(), 1):
        if not text.strip() or text.lstrip().startswith("#"):
            continue
        if heading := HEADING.fullmatch(text):
            name, length, loudness, room, loops = heading.groups()
            recipes.append(Recipe(source, line, name, float(length), float(loudness), float(room or 0), bool(loops)))
        elif (layer := LAYER.fullmatch(text)) and recipes:
            start, gain, voice, rest = layer.groups()
            if voice != "synth" and voice not in INSTRUMENTS:
                raise SourceError(source, f"unknown instrument '{voice}'", line)
            recipes[-1].layers.append(Layer(line, float(start), float(gain), voice, rest))
        else:
            raise SourceError(source, "expected 'NAME: LENGTH s, LOUDNESS dB' or a layer below one", line)
    return recipes


def perform(recipe, layer, wave):
    tune, midi = wave.with_suffix(".abc"), wave.with_suffix(".mid")
    tune.write_text(TUNE.format(program=INSTRUMENTS[layer.voice], notes=layer.text))
    report = recipe.run("abc2midi", tune, "-o", midi, line=layer.line).decode()
    if fault := re.search(r"^Error[^:]*: *(.*)", report, re.MULTILINE):
        raise SourceError(recipe.source, fault[1], layer.line)
    # Loaded by command, with no reset, only the instrument in use is unpacked: that is ten times as fast.
    commands = wave.with_suffix(".commands")
    commands.write_text(f"load {SOUNDFONT} 0\n")
    recipe.run("fluidsynth", "-niq", "-R0", "-C0", "-o", "synth.dynamic-sample-loading=1", "-o", "player.reset-synth=0",
               "-o", "synth.default-soundfont=", "-f", commands, "-r", RATE, "-O", "float", "-F", wave, midi,
               line=layer.line)


def render_layer(recipe, layer, folder):
    played, placed = folder / f"{layer.line}-played.wav", folder / f"{layer.line}.wav"
    if layer.voice == "synth":
        # One channel, so that several waves in one `synth` are not dealt out to left and right.
        recipe.sox("-r", RATE, "-n", "-c", 1, played, "synth", *layer.text.split(), line=layer.line)
    else:
        perform(recipe, layer, played)
    skip_silence = ("silence", 1, "1s", "-75d")
    recipe.sox(played, *FLOAT_STEREO, placed, "gain", "-n", WORKING_PEAK + layer.gain, *skip_silence,
               "fade", "h", 0.002, "pad", layer.start, line=layer.line)
    return placed


def mix(recipe, waves, mixed, *effects):
    inputs = [word for wave in waves for word in ("-v", 1, wave)]
    recipe.sox(*(["-m"] if len(waves) > 1 else []), *inputs, mixed, *effects)


def cut_to_length(recipe, whole, cut):
    """An effect fades away over its last third. What rings on past a loop's end is laid over its beginning."""
    if recipe.loops:
        overhang = whole.with_name("overhang.wav")
        recipe.sox(whole, overhang, "trim", recipe.length)
        mix(recipe, [whole, overhang], cut, "trim", 0, recipe.length)
    else:
        recipe.sox(whole, cut, "fade", "h", 0, recipe.length, recipe.length / 3)


def gain_to_loudness(recipe, wave):
    """Loudness is the level of the loudest tenth of a second, which is close to how short sounds are heard."""
    samples = memoryview(recipe.sox(wave, "-t", "f32", "-")).cast("f")
    window = 2 * RATE // 10
    energy = [0, *accumulate(sample * sample for sample in samples)]
    loudest = max(energy[min(start + window, len(samples))] - energy[start] for start in range(0, len(samples), 64))
    if loudest == 0:
        raise SourceError(recipe.source, f"{recipe.name} is silent", recipe.line)
    gain = recipe.loudness - 10 * math.log10(loudest / window)
    excess = 20 * math.log10(max(map(abs, samples))) + gain - HIGHEST_PEAK
    if excess > 0:
        raise SourceError(recipe.source, f"{recipe.name} would clip: make it {excess:.1f} dB quieter", recipe.line)
    return gain


def render(recipe):
    if not recipe.layers:
        raise SourceError(recipe.source, f"{recipe.name} has no layers", recipe.line)
    with tempfile.TemporaryDirectory() as name:
        folder = Path(name)
        whole, cut, final, mp3 = (folder / file for file in ("whole.wav", "cut.wav", "final.wav", "final.mp3"))
        room = ("reverb", recipe.room, 60, 80, 100, 10, -5) if recipe.room else ()
        layers = [render_layer(recipe, layer, folder) for layer in recipe.layers]
        mix(recipe, layers, whole, "pad", 0, recipe.length, "highpass", 45, "lowpass", 11000, *room)
        cut_to_length(recipe, whole, cut)
        recipe.sox("-D", cut, "-b", 16, final, "gain", gain_to_loudness(recipe, cut))
        recipe.run("lame", "--quiet", "-V", 2, final, mp3)
        return {f"sound/{recipe.name}.mp3": mp3.read_bytes()}


def jobs(content):
    for source in sorted((content / "sound").glob("*.sounds")):
        for recipe in parse(source):
            yield Job(f"sound/{recipe.name}", [source], partial(render, recipe))

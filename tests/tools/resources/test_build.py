"""The resource build remakes what changed and nothing else."""
import shutil
import sys
import tempfile
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[3]
sys.path.insert(0, str(ROOT / "tools" / "resources"))

import build  # noqa: E402
from test_songs import SMALL  # noqa: E402


class CountingBuilder(build.Builder):
    def __init__(self, *arguments):
        super().__init__(*arguments)
        self.made = []

    def make(self, job):
        self.made.append(job.name)
        return super().make(job)


class IncrementalBuildTest(unittest.TestCase):
    def setUp(self):
        self.folder = Path(tempfile.mkdtemp())
        self.content = self.folder / "content"
        (self.content / "music").mkdir(parents=True)
        (self.content / "data").mkdir()
        self.addCleanup(shutil.rmtree, self.folder)

    def build(self):
        builder = CountingBuilder(self.folder / "res", 90, self.folder / "served")
        self.assertEqual(builder.build(self.content), [])
        return sorted(builder.made)

    def test_a_changed_score_remakes_its_song_alone(self):
        for song in ("10001", "10002"):
            (self.content / "music" / f"{song}.abc").write_text(SMALL)
        (self.content / "data" / "table.csv").write_text("a,b\n")
        self.assertEqual(self.build(), ["data/table.csv", "music/10001", "music/10002"])
        self.assertEqual(self.build(), [])

        audio = self.folder / "res" / "mp3"
        before = {path.name: (path.stat().st_mtime_ns, path.read_bytes()) for path in audio.iterdir()}
        (self.content / "music" / "10002.abc").write_text(SMALL.replace("c z e z g z", "c z e z a z"))
        self.assertEqual(self.build(), ["music/10002"])
        after = {path.name: (path.stat().st_mtime_ns, path.read_bytes()) for path in audio.iterdir()}
        self.assertEqual(after["10001.mp3"], before["10001.mp3"])
        self.assertNotEqual(after["10002.mp3"][1], before["10002.mp3"][1])


if __name__ == "__main__":
    unittest.main()

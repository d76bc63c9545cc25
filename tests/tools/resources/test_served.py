"""Song audio that the song host serves: where the resource build puts it, and that it moves when a score changes."""
import shutil
import sys
import tempfile
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[3]
sys.path.insert(0, str(ROOT / "tools" / "resources"))

import build  # noqa: E402
from test_songs import SMALL  # noqa: E402

HOSTED = SMALL.replace("%%velmora difficulty 2\n", "%%velmora difficulty 2\n%%velmora hosted\n")


def files_below(folder):
    return sorted(str(path.relative_to(folder)) for path in folder.rglob("*") if path.is_file())


class ServedSongTest(unittest.TestCase):
    def setUp(self):
        self.folder = Path(tempfile.mkdtemp())
        self.content, self.resources, self.served = (self.folder / name for name in ("content", "res", "served"))
        (self.content / "music").mkdir(parents=True)
        self.addCleanup(shutil.rmtree, self.folder)

    def build(self, scores):
        for name, text in scores.items():
            (self.content / "music" / f"{name}.abc").write_text(text)
        faults = build.Builder(self.resources, 90, self.served).build(self.content)
        self.assertEqual(faults, [])

    def test_hosted_audio_is_served_and_its_chart_packaged(self):
        self.build({"10001": SMALL, "10002": HOSTED})
        self.assertEqual(files_below(self.resources),
                         ["mp3/10001.mp3", "mp3/10001_listen.mp3", "song/10001.mc", "song/10002.mc"])
        self.assertEqual(files_below(self.served), ["mp3/10002.mp3", "mp3/10002_listen.mp3"])
        served = (self.served / "mp3" / "10002.mp3").read_bytes()
        self.assertTrue(served.startswith(b"ID3") or served[:2] == b"\xff\xfb", "a plain MP3, not scrambled")
        self.assertGreater(len(served), 10000)

        # Packaged again, the song leaves the host's files, and both trees hold each file once.
        self.build({"10002": SMALL})
        self.assertEqual(files_below(self.resources), ["mp3/10001.mp3", "mp3/10001_listen.mp3", "mp3/10002.mp3",
                                                       "mp3/10002_listen.mp3", "song/10001.mc", "song/10002.mc"])
        self.assertEqual(files_below(self.served), [])

    def test_a_served_file_that_goes_missing_is_made_again(self):
        self.build({"10002": HOSTED})
        (self.served / "mp3" / "10002_listen.mp3").unlink()
        self.build({})
        self.assertEqual(files_below(self.served), ["mp3/10002.mp3", "mp3/10002_listen.mp3"])


if __name__ == "__main__":
    unittest.main()

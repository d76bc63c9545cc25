#!/usr/bin/env python3
"""Turns content/ into the game's resources, in parallel, remaking only what changed."""
import argparse
import hashlib
import json
import os
import sys
from concurrent.futures import ThreadPoolExecutor, as_completed
from pathlib import Path

import copies
import flags
import pictures
import songs
import sounds
from job import SERVED, SourceError

KINDS = [
    copies,
    flags,
    pictures,
    songs,
    sounds,
]
SCRAMBLED = (".png", ".jpg", ".csv", ".mc")
SCRAMBLE_TAG = b"dataencrypto"


def scrambled(data, key):
    return data.translate(bytes(byte ^ (key & 0xFF) for byte in range(256))) + SCRAMBLE_TAG


class Builder:
    """Remembers, in a manifest beside the resources, what each job was made from and which files it gave. The files
    that the song host serves go to a folder of their own, `served`."""

    def __init__(self, output, key, served):
        self.output = output
        self.key = key
        self.served = served
        self.manifest_path = output.with_name(output.name + ".manifest.json")
        try:
            self.manifest = json.loads(self.manifest_path.read_text())
        except (OSError, ValueError):
            self.manifest = {}

    def digest(self, kind, job):
        digest = hashlib.sha256(str(self.key).encode())
        for path in [Path(kind.__file__), *job.inputs]:
            digest.update(path.read_bytes())
        return digest.hexdigest()

    def path_of(self, name):
        return self.served / name[len(SERVED):] if name.startswith(SERVED) else self.output / name

    def is_fresh(self, job, digest):
        entry = self.manifest.get(job.name)
        return entry and entry["digest"] == digest and all(self.path_of(name).exists() for name in entry["files"])

    def forget(self, job_name, kept):
        """Removes what the job made, except the files that another job now makes."""
        for name in self.manifest.pop(job_name, {"files": []})["files"]:
            if name not in kept:
                self.path_of(name).unlink(missing_ok=True)

    def clashes(self):
        """Files that two jobs both make: which one survives would depend on the order of building."""
        makers = {}
        for job_name, entry in sorted(self.manifest.items()):
            for name in entry["files"]:
                makers.setdefault(name, []).append(job_name)
        return [SourceError(Path(name), f"made by both {jobs[0]} and {jobs[1]}") for name, jobs in makers.items()
                if len(jobs) > 1]

    def make(self, job):
        files = job.make()
        for name, data in files.items():
            path = self.path_of(name)
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_bytes(scrambled(data, self.key) if path.suffix in SCRAMBLED else data)
        return sorted(files)

    def build(self, content):
        """Returns the faults found; every job without one is finished and remembered."""
        jobs = [(job, self.digest(kind, job)) for kind in KINDS for job in kind.jobs(content)]
        stale = [(job, digest) for job, digest in jobs if not self.is_fresh(job, digest)]
        fresh = {job.name for job, _ in jobs} - {job.name for job, _ in stale}
        kept = {name for job_name in fresh for name in self.manifest[job_name]["files"]}
        for name in set(self.manifest) - fresh:
            self.forget(name, kept)

        faults = []
        with ThreadPoolExecutor(os.cpu_count()) as pool:
            running = {pool.submit(self.make, job): (job, digest) for job, digest in stale}
            for count, done in enumerate(as_completed(running), 1):
                job, digest = running[done]
                print(f"[{count}/{len(stale)}] {job.name}", flush=True)
                try:
                    self.manifest[job.name] = {"digest": digest, "files": done.result()}
                except SourceError as fault:
                    faults.append(fault)
        self.manifest_path.parent.mkdir(parents=True, exist_ok=True)
        self.manifest_path.write_text(json.dumps(self.manifest, indent=1))
        return faults + self.clashes()


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("content", type=Path)
    parser.add_argument("output", type=Path)
    parser.add_argument("--key", type=int, required=True, help="the scrambling key")
    parser.add_argument("--served", type=Path, help="where the files that the song host serves go; by default the "
                        "folder song-host beside the resources")
    options = parser.parse_args()
    served = options.served or options.output.with_name(SERVED.rstrip("/"))
    try:
        faults = Builder(options.output, options.key, served).build(options.content)
    except SourceError as fault:
        faults = [fault]
    for fault in faults:
        print(f"error: {fault}", file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())

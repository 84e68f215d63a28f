"""Where a generator's files go. Normally each file is written; with --check nothing is written and every
file whose checked-in copy differs from what would be written is named, so CI can tell that someone
edited generated content by hand or changed a generator without running it.

    out = Outputs.from_args("make_content")
    out.write_text(path, text)
    sys.exit(out.finish())
"""

import argparse
import os
import sys


class Outputs:
    def __init__(self, tool, check):
        self.tool = tool
        self.check = check
        self.stale = []
        self.count = 0

    @classmethod
    def from_args(cls, tool, description=None):
        ap = argparse.ArgumentParser(prog=tool, description=description)
        ap.add_argument("--check", action="store_true",
                        help="write nothing; exit 1 naming every checked-in file that differs from what "
                             "would be written")
        return cls(tool, ap.parse_args().check)

    def _rel(self, path):
        root = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
        return os.path.relpath(path, root)

    def write_bytes(self, path, data, same=None):
        """Writes data to path through a temporary file; in check mode compares instead. `same(old_path)`,
        when given, decides whether the file on disk already holds data (for formats whose bytes may
        differ with a library's version while their content does not)."""
        self.count += 1
        if self.check:
            try:
                with open(path, "rb") as f:
                    old = f.read()
            except OSError:
                self.stale.append(f"{self._rel(path)} (missing)")
                return
            if old != data and not (same and same(path)):
                self.stale.append(self._rel(path))
            return
        os.makedirs(os.path.dirname(path), exist_ok=True)
        tmp = path + ".tmp"
        with open(tmp, "wb") as f:
            f.write(data)
        os.replace(tmp, path)

    def write_text(self, path, text):
        self.write_bytes(path, text.encode("utf-8"))

    def finish(self):
        """The exit status: 1 when a checked file is stale, with one line per file on stderr."""
        if not self.check:
            return 0
        if self.stale:
            print(f"{self.tool}: {len(self.stale)} of {self.count} generated files differ from what it "
                  f"writes; run it and commit the result:", file=sys.stderr)
            for name in self.stale:
                print(f"  {name}", file=sys.stderr)
            return 1
        print(f"{self.tool}: {self.count} generated files up to date")
        return 0

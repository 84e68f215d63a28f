#!/usr/bin/env python3
"""The page's content folder: the source assets, the generated tables and sounds of a desktop build,
and the fonts the page carries (a page has no installed fonts), cut down to the glyphs the game's
texts use so the download stays small.

    package_content.py --source assets --generated build/assets --texts tables assets game \
        --out build-web/content
"""
import argparse
import json
import pathlib
import shutil
import subprocess
import sys

# The desktop's fonts, which the desktop finds through fontconfig: (file, index in a collection).
CJK_BOLD = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"
LATIN_BOLD = "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf"
FONTS = {
    "Fonts/Web-CJK-KR.otf": (CJK_BOLD, 1),
    "Fonts/Web-CJK-SC.otf": (CJK_BOLD, 2),
    "Fonts/Web-Sans.ttf": (LATIN_BOLD, 0),
}
# The names content uses, as the desktop's Settings/fonts.json maps them, onto the carried files.
SETTINGS = {
    "fonts": {
        "": {"file": "Fonts/Web-CJK-KR.otf"},
        "BMDOHYEON_ttf": {"file": "Fonts/Web-CJK-KR.otf"},
        "NotoSans-Bold": {"file": "Fonts/Web-Sans.ttf"},
        "NotoSansCJKsc": {"file": "Fonts/Web-CJK-SC.otf"},
    },
    "fallback": {"file": "Fonts/Web-CJK-KR.otf"},
}
TEXT_SUFFIXES = {".txt", ".json", ".cpp", ".h"}


def used_characters(roots):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    chars |= set("…·•×–—‘’“”«»°%№←→↑↓★☆♪")
    for root in roots:
        for path in pathlib.Path(root).rglob("*"):
            if path.is_file() and path.suffix in TEXT_SUFFIXES:
                chars |= set(path.read_text(encoding="utf-8", errors="ignore"))
    return "".join(sorted(c for c in chars if c.isprintable()))


def subset(font, index, text_file, out):
    out.parent.mkdir(parents=True, exist_ok=True)
    subprocess.run(
        [sys.executable, "-m", "fontTools.subset", font, f"--font-number={index}",
         f"--text-file={text_file}", f"--output-file={out}", "--layout-features=*",
         "--no-hinting", "--desubroutinize"],
        check=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--source", required=True)
    ap.add_argument("--generated", required=True)
    ap.add_argument("--texts", nargs="+", required=True)
    ap.add_argument("--out", required=True)
    args = ap.parse_args()

    out = pathlib.Path(args.out)
    staging = out.with_name(out.name + ".part")
    shutil.rmtree(staging, ignore_errors=True)
    shutil.copytree(args.source, staging)
    generated = pathlib.Path(args.generated)
    for part in ("Data", "Sound"):
        if not (generated / part).is_dir():
            sys.exit(f"package_content: {generated / part} is missing; build the desktop content first")
        shutil.copytree(generated / part, staging / part, dirs_exist_ok=True)

    text_file = staging.with_name(staging.name + ".glyphs.txt")
    text_file.write_text(used_characters(args.texts), encoding="utf-8")
    for name, (font, index) in FONTS.items():
        subset(font, index, text_file, staging / name)
    text_file.unlink()
    (staging / "Settings" / "fonts.json").write_text(json.dumps(SETTINGS, indent=2) + "\n", encoding="utf-8")

    # Whole or not at all, so a failed run never leaves half a folder to package.
    shutil.rmtree(out, ignore_errors=True)
    staging.rename(out)


if __name__ == "__main__":
    main()

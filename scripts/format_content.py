#!/usr/bin/env python3
"""Formats the scene files of content/scenes/ the one way: two-space indents, keys in their file
order, and every array of numbers on one line ("position": [0, 1.5, -3]).

Usage: scripts/format_content.py [--check] [FILE...]   (default: every content/scenes/*.json)
A file may open with // comment lines; they are kept. --check changes nothing and exits 1 when a
file is not formatted."""
import glob
import json
import os
import sys


def is_number(v):
    return isinstance(v, (int, float)) and not isinstance(v, bool)


def dump(v, indent=0):
    pad = "  " * indent
    inner = "  " * (indent + 1)
    if isinstance(v, dict):
        if not v:
            return "{}"
        items = [inner + json.dumps(k, ensure_ascii=False) + ": " + dump(x, indent + 1) for k, x in v.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(v, list):
        if not v:
            return "[]"
        if all(is_number(x) for x in v):
            return "[" + ", ".join(json.dumps(x) for x in v) + "]"
        return "[\n" + ",\n".join(inner + dump(x, indent + 1) for x in v) + "\n" + pad + "]"
    return json.dumps(v, ensure_ascii=False)


def pairs(items):
    seen = set()
    for k, _ in items:
        if k in seen:
            raise ValueError("key '%s' given twice in one object" % k)
        seen.add(k)
    return dict(items)


def format_text(text):
    lines = text.split("\n")
    header = []
    while lines and lines[0].lstrip().startswith("//"):
        header.append(lines.pop(0).rstrip())
    doc = json.loads("\n".join(lines), object_pairs_hook=pairs)
    return "\n".join(header + [dump(doc)]) + "\n"


def main(argv):
    check = "--check" in argv
    files = [a for a in argv if a != "--check"]
    if not files:
        root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "scenes")
        files = sorted(glob.glob(os.path.join(root, "*.json")))
    unformatted = 0
    for path in files:
        with open(path, encoding="utf-8") as f:
            text = f.read()
        try:
            out = format_text(text)
        except ValueError as e:
            print("%s: %s" % (path, e), file=sys.stderr)
            return 2
        if out != text:
            unformatted += 1
            if check:
                print("%s: not formatted (scripts/format_content.py)" % path, file=sys.stderr)
            else:
                with open(path, "w", encoding="utf-8") as f:
                    f.write(out)
    return 1 if check and unformatted else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

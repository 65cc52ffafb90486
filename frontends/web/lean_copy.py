"""Copies the page's scripts and style sheets into the site without what
only their readers need: comment lines, indentation and blank lines. A
script with a template literal running over lines (a line with an odd
number of backticks), where indentation is text, is copied as it is.

    lean_copy.py DEST_DIR FILE...
"""

import os
import re
import sys


def lean_script(text):
    lines = text.split("\n")
    if any(line.count("`") % 2 for line in lines):
        return text
    kept = [line.strip() for line in lines]
    return "\n".join(line for line in kept if line and not line.startswith("//")) + "\n"


def lean_style(text):
    text = re.sub(r"/\*.*?\*/", "", text, flags=re.S)
    return "\n".join(line.strip() for line in text.split("\n") if line.strip()) + "\n"


def write_if_changed(target, text):
    """Writes text to target unless it holds it already, so that the
    file's time changes only with what is in it."""
    try:
        with open(target, encoding="utf-8") as old:
            if old.read() == text:
                return
    except FileNotFoundError:
        pass
    with open(target, "w", encoding="utf-8") as out:
        out.write(text)


def main(dest, files):
    for name in files:
        with open(name, encoding="utf-8") as source:
            text = source.read()
        if name.endswith(".js"):
            text = lean_script(text)
        elif name.endswith(".css"):
            text = lean_style(text)
        write_if_changed(os.path.join(dest, os.path.basename(name)), text)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2:])

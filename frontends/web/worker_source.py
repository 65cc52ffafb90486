"""Writes scripts as string constants of one page script, so that the page
can start them from blob: or data: URLs: a page opened from disk may start
no worker, worklet or module from a file, but may from those.

    worker_source.py OUT NAME=SCRIPT[,SCRIPT...]...

OUT gets `const NAME = "...";` for each NAME: its SCRIPTs one after the other.
"""

import json
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
from lean_copy import write_if_changed  # noqa: E402


def joined(scripts):
    parts = []
    for script in scripts:
        with open(script, encoding="utf-8") as source:
            parts.append(source.read())
    return "\n;\n".join(parts)


def main(out, constants):
    lines = []
    for constant in constants:
        name, scripts = constant.split("=", 1)
        lines.append("const %s = %s;\n" % (name, json.dumps(joined(scripts.split(",")))))
    write_if_changed(out, "".join(lines))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2:])

"""Writes the script of the converter's worker as one string constant of a
page script, so that the page can start the worker from a blob: URL. A page
opened from disk may start no worker from a file, but may from a blob.

    worker_source.py OUT NAME SCRIPT...

OUT gets `const NAME = "...";`: the SCRIPTs one after the other.
"""

import json
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
from lean_copy import write_if_changed  # noqa: E402


def main(out, name, scripts):
    parts = []
    for script in scripts:
        with open(script, encoding="utf-8") as source:
            parts.append(source.read())
    write_if_changed(out, "const %s = %s;\n" % (name, json.dumps("\n;\n".join(parts))))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], sys.argv[3:])

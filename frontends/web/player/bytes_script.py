"""Writes a file's bytes as a script that sets a global to them in base64,
so that a page opened from disk, which may fetch no file, can load them by
a <script> element.

    bytes_script.py IN OUT NAME

OUT gets `self.NAME = "...";`.
"""

import base64
import sys


def main(source, out, name):
    with open(source, "rb") as data:
        text = base64.b64encode(data.read()).decode("ascii")
    with open(out, "w", encoding="ascii") as script:
        script.write('self.%s = "%s";\n' % (name, text))


if __name__ == "__main__":
    main(*sys.argv[1:])

#!/usr/bin/env python3
"""Writes src/model/char_kind_table.inc: what each Unicode character is to the code view's caret
and word steps, from the Unicode character database of this Python (unicodedata).

    scripts/char_kinds.py > src/model/char_kind_table.inc

Kinds: 0 other, 1 space (the separators Zs, Zl, Zp and NEL, U+0085), 2 letter or number (L*, N*),
3 mark (M*). The table lists where each run of one kind starts, as start << 2 | kind.
"""
import sys
import unicodedata


def kind(c):
    if c == 0x85:
        return 1
    category = unicodedata.category(chr(c))
    if category[0] == "Z":
        return 1
    if category[0] in "LN":
        return 2
    if category[0] == "M":
        return 3
    return 0


def main():
    runs = []
    last = None
    for c in range(0x110000):
        k = kind(c)
        if k != last:
            runs.append(c << 2 | k)
            last = k
    out = sys.stdout
    out.write("// Made by scripts/char_kinds.py from Unicode %s; do not edit.\n"
              % unicodedata.unidata_version)
    out.write("constexpr unsigned kUnicodeMajor = %s;\n" % unicodedata.unidata_version.split(".")[0])
    out.write("constexpr unsigned kUnicodeMinor = %s;\n" % unicodedata.unidata_version.split(".")[1])
    out.write("constexpr std::uint32_t kRuns[] = {\n")
    for i in range(0, len(runs), 8):
        out.write("    " + ", ".join("0x%07x" % r for r in runs[i:i + 8]) + ",\n")
    out.write("};\n")


main()

#!/usr/bin/env python3
"""Checks that ARCHITECTURE.md's message table lists the window protocol.

Every message and command id of core/LauncherProtocol.h ("inline constexpr
unsigned NAME = NUMBER;") must stand in the table under "## How a message
travels" with its number, and the table must name nothing the header does
not define. A row may give a range of numbers for several names
("32775–32777" with three names, in order).

Usage: check-message-table.py [ROOT]   (exit 0: they agree, 1: differences listed)
       check-message-table.py --self-test   (planted differences must all be found)
"""
import os
import re
import sys

DEFINITION = re.compile(r"inline\s+constexpr\s+unsigned\s+((?:WM|ID)_[A-Z0-9_]+)\s*=\s*(\d+)\s*;")
ROW = re.compile(r"^\|\s*(\d+)(?:\s*[–-]\s*(\d+))?\s*\|\s*([^|]*)\|")
NAME = re.compile(r"`((?:WM|ID)_[A-Z0-9_]+)`")
TABLE_HEAD = "| id | name |"


def header_ids(text):
    return {(name, int(number)) for name, number in DEFINITION.findall(text)}


def table_ids(text):
    """(name, number) pairs of the message table, and rows it cannot read."""
    found, unreadable = set(), []
    in_table = False
    for line in text.splitlines():
        if line.startswith(TABLE_HEAD):
            in_table = True
            continue
        if not in_table:
            continue
        if not line.startswith("|"):
            break
        if line.startswith("|---"):
            continue
        m = ROW.match(line)
        if not m:
            unreadable.append(line)
            continue
        first = int(m.group(1))
        last = int(m.group(2)) if m.group(2) else first
        names = NAME.findall(m.group(3))
        if len(names) != last - first + 1:
            unreadable.append(line)
            continue
        found.update(zip(names, range(first, last + 1)))
    return found, unreadable


def compare(header_text, doc_text):
    header = header_ids(header_text)
    table, unreadable = table_ids(doc_text)
    problems = [f"not in the table: {n} = {v}" for n, v in sorted(header - table)]
    problems += [f"not in LauncherProtocol.h: {n} = {v}" for n, v in sorted(table - header)]
    problems += [f"row not understood: {line}" for line in unreadable]
    if not header:
        problems.append("no ids found in LauncherProtocol.h")
    if not table and not unreadable:
        problems.append("no message table found in ARCHITECTURE.md")
    return problems


def self_test():
    header = """
inline constexpr unsigned WM_A = 3025;
inline constexpr unsigned WM_B = 3027;
inline constexpr unsigned ID_X = 32775;
inline constexpr unsigned ID_Y = 32776;
"""
    good = """| id | name | from → to | carries |
|---|---|---|---|
| 3025 | `WM_A` | a → b | nothing |
| 3027 | `WM_B` | a → b | nothing |
| 32775–32776 | `ID_X`, `ID_Y` (commands) | menu | nothing |

after the table
"""
    # Each case plants a fault and says how many findings it must give.
    cases = {
        "agreeing texts": (good, 0),
        "a message missing from the table": (good.replace("| 3027 | `WM_B` | a → b | nothing |\n", ""), 1),
        "a row the header lacks": (good.replace("\n\nafter", "\n| 4000 | `WM_C` | x | y |\n\nafter"), 1),
        "a wrong number": (good.replace("| 3027 |", "| 3028 |"), 2),
        "a range that does not fit its names": (good.replace("32775–32776", "32775–32777"), 3),
    }
    failed = False
    for what, (doc, want) in cases.items():
        problems = compare(header, doc)
        if len(problems) != want:
            print(f"message table self-test: {what}: expected {want} findings, got", *problems, sep="\n  ")
            failed = True
    if not failed:
        print("message table self-test: every planted difference found")
    return 1 if failed else 0


def main():
    if sys.argv[1:] == ["--self-test"]:
        return self_test()
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    with open(os.path.join(root, "core", "LauncherProtocol.h"), encoding="utf-8") as f:
        header_text = f.read()
    with open(os.path.join(root, "ARCHITECTURE.md"), encoding="utf-8") as f:
        doc_text = f.read()
    problems = compare(header_text, doc_text)
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())

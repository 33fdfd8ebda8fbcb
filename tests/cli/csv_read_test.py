#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""velmarine-run --csv read back by Python's csv module, as a spreadsheet
reads it: the byte-order mark, the language's separator and decimal mark,
and every cell equal to what the data's copy holds, in French and English."""
import csv
import io
import os
import subprocess
import sys

program = sys.argv[1]
cases = [
    ["--lambda", "4", "--n", "20", "--seed", "7"],
    ["--lambda", "49", "--n", "300", "--seed", "123456789", "--values"],
    ["--lambda", "49", "--n", "300", "--seed", "123456789", "--urn"],
    ["--lambda", "3", "--n", "40", "--seed", "2", "--process", "--arrivals", "5"],
    ["--data-set", "chevaux"],
    ["--class", "ABC", "--lambda", "4", "--n", "20", "--pupils", "6"],
]
languages = {"fr_FR.UTF-8": (";", ","), "en_US.UTF-8": (",", "."), "es_ES.UTF-8": (";", ","),
             "de_DE.UTF-8": (";", ",")}
failures = 0
for language, (separator, decimal) in languages.items():
    # The messages' language from LANG; the numbers of the text report
    # follow the same locale, or C's when it is not installed.
    env = {k: v for k, v in os.environ.items() if not k.startswith("LC_") and k != "LANGUAGE"}
    env["LANG"] = language
    for arguments in cases:
        raw = subprocess.run([program, *arguments, "--csv"], env=env, check=True,
                             capture_output=True).stdout
        if not raw.startswith(b"\xef\xbb\xbf"):
            print(f"{language} {arguments}: no byte-order mark")
            failures += 1
        rows = list(csv.reader(io.StringIO(raw.decode("utf-8-sig"), newline=""),
                               delimiter=separator))
        # The same part as the copy holds it: the text report's part with
        # the language's decimal mark (a C.UTF-8 locale writes the point).
        part = [] if {"--values", "--urn", "--process", "--class"} & set(arguments) else ["--tally"]
        text = subprocess.run([program, *arguments, *part], env=env, check=True,
                              capture_output=True).stdout.decode("utf-8")
        # Either decimal mark reads as the point, either exponent mark as E,
        # on both sides.
        def plain(cell):
            return cell.replace(",", ".").replace("e-", "E-").replace("e+", "E+")
        lines = [plain(line) for line in text.splitlines()]
        caption = plain(rows[0][0])
        if caption not in lines:
            print(f"{language} {arguments}: caption {caption!r} not in the report")
            failures += 1
            continue
        start = lines.index(caption)
        expected = [line.split("\t") for line in lines[start:start + len(rows)]]
        written = [[plain(cell) for cell in row] for row in rows]
        if written != expected:
            for got, want in zip(written, expected):
                if got != want:
                    print(f"{language} {arguments}: {got} != {want}")
                    break
            failures += 1
        if decimal == "," and any("." in cell and cell.replace(".", "").isdigit()
                                  for row in rows[1:] for cell in row):
            print(f"{language} {arguments}: a decimal point in a French file")
            failures += 1
sys.exit(1 if failures else 0)

#!/usr/bin/env python3
"""How much of everyday English the dictionary reads: the share of the forms
of SCOWL's word lists (Debian package scowl) that have no dictionary reading.

    tools/scowl_coverage.py [--evaluate PROGRAM] [--dict FOLDER] [--scowl FOLDER]
                            [--sizes 10,20,35,50] [--letters a-e] [--list]
                            [--alone] [--floor FILE]

SCOWL sorts English words by how common they are into lists of sizes 10
(the commonest), 20, 35, 50 and larger: english-words.SIZE holds only the
words that no smaller size holds.  Every form of each size (plural, past,
-ing and comparison forms are words of their own there) is looked up, not
translated, by tools/evaluate --lookup-only, one form a line; forms with an
apostrophe ("aren't", "cat's") are left out.  For each size the tool prints
the share of forms without a dictionary reading, and the same share for
sizes 10 and 20 together, whose target is the strictest.

  --letters a-e   only the forms whose first letter (accents dropped) is one
                  of these: "a-e", "abc", "a-c,x"; to share the work by letter
  --list          every form without a reading, one a line: "missing SIZE FORM"
  --alone         translate each form alone too (ASCII forms: the development
                  set reader takes CP949 text) and count those whose Korean
                  is empty or keeps Latin letters, "no Korean alone": function
                  words that pass through alone ("the": nothing, "a": a) are
                  counted apart from the rest; with --list each other one
                  that has a reading is printed, "alone SIZE FORM => OUTPUT"
  --floor FILE    the floor file of data/testset: "scowl-SIZE" there is the
                  minimum share (percent) of the size's forms that have a
                  reading, over all letters; a share below its floor, or a
                  size of --sizes without one, makes the exit status 1

Function words (tools/lexicon/word_frequency.py's list: articles, pronouns,
auxiliaries, prepositions, conjunctions) are counted apart in both figures:
the engine's grammar reads them, and a word that has no Korean alone ("the")
may still be translated in a sentence.

EVALUATE and DICT default to the default build's; SCOWL to
/usr/share/dict/scowl.  Exit status 2 for a usage or file error.
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile
import unicodedata

# The tool reads the lexicon tools' list of function words; it leaves no
# compiled copy of them in the source tree.
sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, ".."))
sys.path.insert(0, os.path.join(HERE, "lexicon"))
from word_frequency import FUNCTION_WORDS  # noqa: E402

SIZES = ["10", "20", "35", "50"]
UNKNOWN_LINE = re.compile(r"^\s+\d+ (\S+)$")
WORDS_LINE = re.compile(r"^words without a dictionary reading: [\d.]+ % \((\d+) of (\d+)\)$")


class Failure(Exception):
    pass


def letter_set(wanted):
    """The initial letters of "a-e", "abc" or "a-c,x" as a set."""
    letters = set()
    for part in wanted.lower().split(","):
        for m in re.finditer(r"([a-z])(?:-([a-z]))?", part):
            first, last = m.group(1), m.group(2) or m.group(1)
            if last < first:
                raise Failure("letters: %s-%s runs backwards" % (first, last))
            letters.update(chr(c) for c in range(ord(first), ord(last) + 1))
    if not letters:
        raise Failure("letters: no letter in %r" % wanted)
    return letters


def initial(form):
    """The first letter of a form, lower case and without its accent."""
    plain = unicodedata.normalize("NFD", form[:1].lower())
    return plain[:1]


def read_forms(path, letters):
    """The forms of a SCOWL list without an apostrophe, those of |letters|
    only when it is given."""
    try:
        with open(path, encoding="utf-8") as f:
            forms = [line.strip() for line in f]
    except OSError as e:
        raise Failure("cannot read %s: %s" % (path, e.strerror))
    forms = [w for w in forms if w and "'" not in w]
    if letters is not None:
        forms = [w for w in forms if initial(w) in letters]
    return forms


def run(command):
    result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                            universal_newlines=True, encoding="utf-8", errors="replace")
    if result.returncode not in (0, 1):
        raise Failure("%s failed (%d): %s" % (command[0], result.returncode,
                                              result.stderr.strip()))
    return result.stdout


def look_up(evaluate, folder, forms, work):
    """(words counted, the forms without a reading) of a look-up of |forms|,
    one a line, by tools/evaluate --lookup-only."""
    if not forms:
        return 0, []
    path = os.path.join(work, "forms.txt")
    with open(path, "w", encoding="utf-8") as f:
        f.write("".join(w + "\n" for w in forms))
    out = run([evaluate, folder, "--lookup-only", "--unknown", str(len(forms) + 1),
               "--text", path])
    counted, missing = None, []
    listing = False
    for line in out.splitlines():
        m = WORDS_LINE.match(line)
        if m:
            counted = int(m.group(2))
        elif line.startswith("most frequent words without"):
            listing = True
        elif listing:
            m = UNKNOWN_LINE.match(line)
            if m:
                missing.append(m.group(1))
            else:
                listing = False
    if counted is None:
        raise Failure("evaluate printed no word count:\n" + out)
    return counted, sorted(missing)


def translate_alone(evaluate, folder, forms, work):
    """{form: its Korean} of each ASCII form translated alone (a development
    set of one form a line, printed by evaluate --show)."""
    forms = [w for w in forms if w.isascii()]
    if not forms:
        return {}
    path = os.path.join(work, "alone.tsv")
    with open(path, "w", encoding="utf-8") as f:
        f.write("".join("alone\t%s\t-\n" % w for w in forms))
    out = run([evaluate, folder, "--dev", path, "--show", "--no-spell"])
    outputs, english = {}, None
    for line in out.splitlines():
        m = re.match(r"^\d+: (.*)$", line)
        if m:
            english = m.group(1)
        elif line.startswith("   = ") or line == "   =":
            if english is not None:
                outputs[english] = line[5:]
            english = None
    missing = [w for w in forms if w not in outputs]
    if missing:
        raise Failure("evaluate gave no translation of %s" % ", ".join(missing[:5]))
    return outputs


def no_korean(output):
    """Whether a translation is empty or keeps Latin letters ("eight": 8 is
    a translation)."""
    return not output.strip() or re.search(r"[A-Za-z]", output) is not None


def percent(part, whole):
    return 100.0 * part / whole if whole else 0.0


def read_floor(path):
    floor = {}
    try:
        with open(path, encoding="utf-8") as f:
            for line in f:
                fields = line.split()
                if len(fields) >= 2 and not line.startswith("#"):
                    floor[fields[0]] = float(fields[1])
    except (OSError, ValueError) as e:
        raise Failure("cannot read the floor file %s: %s" % (path, e))
    return floor


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--evaluate", default=os.path.join(ROOT, "build", "default", "tools",
                                                           "evaluate"))
    parser.add_argument("--dict", default=os.path.join(ROOT, "build", "default", "data", "dict"))
    parser.add_argument("--scowl", default="/usr/share/dict/scowl")
    parser.add_argument("--sizes", default=",".join(SIZES))
    parser.add_argument("--letters")
    parser.add_argument("--list", action="store_true")
    parser.add_argument("--alone", action="store_true")
    parser.add_argument("--floor")
    args = parser.parse_args(argv)
    try:
        return report(args)
    except Failure as e:
        print("scowl_coverage: %s" % e, file=sys.stderr)
        return 2


def report(args):
    letters = letter_set(args.letters) if args.letters else None
    sizes = [s for s in args.sizes.split(",") if s]
    if not os.access(args.evaluate, os.X_OK) or not os.path.isdir(args.dict):
        raise Failure("no evaluate program at %s or dictionary %s" % (args.evaluate, args.dict))
    floor = read_floor(args.floor) if args.floor else {}
    if floor and letters is not None:
        raise Failure("a floor holds the share over all letters: leave --letters out")
    which = "letters %s" % args.letters if letters is not None else "all letters"
    print("SCOWL english-words (%s, forms without an apostrophe):" % which)
    status = 0
    totals = {}
    with tempfile.TemporaryDirectory() as work:
        for size in sizes:
            forms = read_forms(os.path.join(args.scowl, "english-words." + size), letters)
            counted, missing = look_up(args.evaluate, args.dict, forms, work)
            function = [w for w in missing if w.lower() in FUNCTION_WORDS]
            totals[size] = (counted, len(missing))
            print("  size %s: %.2f %% without a dictionary reading (%d of %d)%s"
                  % (size, percent(len(missing), counted), len(missing), counted,
                     ", %d of them function words: %s" % (len(function), " ".join(function))
                     if function else ""))
            if args.alone:
                outputs = translate_alone(args.evaluate, args.dict, forms, work)
                bare = sorted(w for w, out in outputs.items() if no_korean(out))
                passing = [w for w in bare if w.lower() in FUNCTION_WORDS]
                rest = [w for w in bare if w.lower() not in FUNCTION_WORDS]
                print("    translated alone: %.2f %% give no Korean (%d of %d); without the "
                      "function words that pass through alone (%s): %.2f %% (%d)"
                      % (percent(len(bare), len(outputs)), len(bare), len(outputs),
                         " ".join(passing) or "none", percent(len(rest), len(outputs)),
                         len(rest)))
                if args.list:
                    # Those without a reading are listed below.
                    for w in rest:
                        if w not in missing:
                            print("alone %s %s => %s" % (size, w, outputs[w]))
            if args.list:
                for w in missing:
                    print("missing %s %s" % (size, w))
            name = "scowl-" + size
            if args.floor and name not in floor:
                print("floor: no %s in %s" % (name, args.floor))
                status = 1
            elif name in floor:
                covered = 100.0 - percent(len(missing), counted)
                if covered + 1e-9 < floor[name]:
                    print("floor: %s %.2f is below its floor %.2f" % (name, covered, floor[name]))
                    status = 1
                else:
                    print("floor: %s %.2f holds (floor %.2f)" % (name, covered, floor[name]))
    if "10" in totals and "20" in totals:
        counted = totals["10"][0] + totals["20"][0]
        missing = totals["10"][1] + totals["20"][1]
        print("  sizes 10 and 20: %.2f %% without a dictionary reading (%d of %d)"
              % (percent(missing, counted), missing, counted))
    return status


if __name__ == "__main__":
    sys.exit(main())

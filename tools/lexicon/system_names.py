#!/usr/bin/env python3
"""Writes the glossary of the names that the system itself lists.

    tools/lexicon/system_names.py WORDS [--min-count N] [--check]

WORDS is what `evaluate DICT --lookup-only --text FILES... --unknown-context
WORDS` writes for the documentation (tools/doc_coverage.sh passes the options
on): one line a time a word without a reading occurs, "FILE<tab>WORD<tab>
SENTENCE".  Make it with a dictionary built without the output file of this
tool (empty it first), else the names it holds are no longer missed.

A word of small letters becomes a name when the system lists it, as
  - a command in /usr/bin, /usr/sbin, /usr/libexec, /bin or /sbin,
  - the name of a manual page under /usr/share/man/man1 ... man8 (section 2
    and 3: system calls and library functions, memcpy, mmap, snprintf),
  - a package name that `apt-cache pkgnames` prints,
  - a part of such a name between hyphens, dots, plus signs and digits, "lib"
    taken off ("cairo" of libcairo2, "setuptools" of python3-setuptools),
    when it occurs at least ten times,
  - a part of the identifiers that the documentation itself writes, between
    underscores ("strbuf" of strbuf_addf, "xlat" of struct xlat_data), at
    least three times, when it occurs at least ten times as a word of its
    own: the names of a program's own types, functions and subsystems, which
    no list of the system holds (a function, typed in small letters, it is
    never written in capitals),
and it also
  - is no word of English that Hunspell's en_US dictionary knows (less, make,
    find, patch stay words),
  - is no headword of another glossary file (those read as they say),
  - is not rejected in data/system_dictionary/sources/system_names_review.txt
    (the names reviewed and left out, each with its reason),
  - occurs at least N times (2 by default) in WORDS.
The look-up matches a name of small letters to the same word in capitals too,
so a name that the documentation under /usr/share/doc also writes in capitals
as a word of its own (JSON, URL, TCP), at least a quarter as often as in small
letters, is written in capitals when the capitals are the commoner form
(json name JSON) and left out otherwise; a name that the documentation
writes more often with a capital, or inside a sentence with a capital at
least a quarter as often, reads with its capital (eric: Eric, cairo: Cairo).  A function,
a system call or a command (typed in small letters) is left out then: neither
form reads against its writing.

Writes data/system_dictionary/sources/glossary/y_system.txt: "word name
word", a name that reads as it is written, grouped by the list that names it
(manual sections 2 and 3 first, then commands, other manual pages, packages)
and ranked by count inside a group, ties by the word.  The output depends only
on WORDS and the system's lists, so running it twice on one system gives the
same bytes.  --check writes nothing and exits 1 when the file would change.
"""

import argparse
import collections
import glob
import gzip
import os
import re
import subprocess
import sys

import hunspell

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
SOURCES = os.path.join(ROOT, "data", "system_dictionary", "sources")
GLOSSARY = os.path.join(SOURCES, "glossary")
OUTPUT = os.path.join(GLOSSARY, "y_system.txt")
REVIEW = os.path.join(SOURCES, "system_names_review.txt")

DOC_FOLDER = "/usr/share/doc"
# A word of its own in a text: letters with no letter, digit, "_", "/", "." or
# "-" joined to them (not a part of an identifier, a path or a file name).
DOC_WORD = re.compile(rb"(?<![A-Za-z0-9_./-])[A-Za-z]+(?![A-Za-z0-9_/-]|\.[A-Za-z])")
# A word with a capital inside a sentence: after a word of small letters or a
# comma and a blank (not the capital of a sentence's head).
INNER_CAPITALISED = re.compile(rb"(?<=[a-z,] )[A-Z][a-z]+(?![A-Za-z0-9_/-]|\.[A-Za-z])")
CAPITALS_SHARE = 0.25
CAPITALS_MIN_COUNT = 5
COMMAND_FOLDERS = ["/usr/bin", "/usr/sbin", "/usr/libexec", "/bin", "/sbin"]
MAN_FOLDER = "/usr/share/man"
WORD = re.compile(r"[a-z]{2,}")

# The groups of the output, in order, and the comment line before each.
GROUPS = [
    ("calls", "system calls and library functions (manual sections 2 and 3)"),
    ("commands", "commands (/usr/bin, /usr/sbin, /usr/libexec)"),
    ("manual", "names of other manual pages"),
    ("packages", "package names (apt-cache pkgnames)"),
    ("parts", "the parts of package names (cairo of libcairo2, setuptools of\n"
              "# python3-setuptools), met at least %d times" % 10),
    ("identifiers", "the parts of the identifiers that the documentation writes (strbuf of\n"
                    "# strbuf_addf), met at least %d times" % 10),
]
# A part of a package name is a looser sign than a whole name: it needs more
# occurrences.
PART_MIN_COUNT = 10
# A word that is a part of identifiers in the documentation: those
# identifiers, at least.
IDENTIFIER_MIN_COUNT = 3
# An identifier of the documentation's text: parts of letters and digits
# joined by underscores, not a part of a path or a file name.
IDENTIFIER = re.compile(rb"(?<![A-Za-z0-9_./-])[A-Za-z0-9]+(?:_[A-Za-z0-9]+)+(?![A-Za-z0-9_])")
IDENTIFIER_PART = re.compile(rb"[a-z]{3,}")

HEADER = """\
# Glossary, the names that the system itself lists, as the documentation
# under /usr/share/doc writes them: system calls and library functions,
# commands, manual pages and packages of a Debian system that the lexicon
# lacks and that are no English words.  Each reads as it is written and takes
# the particle of its last sound.  Written by tools/lexicon/system_names.py
# (do not edit: review the names in ../system_names_review.txt).
# word pos senses.
"""


def read_counts(path):
    counts = collections.Counter()
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            fields = line.split("\t")
            if len(fields) >= 2 and WORD.fullmatch(fields[1]):
                counts[fields[1]] += 1
    return counts


def read_review(path):
    """The rejected names: the first field of each line that is no comment."""
    rejected = set()
    with open(path, encoding="utf-8") as f:
        for line in f:
            fields = line.split()
            if fields and not fields[0].startswith("#"):
                rejected.add(fields[0])
    return rejected


def glossary_headwords(output):
    """The headwords of every glossary file but |output|, in small letters."""
    words = set()
    for path in sorted(glob.glob(os.path.join(GLOSSARY, "*.txt"))):
        if os.path.abspath(path) == os.path.abspath(output):
            continue
        with open(path, encoding="utf-8") as f:
            for line in f:
                fields = line.split()
                if fields and not line.startswith("#"):
                    words.add(fields[0].lower())
    return words


def system_lists():
    """The names the system lists, by group."""
    commands = set()
    for folder in COMMAND_FOLDERS:
        if os.path.isdir(folder):
            commands.update(os.listdir(folder))
    calls, manual = set(), set()
    for section in range(1, 9):
        for path in glob.glob(os.path.join(MAN_FOLDER, "man%d" % section, "*")):
            match = re.match(r"(.+?)\.(\d)[^.]*(\.gz)?$", os.path.basename(path))
            if not match:
                continue
            (calls if match.group(2) in "23" else manual).add(match.group(1))
    packages = set(subprocess.run(["apt-cache", "pkgnames"], capture_output=True, text=True,
                                  check=True).stdout.split())
    return {"calls": calls, "commands": commands, "manual": manual, "packages": packages,
            "parts": package_parts(packages)}


def package_parts(packages):
    """The parts of the package names of at least three small letters, between
    hyphens, dots, plus signs and digits, "lib" taken off a longer one."""
    parts = set()
    for package in packages:
        for part in re.split(r"[-.+0-9]+", package):
            if part.startswith("lib") and len(part) > 5:
                part = part[3:]
            if len(part) >= 3:
                parts.add(part)
    return parts


def doc_word_counts(folder):
    """The words of their own in the plain text files of |folder| (the files
    that tools/doc_coverage.sh reads), as bytes, counted."""
    counts = collections.Counter()
    names = ("readme", "news", "changelog")
    for root, _, files in sorted(os.walk(folder, followlinks=True)):
        for name in sorted(files):
            lower = name.lower()
            if not (lower.endswith((".txt", ".txt.gz")) or lower.startswith(names)
                    or name == "copyright"):
                continue
            if ".html" in lower or ".pdf" in lower or lower.endswith(
                    (".md", ".md.gz", ".bz2", ".xz")):
                continue
            path = os.path.join(root, name)
            try:
                if lower.endswith(".gz"):
                    with gzip.open(path) as f:
                        data = f.read()
                else:
                    with open(path, "rb") as f:
                        data = f.read()
            except (OSError, EOFError):
                continue
            if b"\0" not in data:
                counts.update(DOC_WORD.findall(data))
                counts.update(b"\t" + word for word in INNER_CAPITALISED.findall(data))
                counts.update(identifier_parts(data))
    return counts


def identifier_parts(data):
    """The parts of small letters of the identifiers in |data|, each once an
    identifier, keyed "_part"."""
    parts = []
    for identifier in IDENTIFIER.findall(data):
        parts.extend(b"_" + part for part in set(identifier.split(b"_"))
                     if IDENTIFIER_PART.fullmatch(part))
    return parts


def identifier_list(doc_counts):
    """The words that are a part of at least IDENTIFIER_MIN_COUNT identifiers
    of the documentation."""
    return {key[1:].decode() for key, count in doc_counts.items()
            if key.startswith(b"_") and count >= IDENTIFIER_MIN_COUNT}


def spelling(word, doc_counts, group):
    """How a name reads: as it is written, in capitals, or None (left out),
    by how often the documentation writes it in capitals.  A function, a
    system call or a command is typed in small letters: never in capitals."""
    small = doc_counts.get(word.encode(), 0)
    capitals = doc_counts.get(word.upper().encode(), 0)
    capitalised = doc_counts.get(word.capitalize().encode(), 0)
    inner = doc_counts.get(b"\t" + word.capitalize().encode(), 0)
    if (capitals < max(CAPITALS_MIN_COUNT, CAPITALS_SHARE * small) and capitalised <= small
            and inner < max(CAPITALS_MIN_COUNT, CAPITALS_SHARE * small)):
        return word
    if group in ("calls", "commands", "identifiers"):
        return None
    if capitals >= max(small, capitalised):
        return word.upper()
    if capitalised > small or inner >= max(CAPITALS_MIN_COUNT, CAPITALS_SHARE * small):
        return word.capitalize()
    return None


def select_names(counts, lists, is_english, held, rejected, min_count):
    """The names to write, by group: [(group, [(word, count), ...]), ...].

    A word goes to the first group of GROUPS whose list holds it."""
    chosen = {group: [] for group, _ in GROUPS}
    for word, count in counts.items():
        if count < min_count or not WORD.fullmatch(word):
            continue
        if word in held or word in rejected or is_english(word):
            continue
        for group, _ in GROUPS:
            if group in ("parts", "identifiers") and count < max(min_count, PART_MIN_COUNT):
                continue
            if word in lists.get(group, ()):
                chosen[group].append((word, count))
                break
    return [(group, sorted(chosen[group], key=lambda item: (-item[1], item[0])))
            for group, _ in GROUPS]


def render(selection, doc_counts):
    lines = [HEADER]
    comments = dict(GROUPS)
    for group, names in selection:
        spelled = [(word, spelling(word, doc_counts, group)) for word, _ in names]
        spelled = [(word, text) for word, text in spelled if text is not None]
        if not spelled:
            continue
        lines.append("\n# %s\n" % comments[group])
        lines.extend("%s name %s\n" % (word, text) for word, text in spelled)
    return "".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("words")
    parser.add_argument("--min-count", type=int, default=2)
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--docs", default=DOC_FOLDER)
    args = parser.parse_args()
    doc_counts = doc_word_counts(args.docs)
    lists = system_lists()
    lists["identifiers"] = identifier_list(doc_counts)
    selection = select_names(read_counts(args.words), lists, hunspell.Speller(),
                             glossary_headwords(OUTPUT), read_review(REVIEW),
                             args.min_count)
    text = render(selection, doc_counts)
    old = open(OUTPUT, encoding="utf-8").read() if os.path.exists(OUTPUT) else None
    if args.check:
        if old != text:
            print("system_names: %s would change" % OUTPUT, file=sys.stderr)
            return 1
        return 0
    with open(OUTPUT, "w", encoding="utf-8") as f:
        f.write(text)
    total = sum(1 for line in text.splitlines() if line and not line.startswith("#"))
    print("system_names: %d names in %s" % (total, os.path.relpath(OUTPUT, ROOT)))
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Counts the compounds of the English text installed on a Debian machine and
writes the most frequent ones, one a line: "count<TAB>compound".

    tools/lexicon/compound_frequency.py [--top N] [--out FILE] [ROOT...]

ROOT defaults to /usr/share/doc (its prose files, as word_frequency.py reads
them) and /usr/share/man (the English manual pages: man1 to man8 directly
under it, troff requests and font escapes dropped).  Counted are:
  - hyphenated compounds of two or three words of letters (read-only,
    built-in, command-line), lower-cased;
  - two nouns in a row that English writes apart (mailing list, user name),
    where WordNet knows both as nouns and the first is no adjective or verb
    form; written "mailing_list", as the glossary spells a blank.
A compound counts at most PER_FILE_CAP times a file.  Ties are broken by the
compound, so the output depends only on the text found.  The list ranks the
compounds that the glossary's x_compounds.txt gives, which are written by
hand: the counts choose, they do not translate.
"""

import argparse
import gzip
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from wordnet import WordNet  # noqa: E402
from word_frequency import (FUNCTION_WORDS, capped_counts, prose_files, read_text,  # noqa: E402
                            write_counts)

DEFAULT_ROOTS = ["/usr/share/doc", "/usr/share/man"]
HYPHENATED = re.compile(r"(?<![\w-])[A-Za-z]{2,}(?:-[A-Za-z]{2,}){1,2}(?![\w-])")
WORDS = re.compile(r"[A-Za-z]+|[^A-Za-z\s]")
PER_FILE_CAP = 5
TROFF_REQUEST = re.compile(r"^\.\S*\s?", re.M)
TROFF_ESCAPE = re.compile(r"\\(f[BIRP]|f\(..|s[-+]?\d|\(..|[-&e|^])")


def manual_pages(root):
    for section in range(1, 9):
        directory = os.path.join(root, "man%d" % section)
        if os.path.isdir(directory):
            for name in sorted(os.listdir(directory)):
                yield os.path.join(directory, name)


def read_manual(path):
    try:
        opener = gzip.open if path.endswith(".gz") else open
        with opener(path, "rb") as f:
            text = f.read().decode("utf-8", errors="replace")
    except OSError:
        return ""
    text = TROFF_ESCAPE.sub(lambda m: "-" if m.group(1) == "-" else " ", text)
    return TROFF_REQUEST.sub("", text)


def texts(roots):
    for root in roots:
        if root.rstrip("/").endswith("/man"):
            for path in manual_pages(root):
                yield read_manual(path)
        else:
            for path in prose_files([root]):
                yield read_text(path)


def noun_pair(first, second, wn):
    """Whether two lower-case words are a noun-noun compound candidate."""
    if first in FUNCTION_WORDS or second in FUNCTION_WORDS:
        return False
    if first not in wn.lemmas["n"] or not (wn.morphy(second, "n")):
        return False
    # A first word that is an adjective (free software) or a verb's form
    # (used files) is no noun modifier.
    return first not in wn.lemmas["a"] and not first.endswith(("ed", "ly"))


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--top", type=int, default=500)
    parser.add_argument("--out", default="-")
    parser.add_argument("roots", nargs="*", default=DEFAULT_ROOTS)
    args = parser.parse_args()
    wn = WordNet()

    def compounds(text):
        for match in HYPHENATED.finditer(text):
            yield match.group(0).lower()
        tokens = [t.lower() if t[0].isalpha() else None for t in WORDS.findall(text)]
        for first, second in zip(tokens, tokens[1:]):
            if first and second and len(first) > 1 and len(second) > 1 and \
                    noun_pair(first, second, wn):
                yield first + "_" + second

    counts, files = capped_counts(texts(args.roots), compounds, PER_FILE_CAP)
    write_counts(counts, args.top, args.out,
                 "# The %d most frequent compounds of %d files under %s,\n"
                 "# counted by tools/lexicon/compound_frequency.py: count<TAB>compound.\n",
                 files, args.roots)


if __name__ == "__main__":
    main()

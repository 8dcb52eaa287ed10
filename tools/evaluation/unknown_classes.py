#!/usr/bin/env python3
"""Sorts the words without a dictionary reading into classes.

    build/default/tools/evaluate DICT --lookup-only --text FILES... \\
        --unknown-context words.tsv
    tools/evaluation/unknown_classes.py words.tsv [--examples N]

Reads the lines "FILE<tab>WORD<tab>SENTENCE" that evaluate --unknown-context
writes (one a time the word occurs) and prints, for each class, how often its
words occur, their share and the N commonest of them (12 by default).  The
classes, tried in this order:

  other language    the word's file is plainly not English: the common
                    function words of German, French or Spanish in it
                    outnumber those of English
  byline            in a line " -- Name <mail>" (what the engine passes
                    through is never looked up, so this counts what is left)
  bug keyword       Closes, LP before a colon
  single letter     e, g, i of "e.g.", "i.e."; x, s...
  capitalised       Xxxx whose small form Hunspell's en_US does not know,
                    at the head of its sentence or inside it (names, mostly)
  known name        Xxxx that Hunspell knows only with its capital (John)
  capitals          an acronym Hunspell does not know (CFLAGS, AIX)
  English word      a word Hunspell knows: missing vocabulary, or a part of a
                    hyphenated token (libfoo-dev, re-enable)
  lower-case other  identifiers, program and package names, abbreviations,
                    misspellings

Hunspell's en_US dictionary is Debian's hunspell-en-us, read through
libhunspell (scripts/install-deps.sh installs both).
"""

import argparse
import collections
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lexicon"))
import hunspell  # noqa: E402

FOREIGN = set("""der die das und ist nicht mit von den für auf ein eine sie wird werden
dem des sich auch oder wenn bei zum zur nach aus wie über unter kann können sind
le la les et est des une pour dans qui que pas sur avec ce sont par du au il ne
el los las por para con una es del se lo como más pero""".split())
ENGLISH = set("the and of to is in for that with this be are it on as by not or from "
              "an".split())
BYLINE = re.compile(r"^--\s.*<[^<>@\s]+@[^<>\s]+>")


class Languages:
    """Whether a file is plainly in another language than English."""

    def __init__(self):
        self.foreign = {}
        self.unread = set()

    def __call__(self, path):
        if path not in self.foreign:
            try:
                with open(path, encoding="utf-8", errors="replace") as f:
                    words = re.findall(r"[a-zäöüßéèêàçñ]+", f.read().lower())
            except OSError:
                # The test needs the text: tools/doc_coverage.sh removes its
                # copies when it ends.
                words = []
                self.unread.add(path)
            other = sum(1 for w in words if w in FOREIGN)
            english = sum(1 for w in words if w in ENGLISH)
            self.foreign[path] = other > english
        return self.foreign[path]


def first_word(word, sentence):
    m = re.match(r"[^A-Za-z]*([A-Za-z]+)", sentence)
    return m is not None and m.group(1) == word


def word_class(path, word, sentence, english, foreign):
    if foreign(path):
        return "other language (file)"
    if BYLINE.match(sentence):
        return "byline"
    if word.lower() in ("closes", "lp") and re.search(r"\b%s:" % word, sentence):
        return "bug keyword"
    if len(word) == 1:
        return "single letter"
    head = "at the head of its sentence" if first_word(word, sentence) else "inside a sentence"
    capital = word[0].isupper() and not word.isupper()
    if capital and not english(word.lower()):
        if english(word):
            return "known name, " + head
        return "capitalised, " + head
    if word.isupper() and not english(word) and not english(word.lower()):
        return "capitals (acronym)"
    if english(word) or english(word.lower()):
        return "English word"
    return "lower-case other"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("file")
    parser.add_argument("--examples", type=int, default=12)
    args = parser.parse_args()
    english, foreign = hunspell.Speller(), Languages()
    counts = collections.Counter()
    words = collections.defaultdict(collections.Counter)
    total = 0
    with open(args.file, encoding="utf-8", errors="replace") as f:
        for line in f:
            parts = line.rstrip("\n").split("\t", 2)
            if len(parts) < 3:
                continue
            path, word, sentence = parts
            c = word_class(path, word, sentence.strip(), english, foreign)
            counts[c] += 1
            words[c][word] += 1
            total += 1
    print("words without a reading: %d" % total)
    for c, n in counts.most_common():
        common = ", ".join("%s %d" % x for x in words[c].most_common(args.examples))
        print("%-40s %8d %6.2f %%  %s" % (c, n, 100.0 * n / max(total, 1), common))
    files = [p for p in foreign.foreign if foreign.foreign[p]]
    print("files plainly in another language: %d of %d" % (len(files), len(foreign.foreign)))
    if foreign.unread:
        print("files that could not be read, so not tested: %d" % len(foreign.unread))
    return 0


if __name__ == "__main__":
    sys.exit(main())

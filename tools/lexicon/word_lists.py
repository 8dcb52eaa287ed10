#!/usr/bin/env python3
"""Writes the lists of English words that the system dictionary must hold.

    tools/lexicon/word_lists.py

Reads, under data/system_dictionary/sources/:
  frequent_words.tsv   the most frequent headwords of the installed prose
                       (tools/lexicon/word_frequency.py)
  not_words.txt        tokens of those lists that are no English words to
                       translate (people's names, abbreviations, fragments)
data/testset/dev.tsv (every word of the development set), and
/work/shared/data/ezcorean-6000.tsv or the file named by $EZCOREAN (the
English glosses of a list of everyday Korean words, MPL 2.0).

Writes everyday_words.txt (the single-word English glosses that WordNet knows
with the gloss's part of speech, one a line, with the source's attribution)
and required_words.txt (frequent, everyday and function words and the words
of the development set, less not_words.txt), one word a line and nothing
else (the test reads it as a text).  The test lexicon_required_words checks
that the engine finds a dictionary reading for each of them.
"""

import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from wordnet import WordNet  # noqa: E402
from word_frequency import FUNCTION_WORDS  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
SOURCES = os.path.join(ROOT, "data", "system_dictionary", "sources")
EZCOREAN = os.environ.get("EZCOREAN", "/work/shared/data/ezcorean-6000.tsv")
POS = {"noun": "n", "verb": "v", "adjective": "a", "adverb": "r"}

ATTRIBUTION = """# The everyday English words behind the glosses of the "ezcorean 6000" word
# list of the kengdic Korean/English dictionary data, compiled by Joe
# Speigle, released under the Mozilla Public License 2.0
# (https://mozilla.org/MPL/2.0/).  Derived by tools/lexicon/word_lists.py:
# the single-word glosses that WordNet 3.0 knows with the same part of
# speech, and proper nouns, one a line.
"""


def everyday_words(wn):
    words = set()
    with open(EZCOREAN, encoding="utf-8") as f:
        for line in f:
            if line.startswith("#"):
                continue
            fields = line.rstrip("\n").split("\t")
            if len(fields) < 4:
                continue
            pos, gloss = fields[1], re.sub(r"\([^)]*\)", "", fields[3])
            for item in re.split(r"[,;/]| or ", gloss):
                word = re.sub(r"^(to|a|an|the|be)\s+", "", item.strip(), flags=re.I)
                if not re.fullmatch(r"[A-Za-z]+", word):
                    continue
                if pos == "proper" and word[0].isupper():
                    words.add(word)
                elif POS.get(pos) and wn.has(word.lower(), POS[pos]):
                    words.add(word.lower())
    return words


def dev_words(wn):
    """The words of the development set's English sentences: lower-cased,
    but kept as written when the lower-case form is no word (names)."""
    words = set()
    with open(os.path.join(ROOT, "data", "testset", "dev.tsv"), encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            for word in re.findall(r"[A-Za-z]+", line.split("\t")[1]):
                lower = word.lower()
                known = lower in FUNCTION_WORDS or any(wn.morphy(lower, p) for p in "nvar")
                words.add(lower if known or word == lower else word)
    return words


def read_words(name, column=0):
    out = []
    with open(os.path.join(SOURCES, name), encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            out.append(line.rstrip("\n").split("\t")[column].split()[0])
    return out


def lexicon_headwords():
    """The headwords of the hand-written and generated entry files."""
    from import_lexicon import curated_headwords, OUTPUT
    heads = curated_headwords()
    with open(OUTPUT, encoding="utf-8") as f:
        for line in f:
            m = re.match(r"((?:\\.|[^(:\\|])+)\(", line)
            if m:
                heads.add(m.group(1))
    return heads


def as_written(word, heads):
    """A word as the lexicon writes it: a name that the frequency count
    lower-cased ("china") with its capital ("China")."""
    if word in heads or word[:1].isupper():
        return word
    for form in (word[:1].upper() + word[1:], word.upper()):
        if form in heads or (len(form) > 3 and form.endswith("s") and form[:-1] in heads):
            return form
    return word


def main():
    wn = WordNet()
    everyday = everyday_words(wn)
    with open(os.path.join(SOURCES, "everyday_words.txt"), "w", encoding="utf-8") as f:
        f.write(ATTRIBUTION)
        for word in sorted(everyday):
            f.write(word + "\n")
    frequent = read_words("frequent_words.tsv", 1)
    excluded = set(read_words("not_words.txt"))
    heads = lexicon_headwords()
    required = {as_written(w, heads)
                for w in (set(frequent) | everyday | FUNCTION_WORDS | dev_words(wn))} - excluded
    with open(os.path.join(SOURCES, "required_words.txt"), "w", encoding="utf-8") as f:
        for word in sorted(required):
            f.write(word + "\n")
    print("%d everyday words, %d required words" % (len(everyday), len(required)),
          file=sys.stderr)


if __name__ == "__main__":
    main()

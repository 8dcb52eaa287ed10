#!/usr/bin/env python3
"""Counts the English words of the text installed on a Debian machine and
writes the most frequent ones, by headword, one a line: "count<TAB>word".

    tools/lexicon/word_frequency.py [--top N] [--out FILE] [ROOT...]

ROOT defaults to /usr/share/common-licenses and /usr/share/doc.  Read are the
prose files: licence texts, copyright files, README, NEWS, TODO, FAQ, and
files ending in .txt, .md, .rst, .html (compressed with gzip or not; HTML tags
and entities are dropped).  Change logs, author lists and program sources are
left out: they are names, versions and code more than prose.

A word is a run of ASCII letters, lower-cased; a form is counted under its
headword: WordNet's lemmas (wordnet-base) through its exception lists and
detachment rules (see headword()), or under itself when it is a
function word of FUNCTION_WORDS below.  Forms that are neither, and single
letters other than "a" and "i", are not counted.  A headword counts at most
PER_FILE_CAP times a file, so that a few large manuals do not stand for the
whole.  Ties are broken by the word, so the output depends only on the text
found.
"""

import argparse
import collections
import gzip
import html
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from wordnet import WordNet  # noqa: E402

DEFAULT_ROOTS = ["/usr/share/common-licenses", "/usr/share/doc"]
PROSE_NAMES = re.compile(r"^(copyright|readme.*|news.*|todo|faq.*)$", re.I)
PROSE_ENDINGS = (".txt", ".md", ".rst", ".html", ".htm")
WORD = re.compile(r"[A-Za-z]+")
TAG = re.compile(r"<[^>]*>")
PER_FILE_CAP = 20

# Words that WordNet does not list: articles, pronouns, prepositions,
# conjunctions, auxiliaries and the like.
FUNCTION_WORDS = set("""
a an the this that these those some any every each all both no another such either neither
i me my mine myself you your yours yourself yourselves he him his himself she her hers herself
it its itself we us our ours ourselves they them their theirs themselves one ones oneself
something someone somebody anything anyone anybody nothing nobody everything everyone everybody
who whom whose what which whoever whatever whichever whomever where when why how whereby wherein
whereas whether
be am is are was were been being have has had having do does did done doing
can could will would shall should may might must ought
not nor and or but if than then so yet because although though unless until while since as
about above across after against along among amid around at before behind below beneath beside
besides between beyond by despite down during except for from in inside into like near of off
on onto out outside over past per regarding round through throughout till to toward towards
under underneath unlike up upon via with within without
here there hereby herein hereof hereto hereunder thereof therein thereto thereby therefore
thus hence also very too only just even still already
""".split())


def prose_files(roots):
    for root in roots:
        for directory, dirs, files in os.walk(root):
            dirs.sort()
            for name in sorted(files):
                plain = name[:-3] if name.endswith(".gz") else name
                if root.endswith("common-licenses") or PROSE_NAMES.match(plain) or \
                        plain.lower().endswith(PROSE_ENDINGS):
                    yield os.path.join(directory, name)


def read_text(path):
    try:
        opener = gzip.open if path.endswith(".gz") else open
        with opener(path, "rb") as f:
            data = f.read()
    except OSError:
        return ""
    text = data.decode("utf-8", errors="replace")
    if re.search(r"\.html?(\.gz)?$", path, re.I):
        text = html.unescape(TAG.sub(" ", text))
    return text


def capped_counts(texts, items, cap):
    """(counts, number of texts): the items that |items|(text) yields, over
    every text, each counted at most |cap| times a text."""
    counts, files = collections.Counter(), 0
    for text in texts:
        files += 1
        for item, count in collections.Counter(items(text)).items():
            counts[item] += min(count, cap)
    return counts, files


def write_counts(counts, top, path, header, files, roots):
    """Writes the |top| largest counts, ties by the word, under |header| (a
    format of the count written, the files read and the roots) to |path|
    ("-": standard output)."""
    ranked = sorted(counts.items(), key=lambda kv: (-kv[1], kv[0]))[:top]
    out = sys.stdout if path == "-" else open(path, "w", encoding="utf-8")
    out.write(header % (len(ranked), files, " and ".join(roots)))
    for word, count in ranked:
        out.write("%d\t%s\n" % (count, word))
    if out is not sys.stdout:
        out.close()


def headword(form, wn, cache):
    """The headword of a form: itself for a function word; otherwise, of the
    WordNet lemmas that the form reduces to under any part of speech, the one
    with the most senses over all parts of speech (so "won" is counted under
    "win", "dumps" under "dump")."""
    if form in cache:
        return cache[form]
    result = None
    if form in FUNCTION_WORDS:
        result = form
    else:
        candidates = []
        for pos in ("n", "v", "a", "r"):
            for lemma in wn.morphy(form, pos):
                if lemma not in candidates:
                    candidates.append(lemma)
        if candidates:
            result = max(candidates, key=lambda w: (sum(wn.senses(w, p) for p in "nvar"),
                                                    w == form))
    cache[form] = result
    return result


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--top", type=int, default=3000)
    parser.add_argument("--out", default="-")
    parser.add_argument("roots", nargs="*", default=DEFAULT_ROOTS)
    args = parser.parse_args()
    wn = WordNet()
    cache = {}

    def words(text):
        for match in WORD.finditer(text):
            form = match.group(0).lower()
            if len(form) == 1 and form not in ("a", "i"):
                continue
            word = headword(form, wn, cache)
            if word is not None:
                yield word

    counts, files = capped_counts((read_text(path) for path in prose_files(args.roots)),
                                  words, PER_FILE_CAP)
    write_counts(counts, args.top, args.out,
                 "# The %d most frequent English headwords of %d prose files under %s,\n"
                 "# counted by tools/lexicon/word_frequency.py: count<TAB>headword.\n",
                 files, args.roots)


if __name__ == "__main__":
    main()

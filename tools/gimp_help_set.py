#!/usr/bin/env python3
"""Builds the GIMP manual's paragraph-aligned test set.

GIMP's user manual is shipped as HTML in English and in Korean, one file per
page with the same file name in both languages (Debian gimp-help-en and
gimp-help-ko, /usr/share/gimp/2.0/help/{en,ko}).  Both are made from the same
DocBook sources, so the n-th paragraph (<p>) of a Korean page is the
translation of the n-th paragraph of the English page, or, where the
translators have not reached it, the English paragraph itself.  The Korean
was written by the manual's own translators, not by this team.

The set holds the pairs:
- of pages whose English and Korean hold the same number of paragraphs (a
  page where they differ is left out whole: its paragraphs cannot be paired
  with certainty);
- that are prose: the English has at least four words besides its
  cross-references ("See also Section 2, “Text”" is a link, not prose), and
  the paragraph is not a figure's or a table's title (<p class="title">);
- whose Korean is really Korean: Hangul dominates its letters (twice the
  Hangul syllables at least as many as the Latin letters), and it holds no
  run of four or more English words copied from the English side (a
  paragraph left half translated, or a cross-reference "7.26절. “Show Layer
  Mask”");
- once each: a paragraph that the manual repeats ("These options are
  described in ...") is kept where it first comes, the pages taken in byte
  order of their file names, and dropped elsewhere.

The pages are split into two halves by a fixed rule: a page whose file name's
SHA-1 digest has an even first byte goes to the development half, an odd one
to the held-out half.  A paragraph is kept in the half of the page where it
first comes, so no paragraph is in both halves.

Each half is written as a test set of tools/evaluate (--dev): a header of
"#" lines, then one paragraph a line, three tab-separated fields: the page's
file name without ".html" (the "domain"), the English, the Korean.  White
space inside a paragraph is collapsed to single spaces.

    tools/gimp_help_set.py [--help-root DIR] [--out DIR]
    tools/gimp_help_set.py --check     # the committed halves are what it makes

The Debian message catalogues (/usr/share/locale) and the Korean Debian FAQ
are kept for an outside check and are not read here.
"""

import argparse
import hashlib
import html.parser
import os
import re
import sys

HELP_ROOT = "/usr/share/gimp/2.0/help"
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(os.path.dirname(HERE), "data", "testset")
HALVES = ("gimp_dev.tsv", "gimp_heldout.tsv")

HANGUL = re.compile("[\uac00-\ud7a3]")
LATIN = re.compile("[A-Za-z]")
ENGLISH_WORD = re.compile(r"[A-Za-z][A-Za-z'-]*")
CROSS_REFERENCE = re.compile(r"\b(?:Section|Chapter) [0-9.]+, “[^”]*”")
MIN_WORDS = 4
MAX_COPIED_RUN = 3

HEADER = """\
# The GIMP manual's paragraphs and the translations of its Korean
# translators, {half}: one paragraph a line, three tab-separated fields:
#
#   page <TAB> English <TAB> Korean
#
# Made by tools/gimp_help_set.py from GIMP's user manual {version} as Debian
# ships it (gimp-help-en, gimp-help-ko); the script says which paragraphs
# are kept and how the pages are split into the development half
# (gimp_dev.tsv) and the held-out half (gimp_heldout.tsv).  Do not edit by
# hand: run the script.  The Korean was written by the manual's
# translators, not by this team: a measure of how the engine's Korean
# compares with people's.  Measure with --paragraphs --mode CDI
# (--figures gimp-dev, --figures gimp-heldout).
# {use}
# Copyright: the GIMP Documentation Team; GNU Free Documentation License
# 1.2 or later, with no Invariant Sections, no Front-Cover Texts and no
# Back-Cover Texts (gimp-help.LICENSE beside this file).
"""

USE = {
    "gimp_dev.tsv": "Look at this half to find what a change should mend; fix the\n"
    "# general case, never a paragraph.",
    "gimp_heldout.tsv": "Never tune on this half: read its figures, not its paragraphs.",
}


class Paragraphs(html.parser.HTMLParser):
    """The paragraphs of a page: (class attribute, text) of each outermost <p>."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.paragraphs = []
        self._depth = 0
        self._text = None
        self._class = ""

    def handle_starttag(self, tag, attrs):
        if tag != "p":
            return
        self._depth += 1
        if self._depth == 1:
            self._text = []
            self._class = dict(attrs).get("class") or ""

    def handle_endtag(self, tag):
        if tag != "p" or self._depth == 0:
            return
        self._depth -= 1
        if self._depth == 0:
            self.paragraphs.append((self._class, " ".join("".join(self._text).split())))
            self._text = None

    def handle_data(self, data):
        if self._text is not None:
            self._text.append(data)


def page_paragraphs(path):
    parser = Paragraphs()
    with open(path, encoding="utf-8") as f:
        parser.feed(f.read())
    parser.close()
    return parser.paragraphs


def copied_run(english, korean):
    """The longest run of consecutive English words of |korean| that comes in
    |english| in the same order."""
    source = " " + " ".join(ENGLISH_WORD.findall(english)) + " "
    best = 0
    # A Korean word between two English words ends a run.
    for run in re.split(r"\S*[\uac00-\ud7a3]\S*", korean):
        words = ENGLISH_WORD.findall(run)
        for i in range(len(words)):
            j = i + best + 1
            while j <= len(words) and " " + " ".join(words[i:j]) + " " in source:
                best = j - i
                j += 1
    return best


def really_korean(english, korean):
    hangul = len(HANGUL.findall(korean))
    latin = len(LATIN.findall(korean))
    return hangul > 0 and 2 * hangul >= latin and copied_run(english, korean) <= MAX_COPIED_RUN


def is_prose(css_class, english):
    return css_class != "title" and len(CROSS_REFERENCE.sub("", english).split()) >= MIN_WORDS


def half_of(page):
    """0 (development) or 1 (held-out): the parity of the first byte of the
    SHA-1 digest of the page's file name."""
    return hashlib.sha1(page.encode("utf-8")).digest()[0] % 2


def build(root):
    """The two halves' lines and the pages left out for unequal paragraphs."""
    halves = ([], [])
    skipped = []
    seen = set()
    english_dir = os.path.join(root, "en")
    korean_dir = os.path.join(root, "ko")
    for page in sorted(os.listdir(english_dir)):
        if not page.endswith(".html"):
            continue
        korean_path = os.path.join(korean_dir, page)
        if not os.path.exists(korean_path):
            continue
        english = page_paragraphs(os.path.join(english_dir, page))
        korean = page_paragraphs(korean_path)
        if len(english) != len(korean):
            skipped.append(page)
            continue
        for (css_class, en), (_, ko) in zip(english, korean):
            if not is_prose(css_class, en) or not really_korean(en, ko):
                continue
            if en in seen:
                continue
            seen.add(en)
            halves[half_of(page)].append("%s\t%s\t%s\n" % (page[: -len(".html")], en, ko))
    return halves, skipped


def manual_version():
    """The Debian version of gimp-help-en, or "(version unknown)"."""
    try:
        with open("/var/lib/dpkg/status", encoding="utf-8") as f:
            status = f.read()
    except OSError:
        return "(version unknown)"
    match = re.search(r"^Package: gimp-help-en\n(?:[^\n]+\n)*?Version: (\S+)", status, re.M)
    return match.group(1) if match else "(version unknown)"


def texts(root):
    halves, skipped = build(root)
    version = manual_version()
    out = {}
    for name, lines in zip(HALVES, halves):
        half = "development half" if name == HALVES[0] else "held-out half"
        out[name] = HEADER.format(half=half, version=version, use=USE[name]) + "".join(lines)
    return out, halves, skipped


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--help-root", default=HELP_ROOT)
    parser.add_argument("--out", default=OUT)
    parser.add_argument("--check", action="store_true",
                        help="compare with the files in --out instead of writing them")
    args = parser.parse_args()
    if not os.path.isdir(os.path.join(args.help_root, "en")) or not os.path.isdir(
            os.path.join(args.help_root, "ko")):
        sys.exit("gimp_help_set: no en/ and ko/ under %s (install gimp-help-en and "
                 "gimp-help-ko)" % args.help_root)
    out, halves, skipped = texts(args.help_root)
    status = 0
    for name, text in out.items():
        path = os.path.join(args.out, name)
        if args.check:
            try:
                with open(path, encoding="utf-8") as f:
                    same = f.read() == text
            except OSError:
                same = False
            if not same:
                print("gimp_help_set: %s is not what the manual makes" % path)
                status = 1
        else:
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    print("development half: %d paragraphs; held-out half: %d; pages left out "
          "(unequal paragraphs): %s" % (len(halves[0]), len(halves[1]), ", ".join(skipped)))
    return status


if __name__ == "__main__":
    sys.exit(main())

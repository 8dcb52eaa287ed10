#!/usr/bin/env python3
"""The Korean of every verb sense is a verb that takes the verb's endings.

A verb's present statement is its stem with ㄴ다 or 는다 (바뀐다, 읽는다).  A
sense whose Korean is a descriptive word (중요하다, 다르다, 충분하다) would come
out as a form Korean does not have (중요한다, 다른다): such a verb is said with
a phrase that is a verb (문제가 되다, 차이가 나다) or with 있다.  Debian's Korean
Hunspell dictionary tells the two apart: it accepts the dictionary form of
both and the present form only of a verb."""

import os
import re
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
from hunspell import KO, Speller  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
ENTRY_FILES = [
    os.path.join(ROOT, "data", "system_dictionary", "generated", "glossary.txt"),
    os.path.join(ROOT, "data", "system_dictionary", "entries.txt"),
]
# Verbs that the Korean dictionary lacks in one form or the other.
NOT_IN_HUNSPELL = {"사재다"}
VERB_LINE = re.compile(r"^([^(|:]+)\((v[ti])[^)]*\):(?:\[[^\]]*\])?([^(:\[]+?) \(([A-Z])")
SENSE_LINE = re.compile(r"^:(?:\[[^\]]*\])?([^(:\[]+?) \(([A-Z])")


def present(word):
    """The plain present statement of a verb in dictionary form."""
    stem = word[:-1]
    code = ord(stem[-1]) - 0xAC00
    if code < 0 or code > 11171:
        return None
    final = code % 28
    if final == 0:  # 바꾸 -> 바꾼다
        return stem[:-1] + chr(ord(stem[-1]) + 4) + "다"
    if final == 8:  # 만들 -> 만든다
        return stem[:-1] + chr(ord(stem[-1]) - 8 + 4) + "다"
    return stem + "는다"


def verb_senses(path):
    """(headword, Korean) of each verb sense of an entry file."""
    head = None
    with open(path, encoding="utf-8") as f:
        lines = f.readlines()
    for line in lines:
        m = VERB_LINE.match(line)
        if m:
            head = m.group(1)
            yield head, m.group(3)
            continue
        if not line.startswith(":"):
            head = None
            continue
        m = SENSE_LINE.match(line)
        if head and m:
            yield head, m.group(1)


class VerbSenses(unittest.TestCase):
    def test_present_forms(self):
        self.assertEqual("바뀐다", present("바뀌다"))
        self.assertEqual("만든다", present("만들다"))
        self.assertEqual("읽는다", present("읽다"))
        self.assertEqual("중요한다", present("중요하다"))

    def test_every_verb_sense_is_a_verb(self):
        ko = Speller(KO, "hunspell-ko")
        wrong = []
        for path in ENTRY_FILES:
            for head, korean in verb_senses(path):
                word = korean.split()[-1]
                if (len(word) < 2 or not word.endswith("다") or word in NOT_IN_HUNSPELL or
                        word.endswith(("있다", "없다", "이다"))):
                    continue
                form = present(word)
                if form and ko(word) and not ko(form):
                    wrong.append("%s: %s (%s)" % (head, korean, form))
        self.assertEqual([], wrong)


if __name__ == "__main__":
    unittest.main()

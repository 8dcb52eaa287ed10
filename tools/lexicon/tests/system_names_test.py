#!/usr/bin/env python3
"""The choice of tools/lexicon/system_names.py: which words the system's lists
make names, in which group and order, and the review file and the glossary
text it writes."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import system_names  # noqa: E402

LISTS = {
    "calls": {"memcpy", "mmap", "stat"},
    "commands": {"dselect", "mmap", "less", "gawk"},
    "manual": {"sysfs"},
    "packages": {"doxygen", "hunspell", "gawk", "le"},
    "parts": {"cairo", "pixman"},
    "identifiers": {"strbuf", "xlat", "cairo"},
}
ENGLISH = {"less", "stat"}


def select(counts, held=(), rejected=(), min_count=2):
    return system_names.select_names(counts, LISTS, lambda w: w in ENGLISH, set(held),
                                     set(rejected), min_count)


class Selection(unittest.TestCase):
    def test_groups_and_order(self):
        counts = {"memcpy": 30, "mmap": 40, "dselect": 5, "sysfs": 7, "doxygen": 9,
                  "hunspell": 9, "cairo": 12,
                  "pixman": 9,  # a part of a package name needs ten
                  "strbuf": 10, "xlat": 9}  # so does a part of identifiers
        self.assertEqual([("calls", [("mmap", 40), ("memcpy", 30)]),
                          ("commands", [("dselect", 5)]),
                          ("manual", [("sysfs", 7)]),
                          ("packages", [("doxygen", 9), ("hunspell", 9)]),
                          ("parts", [("cairo", 12)]),
                          ("identifiers", [("strbuf", 10)])],
                         select(counts))

    def test_words_left_out(self):
        counts = {"less": 50, "stat": 50,  # English words
                  "gawk": 20,  # held by another glossary file
                  "le": 20,  # reviewed and rejected
                  "memcpy": 1,  # too rare
                  "blorp": 9,  # listed nowhere
                  "Doxygen": 9, "mm-ap": 9}  # not a word of small letters
        chosen = select(counts, held={"gawk"}, rejected={"le"})
        self.assertEqual([], [name for _, names in chosen for name in names])

    def test_render(self):
        docs = {b"mmap": 50, b"MMAP": 2, b"json": 10, b"JSON": 30, b"tcp": 40, b"TCP": 12,
                b"putc": 10, b"PUTC": 30, b"eric": 10, b"Eric": 40,
                b"cairo": 40, b"Cairo": 12, b"\tCairo": 10}
        text = system_names.render([("calls", [("mmap", 40), ("putc", 9)]), ("commands", []),
                                    ("manual", []),
                                    ("packages", [("doxygen", 9), ("json", 9), ("tcp", 9), ("eric", 9),
                                                  ("cairo", 9)]),
                                    ("parts", []),
                                    ("identifiers", [("strbuf", 12), ("ret", 12)])],
                                   {**docs, b"strbuf": 20, b"ret": 20, b"RET": 19})
        self.assertTrue(text.startswith("# Glossary"))
        lines = [line for line in text.splitlines() if line and not line.startswith("#")]
        # Capitals commoner than small letters: the name in capitals, but a
        # function is left out; common but rarer: left out.
        # A part of identifiers is code, typed in small letters: never in
        # capitals (ret, written RET as often, is left out).
        self.assertEqual(["mmap name mmap", "doxygen name doxygen", "json name JSON",
                          "eric name Eric", "cairo name Cairo", "strbuf name strbuf"], lines)
        self.assertNotIn("commands (", text)

    def test_package_parts(self):
        self.assertEqual({"cairo", "python", "setuptools", "foo", "utils", "lib", "libz"},
                         system_names.package_parts({"libcairo2", "python3-setuptools",
                                                     "foo-utils", "lib", "x11", "libz"}))

    def test_doc_words(self):
        with tempfile.TemporaryDirectory() as folder:
            with open(os.path.join(folder, "README"), "w", encoding="utf-8") as f:
                f.write("Use JSON and json, not foo.json, json_x or /a/json; JSON.\n"
                        "Cairo is in Egypt, near Cairo, see Cairo.\n")
            with open(os.path.join(folder, "notes.html"), "w", encoding="utf-8") as f:
                f.write("JSON JSON JSON\n")
            with open(os.path.join(folder, "NEWS"), "w", encoding="utf-8") as f:
                f.write("Use strbuf_addf and strbuf_add(x) on a strbuf; see\n"
                        "src/strbuf_io.c and STRBUF_INIT, str_buf.\n")
            counts = system_names.doc_word_counts(folder)
            # The identifiers that hold it, each once: not the path, not
            # a part of capitals or shorter than three letters.
            self.assertEqual(2, counts[b"_strbuf"])
            self.assertEqual(1, counts[b"_addf"])
            self.assertEqual(0, counts[b"_io"] + counts[b"_STRBUF"] + counts[b"_INIT"])
            self.assertEqual(1, counts[b"_str"])
            self.assertEqual(1, counts[b"_add"])
            self.assertEqual({"strbuf"},
                             system_names.identifier_list({b"_strbuf": 3, b"_addf": 2,
                                                           b"strbuf": 9}))
            self.assertEqual(2, counts[b"JSON"])
            self.assertEqual(1, counts[b"json"])
            self.assertEqual(3, counts[b"Cairo"])
            self.assertEqual(2, counts[b"\tCairo"])  # not the head's

    def test_review_and_counts_files(self):
        with tempfile.TemporaryDirectory() as folder:
            review = os.path.join(folder, "review.txt")
            with open(review, "w", encoding="utf-8") as f:
                f.write("# a comment\nle  French article\n\nsia  Italian\n")
            self.assertEqual({"le", "sia"}, system_names.read_review(review))
            words = os.path.join(folder, "words.tsv")
            with open(words, "w", encoding="utf-8") as f:
                f.write("a\tmmap\tUse mmap.\nb\tmmap\tmmap it.\nb\tJ\tJ.\nb\tx86\tx\n")
            self.assertEqual({"mmap": 2}, dict(system_names.read_counts(words)))

    def test_the_review_file_of_the_tree_reads(self):
        rejected = system_names.read_review(system_names.REVIEW)
        self.assertIn("le", rejected)
        self.assertNotIn("Names", rejected)  # the header comment


if __name__ == "__main__":
    unittest.main()

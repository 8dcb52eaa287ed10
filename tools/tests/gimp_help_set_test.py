#!/usr/bin/env python3
"""The choice and the split of the GIMP manual's paragraphs
(tools/gimp_help_set.py), on a small manual of three pages."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import gimp_help_set  # noqa: E402

PAGE = """<?xml version="1.0" encoding="UTF-8"?>
<html xmlns="http://www.w3.org/1999/xhtml"><body>%s</body></html>
"""


def write_page(root, language, name, paragraphs):
    folder = os.path.join(root, language)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "w", encoding="utf-8") as f:
        f.write(PAGE % "\n".join(paragraphs))


class Choice(unittest.TestCase):
    def test_really_korean(self):
        for english, korean, kept in [
            ("Use an alternate system gimprc file.", "다른 시스템의 gimprc 파일을 사용합니다.", True),
            # Left in English, or half translated, or a cross-reference.
            ("Select the layer.", "Select the layer.", False),
            ("Section 7.26, “Show Layer Mask”", "7.26절. “Show Layer Mask”", False),
            ("Please see Section 5.2, “Tool Preset Editor”, for more.",
             "더 자세한 것은 Section 5.2, “Tool Preset Editor”를 보십시오.", False),
            # English words of its own, not copied runs, are Korean enough.
            ("The modes are Dark, Gray, Light, and System.",
             "모드에는 Dark, Gray, Light, 그리고 System이 있습니다.", True),
        ]:
            self.assertEqual(kept, gimp_help_set.really_korean(english, korean), korean)

    def test_prose(self):
        for css_class, english, prose in [
            ("", "The crop tool removes borders.", True),
            ("title", "Figure 14.127. The crop tool dialog", False),
            ("", "Too short here.", False),
            ("", "Section 3, “Blur Filters”", False),
            ("", "See also Section 2, “Grids and Guides”.", False),
            ("", "See Section 2, “Grids and Guides”, for the grid's options.", True),
        ]:
            self.assertEqual(prose, gimp_help_set.is_prose(css_class, english), english)

    def test_copied_run(self):
        self.assertEqual(3, gimp_help_set.copied_run("click the OK button now",
                                                     "the OK button 을 누릅니다 now"))
        self.assertEqual(0, gimp_help_set.copied_run("one two", "하나 둘"))

    def test_halves_by_file_name(self):
        # The rule is the digest's parity; both halves receive pages.
        names = ["page%d.html" % i for i in range(40)]
        halves = {gimp_help_set.half_of(n) for n in names}
        self.assertEqual({0, 1}, halves)
        self.assertEqual(gimp_help_set.half_of("gimp-tool-crop.html"),
                         gimp_help_set.half_of("gimp-tool-crop.html"))


class Build(unittest.TestCase):
    def test_pairs_kept_once_in_order(self):
        with tempfile.TemporaryDirectory() as root:
            repeated_en = "<p>These options are described in the tools section.</p>"
            repeated_ko = "<p>이 옵션들은 도구 절에 설명되어 있습니다.</p>"
            write_page(root, "en", "a.html", [
                '<p class="title"><strong>Figure 1. The crop tool</strong></p>',
                "<p>The crop tool\n   removes <em>borders</em> of an image.</p>",
                "<p>Too short.</p>",
                repeated_en,
                "<p>This paragraph was never translated.</p>",
            ])
            write_page(root, "ko", "a.html", [
                '<p class="title"><strong>그림 1. 자르기 도구</strong></p>',
                "<p>자르기 도구는 이미지의 <em>테두리</em>를 없앱니다.</p>",
                "<p>너무 짧습니다.</p>",
                repeated_ko,
                "<p>This paragraph was never translated.</p>",
            ])
            write_page(root, "en", "b.html", [repeated_en, "<p>Paint with a soft brush here.</p>"])
            write_page(root, "ko", "b.html", [repeated_ko, "<p>여기서 부드러운 붓으로 칠합니다.</p>"])
            # Paragraphs that cannot be paired: the page is left out.
            write_page(root, "en", "c.html", ["<p>One paragraph of English prose.</p>"])
            write_page(root, "ko", "c.html", ["<p>영어 문단 하나.</p>", "<p>덧붙은 문단.</p>"])
            halves, skipped = gimp_help_set.build(root)
        self.assertEqual(["c.html"], skipped)
        lines = sorted(halves[0] + halves[1])
        self.assertEqual([
            "a\tThe crop tool removes borders of an image.\t자르기 도구는 이미지의 테두리를 없앱니다.\n",
            "a\tThese options are described in the tools section.\t이 옵션들은 도구 절에 설명되어 있습니다.\n",
            "b\tPaint with a soft brush here.\t여기서 부드러운 붓으로 칠합니다.\n",
        ], lines)
        # Each line is in the half of its page.
        for line in halves[0]:
            self.assertEqual(0, gimp_help_set.half_of(line.split("\t")[0] + ".html"))
        for line in halves[1]:
            self.assertEqual(1, gimp_help_set.half_of(line.split("\t")[0] + ".html"))


if __name__ == "__main__":
    unittest.main()

#!/usr/bin/env python3
"""Tables of the rules of tools/lexicon/derivations.py and of the computing
senses that import_lexicon.py merges."""

import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import derivations  # noqa: E402
import import_lexicon  # noqa: E402


class EnglishForms(unittest.TestCase):
    def test_ly_forms(self):
        for adjective, adverb in [("important", "importantly"), ("happy", "happily"),
                                  ("simple", "simply"), ("basic", "basically"),
                                  ("public", "publicly"), ("full", "fully"),
                                  ("true", "truly"), ("gray", "grayly")]:
            self.assertEqual(adverb, derivations.ly_form(adjective), adjective)

    def test_ion_forms(self):
        self.assertEqual(["normalization"], derivations.ion_forms("normalize"))
        self.assertEqual(["deletion"], derivations.ion_forms("delete"))
        self.assertEqual(["selection"], derivations.ion_forms("select"))
        self.assertEqual([], derivations.ion_forms("process"))  # no procession

    def test_regular_plurals(self):
        # An abbreviation in -y said letter by letter takes -s (ttys), a word
        # in consonant and -y takes -ies.
        for noun, plural in [("tty", "ttys"), ("baby", "babies"), ("day", "days"),
                             ("box", "boxes"), ("epoch", "epochs"), ("hero", "heroes"),
                             ("file", "files")]:
            self.assertEqual(plural, import_lexicon.regular_plural(noun), noun)


class Comparison(unittest.TestCase):
    """The comparative and superlative codes of an adjective (the entry's
    inflection codes: 11 -er/-est, 22 -r/-st, 33 -ier/-iest, 44 the last letter
    doubled; "" compared with more and most)."""

    @classmethod
    def setUpClass(cls):
        cls.wn = import_lexicon.WordNet()

    def test_codes(self):
        rows = [
            ("tall", True, "11"), ("large", True, "22"), ("happy", True, "33"),
            ("big", True, "44"), ("narrow", True, "11"), ("careful", True, ""),
            # Two syllables in a consonant and -le or -er, of degree.
            ("gentle", True, "22"), ("subtle", True, "22"), ("clever", True, "11"),
            ("tender", True, "11"),
            # A relation (이전의) has no degree; -able is compared with more.
            ("former", False, ""), ("double", False, ""), ("capable", True, ""),
            # The comparative is a noun of its own: stapler, utterer.
            ("staple", True, ""), ("utter", True, ""),
        ]
        for word, gradable, codes in rows:
            self.assertEqual(codes, import_lexicon.comparison_codes(word, self.wn, gradable),
                             word)


class KoreanForms(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.spelling = derivations.KoreanSpelling()

    @classmethod
    def tearDownClass(cls):
        cls.spelling.close()

    def test_adverbs(self):
        rows = [
            ("중요하다", None, "중요하게"),
            ("절대적이다", None, "절대적으로"),
            ("익명이다", "T", "익명으로"),
            ("자유롭다", None, "자유롭게"),
            ("자신 있다", None, "자신 있게"),
            ("재미있다", None, "재미있게"),
            ("이름 없다", None, "이름 없이"),
            # A verb's sense gives no adverb: concernedly is not 걱정하게.
            ("걱정하다", None, None),
            ("호환되다", None, None),
            # Nouns that modify as they stand, and 의 forms.
            ("경제", "x", None),
            ("알파벳의", None, None),
            ("화가 나다", None, None),
        ]
        for text, cls, adverb in rows:
            self.assertEqual(adverb, derivations.adverb_of(text, cls, self.spelling), text)

    def test_action_nouns(self):
        rows = [("설치하다", "설치"), ("마운트를 해제하다", "마운트 해제"), ("읽다", None),
                ("앞에 붙이다", None), ("구부러지다", None)]
        for text, noun in rows:
            self.assertEqual(noun, derivations.action_noun_of(text), text)

    def test_dictionary_forms_of_hand_written_adjectives(self):
        rows = [("중요한", "h", "중요하다"), ("어려운", "b", "어렵다"), ("좋은", "k", "좋다"),
                ("재미있는", "k", "재미있다"), ("긴", "l", "길다"), ("바쁜", "u", "바쁘다"),
                ("다른", "e", "다르다"), ("빨간", "f", "빨갛다"), ("큰", "u", "크다"),
                ("진짜의", "N", None)]
        for form, letter, dictionary in rows:
            self.assertEqual(dictionary, derivations.dictionary_form(form, letter), form)


class Inflection(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        from wordnet import WordNet
        cls.wn = WordNet()

    def test_verb_forms(self):
        irregular = import_lexicon.read_irregular()
        rows = [
            # past, past participle, third person, -ing
            ("remap", ("remapped", "remapped", "remaps", "remapping")),
            ("reformat", ("reformatted", "reformatted", "reformats", "reformatting")),
            ("redraw", ("redrew", "redrawn", "redraws", "redrawing")),
            ("unset", ("unset", "unset", "unsets", "unsetting")),
            ("resend", ("resent", "resent", "resends", "resending")),
            # Verbs WordNet knows keep its spelling; unknown stems change nothing.
            ("reset", ("reset", "reset", "resets", "resetting")),
            ("unmount", ("unmounted", "unmounted", "unmounts", "unmounting")),
            ("recheck", ("rechecked", "rechecked", "rechecks", "rechecking")),
            ("refactor", ("refactored", "refactored", "refactors", "refactoring")),
            # WordNet knows the verb but not its forms: they double as the stem's.
            ("resubmit", ("resubmitted", "resubmitted", "resubmits", "resubmitting")),
            ("recommit", ("recommitted", "recommitted", "recommits", "recommitting")),
            # Irregular stems where WordNet lists the forms, and only there.
            ("misunderstand", ("misunderstood", "misunderstood", "misunderstands",
                               "misunderstanding")),
            ("relay", ("relayed", "relayed", "relays", "relaying")),
            ("delight", ("delighted", "delighted", "delights", "delighting")),
            # Other first parts before an irregular verb whose forms WordNet
            # spells, never one letter (plead is no p + lead).
            ("foresee", ("foresaw", "foreseen", "foresees", "foreseeing")),
            ("withstand", ("withstood", "withstood", "withstands", "withstanding")),
            ("befall", ("befell", "befallen", "befalls", "befalling")),
            ("plead", ("pleaded", "pleaded", "pleads", "pleading")),
            # One syllable, one short vowel: the last consonant doubles.
            ("spam", ("spammed", "spammed", "spams", "spamming")),
            ("grok", ("grokked", "grokked", "groks", "grokking")),
            ("stop", ("stopped", "stopped", "stops", "stopping")),
            ("fix", ("fixed", "fixed", "fixes", "fixing")),
            ("need", ("needed", "needed", "needs", "needing")),
            # A verb in -e that keeps it before -ing, where dropping it
            # would spell another verb (singing is sing's).
            ("singe", ("singed", "singed", "singes", "singeing")),
            ("saute", ("sauteed", "sauteed", "sautes", "sauteing")),
            # A compound WordNet lists no forms for doubles as its last verb;
            # one that ends in a verb of three letters does not (relogin).
            ("bootstrap", ("bootstrapped", "bootstrapped", "bootstraps", "bootstrapping")),
            ("hotplug", ("hotplugged", "hotplugged", "hotplugs", "hotplugging")),
            ("resubmit", ("resubmitted", "resubmitted", "resubmits", "resubmitting")),
            ("relogin", ("relogined", "relogined", "relogins", "relogining")),
            # Only where the part before that verb is a word of its own:
            # splinter does not end in inter, nor chagrin in grin.
            ("splinter", ("splintered", "splintered", "splinters", "splintering")),
            ("chagrin", ("chagrined", "chagrined", "chagrins", "chagrining")),
            ("develop", ("developed", "developed", "develops", "developing")),
        ]
        for verb, forms in rows:
            self.assertEqual(forms, import_lexicon.verb_forms(verb, self.wn, irregular), verb)

    def test_comparison_codes(self):
        # Two syllables in -ow compare in -er as one syllable does.
        rows = [("narrow", "11"), ("shallow", "11"), ("small", "11"), ("happy", "33"),
                ("big", "44"), ("wide", "22"), ("important", ""), ("yellow", "11")]
        for adjective, codes in rows:
            self.assertEqual(codes, import_lexicon.comparison_codes(adjective, self.wn),
                             adjective)


class ComputingSenses(unittest.TestCase):
    def test_a_marked_sense_takes_the_place_of_the_same_korean(self):
        merged = import_lexicon.merge_field_senses(["[THING]프록시", "[HUMAN]대리"],
                                                   ["[THING,COMPUTING]프록시"])
        self.assertEqual(["[THING,COMPUTING]프록시", "[HUMAN]대리"], merged)

    def test_a_new_marked_sense_comes_last(self):
        merged = import_lexicon.merge_field_senses(["가지", "지점"], ["[COMPUTING]브랜치"])
        self.assertEqual(["가지", "지점", "[COMPUTING]브랜치"], merged)

    def test_only_a_line_of_marked_senses_adds_to_a_word(self):
        self.assertTrue(import_lexicon.field_senses_only("[COMPUTING]브랜치"))
        self.assertTrue(import_lexicon.field_senses_only("[THING,COMPUTING]커널"))
        self.assertFalse(import_lexicon.field_senses_only("[COMPUTING]브랜치; 가지"))
        self.assertFalse(import_lexicon.field_senses_only("[THING]커널"))

    def test_verbs_and_adjectives_carry_the_mark(self):
        from wordnet import WordNet
        wn = WordNet()
        nouns = import_lexicon.NounFeatures(wn.dir)
        lines = import_lexicon.entry_lines("unmount", "vt", ["[COMPUTING]마운트를 해제하다"], wn,
                                           nouns, {})
        self.assertEqual(["unmount(vt,1121):[COMPUTING]마운트를 해제하다 (H)::[SN][ON]"], lines)


class VerbAdnominalAdjectives(unittest.TestCase):
    """An adjective that Korean says with a verb's present adnominal (불타는,
    도움이 되는) conjugates as that verb when predicated (k), where a noun
    that modifies as it stands takes the copula (x); an adjective in 된 is
    the state a change left, said by its 되다 verb's past."""

    def test_classes(self):
        from wordnet import WordNet
        wn = WordNet()
        nouns = import_lexicon.NounFeatures(wn.dir)
        for word, sense, line in [
                ("helpful", "도움이 되는 (x)", "helpful(a):도움이 되는 (k)"),
                ("branchless", "분기 없는 (x)", "branchless(a):분기 없는 (k)"),
                ("economic", "경제 (x)", "economic(a):경제 (x)"),
                ("orphaned", "고아가 되다", "orphaned(a):고아가 된 (k > 고아가 되다 K)")]:
            lines = import_lexicon.entry_lines(word, "a", [sense], wn, nouns, {},
                                               states=import_lexicon.read_result_states())
            self.assertEqual([line], lines, word)

class NamePlurals(unittest.TestCase):
    def test_names_of_several_words_take_the_plural_of_their_noun(self):
        # "General Public Licenses" is read as the singular's name; an acronym
        # takes -s; a name of one word, or one ending in a plural or in no
        # noun, has no plural of its own.
        from wordnet import WordNet
        wn = WordNet()
        nouns = import_lexicon.NounFeatures(wn.dir)
        for name, line in [
                ("General Public License",
                 "General Public License(n: nams,2):일반 공중 사용 허가서"),
                ("Software Box", "Software Box(n: nams,1):일반 공중 사용 허가서"),
                ("URL", "URL(n: nams,2):일반 공중 사용 허가서"),
                ("Creative Commons", "Creative Commons(n: nams):일반 공중 사용 허가서"),
                ("Debian", "Debian(n: nams):일반 공중 사용 허가서")]:
            self.assertEqual([line], import_lexicon.entry_lines(
                name, "name", ["일반 공중 사용 허가서"], wn, nouns, {}), name)


class NounPlurals(unittest.TestCase):
    def test_regular_plurals(self):
        # A final ch said as k takes -s; the others take -es.
        for noun, form in [("epoch", "epochs"), ("stomach", "stomachs"), ("tech", "techs"),
                           ("branch", "branches"), ("patch", "patches"), ("box", "boxes"),
                           ("policy", "policies"), ("key", "keys"), ("hero", "heroes")]:
            self.assertEqual(form, import_lexicon.regular_plural(noun), noun)


class OwnPassives(unittest.TestCase):
    def test_negated_verbs_keep_the_negation_outside(self):
        passives = {"닫다": "닫히다"}
        for active, passive in [("사용을 권장하지 않다", "사용이 권장되지 않다"),
                                ("허용하지 않다", "허용되지 않다"),
                                ("문을 닫지 않다", "문이 닫히지 않다"),
                                ("데이터를 저장하지 않다", "데이터가 저장되지 않다"),
                                ("믿지 않다", None), ("권장하다", None)]:
            self.assertEqual(passive, import_lexicon.negated_passive(active, passives), active)

    def test_marks_of_several_words(self):
        passives = import_lexicon.read_passives()
        self.assertEqual("보이다", passives["보여 주다"])
        self.assertEqual(" > 사용이 금지되다 K",
                         import_lexicon.passive_mark("사용을 금지하다", "사용이_금지되다", {}))
        self.assertEqual(" > 보이다 K", import_lexicon.passive_mark("보여 주다", None, passives))
        self.assertEqual(" > 허용되지 않다 K",
                         import_lexicon.passive_mark("허용하지 않다", None, passives))
        self.assertEqual("", import_lexicon.passive_mark("만들다", None, passives))


class NegatedAdjectives(unittest.TestCase):
    """An adjective that Korean says as a negated verb modifies its noun with
    않는 when the verb is an action, with 않은 when it says a state."""

    GLOSSARY = [("g", n, fields) for n, fields in enumerate([
        ("match", "vi", "일치하다"), ("distinguish", "vt", "구별하다"),
        ("read", "vt", "읽다"), ("use", "vt", "쓰다"),
        ("matter", "vi", "중요하다"), ("important", "a", "중요하다"),
        ("significant", "a", "중요하다"), ("functional", "a", "작동하다"),
        ("confirm", "vt", "확인하다"), ("equal", "a", "같다"),
    ])]

    def setUp(self):
        import tempfile
        hand = tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False,
                                           encoding="utf-8")
        # A headword line and a sense line after it; a noun does not count.
        hand.write("work(vi):일하다 (H)::[SN]\n:작동하다 (H)::[SN<\"machine\">]\n"
                   "work(n):[ACTION]일\n:작동하다\n")
        hand.close()
        self.addCleanup(os.unlink, hand.name)
        self.hand = hand.name
        self.actions = import_lexicon.action_verbs(self.GLOSSARY, [hand.name],
                                                   {"쓰다": "쓰이다"})

    def test_hand_entries_give_verb_senses(self):
        self.assertEqual([("vi", "일하다"), ("vi", "작동하다")],
                         import_lexicon.hand_verb_senses([self.hand]))

    def test_adnominals(self):
        for word, text, form in [
                # An intransitive action, or one whose object the text says.
                ("nonmatching", "일치하지 않다", "일치하지 않는"),
                ("caseless", "대소문자를 구별하지 않다", "대소문자를 구별하지 않는"),
                # Said by verb entries (work) more than by adjectives.
                ("nonworking", "작동하지 않다", "작동하지 않는"),
                # A transitive verb with no object: the noun is its object.
                ("unread", "읽지 않다", None),
                # A descriptive verb, a passive, a 되다 verb: a state.
                ("unimportant", "중요하지 않다", None),
                ("unequal", "같지 않다", None),
                ("unwritten", "쓰이지 않다", None),
                # What cannot happen to the noun, said by a passive.
                ("unusable", "쓰이지 않다", "쓰이지 않는"),
                ("unconfirmed", "확인되지 않다", None),
                # An English past participle says the state it is left in.
                ("unmatched", "일치하지 않다", None),
                # No negation.
                ("matching", "일치하다", None)]:
            self.assertEqual(form, import_lexicon.negated_adnominal(word, text, self.actions),
                             word)


if __name__ == "__main__":
    unittest.main()

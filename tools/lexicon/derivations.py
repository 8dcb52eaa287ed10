"""Words derived by rule from the glossary's adjectives and verbs: the -ly
adverbs of adjectives (important -> importantly: 중요하게), the -ing nouns of
verbs (install -> installing: 설치) and the -ion nouns of verbs whose Korean
is a noun and 하다 (delete -> deletion: 삭제).

A derived word is written only where English has it (WordNet 3.0 knows it as
an adverb whose commonest sense is derived from the adjective, or a noun,
an -ing noun as one met in its tagged texts; an -ing or -ion noun also has to name an act, a process
or an event in its commonest sense, so building and meeting stay out) and
where Korean says it by rule:

  adverbs   X적이다 -> X적으로; X하다 and other adjectives in 다 -> X하게,
            X게; a noun and the copula (익명이다) -> the noun and 으로/로;
            N 있다 -> N 있게; N 없다 -> N 없이.  A sense whose Korean is a
            verb (Debian's Korean Hunspell dictionary takes its present
            adnominal form 걱정하는) gives no adverb: concernedly is not
            걱정하게.  A noun sense in 의 or (x) gives none either.
  -ing, -ion  X하다 -> X (설치하다 -> 설치); N을 X하다 -> N X (마운트를 해제하다
            -> 마운트 해제); the -ing noun of any other verb is left to the
            hand-written entries: a 기 noun (울리기) took the place of the
            participle before a noun ("the ringing bell": 울리는 종), and an
            -ing spelling may be another verb's (singe, sing: singing).

The hand-written adjectives (entries.txt, curated/) give their -ly adverbs
too (happy -> happily: 행복하게).  The word is left out when the hand-written entries or the glossary give it
under any part of speech: a word written by hand is never overwritten.
"""

import re

import hunspell
import korean
from wordnet import Pertainyms

HUNSPELL_KO = hunspell.KO
# The lexicographer files whose nouns name an act: an -ing or -ion noun is
# the act of its verb only when its commonest sense lies in one of them.
ACT_LEXFILES = {"noun.act", "noun.process", "noun.event", "noun.communication",
                "noun.cognition"}
MAX_SENSES = 3


class KoreanSpelling(hunspell.Speller):
    """Debian's Korean Hunspell dictionary (hunspell-ko) through libhunspell."""

    def __init__(self, base=HUNSPELL_KO):
        super().__init__(base, "hunspell-ko")

    def accepts(self, word):
        return self(word)


# ---- English forms ------------------------------------------------------------

def ly_form(word):
    """The -ly adverb of an adjective as English spells it."""
    if word.endswith("ic") and word != "public":
        return word + "ally"
    if re.search(r"[^aeiou]le$", word):
        return word[:-1] + "y"
    if word.endswith("ll"):
        return word + "y"
    if word.endswith("ue"):
        return word[:-1] + "ly"
    if len(word) > 1 and word.endswith("y") and word[-2] not in "aeiou":
        return word[:-1] + "ily"
    return word + "ly"


ION_RULES = [  # verb ending -> noun ending, the first that WordNet knows wins
    ("ize", "ization"), ("ify", "ification"), ("ate", "ation"), ("ete", "etion"),
    ("ute", "ution"), ("ect", "ection"), ("ict", "iction"), ("ibe", "iption"),
    ("uce", "uction"),
]


def ion_forms(verb):
    return [verb[: len(verb) - len(end)] + noun for end, noun in ION_RULES
            if verb.endswith(end)]


# ---- Korean forms -----------------------------------------------------------

def adverb_of(text, cls, spelling):
    """The Korean adverb of an adjective sense (dictionary form), or None."""
    if cls in ("x", "N") or text.endswith("의"):
        return None
    words = text.split()
    last = words[-1]
    if len(words) == 2 and not re.search(r"[이가을를은는에]$", words[0]):
        if last == "있다":
            return words[0] + " 있게"
        if last == "없다":
            return words[0] + " 없이"
    if len(words) != 1 or not re.fullmatch(r"[가-힣]+다", last):
        return None
    if last.endswith("적이다"):
        return last[:-2] + "으로"
    if last.endswith(("있다", "없다")) and len(last) > 2:
        return last[:-1] + "게"  # 재미있다 -> 재미있게
    if cls == "T" and last.endswith("이다") and len(last) > 2:
        noun = last[:-2]
        final = korean.split(noun[-1])[2] if korean.split(noun[-1]) else 0
        return noun + ("으로" if final not in (0, korean.FINAL_L) else "로")
    if last.endswith(("되다", "지다", "이다", "있다", "없다")):
        return None
    if korean.predicate_class(last) in (None, "T"):
        return None
    stem = last[:-1]
    # A verb takes the present adnominal -는 (a ㄹ stem without its ㄹ: 사는);
    # an adjective does not.
    initial, medial, final = korean.split(stem[-1])
    present = stem + "는"
    if final == korean.FINAL_L:
        present = stem[:-1] + korean.join(initial, medial, 0) + "는"
    if spelling.accepts(present):
        return None
    return stem + "게"


def action_noun_of(text):
    """The Korean noun of a verb sense's act, or None."""
    words = text.split()
    last = words[-1]
    if not re.fullmatch(r"[가-힣]+다", last):
        return None
    if last.endswith("하다") and len(last) >= 4:
        if len(words) == 1:
            return last[:-2]
        if len(words) == 2 and re.fullmatch(r"[가-힣]+[을를]", words[0]):
            return words[0][:-1] + " " + last[:-2]
    return None


def action_nouns(texts):
    """The Korean nouns of the acts of a verb's two commonest senses."""
    forms = []
    for text, _cls in texts[:2]:
        form = action_noun_of(text)
        if form and form not in forms:
            forms.append(form)
    return forms


def dictionary_form(adnominal, letter):
    """The dictionary form of a hand-written adjective's adnominal form and
    class letter (중요한 h -> 중요하다, 어려운 b -> 어렵다, 긴 l -> 길다),
    or None for the classes that keep no predicate (의, 인)."""
    if not re.fullmatch(r"[가-힣]+", adnominal) or letter not in "hkbuelf" or not letter:
        return None
    last = korean.split(adnominal[-1])
    if letter == "h":
        return adnominal[:-1] + "하다" if adnominal.endswith("한") else None
    if letter == "b":
        if not adnominal.endswith("운") or len(adnominal) < 2:
            return None
        i, m, _ = korean.split(adnominal[-2])
        return adnominal[:-2] + korean.join(i, m, korean.FINAL_B) + "다"
    if letter == "k" and adnominal.endswith(("은", "있는", "없는")) and len(adnominal) > 1:
        return adnominal[:-1] + "다"
    if last is None or last[2] != korean.FINAL_N:
        return None
    final = {"l": korean.FINAL_L, "f": korean.FINAL_H}.get(letter, 0)
    return adnominal[:-1] + korean.join(last[0], last[1], final) + "다"


def hand_adjectives(paths):
    """[(word, "a", senses text)] of the adjectives of hand-written entry
    files, their senses in dictionary form."""
    out = []
    for path in paths:
        head = None
        with open(path, encoding="utf-8") as f:
            for line in f:
                m = re.match(r"([a-z]*)\(a(?:,[^):]*)?\):([가-힣]+) \(([a-z])\)\s*$", line)
                if m is None:
                    head = None if line[:1] not in ("", ":") else head
                    continue
                form = dictionary_form(m.group(2), m.group(3))
                if m.group(1) and form:
                    out.append((m.group(1), "a", form))
    return out


def sense_texts(senses, parse_sense, particles):
    """(text, class letter) of each sense without frames, object particles
    stripped."""
    out = []
    for sense in senses:
        _features, text, cls, frames = parse_sense(sense)
        if frames:
            continue
        for p in particles:
            if text.startswith(p + " "):
                text = text[len(p) + 1:]
                break
        out.append((text, cls))
    return out


def derive(glossary, hand_words, wn, nouns, verb_forms, parse_sense, split_senses,
           particles):
    """The derived entries: [(word, pos, [senses])] in the order of the
    glossary.  |glossary| is [(word, pos, senses text)] (the hand-written
    adjectives among them), |hand_words| every headword written by hand or
    in the glossary."""
    spelling = KoreanSpelling()
    pertainyms = Pertainyms(wn.dir)
    out, taken = [], set()

    def add(word, pos, senses):
        if word in hand_words or (word, pos) in taken or not senses:
            return
        taken.add((word, pos))
        out.append((word, pos, senses[:MAX_SENSES]))

    def act_noun(word):
        offsets = nouns.offsets.get(word)
        return bool(offsets) and nouns.lexfile(offsets[0]) in ACT_LEXFILES

    try:
        for word, pos, senses in glossary:
            if " " in word or not word.islower():
                continue
            texts = sense_texts(split_senses(senses), parse_sense, particles)
            if pos == "a":
                # The adverb's commonest sense is the adjective's: hardly,
                # lately and shortly are not hard, late and short.
                adverb = ly_form(word)
                senses_of = pertainyms.senses(adverb)
                if senses_of and word in senses_of[0]:
                    korean_forms = []
                    for text, cls in texts:
                        form = adverb_of(text, cls, spelling)
                        if form and form not in korean_forms:
                            korean_forms.append(form)
                    add(adverb, "adv", korean_forms)
            elif pos in ("vt", "vi"):
                # The act of the verb's two commonest senses, where it is a
                # noun of 하다.
                # Only an -ing noun met as a noun in WordNet's tagged texts
                # (logging, processing): others (sorting, copying) are read as
                # the verb's gerund ("while sorting", "instead of copying").
                ing = verb_forms(word)[3]
                if wn.tagged["n"].get(ing, 0) > 0 and act_noun(ing):
                    add(ing, "n", action_nouns(texts))
                for noun in ion_forms(word):
                    if noun in wn.lemmas["n"]:
                        if act_noun(noun):
                            add(noun, "n", action_nouns(texts))
                        break
    finally:
        spelling.close()
    return out

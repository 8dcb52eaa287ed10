#!/usr/bin/env python3
"""Turns the lexicon's sources into dictionary entry text.

    tools/lexicon/import_lexicon.py [--check]

Reads, under data/system_dictionary/:
  entries.txt, curated/*.txt  hand-written entry text; a headword found there
                            with a part of speech is not written again here with
                            that part of speech (the curated entry wins)
  sources/glossary/*.txt    the team's glossary: word, part of speech, senses
  sources/irregular_verbs.tsv
  sources/lexical_passives.txt  Korean verbs with a passive of their own
  sources/lasting_states.txt    verbs whose passive says the state they left
  sources/result_states.txt     adjectives that are the state a change left
and Debian's WordNet 3.0 (wordnet-base, /usr/share/wordnet): the irregular
plurals and comparisons of its exception lists, the doubled consonants of its
verb exceptions (stopped, preferred), and a noun's semantic feature from the
lexicographer file of its commonest senses.

Writes generated/glossary.txt (entry text, UTF-8).  Every inflected form is
given by an explicit code, so the engine's spelling rules never guess.  The
output depends only on the inputs: running the tool twice gives the same
bytes.  --check writes nothing and exits 1 when the file would change.

Glossary lines ("#" starts a comment line):

  word pos sense; sense; ...

word and pos are the first two blank-separated fields ("_" in a word stands
for a blank: point_out); the senses are the rest of the line.

pos: n (noun), name (proper noun; an acronym of capitals takes the plural
in -s: URLs), vt, vi (verbs: the default frames [SN][ON]
and [SN]), a (adjective, senses in the dictionary form: 중요하다), adv, int
(interjection).  The commonest sense comes first.  A sense is Korean text
with, optionally:
  [FEATURE,...] before it: the noun's semantic features (else WordNet's);
      COMPUTING marks the computing sense of any word, which a technical
      sentence takes (branch n 가지; [COMPUTING]브랜치); a line whose senses
      all bear it may stand beside the word's own line in another file: each
      of its senses takes the place of the word's sense of the same Korean,
      or comes after the word's senses; a word whose senses all bear it
      makes a sentence technical;
  one of the particles 에 에게 와 과 으로 로 에서 에게서 을 를 and a blank before
  a verb's text: the particle of its object ("에 참석하다": [ON]{에});
  (X) behind it: the conjugation class, when the ending misleads; (x)
      behind an adjective's noun: the noun modifies as it stands (경제 (x):
      경제 계획);
  case frames behind it in entry-text form, which replace the defaults
  ("달려 있다 [SN][P(\"on\")N]{에}");
  "> passive" behind a verb's text (and class): the verb's own passive, said
      where the productive -어지다 passive would be wrong ("줄이다 > 줄어들다",
      "쓰다 (U) > 쓰이다"; "_" stands for a blank: "> 사용이_금지되다").
      Without it a verb takes the passive that sources/lexical_passives.txt
      gives its Korean, if any; a verb that Korean says negated ("권장하지
      않다") takes the passive of the verb before the negation (권장되지
      않다).
The verb senses of the words of sources/lasting_states.txt get the flag
letter K: their passive says the state the change left.  An adjective that
is the state a change left (sources/result_states.txt, and the adjectives in
된) names behind ">" the verb that says it as a predicate: "(k > 가득 차다 K)".
"""

import argparse
import glob
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import derivations  # noqa: E402
import korean  # noqa: E402
from wordnet import WordNet, synset_offsets  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
DICT = os.path.join(ROOT, "data", "system_dictionary")
OUTPUT = os.path.join(DICT, "generated", "glossary.txt")

# The feature that marks a sense of computing, which technical sentences
# prefer (data/features/sys.ft).
FIELD_MARK = "COMPUTING"
OBJECT_PARTICLES = ["에게서", "에게", "에서", "으로", "에", "와", "과", "로", "을", "를", "이", "가"]
VOWELS = "aeiou"

# WordNet lexicographer files of nouns -> the feature symbols of sys.ft.
LEXFILE_FEATURES = {
    "noun.person": "HUMAN", "noun.animal": "ANIMAL", "noun.plant": "PLANT",
    "noun.food": "FOOD", "noun.location": "LOCATION", "noun.time": "TIME",
    "noun.group": "ORGANIZATION", "noun.artifact": "THING", "noun.object": "THING",
    "noun.body": "THING", "noun.substance": "MATERIAL", "noun.act": "ACTION",
    "noun.process": "ACTION", "noun.event": "ACTION", "noun.cognition": "IDEA",
    "noun.communication": "IDEA", "noun.attribute": "IDEA", "noun.feeling": "IDEA",
    "noun.motive": "IDEA", "noun.relation": "RELATION", "noun.shape": "IDEA",
    "noun.state": "CONDITION", "noun.quantity": "IDEA", "noun.possession": "THING",
    "noun.phenomenon": "CONDITION",
}
LEXFILES = ["adj.all", "adj.pert", "adv.all", "noun.Tops", "noun.act", "noun.animal",
            "noun.artifact", "noun.attribute", "noun.body", "noun.cognition",
            "noun.communication", "noun.event", "noun.feeling", "noun.food", "noun.group",
            "noun.location", "noun.motive", "noun.object", "noun.person",
            "noun.phenomenon", "noun.plant", "noun.possession", "noun.process",
            "noun.quantity", "noun.relation", "noun.shape", "noun.state",
            "noun.substance", "noun.time"]
# Nouns in -o that take -es.
# Nouns whose English plural is the regular one although WordNet lists a
# learned one too.
PREFER_REGULAR = set("formula index antenna syllabus focus octopus cactus "
                     "colon schema camera forum lemma halo solo "
                     "virus genius apparatus bureau sanitarium stadium serum soprano "
                     "stigma sphinx "
                     "medium fulcrum flamingo fauna flora gymnasium ghetto halter "
                     "hippopotamus hobo innuendo isthmus manifesto macaroni mausoleum maximum "
                     "minimum memento memorandum moratorium optimum iris hernia "
                     "pea penny plateau proviso referendum retina rostrum rectum pelvis "
                     "penis placenta planetarium podium "
                     "abacus amoeba aorta apex appendix aquarium archipelago auditorium aura "
                     "bandit banjo bicentennial bravo cherub coma commando concerto cornea "
                     "cranium crescendo crux discus dogma dwarf emporium enema ultimatum vortex".split())
# Nouns without a plural: the form in -s would only be a false key.
UNCOUNTABLE = set("""information software hardware firmware advice equipment furniture
knowledge news feedback research evidence luggage baggage homework music money
progress traffic weather wealth welfare health happiness courage electricity
machinery merchandise documentation stuff garbage rubbish trash mail
clothing jewelry poetry scenery pollution unemployment
education literature agriculture psychology physics mathematics economics
ethics politics statistics gymnastics athletics syphilis""".split())
# Plurals written as headwords of their own, since their singular is a number
# word of the hand-written entries (zero) or no noun (private): they take no
# plural again.
PLURAL_HEADWORDS = set("zeros zeroes tens privates".split())
# Plurals and mass nouns of the documentation's own words: no form in -s.
PLURAL_HEADWORDS |= set("archs coords administrivia".split())
# Nouns said in the plural (the shallows, a shambles, tights) and plurals
# whose singular WordNet does not pair with them (schoolchildren).
PLURAL_HEADWORDS |= set("""shallows shambles schoolchildren shorts sundries suds
smithereens tights tongs underpants sunglasses tweezers townspeople spokespeople
waterworks washables sweets standings spokes""".split())
# Everyday English, t: the regular plurals SCOWL lists (tempos, torsos), and
# plurals of their own: the learned plural beside the regular one (thesauri),
# and the plurals of number words (in twos and threes, in her twenties).
PREFER_REGULAR |= set("tempo torso thesaurus taxi tobacco turf tarantula trauma tuba".split())
PLURAL_HEADWORDS |= set("thesauri twos threes twelves twenties thirties".split())
# Plurals of everyday English that are words of their own (finals: the
# last games; footlights: the stage), and the learned plurals of nouns
# that take the regular one (maxima beside maximums).
PLURAL_HEADWORDS |= set("finals footlights maxima minima optima memoranda monies overalls "
                        "nuptials oodles".split())
# Plurals of their own: beside the regular plural of their singular (pennies,
# and pence of money), or where the singular is another word's form (rung of
# ring: has rung).
PLURAL_HEADWORDS |= set("pence rungs".split())
# Learned plurals kept in a sense of their own beside the regular plural
# (appendices of a book, antennae of an insect), and plurals that name a thing
# of their own (rapids of a river, dues of a club).
PLURAL_HEADWORDS |= set("antennae appendices cacti dues rapids".split())
PLURAL_HEADWORDS |= set("winnings valuables wilds".split())
# Plurals whose singular is an adjective or a word of the hand-written entries
# (will): a noun beside them would compete in every sentence.
PLURAL_HEADWORDS |= set("""westerns weeklies verticals universals uppers uprights
undesirables unfortunates worthies yesterdays wills virgins""".split())
# Nouns in -man whose plural is -mans.
NOT_MAN_MEN = set("human german roman shaman talisman ottoman caiman".split())
# Verbs that double their last consonant in British spelling only, or not at
# all: the entries follow American spelling.
NO_DOUBLE = set("benefit target budget combat worship focus bias hiccup ricochet "
                "quaver".split())
# Senses of an irregular verb that take the regular forms (lie: lay, lain;
# lie, tell a lie: lied).
REGULAR_SENSES = {("lie", "거짓말하다")}
DOUBLE_L = set("control compel patrol expel excel propel repel rebel".split())
# Verbs in -e that keep it before -ing: singeing (singing is sing's),
# sauteing.
KEEP_E_ING = set("singe saute".split())
# Adjectives and adverbs compared irregularly.
IRREGULAR_COMPARISON = {"good": ("better", "best"), "well": ("better", "best"),
                        "bad": ("worse", "worst"), "badly": ("worse", "worst"),
                        "far": ("farther", "farthest"), "little": ("less", "least"),
                        "much": ("more", "most"), "many": ("more", "most")}
# Adjectives compared with -er and -est although their syllables would ask
# for more and most: words in un- compared as their stems are (unluckier,
# unkindest, unseemlier), and a few that English compares so (wickedest).
ER_COMPARED = set("""uncanny unclean uncommon uneasy unfair unkind unlikely unlucky unsafe
unsound unwieldy unwise unseemly unsightly wicked watery vivid""".split())
O_ES = set("potato tomato hero echo veto torpedo mosquito embargo".split())
# Nouns in -ch said with a k sound: epochs, stomachs, not epoches.
CH_K = set("epoch monarch stomach tech patriarch matriarch oligarch eunuch triptych "
           "loch czech".split())
# Abbreviations in -y said letter by letter (ttys, not tties), and compounds
# of by (standbys).
Y_S = set("tty standby".split())


class Problem(Exception):
    pass


# ---- English forms -------------------------------------------------------------

def consonant_y(word):
    return word.endswith("y") and len(word) > 1 and word[-2] not in VOWELS


def plural(word, wn):
    """(code, irregular form or None) of a noun's plural."""
    regular = regular_plural(word)
    if word.endswith("man") and word not in NOT_MAN_MEN:
        return "9", word[:-3] + "men"
    if word not in PREFER_REGULAR:
        forms = sorted(f for f in wn.by_lemma["n"].get(word, [])
                       if f not in (regular, word) and " " not in f)
        if forms:
            return "9", forms[0]
    if regular == word + "es":
        return "1", None
    if regular.endswith("ies") and consonant_y(word):
        return "3", None
    return "2", None


def regular_plural(word):
    if word in CH_K:
        return word + "s"
    if re.search(r"(s|x|z|ch|sh)$", word):
        return word + "es"
    if consonant_y(word) and word not in Y_S:
        return word[:-1] + "ies"
    if word in O_ES:
        return word + "es"
    return word + "s"


# Prefixes of verbs spelled as their stems are: a verb that WordNet lacks
# but whose stem it knows (remap: remapped as mapped, redraw: redrew), and a
# verb whose irregular forms WordNet lists (misunderstand: misunderstood).
VERB_PREFIXES = ("re", "un", "pre", "over", "under", "sub", "mis", "de", "out")


def prefixed_verb(word, wn, irregular):
    """(prefix, stem verb) of a verb spelled as its stem, or None."""
    if word in irregular:
        return None
    known = word in wn.lemmas["v"]
    forms = set(wn.by_lemma["v"].get(word, []))
    for prefix in VERB_PREFIXES:
        stem = word[len(prefix):]
        if not word.startswith(prefix) or len(stem) <= 2:
            continue
        if not known and (stem in wn.lemmas["v"] or stem in irregular):
            return prefix, stem
        # relay is not relaid: the irregular forms only where WordNet has them.
        if known and stem in irregular and prefix + irregular[stem][0] in forms:
            return prefix, stem
        # A verb that WordNet knows without forms of its own doubles as its
        # stem does (resubmit: resubmitted, as submitted).
        stem_forms = wn.by_lemma["v"].get(stem, [])
        if known and not forms and stem + stem[-1] + "ed" in stem_forms:
            return prefix, stem
    # Any other first part before an irregular verb, where WordNet spells the
    # verb's own irregular past after it (foresee: foresaw, foreseen;
    # withstand: withstood; befall: befell, befallen), not foreseed.  A first
    # part of one letter is none (plead is not p + lead: pleaded).
    for cut in range(2, len(word) - 1):
        prefix, stem = word[:cut], word[cut:]
        if known and stem in irregular and prefix + irregular[stem][0] in forms:
            return prefix, stem
    return None


def verb_codes(word, wn, irregular):
    """The inflection field of a verb: codes of past, past participle, third
    person, -ing, and the irregular forms."""
    prefixed = prefixed_verb(word, wn, irregular)
    if prefixed:
        prefix, stem = prefixed
        fields = verb_codes(stem, wn, irregular).split(",")
        return ",".join([fields[0]] + [prefix + form for form in fields[1:]])
    forms = set(wn.by_lemma["v"].get(word, []))
    doubled = len(word) > 2 and word[-1] not in VOWELS + "wxy" and word not in NO_DOUBLE
    if word.endswith("l") and len(re.findall(r"[aeiou]+", word)) > 1 and word not in DOUBLE_L:
        doubled = False
    double_ed = doubled and word + word[-1] + "ed" in forms
    double_ing = doubled and word + word[-1] + "ing" in forms
    if re.fullmatch(r"[^aeiou]*[aeiou][^aeiouwxy]", word):
        # A verb of one syllable doubles its last consonant after its one
        # short vowel, where WordNet lists the forms and where it does not
        # (spammed, grepped, blitted).
        double_ed = double_ing = True
    elif doubled and not double_ed and not any(f.endswith("ed") for f in forms):
        # A compound whose forms WordNet does not list doubles as its last
        # verb of four letters or more does (bootstrapped as strapped,
        # hotplugged as plugged), when what comes before that verb is a word
        # too: splinter does not end in the verb inter (splintered).
        for start in range(2, len(word) - 3):
            stem = word[start:]
            if not wn.has(word[:start]):
                continue
            if stem + stem[-1] + "ed" in wn.by_lemma["v"].get(stem, []):
                double_ed = double_ing = True
                break
    irregulars = []
    if word in irregular:
        past, participle = irregular[word]
        codes = ["9", "9"]
        irregulars = [past, participle]
    else:
        if word.endswith("c") and word + "ked" in forms:
            code = "5"
        elif double_ed:
            code = "4"
        elif word.endswith("e"):
            code = "2"
        elif consonant_y(word):
            code = "3"
        else:
            code = "1"
        codes = [code, code]
    if re.search(r"(s|x|z|ch|sh)$", word) or (word.endswith("o") and word[-2:-1] not in VOWELS):
        codes.append("1")
    elif consonant_y(word):
        codes.append("3")
    else:
        codes.append("2")
    if word.endswith("c") and word + "king" in forms:
        codes.append("5")
    elif double_ing:
        codes.append("4")
    elif word.endswith("ie"):
        codes.append("3")
    elif (word.endswith("e") and not word.endswith(("ee", "oe", "ye")) and len(word) > 2
          and word not in KEEP_E_ING):
        codes.append("2")
    else:
        codes.append("1")
    return ",".join(["".join(codes)] + irregulars)


def verb_forms(word, wn, irregular):
    """Past, past participle, third person and -ing form of a one-word verb,
    spelled by the codes that verb_codes gives it."""
    fields = verb_codes(word, wn, irregular).split(",")
    codes, irregulars = fields[0], fields[1:]
    ed = {"1": word + "ed", "2": word + "d", "3": word[:-1] + "ied",
          "4": word + word[-1:] + "ed", "5": word + "ked"}
    third = {"1": word + "es", "2": word + "s", "3": word[:-1] + "ies"}
    ing = {"1": word + "ing", "2": word[:-1] + "ing", "3": word[:-2] + "ying",
           "4": word + word[-1:] + "ing", "5": word + "king"}
    if codes[0] == "9":
        past, participle = irregulars[0], irregulars[1]
    else:
        past = participle = ed[codes[0]]
    return past, participle, third[codes[2]], ing[codes[3]]


def phrasal_verb_codes(word, wn, irregular):
    """The inflection field of a verb of several words (wake up, take over):
    its first word takes the endings (woke up, takes over), so every form is
    given as an irregular one."""
    first, rest = word.split(" ", 1)
    forms = verb_forms(first, wn, irregular)
    return "9999," + ",".join("%s %s" % (form, rest) for form in forms)


def comparison_codes(word, wn, gradable=True):
    """The inflection field of an adjective: comparative and superlative
    codes, or "" when it is compared with more and most.  |gradable|: the
    sense says a degree, not a relation."""
    if re.search(r"(first|second|third|[fhnx]th|ieth|eenth)$", word):
        return ""  # ordinals
    if word in IRREGULAR_COMPARISON:
        return "99,%s,%s" % IRREGULAR_COMPARISON[word]
    if word in ER_COMPARED:
        return "33" if consonant_y(word) else "22" if word.endswith("e") else "11"
    exc = {}
    for form, lemmas in wn.exceptions["a"].items():
        if word in lemmas:
            exc[form] = lemmas
    er = [f for f in exc if f.endswith("er") or f in ("worse", "less", "more", "farther")]
    est = [f for f in exc if f.endswith("est") or f in ("worst", "least", "most", "farthest")]
    stem_doubled = word + word[-1] + "er"
    if er and est and stem_doubled not in exc and not any(
            f in (word + "er", word + "r", word[:-1] + "ier") for f in er):
        return "99,%s,%s" % (sorted(er)[0], sorted(est)[0])
    syllables = len(re.findall(r"[aeiouy]+", word))
    if word.endswith("e") and not re.search(r"[^aeiou]le$", word) and syllables > 1:
        syllables -= 1
    if stem_doubled in exc:
        return "44"
    if syllables == 2 and word.endswith("ow"):
        return "11"  # narrower, shallower, hollower
    # Two syllables in a consonant and -le or -er take the endings too
    # (simpler, gentler, cleverer), when the sense is one of degree: a sense
    # in 의 or (x) says a relation (former: 이전의, inner, double), and words
    # in -able and -ible are compared with more.
    # A comparative that is a word of its own (stapler, utterer, idler) is
    # left to that word.
    if (gradable and syllables == 2 and re.search(r"[^aeiou]le$", word)
            and not re.search(r"[ai]ble$", word) and not wn.has(word + "r", "n")):
        return "22"
    if (gradable and syllables == 2 and re.search(r"[^aeiou]er$", word)
            and not wn.has(word + "er", "n")):
        return "11"
    if not (syllables <= 1 or (syllables == 2 and consonant_y(word)) or er):
        return ""
    if word.endswith("e"):
        return "22"
    if consonant_y(word):
        return "33"
    return "11"


# ---- WordNet features ------------------------------------------------------------

class NounFeatures:
    def __init__(self, wordnet_dir):
        self.dir = wordnet_dir
        self.offsets = synset_offsets(wordnet_dir, "noun")
        self.data = open(os.path.join(wordnet_dir, "data.noun"), "rb")

    def lexfile(self, offset):
        self.data.seek(offset)
        fields = self.data.readline().split()
        return LEXFILES[int(fields[1])]

    def feature(self, word):
        """The feature of the noun's commonest senses, when they agree: the
        first sense's feature, given that it is the feature of at least half
        of the first three senses."""
        offsets = self.offsets.get(word.replace(" ", "_").lower())
        if not offsets:
            return None
        features = [LEXFILE_FEATURES.get(self.lexfile(o)) for o in offsets[:3]]
        first = features[0]
        if first is None or features.count(first) * 2 < len(features):
            return None
        return first


# ---- Sources ------------------------------------------------------------------------

POS_GROUPS = {"n": "n", "name": "n", "int": "n", "v": "v", "vt": "v", "vi": "v",
              "a": "a", "adv": "adv", "prep": "prep", "conj": "conj", "rel": "n",
              "aux": "aux", "unit": "n"}


def curated_entries():
    """The parts of speech of each headword of the hand-written entry files:
    {headword: {"n", "v", "a", "adv", ...}}."""
    entries = {}
    paths = [os.path.join(DICT, "entries.txt")]
    paths += sorted(glob.glob(os.path.join(DICT, "curated", "*.txt")))
    for path in paths:
        headword = None
        with open(path, encoding="utf-8") as f:
            for line in f:
                line = line.rstrip("\n")
                if not line.strip() or line.lstrip().startswith("|") or line[0] == ":":
                    continue
                m = re.match(r"((?:\\.|[^(:\\])*)(?:\((\w*))?", line)
                if m.group(1):
                    headword = re.sub(r"\\(.)", r"\1", m.group(1)).strip()
                if headword is None:
                    continue
                pos = POS_GROUPS.get(m.group(2) or "n", m.group(2))
                entries.setdefault(headword, set()).add(pos)
    return entries


def curated_headwords():
    return set(curated_entries())


def read_irregular():
    table = {}
    with open(os.path.join(DICT, "sources", "irregular_verbs.tsv"), encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            base, past, participle = line.rstrip("\n").split("\t")
            table[base] = (past, participle)
    return table


def split_senses(text):
    senses, depth, current = [], 0, ""
    for c in text:
        if c in "[{(":
            depth += 1
        elif c in "]})":
            depth -= 1
        if c == ";" and depth == 0:
            senses.append(current.strip())
            current = ""
        else:
            current += c
    if current.strip():
        senses.append(current.strip())
    return senses


SENSE = re.compile(r"^(?:\[(?P<features>[A-Z_,]+)\]\s*)?(?P<text>[^\[(>]*?)\s*"
                   r"(?:\((?P<cls>[A-Za-z])\))?\s*(?:>\s*(?P<passive>[^\s\[]+)\s*)?"
                   r"(?P<frames>\[.*)?$")
PASSIVES = os.path.join(DICT, "sources", "lexical_passives.txt")
LASTING_STATES = os.path.join(DICT, "sources", "lasting_states.txt")
RESULT_STATES = os.path.join(DICT, "sources", "result_states.txt")


def parse_sense(sense):
    m = SENSE.match(sense)
    if not m or not m.group("text"):
        raise Problem("cannot read the sense %r" % sense)
    return m.group("features"), m.group("text"), m.group("cls"), m.group("frames")


def sense_passive(sense):
    """The passive a sense gives behind ">", or None."""
    m = SENSE.match(sense)
    return m.group("passive") if m else None


def read_passives(path=PASSIVES):
    """{active verb: its own passive} of the Korean passives file: one pair a
    line, both in dictionary form ("쓰다 쓰이다"); "#" starts a comment."""
    table = {}
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            fields = [field.replace("_", " ") for field in line.split()]
            if len(fields) != 2 or not all(korean.verb_class(v) for v in fields):
                raise Problem("%s:%d: not two verbs ending in 다" % (path, number))
            if fields[0] in table:
                raise Problem("%s:%d: %s is given twice" % (path, number, fields[0]))
            table[fields[0]] = fields[1]
    return table


def read_lasting_states(path=LASTING_STATES):
    """The English verbs of the lasting-states file, one a line ("#" starts
    a comment): each of their verb senses gets the flag letter K."""
    words = set()
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            if line in words or not re.fullmatch(r"[a-z][a-z ]*", line):
                raise Problem("%s:%d: not one new verb" % (path, number))
            words.add(line)
    return words


def read_result_states(path=RESULT_STATES):
    """{adjective (adnominal form): its verb, or None for an adjective in 된
    that stays} of the result-states file: tab-separated lines, "#" starts
    a comment line."""
    table = {}
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            fields = line.split("\t")
            if len(fields) != 2 or fields[0] in table or \
                    (fields[1] != "-" and not korean.verb_class(fields[1])):
                raise Problem("%s:%d: not an adjective and its verb" % (path, number))
            table[fields[0]] = None if fields[1] == "-" else fields[1]
    return table


def result_state_verb(form, states):
    """The verb that says the adjective |form| as a predicate, or None: the
    verb of the result-states file for the form (or for its last words), or,
    for a form in 된, its 되다 verb unless the file keeps it."""
    for adjective, verb in states.items():
        if form == adjective or form.endswith(" " + adjective):
            return verb and form[:len(form) - len(adjective)] + verb
    if form.endswith("된") and len(form) >= 2:
        if any(form.endswith(adjective) for adjective, verb in states.items() if not verb):
            return None
        return form[:-1] + "되다"
    return None


NEGATION = "지 않다"
OBJECT_PARTICLES_KO = ("을", "를")
SUBJECT_OF_OBJECT = {"을": "이", "를": "가"}


def negated_passive(text, passives):
    """The passive of a verb that Korean says negated (deprecate: 사용을
    권장하지 않다), or None: the negation stays outside and the verb before
    it takes its passive, a 하다 verb its 되다 verb (사용이 권장되지 않다),
    another the passive of the passives file; the object that the text
    holds becomes the passive's subject.  The productive -어지다 would
    make the negation itself passive (권장하지 않아지다)."""
    if not text.endswith(NEGATION):
        return None
    inner = text[:-len(NEGATION)]
    before, _, verb = inner.rpartition(" ")
    if inner.endswith("하"):
        passive = inner[:-1] + "되"
    elif verb + "다" in passives:
        passive = (before + " " if before else "") + passives[verb + "다"][:-1]
    else:
        return None
    words = passive.split()
    if len(words) >= 2 and words[-2][-1] in SUBJECT_OF_OBJECT:
        words[-2] = words[-2][:-1] + SUBJECT_OF_OBJECT[words[-2][-1]]
    return " ".join(words) + NEGATION


def passive_mark(text, given, passives):
    """The class field's passive part of a verb sense: " > 쓰이다 K", or "".
    A passive given behind ">" writes a blank as "_" (보여_주다)."""
    given = given.replace("_", " ") if given else given
    passive = given or passives.get(text) or negated_passive(text, passives)
    if not passive:
        return ""
    letter = korean.verb_class(passive)
    if not letter:
        raise Problem("the passive %r does not end in 다" % passive)
    return " > %s %s" % (passive, letter)


def escape(text):
    return re.sub(r"([:(\[,<{\\|])", r"\\\1", text)


HAND_VERB = re.compile(r"^(?:[^|:(]*\((v[it])[,)][^:]*)?:((?:[^\\()]|\\.)*) \(")


def hand_verb_senses(paths):
    """[(pos, Korean text)] of the verb senses of hand-written entry files:
    a headword line and the sense lines (":") after it."""
    out = []
    for path in paths:
        pos = None
        with open(path, encoding="utf-8") as f:
            for line in f:
                m = HAND_VERB.match(line)
                if m and m.group(1):
                    pos = m.group(1)
                elif not line.startswith(":"):
                    pos = None
                if m and pos:
                    out.append((pos, re.sub(r"^\[[^]]*\]", "", m.group(2))))
    return out


INTRANSITIVE, TRANSITIVE, PASSIVE = "vi", "vt", "passive"


def action_verbs(glossary, hand_paths, passives):
    """{Korean verb: INTRANSITIVE, TRANSITIVE or PASSIVE}: the last words of
    the verb senses (일치하다, 작동하다), intransitive when a vi sense says it,
    and the passives of the passives file (쓰이다).  A verb that adjective
    senses say more often than verb senses is descriptive (중요하다:
    important, significant, but matter), a 되다 verb says a state: neither is
    there."""
    said, intransitive = {}, set()
    senses = [(pos, parse_sense(sense)[1])
              for _path, _number, (_word, pos, text) in glossary if pos in ("vt", "vi", "a")
              for sense in split_senses(text)]
    for pos, text in senses + hand_verb_senses(hand_paths):
        words = text.split()
        if not words:
            continue
        count = said.setdefault(words[-1], [0, 0])
        count[pos == "a"] += 1
        if pos == "vi":
            intransitive.add(words[-1])
    states = set(passives.values())
    kinds = {verb: PASSIVE if verb in states else
             INTRANSITIVE if verb in intransitive else TRANSITIVE
             for verb, (as_verb, as_adjective) in said.items() if as_verb >= as_adjective}
    kinds.update((verb, PASSIVE) for verb in states)
    return {verb: kind for verb, kind in kinds.items() if not verb.endswith("되다")}


def negated_adnominal(word, text, actions):
    """The adnominal of an adjective that Korean says as a negated verb
    (X지 않다), or None: a verb of action before the negation takes 않는
    (일치하지 않는 줄: lines that do not match), a 되다 passive, a
    descriptive verb or an English past participle (unchanged: 변하지 않은)
    the 않은 of the state."""
    if not text.endswith(NEGATION) or word.endswith("ed"):
        return None
    verb = text[:-len(NEGATION)].split()[-1:]
    kind = actions.get(verb[0] + "다") if verb else None
    # A passive says the state left (쓰이지 않은: unwritten), unless the
    # English says what cannot happen to the noun (깨지지 않는: unbreakable,
    # 녹지 않는: insoluble).
    if kind is None or (kind == PASSIVE and not word.endswith(("able", "ible", "uble"))):
        return None
    # A transitive verb with no object in the text says the noun it modifies
    # as its object: 읽지 않은 메일 (unread), 가공하지 않은 자료 (raw).
    before = text[:-len(NEGATION)].split()[:-1]
    has_object = before and before[-1][-1] in OBJECT_PARTICLES_KO
    if kind == TRANSITIVE and not has_object:
        return None
    return text[:-1] + "는"


def entry_lines(word, pos, senses, wn, nouns, irregular, passives=None, lasting=(),
                states=None, actions=()):
    head = escape(word)
    passives = passives or {}
    states = states or {}
    lines = []
    for index, sense in enumerate(senses):
        features, text, cls, frames = parse_sense(sense)
        if pos == "n":
            # WordNet's feature is that of the commonest sense: it goes with
            # the first Korean sense only.
            automatic = nouns.feature(word) if index == 0 else None
            if features == FIELD_MARK and automatic:
                features = automatic + "," + FIELD_MARK  # the field keeps the class
            feature = "[%s]" % (features or automatic or "")
            feature = "" if feature == "[]" else feature
            if word in UNCOUNTABLE or word in PLURAL_HEADWORDS or word.endswith("ics"):
                lines.append("%s(n):%s%s" % (head, feature, text))
                continue
            code, form = plural(word, wn)
            field = code + ("," + form if form else "")
            lines.append("%s(n,%s):%s%s" % (head, field, feature, text))
        elif pos == "name":
            feature = "[%s]" % features if features else ""
            # An acronym's plural is read as the acronym's: URLs, CPUs, PDFs;
            # a name of several words that ends in a noun is read in the
            # plural of that noun, as the singular is translated: the GNU
            # General Public Licenses (일반 공중 사용 허가서).
            plural_code = ""
            last = word.split()[-1]
            if re.fullmatch(r"[A-Z]{2,}[A-RT-WYZ]", word):
                plural_code = ",2"
            elif (" " in word and re.fullmatch(r"[A-Z][a-z]+", last)
                  and last.lower() in wn.lemmas["n"] and not last.endswith("s")):
                code, form = plural(last.lower(), wn)
                plural_code = "," + code if form is None else ""
            lines.append("%s(n: nams%s):%s%s" % (head, plural_code, feature, text))
        elif pos in ("vt", "vi"):
            particle = None
            for p in OBJECT_PARTICLES:
                if text.startswith(p + " "):
                    particle, text = p, text[len(p) + 1:]
                    break
            letter = (cls or korean.verb_class(text) or "")
            if not letter:
                raise Problem("%s: the verb sense %r does not end in 다" % (word, text))
            if frames is None:
                frames = "[SN][ON]" if pos == "vt" else "[SN]"
                if particle:
                    frames = "[SN][ON]{%s}" % particle
            elif particle:
                raise Problem("%s: a particle and frames in one sense" % word)
            name = "vt" if re.search(r"\[[OQ]", frames) else "vi"
            own_forms = {} if (word, text) in REGULAR_SENSES else irregular
            codes = (phrasal_verb_codes(word, wn, own_forms) if " " in word
                     else verb_codes(word, wn, own_forms))
            mark = "[%s]" % features if features else ""
            # Only a verb with an object has a passive to say.
            own = passive_mark(text, sense_passive(sense), passives) if name == "vt" else ""
            flags = "K" if word in lasting else ""
            lines.append("%s(%s,%s):%s%s (%s%s):%s:%s" % (head, name, codes, mark, text,
                                                          letter.upper(), own, flags, frames))
        elif pos == "a":
            if cls == "x" and korean.is_present_adnominal(text):
                # A verb's present adnominal (불타는, 도움이 되는) is said as
                # that verb when it is predicated (집이 불탄다, 도움이
                # 된다), never with the copula (불타는이다).
                form, letter = text, "k"
            elif cls == "x":
                # A noun that modifies the noun after it as it stands (경제
                # 계획, 현재 날짜), and takes the copula when it is predicated.
                form, letter = text, "x"
            elif cls == "N" or text.endswith("의"):
                form, letter = text, "N"
            elif cls == "T" and text.endswith("이다"):
                # A noun and the copula: 혼자이다 -> 혼자인.
                words = text.split()
                form, letter = " ".join(words[:-1] + [words[-1][:-2] + "인"]), "Z"
            else:
                if korean.predicate_class(text) is None:
                    raise Problem("%s: the adjective sense %r does not end in 다" % (word, text))
                form, letter = korean.adnominal(text)
                negated = negated_adnominal(word, text, actions)
                if negated:
                    form = negated
                if cls and cls.upper() != "T":
                    letter = cls if cls in "ZN" else cls.lower()
            codes = comparison_codes(word, wn, letter not in ("N", "x"))
            mark = "[%s]" % features if features else ""
            verb = result_state_verb(form, states) if letter == "k" else None
            own = " > %s %s" % (verb, korean.verb_class(verb)) if verb else ""
            lines.append("%s(a%s):%s%s (%s%s)%s" % (head, "," + codes if codes else "", mark,
                                                   form, letter, own,
                                                   "::" + frames if frames else ""))
        elif pos == "adv":
            lines.append("%s(adv):%s" % (head, text))
        elif pos == "int":
            lines.append("%s(n: int):%s" % (head, text))
        else:
            raise Problem("%s: unknown part of speech %r" % (word, pos))
    return lines


def field_senses_only(senses):
    """Whether every sense of a glossary line is marked with the field."""
    features = [parse_sense(sense)[0] or "" for sense in split_senses(senses)]
    return bool(features) and all(FIELD_MARK in f.split(",") for f in features)


def merge_field_senses(senses, field_senses):
    """A word's senses with the senses of a field given on a line of their
    own (x_computing.txt: "branch n [COMPUTING]브랜치"): a marked sense takes
    the place of the word's sense of the same Korean, or comes after them."""
    out = list(senses)
    for field_sense in field_senses:
        text = parse_sense(field_sense)[1]
        same = [i for i, sense in enumerate(out) if parse_sense(sense)[1] == text]
        if same:
            out[same[0]] = field_sense
        else:
            out.append(field_sense)
    return out


def read_glossaries():
    entries = []
    for path in sorted(glob.glob(os.path.join(DICT, "sources", "glossary", "*.txt"))):
        with open(path, encoding="utf-8") as f:
            for number, line in enumerate(f, 1):
                line = line.rstrip("\n")
                if not line.strip() or line.startswith("#"):
                    continue
                fields = line.split(None, 2)
                if len(fields) != 3:
                    raise Problem("%s:%d: not three fields" % (path, number))
                fields[0] = fields[0].replace("_", " ")
                entries.append((os.path.relpath(path, ROOT), number, fields))
    return entries


def generate():
    wn = WordNet()
    nouns = NounFeatures(wn.dir)
    irregular = read_irregular()
    passives = read_passives()
    lasting = read_lasting_states()
    states = read_result_states()
    curated = curated_entries()
    out, problems, skipped, seen = [], [], 0, set()
    glossary = read_glossaries()
    hand_paths = [os.path.join(DICT, "entries.txt")]
    hand_paths += sorted(glob.glob(os.path.join(DICT, "curated", "*.txt")))
    actions = action_verbs(glossary, hand_paths, passives)
    # The lines that only add senses of a field to a word given elsewhere.
    fields, first = {}, set()
    for _path, _number, (word, pos, senses) in glossary:
        if (word, pos) in first and field_senses_only(senses):
            fields.setdefault((word, pos), []).extend(split_senses(senses))
        first.add((word, pos))
    for path, number, (word, pos, senses) in glossary:
        if POS_GROUPS.get(pos, pos) in curated.get(word, ()):
            skipped += 1
            continue
        if (word, pos) in seen:
            if not field_senses_only(senses):
                problems.append("%s:%d: %s (%s) is given twice" % (path, number, word, pos))
            continue
        seen.add((word, pos))
        senses = merge_field_senses(split_senses(senses), fields.get((word, pos), []))
        try:
            out.extend(entry_lines(word, pos, senses, wn, nouns, irregular, passives,
                                   lasting, states, actions))
        except Problem as p:
            problems.append("%s:%d: %s" % (path, number, p))
    # Words derived by rule (tools/lexicon/derivations.py), after the words
    # written by hand, never over one of them.
    hand_words = set(curated) | {word for _path, _number, (word, _pos, _senses) in glossary}
    derived = derivations.derive(
        derivations.hand_adjectives(hand_paths) +
        [fields for _path, _number, fields in glossary], hand_words, wn, nouns,
        lambda verb: verb_forms(verb, wn, irregular), parse_sense, split_senses,
        OBJECT_PARTICLES)
    out.append("")
    out.append("| Derived by rule from the glossary's adjectives and verbs.")
    for word, pos, senses in derived:
        try:
            out.extend(entry_lines(word, pos, senses, wn, nouns, irregular, passives,
                                   lasting, states, actions))
        except Problem as p:
            problems.append("derived %s (%s): %s" % (word, pos, p))
    text = ["| Written by tools/lexicon/import_lexicon.py from the glossary under",
            "| data/system_dictionary/sources/ and WordNet 3.0 (see",
            "| data/system_dictionary/sources/NOTICE).  Do not edit: change the sources",
            "| and run the tool again.  The parts of speech that entries.txt and",
            "| curated/ give a headword are left out here.", ""]
    return "\n".join(text + out) + "\n", problems, skipped, len(seen) + len(derived)


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()
    text, problems, skipped, words = generate()
    for p in problems:
        print(p, file=sys.stderr)
    if problems:
        return 1
    old = open(OUTPUT, encoding="utf-8").read() if os.path.exists(OUTPUT) else None
    if args.check:
        if old != text:
            print("%s is not what the sources make" % OUTPUT, file=sys.stderr)
            return 1
        return 0
    os.makedirs(os.path.dirname(OUTPUT), exist_ok=True)
    with open(OUTPUT, "w", encoding="utf-8") as f:
        f.write(text)
    print("%d glossary words (%d left to curated entries)" % (words, skipped),
          file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())

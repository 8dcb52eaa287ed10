"""Reading Debian's WordNet 3.0 (package wordnet-base): lemmas by part of speech,
the exception lists of irregular forms, and the reduction of an inflected
English form to its lemmas (WordNet's own "morphy" rules)."""

import os

WORDNET_DIR = "/usr/share/wordnet"
POS_FILES = {"n": "noun", "v": "verb", "a": "adj", "r": "adv"}

# WordNet's detachment rules: (suffix, ending that replaces it) by part of speech.
RULES = {
    "n": [("s", ""), ("ses", "s"), ("xes", "x"), ("zes", "z"), ("ches", "ch"),
          ("shes", "sh"), ("men", "man"), ("ies", "y")],
    "v": [("s", ""), ("ies", "y"), ("es", "e"), ("es", ""), ("ed", "e"),
          ("ed", ""), ("ing", "e"), ("ing", "")],
    "a": [("er", ""), ("est", ""), ("er", "e"), ("est", "e")],
    "r": [],
}


class WordNet:
    def __init__(self, directory=WORDNET_DIR):
        self.dir = directory
        self.lemmas = {}      # pos -> {lemma: sense count}
        self.tagged = {}      # pos -> {lemma: senses met in WordNet's tagged texts}
        self.exceptions = {}  # pos -> {form: [lemmas]}
        self.by_lemma = {}    # pos -> {lemma: [forms]}
        for pos, name in POS_FILES.items():
            self.lemmas[pos], self.tagged[pos] = self._index(
                os.path.join(directory, "index." + name))
            exc, by = self._exceptions(os.path.join(directory, name + ".exc"))
            self.exceptions[pos] = exc
            self.by_lemma[pos] = by

    @staticmethod
    def _index(path):
        lemmas, tagged = {}, {}
        with open(path, encoding="latin-1") as f:
            for line in f:
                if line.startswith("  "):
                    continue
                fields = line.split()
                # lemma pos synset_cnt p_cnt [ptr...] sense_cnt tagsense_cnt offsets
                lemma, count = fields[0].replace("_", " "), int(fields[2])
                lemmas[lemma] = count
                tagged[lemma] = int(fields[-count - 1])
        return lemmas, tagged

    @staticmethod
    def _exceptions(path):
        exc, by = {}, {}
        with open(path, encoding="latin-1") as f:
            for line in f:
                fields = line.split()
                if len(fields) < 2:
                    continue
                form = fields[0].replace("_", " ")
                lemmas = [x.replace("_", " ") for x in fields[1:]]
                exc[form] = lemmas
                for lemma in lemmas:
                    by.setdefault(lemma, []).append(form)
        return exc, by

    def has(self, lemma, pos=None):
        poses = [pos] if pos else POS_FILES.keys()
        return any(lemma in self.lemmas[p] for p in poses)

    def senses(self, lemma, pos):
        return self.lemmas[pos].get(lemma, 0)

    def morphy(self, form, pos):
        """The lemmas of |form| as part of speech |pos| (form itself included
        when it is a lemma)."""
        out = []
        if form in self.lemmas[pos]:
            out.append(form)
        for lemma in self.exceptions[pos].get(form, []):
            if lemma in self.lemmas[pos] and lemma not in out:
                out.append(lemma)
        for suffix, ending in RULES[pos]:
            if form.endswith(suffix) and len(form) > len(suffix):
                base = form[: len(form) - len(suffix)] + ending
                if base in self.lemmas[pos] and base not in out:
                    out.append(base)
        return out


def synset_offsets(directory, name):
    """{lemma: [synset offsets, commonest sense first]} of index.NAME."""
    offsets = {}
    with open(os.path.join(directory, "index." + name), encoding="latin-1") as f:
        for line in f:
            if line.startswith("  "):
                continue
            fields = line.split()
            count = int(fields[2])
            offsets[fields[0]] = [int(x) for x in fields[-count:]]
    return offsets


class Pertainyms:
    """WordNet's "derived from adjective" pointers of adverbs (importantly <-
    important): the adjectives that an adverb's senses point at, by sense."""

    def __init__(self, directory=WORDNET_DIR):
        self.index = synset_offsets(directory, "adv")
        self.adv = open(os.path.join(directory, "data.adv"), "rb")
        self.adj = open(os.path.join(directory, "data.adj"), "rb")

    @staticmethod
    def _synset(data, offset):
        data.seek(offset)
        fields = data.readline().decode("latin-1").split()
        count = int(fields[3], 16)
        words = [fields[4 + 2 * i].lower().split("(")[0] for i in range(count)]
        at = 4 + 2 * count
        pointers = []
        for k in range(int(fields[at])):
            symbol, target, pos, source_target = fields[at + 1 + 4 * k: at + 5 + 4 * k]
            pointers.append((symbol, int(target), pos, int(source_target[:2], 16),
                             int(source_target[2:], 16)))
        return words, pointers

    def senses(self, adverb):
        """For each sense of |adverb|, commonest first, the adjectives that
        it is derived from (empty when WordNet names none)."""
        out = []
        for offset in self.index.get(adverb, []):
            words, pointers = self._synset(self.adv, offset)
            me = words.index(adverb) + 1 if adverb in words else -1
            adjectives = []
            for symbol, target, _pos, source, target_word in pointers:
                if symbol != "\\" or source not in (0, me):
                    continue
                targets, _ = self._synset(self.adj, target)
                if target_word == 0:
                    adjectives.extend(targets)
                elif target_word <= len(targets):
                    adjectives.append(targets[target_word - 1])
            out.append(adjectives)
        return out

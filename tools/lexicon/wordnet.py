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
        self.exceptions = {}  # pos -> {form: [lemmas]}
        self.by_lemma = {}    # pos -> {lemma: [forms]}
        for pos, name in POS_FILES.items():
            self.lemmas[pos] = self._index(os.path.join(directory, "index." + name))
            exc, by = self._exceptions(os.path.join(directory, name + ".exc"))
            self.exceptions[pos] = exc
            self.by_lemma[pos] = by

    @staticmethod
    def _index(path):
        lemmas = {}
        with open(path, encoding="latin-1") as f:
            for line in f:
                if line.startswith("  "):
                    continue
                fields = line.split()
                # lemma pos synset_cnt p_cnt [ptr...] sense_cnt tagsense_cnt offsets
                lemmas[fields[0].replace("_", " ")] = int(fields[2])
        return lemmas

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

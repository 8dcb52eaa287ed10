#!/usr/bin/env python3
"""Counts the sentence classes of the sentences that fall back to fragments.

    build/default/tools/evaluate DICT --text FILES... --show --no-spell \\
        | tools/evaluation/fragment_classes.py [--examples N]

Reads the "fragments:" and "  piece:" lines that evaluate --show prints and
sorts each sentence into the classes of the constructions it holds (a
sentence may fall into several), most frequent first, so that the grammar
work can start where most sentences fail.  --examples N prints the N shortest
sentences of each class.
"""

import argparse
import re
import sys

# (class name, pattern); case-insensitive, over the sentence as it stands.
CLASSES = [
    ("all capitals", r"^[^a-z]*[A-Z]{2}[^a-z]*$"),
    ("numbered heading", r"^\s*(\d+(\.\d+)*\.?|[a-z]\)|\([a-z0-9]+\))\s+[A-Z][^.]*\.?$"),
    ("no verb-like end (title)", r"^[^.;:!?]*$"),
    ("lone coordinator", r"^\s*(and|or|and/or)[,;]?\s*$"),
    ("quoted term", r"\"[^\"]+\"|``|''"),
    ("brackets", r"\([^)]*\)|\[[^\]]*\]"),
    ("angle brackets", r"<[^>]*>"),
    ("either ... or", r"\beither\b.*\bor\b"),
    ("neither ... nor", r"\bneither\b.*\bnor\b"),
    ("whether ... or", r"\bwhether\b"),
    ("provided that", r"\bprovided\b( that)?"),
    ("unless", r"\bunless\b"),
    ("in which case / to which / under which", r"\b(in|to|under|by|for|of|with|from|on) (which|whom)\b"),
    ("as long as", r"\bas long as\b"),
    ("including", r"\bincluding\b"),
    ("such as", r"\bsuch as\b"),
    ("inversion (should/were/had)", r"^\s*(should|were|had)\b"),
    ("if / when clause", r"\b(if|when|where|while|because|although|though)\b"),
    ("colon or semicolon inside", r"[;:]\s+\S"),
    ("list label (a) 1.", r"^\s*(\(?[a-z0-9ivx]{1,4}[.)])\s"),
    ("passive shall/may be", r"\b(shall|may|must|will) (not )?be\b"),
    ("relative that/which/who", r"\b(that|which|who|whom|whose)\b"),
    ("coordination and/or list", r",\s+(and|or)\b"),
    ("means / shall mean definition", r"\b(means|shall mean|refers to)\b"),
    ("notwithstanding / subject to", r"\b(notwithstanding|subject to)\b"),
    ("URL or address", r"https?://|www\.|@|<.*>"),
]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--examples", type=int, default=0)
    args = parser.parse_args()
    sentences = []
    for line in sys.stdin:
        m = re.match(r"^(fragments|  piece): (.*)$", line.rstrip("\n"))
        if m:
            sentences.append(m.group(2))
    counts = {name: [] for name, _ in CLASSES}
    unclassed = []
    for s in sentences:
        hit = False
        for name, pattern in CLASSES:
            flags = 0 if name in ("all capitals", "numbered heading") else re.I
            if re.search(pattern, s, flags):
                counts[name].append(s)
                hit = True
        if not hit:
            unclassed.append(s)
    print(f"{len(sentences)} sentences and pieces fall back to fragments")
    rows = sorted(counts.items(), key=lambda kv: -len(kv[1]))
    rows.append(("(none of these)", unclassed))
    for name, members in rows:
        print(f"{len(members):6d}  {name}")
        for s in sorted(members, key=len)[: args.examples]:
            print(f"          {s}")


if __name__ == "__main__":
    main()

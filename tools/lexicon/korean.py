"""Korean predicates for dictionary entries: the conjugation class letter of a
verb or adjective from its dictionary form (ending in 다), and an adjective's
adnominal form (the form the entries store: 큰, 중요한, 아름다운)."""

BASE = 0xAC00
FINAL_N, FINAL_L, FINAL_B, FINAL_S, FINAL_H = 4, 8, 17, 19, 27
VOWEL_EU = 18  # ㅡ

# Stems whose final consonant conjugates regularly although most such stems
# do not (ㅂ, ㅅ, ㅎ), or irregularly although most do not (ㄷ), and the 르
# stems that conjugate like 으 stems.
REGULAR_B = set("잡다 입다 씹다 좁다 뽑다 업다 접다 집다 뒤집다 붙잡다 꼬집다 사로잡다 "
                "움켜잡다 다잡다 헤집다 굽다".split())
REGULAR_S = set("웃다 씻다 벗다 빼앗다 솟다 빗다 앗다".split())
REGULAR_H = set("좋다 놓다 낳다 넣다 쌓다 닿다 땋다 찧다 내놓다 내려놓다 집어넣다".split())
IRREGULAR_D = set("듣다 걷다 싣다 깨닫다 일컫다 긷다 붇다 엿듣다 알아듣다".split())
EU_LIKE_REU = set("따르다 치르다 들르다 다다르다 우러르다".split())


def split(syllable):
    code = ord(syllable) - BASE
    if not 0 <= code < 11172:
        return None
    return code // 588, (code % 588) // 28, code % 28


def join(initial, medial, final):
    return chr(BASE + (initial * 21 + medial) * 28 + final)


def last_word(text):
    return text.split()[-1] if text.split() else text


def verb_class(text):
    """The class letter of a verb: ㅎ stems of verbs are regular."""
    cls = predicate_class(text)
    return "K" if cls == "F" else cls


def predicate_class(text):
    """The class letter of a predicate in dictionary form, upper case; None
    when the text does not end in 다."""
    word = last_word(text)
    if len(word) < 2 or not word.endswith("다"):
        return None
    if word.endswith("하다"):
        return "H"
    if word in ("이다", "있다", "없다") or word.endswith(("있다", "없다")) or \
            (word.endswith("이다") and len(word) > 2 and _copula(word)):
        return "T"
    stem = word[-2]
    parts = split(stem)
    if parts is None:
        return "K"
    _, medial, final = parts
    tail = _tail(word)
    if final == FINAL_L:
        return "L"
    if final == FINAL_B:
        return "K" if tail in REGULAR_B else "B"
    if final == FINAL_S:
        return "K" if tail in REGULAR_S else "S"
    if final == FINAL_H:
        return "K" if tail in REGULAR_H else "F"
    if final == 7:  # ㄷ
        return "D" if tail in IRREGULAR_D else "K"
    if final == 0 and stem == "르":
        return "U" if tail in EU_LIKE_REU else "E"
    if final == 0 and medial == VOWEL_EU:
        return "U"
    return "K"


def _tail(word):
    """The word as the class lists name it (the longest listed ending)."""
    for n in range(len(word), 1, -1):
        if word[-n:] in REGULAR_B | REGULAR_S | REGULAR_H | IRREGULAR_D | EU_LIKE_REU:
            return word[-n:]
    return word


def _copula(word):
    # 적이다, 인 것이다: a noun + 이다.  Verbs in 이다 (먹이다, 보이다,
    # 움직이다) are not: only the few suffixes below make an adjective.
    return word.endswith(("적이다",))


def is_present_adnominal(text):
    """Whether |text| ends in a verb's present adnominal (불타는, 도움이 되는,
    분기 없는): a word of two syllables or more in 는."""
    word = last_word(text)
    return len(word) >= 2 and word.endswith("는")


def adnominal(text):
    """(adnominal form, class letter) of an adjective in dictionary form."""
    cls = predicate_class(text)
    words = text.split()
    word = words[-1]
    stem = word[:-1]
    last = stem[-1]
    parts = split(last)
    if cls == "H":
        form = stem[:-1] + "한"
    elif cls == "T":
        form = stem + ("는" if word.endswith(("있다", "없다")) else "")
        if word.endswith("이다"):
            form = stem[:-1] + "인"
    elif cls in ("L", "F") or (parts and parts[2] == 0):
        # Drop ㄹ/ㅎ, or add to an open syllable: ㄴ as the final.
        i, m, _ = parts
        form = stem[:-1] + join(i, m, FINAL_N)
    elif cls == "B":
        i, m, _ = parts
        form = stem[:-1] + join(i, m, 0) + "운"
    elif cls == "S":
        i, m, _ = parts
        form = stem[:-1] + join(i, m, 0) + "은"
    else:
        form = stem + "은"
    # The entries' class letters of adjectives: the verb letter in lower case,
    # but Z for the copula's 인 and k for 있는/없는, which keep their ending.
    letter = cls.lower()
    if cls == "T":
        letter = "Z" if form.endswith("인") else "k"
    return " ".join(words[:-1] + [form]), letter

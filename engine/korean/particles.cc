#include "engine/korean/particles.h"

#include <array>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/korean/korean_text.h"
#include "lexicon/base/korean_syllable.h"
#include "lexicon/entries/entry_compiler.h"
#include "platform/dbcs.h"
#include "platform/text_encoding.h"

using korean_text::Append;
using korean_text::EndsWith;
using korean_text::StartsWith;

namespace {

// Key (the form stored on a node), after a vowel, after a consonant.
constexpr const char* kPairSources[][3] = {
    {"은", "는", "은"},
    {"이", "가", "이"},
    {"을", "를", "을"},
    {"으로", "로", "으로"},
    {"으로는", "로는", "으로는"},
    {"와", "와", "과"},
    {"으로서", "로서", "으로서"},
    {"이라도", "라도", "이라도"},
    {"와는", "와는", "과는"},
    {"와도", "와도", "과도"},
    {"와의", "와의", "과의"},
    {"으로부터", "로부터", "으로부터"},
    {"으로부터의", "로부터의", "으로부터의"},
    {"으로부터는", "로부터는", "으로부터는"},
    {"으로부터도", "로부터도", "으로부터도"},
    {"으로만", "로만", "으로만"},
    {"으로도", "로도", "으로도"},
    {"으로써", "로써", "으로써"},
    {"와만", "와만", "과만"},
    {"이라고", "라고", "이라고"},
    {"이라는", "라는", "이라는"},
    // 이나 is one of the auxiliary particles; after a vowel it is 나 (사과나).
    {"이나", "나", "이나"},
};
constexpr int kPairCount = sizeof kPairSources / sizeof kPairSources[0];

// Case particles with their match flags: 1 at the start of a particle text,
// 4 at its end.
struct CaseSource {
  const char* text;
  int flags;
};
constexpr CaseSource kCaseSources[10] = {
    {"은", 5}, {"는", 5}, {"이", 5},   {"가", 5}, {"을", 7},
    {"를", 7}, {"에", 5}, {"에게", 5}, {"의", 4}, {"에서", 5},
};
constexpr int kCaseAtStart = 1;
constexpr int kCaseAtEnd = 4;

constexpr const char* kAuxiliarySources[10] = {
    "라도", "도", "밖에", "인가", "다", "만", "  뿐만 아니라", "조차", "이나", "이라도",
};

constexpr int kNone = 10;

// Combination: row = pending auxiliary 0-9 (10 none), column = case particle
// 0-9, 10 none, 11-13 the special particles 도, 와, 이나.
constexpr std::string_view kCombination[11] = {
    "======++|==+++", "======++|+=+=+", "--==--++-|-+++", "------++-|||=+",
    "====--++-|=||+", "------++-|-+|+", "======++||=+=+", "====--++---+++",
    "==============", "=======+|==++=", "--||||++|=-||+",
};
// Competition: row = newly found auxiliary 0-10, column = pending 0-10.
constexpr std::string_view kCompetition[11] = {
    "==++-+++*+=", "*=+===++=+=", "**=+*=*+*=*", "***=***+*=*",
    "++=*====*=+", "-*=**=****-", "===========", "--*+*=*=**-",
    "===========", "==++-+++*==", "--***=*=**-",
};

constexpr bool TablesAreSquare() {
  for (std::string_view row : kCombination)
    if (row.size() != 14) return false;
  for (std::string_view row : kCompetition)
    if (row.size() != 11) return false;
  return true;
}
static_assert(TablesAreSquare());

struct Texts {
  std::array<std::array<std::string, 3>, kPairCount> pairs;
  std::array<std::string, 10> cases;
  std::array<std::string, 10> auxiliaries;
  std::string specials[3];  // 도, 와, 이나
  std::string euro, i, neg_not_but, neg_coordinated, euro_haeseo, euro_haji, hayeo, hae,
      haji;
  std::string deo, gajang, boda, jeil, jomdeo, e, ui, ui_geot;
};

const Texts& T() {
  static const Texts t = [] {
    using text_encoding::Cp949;
    Texts x;
    for (int i = 0; i < kPairCount; ++i)
      for (int j = 0; j < 3; ++j) x.pairs[i][j] = Cp949(kPairSources[i][j]);
    for (int i = 0; i < 10; ++i) x.cases[i] = Cp949(kCaseSources[i].text);
    for (int i = 0; i < 10; ++i) x.auxiliaries[i] = Cp949(kAuxiliarySources[i]);
    x.specials[0] = Cp949("도");
    x.specials[1] = Cp949("와");
    x.specials[2] = Cp949("이나");
    x.euro = Cp949("으로");
    x.i = Cp949("이");
    x.neg_not_but = Cp949("이 아니라");
    x.neg_coordinated = Cp949(" 아니고");
    x.euro_haeseo = Cp949("으로 해서");
    x.euro_haji = Cp949("으로 하지 않고");
    x.hayeo = Cp949("하여");
    x.hae = Cp949("해");
    x.haji = Cp949("하지 않고");
    x.deo = Cp949("더 ");
    x.gajang = Cp949("가장 ");
    x.boda = Cp949("보다 ");
    x.jeil = Cp949("제일");
    x.jomdeo = Cp949("좀더");
    x.e = Cp949("에");
    x.ui = Cp949("의");
    x.ui_geot = Cp949("의 것");
    return x;
  }();
  return t;
}

bool HasFinalRieul(const char* syllable) {
  int initial = 0;
  int vowel = 0;
  int final_consonant = 0;
  return korean_text::SyllableParts(syllable, &initial, &vowel, &final_consonant) &&
         final_consonant == korean_text::kFinalRieul;
}

// Replaces the first |old_length| bytes of |text| by |form|.
bool ReplaceHead(char* text, size_t capacity, size_t old_length, std::string_view form) {
  size_t length = std::strlen(text);
  if (length - old_length + form.size() + 1 > capacity) return false;
  std::memmove(text + form.size(), text + old_length, length - old_length + 1);
  std::memcpy(text, form.data(), form.size());
  return true;
}

bool Insert(char* text, size_t capacity, size_t at, std::string_view piece) {
  size_t length = std::strlen(text);
  if (length + piece.size() + 1 > capacity) return false;
  std::memmove(text + at + piece.size(), text + at, length - at + 1);
  std::memcpy(text + at, piece.data(), piece.size());
  return true;
}

// Applies a competition or combination operation: the text |target| (at
// |at|, |length| bytes, inside |text|) meets |piece|.  Gives the offset where
// |piece| went, or -1 when nothing was written.
int Operate(char op, char* text, size_t capacity, size_t at, size_t length,
            std::string_view piece) {
  switch (op) {
    case '=': {
      std::string rest(text + at + length);
      std::string result = std::string(text, at) + std::string(piece) + rest;
      if (result.size() + 1 > capacity) return -1;
      std::memcpy(text, result.c_str(), result.size() + 1);
      return static_cast<int>(at);
    }
    case '+':
      return Insert(text, capacity, at + length, piece) ? static_cast<int>(at + length)
                                                        : -1;
    case '-':
      return Insert(text, capacity, at, piece) ? static_cast<int>(at) : -1;
    case '|':
      return Insert(text, capacity, 0, piece) ? 0 : -1;
    default:
      return -1;
  }
}

// Competition of a newly found auxiliary with the pending one.
void Compete(const std::string& found, int* pending_index, std::string* pending) {
  int index = AuxiliaryParticleIndex(found.c_str());
  // With nothing pending there is nothing to compete with: the found text is
  // pending from now on (밖에 and 인가 would otherwise be lost).
  if (pending->empty()) {
    *pending = found;
    *pending_index = index;
    return;
  }
  char op = kCompetition[index][*pending_index];
  switch (op) {
    case '=':
      *pending = found;
      *pending_index = index;
      break;
    case '+':
      *pending += found;
      *pending_index = index;
      break;
    case '-':
      *pending = found + *pending;
      break;
    default:
      break;
  }
}

int CaseIndexAt(const char* text, bool at_end, size_t* at, size_t* length) {
  const Texts& t = T();
  for (int i = 0; i < 10; ++i) {
    const std::string& c = t.cases[i];
    if (at_end) {
      if ((kCaseSources[i].flags & kCaseAtEnd) && EndsWith(text, c)) {
        *at = std::strlen(text) - c.size();
        *length = c.size();
        return i;
      }
    } else if ((kCaseSources[i].flags & kCaseAtStart) && StartsWith(text, c)) {
      *at = 0;
      *length = c.size();
      return i;
    }
  }
  return -1;
}

}  // namespace

namespace {

constexpr int kReadOpen = 1;
constexpr int kReadClosed = 0;

bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool IsVowelLetter(char c) {
  c = Lower(c);
  return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u' || c == 'y';
}

// The last Sino-Korean word of the number whose digits end at |end|: 영 for
// zero alone, 십, 백, 천 or 만 after trailing zeros (all closed), else the
// last digit's word (일 칠 팔 with ㄹ; 영 삼 육 closed; 이 사 오 구 open).
int NumberFinal(const char* begin, const char* end) {
  const char* p = end;
  while (p > begin && p[-1] == '0') --p;
  if (p != end) return kReadClosed;  // 영, or a power of ten
  switch (end[-1]) {
    case '1':
    case '7':
    case '8':
      return kFinalRieulClass;
    case '3':
    case '6':
      return kReadClosed;
    default:
      return kReadOpen;
  }
}

// The end of a letter's Korean name: 엘 and 알 with ㄹ, 엠 and 엔 closed, the
// others (에이, 비, 에스, 엑스, 제트 ...) open.
int LetterNameFinal(char c) {
  c = Lower(c);
  if (c == 'l' || c == 'r') return kFinalRieulClass;
  if (c == 'm' || c == 'n') return kReadClosed;
  return kReadOpen;
}

// The end of an English word's Korean spelling.  A final l is ㄹ (파일, 툴);
// m, n and ng close the syllable (프로그램, 버튼, 스트링); p, t, k and ck after
// a short vowel close it (툴팁, 인풋, 블록) but take 으 after a consonant or a
// long vowel (스크립트, 부트); so does c after a vowel (로직); a silent e
// leaves what stands before it (테이블, 라인, 코드); vowels, r, w and the other
// consonants end open (데이터, 서버, 윈도우, 로그, 박스).
int WordFinal(const char* begin, const char* end) {
  std::string w;
  for (const char* p = begin; p < end; ++p) w.push_back(Lower(*p));
  size_t n = w.size();
  char last = w[n - 1];
  char before = n >= 2 ? w[n - 2] : '\0';
  if (last == 'e' && n >= 3 && !IsVowelLetter(before)) {
    if (before == 'l') return kFinalRieulClass;
    if (before == 'm' || before == 'n') return kReadClosed;
    return kReadOpen;
  }
  if (last == 'l') return kFinalRieulClass;
  if (last == 'm' || last == 'n') return kReadClosed;
  if (last == 'g' && before == 'n') return kReadClosed;
  size_t stop = n - 1;  // the stop consonant's first letter
  if (last == 'k' && before == 'c') stop = n - 2;
  if (last == 'p' || last == 't' || last == 'k' || last == 'b' || last == 'c') {
    // A short vowel: one vowel letter before the stop, not doubled.
    if (stop >= 1 && IsVowelLetter(w[stop - 1]) && w[stop - 1] != 'y' &&
        (stop < 2 || !IsVowelLetter(w[stop - 2])))
      return kReadClosed;
    return kReadOpen;
  }
  return kReadOpen;
}

}  // namespace

int ReadLatinFinal(const char* text) {
  const char* end = text + std::strlen(text);
  // Closing marks after the word are not read: "[2]", "(file)", "'-v'", a
  // code span's "`make install`"; nor are a pattern's or a pointer's stars
  // ("arm*": 암을, "FILE*").
  while (end > text && std::strchr(")]}\"'`*", end[-1]) != nullptr) --end;
  // The last run of ASCII letters and digits, found from the start so that a
  // trail byte of a two-byte character is never taken for a letter.
  const char* begin = text;
  for (const char* p = text; p < end;) {
    if (dbcs::IsLeadByte(*p) && p + 1 < end) {
      p += 2;
      begin = p;
      continue;
    }
    if (!IsAsciiDigit(*p) && !IsAsciiLetter(*p)) begin = p + 1;
    ++p;
  }
  if (begin >= end) return kReadOpen;
  if (IsAsciiDigit(end[-1])) {
    const char* digits = end;
    while (digits > begin && IsAsciiDigit(digits[-1])) --digits;
    return NumberFinal(digits, end);
  }
  const char* letters = end;
  while (letters > begin && IsAsciiLetter(letters[-1])) --letters;
  bool capitals = true, vowel = false;
  for (const char* p = letters; p < end; ++p) {
    if (*p >= 'a' && *p <= 'z') capitals = false;
    if (IsVowelLetter(*p)) vowel = true;
  }
  if (end - letters == 1 || (capitals && end - letters <= 5) || !vowel)
    return LetterNameFinal(end[-1]);
  return WordFinal(letters, end);
}

int ChooseParticleByFinal(const char* word_text, char* particle, size_t capacity) {
  const Texts& t = T();
  int final_class = LastSyllableFinal(word_text);
  if (final_class == 1) final_class = ReadLatinFinal(word_text);
  if (final_class == 0 && word_text[0] != '\0' &&
      HasFinalRieul(korean_text::LastChar(word_text)))
    final_class = kFinalRieulClass;
  bool consonant = final_class == 0 ||
                   (final_class == kFinalRieulClass && !StartsWith(particle, t.euro));
  for (const auto& pair : t.pairs) {
    const std::string& key = pair[0];
    // Most particles open with none of the keys' first bytes.
    if (particle[0] != key[0]) continue;
    char after = particle[key.size()];
    if (!StartsWith(particle, key) || (after != '\0' && after != ' ')) continue;
    ReplaceHead(particle, capacity, key.size(), pair[consonant ? 2 : 1]);
    break;
  }
  return final_class;
}

int ChooseParticleForm(const char* preceding_syllable, char* text, size_t capacity) {
  const Texts& t = T();
  size_t length = 0;
  while (text[length] != '\0' && text[length] != ' ' && text[length] != '\n' &&
         text[length] != '\r')
    length += korean_text::IsDoubleByte(text + length) ? 2 : 1;
  if (length == 0) return 0;
  bool open = OpenSyllableVowel(preceding_syllable) != 0;
  bool rieul = !open && HasFinalRieul(preceding_syllable);
  for (const auto& pair : t.pairs) {
    // The column the particle is written in now, and the one it should be in.
    const std::string& from = pair[open ? 2 : 1];
    if (from[0] != text[0] || from.size() < length ||
        std::strncmp(from.c_str(), text, length) != 0)
      continue;
    bool vowel_form = open || (rieul && StartsWith(pair[2].c_str(), t.euro));
    const std::string& to = pair[vowel_form ? 1 : 2];
    if (to.size() == length && std::strncmp(to.c_str(), text, length) == 0) return 0;
    if (!ReplaceHead(text, capacity, length, to)) return 0;
    return static_cast<int>(length) - static_cast<int>(to.size());
  }
  return 0;
}

int AuxiliaryParticleIndex(const char* text) {
  const Texts& t = T();
  for (int i = 0; i < 10; ++i)
    if (t.auxiliaries[i] == text) return i;
  return kNone;
}

void NegateParticleText(char* particle, size_t capacity) {
  const Texts& t = T();
  if (EndsWith(particle, t.euro_haeseo)) {
    size_t at = std::strlen(particle) - t.euro_haeseo.size();
    korean_text::ReplaceTail(particle, capacity, particle + at, t.euro_haji);
  } else if (EndsWith(particle, t.hayeo) || EndsWith(particle, t.hae)) {
    // 하여 and its short form 해 (에 대하여, 에 대해): 에 대하지 않고.
    size_t tail = EndsWith(particle, t.hayeo) ? t.hayeo.size() : t.hae.size();
    size_t at = std::strlen(particle) - tail;
    korean_text::ReplaceTail(particle, capacity, particle + at, t.haji);
  } else {
    Insert(particle, capacity, 0, t.neg_not_but);
  }
}

int CombineParticles(const ParticleSources& in, char* particle, size_t capacity,
                     int verb_form) {
  const Texts& t = T();
  int special = -1;
  for (int i = 0; i < 3; ++i) {
    if (t.specials[i] == particle) {
      special = i;
      particle[0] = '\0';
      break;
    }
  }
  std::string pending;
  int pending_index = kNone;
  if (in.conj_class == 0) {
    for (int c = 0; c < in.child_count; ++c) {
      const char* text = in.child_texts != nullptr ? in.child_texts[c] : nullptr;
      if (text != nullptr && text[0] != '\0') Compete(text, &pending_index, &pending);
    }
    if (in.own_particle != nullptr && in.own_particle[0] != '\0') {
      bool is_case = false;
      for (const std::string& c : t.cases) is_case = is_case || c == in.own_particle;
      if (is_case) {
        Append(particle, capacity, in.own_particle);
      } else {
        Compete(in.own_particle, &pending_index, &pending);
      }
    }
    if (in.features != 0) {
      int from_bits = (in.features & 0x02000200) == 0x02000200   ? 6
                      : (in.features & 0x00010200) == 0x00010200 ? 6
                      : (in.features & 0x02000000) != 0          ? 5
                      : (in.features & 0x04000000) != 0          ? 1
                                                                 : -1;
      if (from_bits >= 0) Compete(t.auxiliaries[from_bits], &pending_index, &pending);
    }
  }
  if (special >= 0) Insert(particle, capacity, 0, t.specials[special]);
  if (!pending.empty()) {
    size_t at = 0;
    size_t length = 0;
    int column = CaseIndexAt(particle, true, &at, &length);
    if (column < 0) column = CaseIndexAt(particle, false, &at, &length);
    if (column < 0) {
      column = special >= 0 ? 11 + special : kNone;
      at = 0;
      length = std::strlen(particle);
    }
    char op = kCombination[pending_index][column];
    if (Operate(op, particle, capacity, at, length, pending) == 0) verb_form = 0;
  }
  if (in.conj_class == 0 && in.features == 0x200) {
    if (in.coordinated) {
      char form[16] = "";
      Append(form, sizeof form, t.i);
      ChooseParticleByFinal(in.word_text != nullptr ? in.word_text : "", form,
                            sizeof form);
      Append(particle, capacity, form);
      Append(particle, capacity, t.neg_coordinated);
    } else {
      NegateParticleText(particle, capacity);
    }
  }
  return verb_form;
}

int DegreePrefix(int word_type, int degree, char* text, size_t capacity) {
  if (word_type != 2 && word_type != 3) return 0;
  const std::string* word = degree == 2 ? &T().deo : degree == 3 ? &T().gajang : nullptr;
  if (word == nullptr || !Append(text, capacity, *word)) return 0;
  return static_cast<int>(word->size());
}

int StripDegreeWord(int word_type, int degree, char* text) {
  if (word_type != 2 && word_type != 3) return 0;
  const Texts& t = T();
  auto strip = [text](const std::string& word, bool blank_after) {
    if (!StartsWith(text, word)) return false;
    size_t n = word.size();
    if (blank_after && text[n] == ' ') ++n;
    std::memmove(text, text + n, std::strlen(text + n) + 1);
    return true;
  };
  if (degree == 3) return strip(t.gajang, false) || strip(t.boda, false) ? 1 : 0;
  if (degree == 2)
    return strip(t.jeil, true) || strip(t.jomdeo, true) || strip(t.deo, false) ||
                   strip(std::string(t.deo, 0, 2), false)
               ? 1
               : 0;
  return 0;
}

int NodePrefixParticle(const ParticleNode& node, char* buffer, size_t capacity) {
  const Texts& t = T();
  const std::string* text = nullptr;
  if (node.cat == 'T' || node.cat == 'A') {
    text = node.parent_text != nullptr && std::strcmp(node.parent_text, "-") == 0 ? &t.e
                                                                                  : &t.ui;
  } else if (node.role == 'S' && node.parent_role_class == 'V' &&
             (node.parent_cat == 'O' || node.parent_cat == 'G')) {
    return 0;
  } else if (node.raised_english == nullptr ||
             std::strcmp(node.raised_english, "of") != 0) {
    text = &t.ui_geot;
  }
  if (text == nullptr || !Append(buffer, capacity, *text)) return 0;
  return static_cast<int>(text->size());
}

int NodeParticle(const ParticleNode& node, char* buffer, size_t capacity) {
  const Texts& t = T();
  if (node.cat == 'T' && node.parent_text != nullptr &&
      std::strcmp(node.parent_text, "-") == 0)
    return Append(buffer, capacity, t.e) ? static_cast<int>(t.e.size()) : 0;
  if (node.role == 'S' && node.parent_role_class == 'V' &&
      std::strchr("GNOQS", node.parent_cat) != nullptr && node.parent_cat != '\0')
    return 0;
  if (node.main_text == nullptr || node.main_text[0] == '\0') return 0;
  size_t n = std::strlen(node.main_text);
  return Append(buffer, capacity, node.main_text) ? static_cast<int>(n) : 0;
}

Status InitParticles() {
  T();
  return status::kOk;
}

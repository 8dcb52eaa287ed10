#include "engine/special/special_lexer.h"

#include <array>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/special/keyword_table.h"
#include "engine/special/special_tokens.h"
#include "lexicon/base/case_mode.h"
#include "lexicon/base/char_class.h"
#include "lexicon/lookup/recognizer_options.h"
#include "lexicon/numbers/number_flags.h"
#include "lexicon/numbers/number_text_render.h"
#include "platform/ascii.h"
#include "platform/text_encoding.h"

namespace {

using namespace special_token;

constexpr unsigned char kIdeographicSpaceByte = 0xA1;

// Prefixes of family names that a capitalised word follows ("McDonald",
// "O'Brien", "de Gaulle"), tried in this order.
constexpr const char* kNamePrefixes[] = {"O'",  "M'",  "Von", "Van", "Las ", "La ", "Du ",
                                         "du ", "Le ", "le ", "De ", "de ",  "Mac", "Mc"};

bool IsSmallLetter(char c) { return c >= 'a' && c <= 'z'; }

unsigned char Byte(const char* text, int32_t p) {
  return static_cast<unsigned char>(text[p]);
}

// White space at |p|: its length (2 for the ideographic space), else 0.
int32_t BlankAt(const char* text, int32_t p) {
  unsigned char c = Byte(text, p);
  if (c == ' ' || (c >= '\t' && c <= '\r')) return 1;
  if (c == kIdeographicSpaceByte && Byte(text, p + 1) == kIdeographicSpaceByte) return 2;
  return 0;
}

// A capital letter and one or more lower-case letters; their length, else 0.
int32_t CapitalisedWordLength(const char* p) {
  if (!ascii::IsUpper(static_cast<unsigned char>(p[0]))) return 0;
  int32_t n = 1;
  while (p[n] >= 'a' && p[n] <= 'z') ++n;
  return n > 1 ? n : 0;
}

// The token of a number read with |flags| (number flags) and |value|; 0 when
// the number gives none.  |length| is the bytes read, |text| the source.
int32_t NumberToken(uint32_t flags, int32_t value, const char* text, int32_t length) {
  if (flags & kNumDigitByDigit) {
    bool zero_digit = length == 2 && text[0] == '0' && ascii::IsDigit(text[1]);
    return zero_digit ? kNumZero : kNumF400;
  }
  if (flags & kNumFraction)
    return (flags & kNumDigits) && !(flags & kNumWords) ? kNumF100 : kNumF100X;
  if (flags & kNumDecimal) return kNumF4;
  if (flags & kNumRoman) return kNumF400;
  if (flags & kNumDecade) return kNumF200;
  if (flags & kNumOrdinal) return (flags & kNumWords) || value > 31 ? kNumF20 : kNumF20S;
  return 0;
}

// The token of a plain number (no fraction, decimal, ordinal or decade).
int32_t PlainNumberToken(uint32_t flags, int32_t value) {
  if (flags & kNumDigits) {
    if (value >= 1 && value <= 12) return kNum12;
    if (value >= 13 && value <= 24) return kNum24;
    if (value >= 25 && value <= 31) return kNum31;
    if (value >= 32 && value <= 59) return kNum59;
    if (value >= 60 && value <= 99) return kNum99;
    if (value >= 1000 && value <= 3000 && !(flags & (kNumSeparators | kNumWords)))
      return kNumYear;
    // 0, and 100 or more.
    return (flags & kNumWords) ? kNumBigX : kNumBig;
  }
  if (value <= 12) return kNum0;
  if (value <= 59) return kNum59;
  return kNumHigh;
}

// The render flags of the token flags: separators, "/" fraction, words.
uint16_t RenderFlagsOf(uint32_t number_flags) {
  uint16_t flags = 0;
  if (number_flags & kNumSeparators) flags |= kRenderSeparators;
  if (number_flags & kNumSlash) flags |= kRenderSlashFraction;
  if (number_flags & kNumWords) flags |= kRenderWords;
  return static_cast<uint16_t>(flags);
}

}  // namespace

int32_t NumberTokenClass(int32_t token) {
  switch (token) {
    case kCapWord:
    case kInitial:
    case kPrefixName:
      return 1003;
    case kNumBig:
    case kNumHigh:
    case kNumBigX:
    case kNum99:
      return 1203;
    case kNumF4:
    case kNumF100:
    case kNumF100X:
      return 1211;
    case kNumF20:
    case kNumF20S:
      return 1201;
    case kNumF400:
    case kNumZero:
      return 1210;
    case kNum12:
    case kNum24:
    case kNum0:
      return 1204;
    case kNum31:
    case kNum59:
      return 1205;
    case kNumYear:
      return 1202;
    default:
      return 0;
  }
}

void SpecialLexer::Reset(const char* text, bool sentence_start, bool kind3) {
  text_ = text != nullptr ? text : "";
  cursor_ = 0;
  tokens_ = 0;
  sentence_start_ = sentence_start;
  kind3_ = kind3;
  buffer_[0] = '\0';
}

SpecialToken SpecialLexer::Next() {
  bool after_blank = false;
  for (int32_t n; (n = BlankAt(text_, cursor_)) > 0;) {
    cursor_ += n;
    after_blank = true;
  }
  SpecialToken t;
  t.start = t.end = cursor_;
  if (text_[cursor_] == '\0') return t;
  const char* p = text_ + cursor_;

  // A keyword that begins with a letter begins with its own first word.
  int32_t letters = 0;
  while (ascii::IsLetter(static_cast<unsigned char>(p[letters]))) ++letters;
  KeywordMatch k;
  if (KeywordMayStartWithWord(std::string_view(p, letters))) k = MatchKeyword(p);
  if (k.length > 0) {
    t.token = k.token;
    t.keyword = true;
    t.end = cursor_ + k.length;
    t.text = k.korean;
    t.text_length = static_cast<int32_t>(std::strlen(k.korean));
  } else if (!((RecognizerOptions & kRecognizeNumbers) &&
               (Number(&t, tokens_ == 0 || after_blank) || NumberWithLetter(&t))) &&
             !Word(&t)) {
    SingleCharacter(&t);
  }
  if (t.token != 0) {
    cursor_ = t.end;
    ++tokens_;
  }
  return t;
}

bool SpecialLexer::Number(SpecialToken* t, bool sign_allowed) {
  const char* p = text_ + cursor_;
  if ((p[0] == '-' || p[0] == '+') && !sign_allowed) return false;
  uint32_t flags = 0;
  int32_t value = 0;
  buffer_[0] = '\0';
  // Most words are no number word, and a mark opens none: the number reader
  // need not be asked.
  if (!NumberMayStartAt(p)) return false;
  int32_t n = ParseNumberExpression(p, buffer_, kNumberTextCapacity, &flags, &value);
  if (n <= 0) return false;
  bool after_slash = cursor_ > 0 && text_[cursor_ - 1] == '/';
  bool slash_follows =
      p[n] == '/' && ascii::IsDigit(static_cast<unsigned char>(p[n + 1]));
  if ((flags & kNumSlash) && (after_slash || slash_follows)) {
    // "5/12/1999" is a date, not the fraction 5/12: each number alone.
    int32_t digits = 0;
    while (ascii::IsDigit(static_cast<unsigned char>(p[digits]))) ++digits;
    char first[kMaxNumberDigits + 1];
    if (digits == 0 || digits > static_cast<int32_t>(kMaxNumberDigits)) return false;
    std::memcpy(first, p, digits);
    first[digits] = '\0';
    flags = 0;
    n = ParseNumberExpression(first, buffer_, kNumberTextCapacity, &flags, &value);
    if (n != digits) return false;
  }
  // A number stands alone: a delimiter follows it (or the sign of percent).
  if (!IsDelimiter(p[n]) && p[n] != '%') return false;
  int32_t token = NumberToken(flags, value, p, n);
  int32_t length = n;
  auto text_length = static_cast<int32_t>(std::strlen(buffer_));
  if (token == 0 && tokens_ == 0 && sentence_start_ && p[n] == '.' &&
      (flags & kNumDigits) && !(flags & kNumWords)) {
    // A list label at the sentence start ("1."): the point is its own.
    token = kNumDot;
    length = n + 1;
    if (!kind3_) {
      buffer_[text_length++] = '.';
      buffer_[text_length] = '\0';
    }
  }
  if (token == 0) token = PlainNumberToken(flags, value);
  t->token = token;
  t->end = cursor_ + length;
  t->text = buffer_;
  t->text_length = text_length;
  t->flags = RenderFlagsOf(flags);
  return true;
}

bool SpecialLexer::NumberWithLetter(SpecialToken* t) {
  const char* p = text_ + cursor_;
  int32_t n = 0;
  while (ascii::IsDigit(static_cast<unsigned char>(p[n]))) ++n;
  if (n == 0 || !ascii::IsLetter(static_cast<unsigned char>(p[n])) ||
      !IsDelimiter(p[n + 1]))
    return false;
  if (n + 1 >= static_cast<int32_t>(sizeof buffer_)) return false;
  std::memcpy(buffer_, p, n + 1);
  buffer_[n + 1] = '\0';
  t->token = kNumLetter;
  t->end = cursor_ + n + 1;
  t->text = buffer_;
  t->text_length = n + 1;
  return true;
}

bool IsPlainSmallWord(const char* text) {
  if (text == nullptr || !IsSmallLetter(text[0])) return false;
  int32_t n = 0;
  while (IsSmallLetter(text[n])) ++n;
  if (std::strchr(" \t\r\n,;!?)\"", text[n]) == nullptr) return false;  // or the NUL
  for (const char* prefix : kNamePrefixes)
    if (prefix[0] == text[0] && std::strncmp(text, prefix, std::strlen(prefix)) == 0)
      return false;
  // Most words are no keyword and no number word: neither the keywords nor
  // the number reader need be asked.
  std::string_view word(text, n);
  if (KeywordMayStartWithWord(word) && MatchKeyword(text).length > 0) return false;
  if (!NumberMayStartWithWord(word)) return true;
  char number[kNumberTextCapacity + 2];
  uint32_t flags = 0;
  int32_t value = 0;
  return ParseNumberExpression(text, number, sizeof number, &flags, &value) <= 0;
}

bool SpecialLexer::Word(SpecialToken* t) {
  const char* p = text_ + cursor_;
  int32_t length = 0;
  int32_t token = 0;
  for (const char* prefix : kNamePrefixes) {
    if (prefix[0] != p[0]) continue;  // most words begin with none of them
    auto n = static_cast<int32_t>(std::strlen(prefix));
    if (std::strncmp(p, prefix, n) != 0) continue;
    int32_t word = CapitalisedWordLength(p + n);
    if (word > 0 && IsDelimiter(p[n + word])) {
      token = kPrefixName;
      length = n + word;
      break;
    }
  }
  if (token == 0 && ascii::IsUpper(static_cast<unsigned char>(p[0]))) {
    int32_t word = CapitalisedWordLength(p);
    int32_t caps = 0;
    while (ascii::IsUpper(static_cast<unsigned char>(p[caps]))) ++caps;
    if (p[1] == '.' && IsDelimiter(p[2])) {
      token = kInitial;
      length = 2;
    } else if (word > 0 && IsDelimiter(p[word])) {
      token = kCapWord;
      length = word;
    } else if (caps >= 2 && IsDelimiter(p[caps]) && KeyCaseMode != kCaseAnyLetter) {
      token = kCaps;
      length = caps;
    }
  }
  if (token == 0) return false;
  t->token = token;
  t->end = cursor_ + length;
  t->text = p;
  t->text_length = length;
  return true;
}

namespace {

// Double-byte currency signs (the code page has the full-width pound and
// yen signs) and the Korean names of their currencies.
struct CurrencySign {
  std::string sign;    // CP949
  std::string korean;  // CP949
};

const std::array<CurrencySign, 3>& CurrencySigns() {
  static const std::array<CurrencySign, 3> signs = [] {
    constexpr const char* kSigns[][2] = {{"￡", "파운드"}, {"€", "유로"}, {"￥", "엔"}};
    std::array<CurrencySign, 3> out;
    for (size_t i = 0; i < out.size(); ++i)
      out[i] = {text_encoding::Cp949(kSigns[i][0]), text_encoding::Cp949(kSigns[i][1])};
    return out;
  }();
  return signs;
}

}  // namespace

void SpecialLexer::SingleCharacter(SpecialToken* t) {
  static constexpr struct {
    char c;
    int32_t token;
  } kCharacters[] = {
      {'$', kDollar},       {'\\', kYen}, {',', kComma},       {':', kColon},
      {'/', kSlash},        {'-', kDash}, {'\'', kApostrophe}, {'[', kLeftBracket},
      {']', kRightBracket}, {'|', kBar},  {'%', kPercent},
  };
  const char* p = text_ + cursor_;
  for (const CurrencySign& c : CurrencySigns()) {
    if (std::strncmp(p, c.sign.c_str(), c.sign.size()) != 0) continue;
    t->token = kCurrencySign;
    t->end = cursor_ + static_cast<int32_t>(c.sign.size());
    t->text = c.korean.c_str();
    t->text_length = static_cast<int32_t>(c.korean.size());
    return;
  }
  for (const auto& entry : kCharacters) {
    if (p[0] != entry.c) continue;
    t->token = entry.token;
    t->end = cursor_ + 1;
    t->text = p;
    t->text_length = 1;
    return;
  }
}

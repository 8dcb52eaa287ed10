#include "engine/korean/output_text.h"

#include <cstring>
#include <string>
#include <string_view>

#include "engine/korean/korean_text.h"
#include "engine/text/input_segmentation.h"
#include "lexicon/base/width_map.h"
#include "lexicon/lookup/code_tokens.h"
#include "lexicon/numbers/number_text_render.h"
#include "platform/dbcs.h"
#include "platform/text_encoding.h"

namespace {

// The joiner's classes of two-byte characters, CP949, two bytes each.
struct CharSets {
  std::string sentence_punctuation;
  std::string commas;
  std::string closing;  // closing brackets and quotes
  std::string dashes;
  std::string spacing_punctuation;
  std::string bullet;
  std::string box;
  std::string list_separator;
  std::string full_width_space;
  std::string sentence_end;
  std::string opening;
};

const CharSets& Sets() {
  static const CharSets sets = [] {
    using text_encoding::Cp949;
    CharSets s;
    s.sentence_punctuation = Cp949("．；？！：°。");
    s.commas = Cp949("，、");
    s.closing = Cp949("）〕〉＞》」』】≫］｝＇＂」』’”");
    s.dashes = Cp949("－―∼");
    s.spacing_punctuation =
        Cp949("．；？！：°。，、（〔〈＜《「『【≪［｛）〕〉＞》」』】≫］｝‘“＇＂’”－―∼·");
    s.bullet = Cp949("·");
    s.box = Cp949("□");
    s.list_separator = Cp949("∥");
    s.full_width_space = Cp949("　");
    s.sentence_end = Cp949("．？！。");
    s.opening = Cp949("（〔〈＜《「『【≪［｛‘“");
    return s;
  }();
  return sets;
}

bool InSet(const char* p, const std::string& set) {
  if (!korean_text::IsDoubleByte(p)) return false;
  for (size_t i = 0; i + 1 < set.size(); i += 2)
    if (p[0] == set[i] && p[1] == set[i + 1]) return true;
  return false;
}

bool IsAscii(const char* p, std::string_view chars) {
  return p[0] != '\0' && !dbcs::IsLeadByte(p[0]) &&
         chars.find(p[0]) != std::string_view::npos;
}

bool IsSentencePunctuation(const char* p) {
  return InSet(p, Sets().sentence_punctuation) || IsAscii(p, ".:;?!");
}
bool IsComma(const char* p) { return InSet(p, Sets().commas) || IsAscii(p, ","); }
bool IsClosing(const char* p) {
  return InSet(p, Sets().closing) || IsAscii(p, ")}]\"'`");
}
bool IsDash(const char* p) { return InSet(p, Sets().dashes) || IsAscii(p, "-"); }
bool IsSpacingPunctuation(const char* p) {
  auto c = static_cast<unsigned char>(p[0]);
  // Square brackets and braces hold to what they enclose, as parentheses do
  // ("[2]", not "[ 2 ]").
  return InSet(p, Sets().spacing_punctuation) || (c != 0 && c < '0') ||
         IsAscii(p, "[]{}");
}
// The end of a sentence: a full stop, question or exclamation mark.
bool EndsSentence(const char* p) {
  return IsAscii(p, ".?!") || InSet(p, Sets().sentence_end);
}
bool IsOpening(const char* p) { return IsAscii(p, "([{") || InSet(p, Sets().opening); }
bool IsLatinOrDigit(const char* p) {
  auto c = static_cast<unsigned char>(p[0]);
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
// A full-width letter or digit ("０" .. "ｚ"), told by its ASCII form; all
// of them have the lead byte 0xA3, the only one looked up.
bool IsFullWidthAlnum(const char* p) {
  if (static_cast<unsigned char>(p[0]) != 0xA3 || !korean_text::IsDoubleByte(p))
    return false;
  const char ascii =
      FullToHalfWidth(static_cast<unsigned char>(p[0]), static_cast<unsigned char>(p[1]));
  return IsLatinOrDigit(&ascii);
}
// A file name's extension or a hidden file's name: ".png", ".bashrc".  It
// stands apart as a word does (이름이 .png로), never glued as a full stop.
bool IsDotName(const char* p) { return p[0] == '.' && IsLatinOrDigit(p + 1); }
// An option name as programs spell it: "-v", "--all".
bool IsOptionName(const char* p) {
  const char* name = p[0] == '-' ? (p[1] == '-' ? p + 2 : p + 1) : p;
  return name != p &&
         ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
}
// A path as a literal spells it: "/etc/fstab", "~/.config", "./configure",
// "../src".
bool IsPathStart(const char* p) {
  const char* q = p;
  if (q[0] == '~' && q[1] == '/') {
    q += 2;
  } else {
    while (q[0] == '.' && q - p < 2) ++q;
    if (q[0] != '/') return false;
    ++q;
  }
  auto c = static_cast<unsigned char>(q[0]);
  return c == '.' || c == '_' || IsLatinOrDigit(q);
}
// Code that opens with a sign as a literal spells it: "#ifdef", "*argv",
// "&buf", "$HOME", "%s", "#123": the sign or signs, then a letter, a digit
// or '_'.
bool IsSignedLiteral(const char* p) {
  const char* q = p;
  while (q - p < 2 && IsAscii(q, "#*&$%")) ++q;
  auto c = static_cast<unsigned char>(q[0]);
  return q != p && (c == '_' || IsLatinOrDigit(q));
}
// A pattern's character class as a literal spells it: "[a-z]+", "[^0-9]".
bool IsCharacterClass(const char* p) {
  return p[0] == '[' && CharacterClassLength(p, static_cast<int32_t>(std::strlen(p))) > 0;
}
// A list of alternatives in braces as a literal spells it ("{red,green,blue}",
// "{a,b}.txt"), or a file pattern that opens with a star ("*.deb").
bool IsListOrPattern(const char* p) {
  if (p[0] == '*' && p[1] == '.') return IsLatinOrDigit(p + 2);
  return p[0] == '{' && BraceListLength(p, static_cast<int32_t>(std::strlen(p))) > 0;
}
bool IsHangulSyllable(const char* p) {
  int initial = 0;
  int vowel = 0;
  int final_consonant = 0;
  return korean_text::SyllableParts(p, &initial, &vowel, &final_consonant);
}
// A text that takes no blank before it.
bool IsDotName(const char* p);
bool RefusesBlank(const char* p) {
  return (IsSentencePunctuation(p) && !IsDotName(p)) || IsAscii(p, ";?!,") ||
         IsComma(p) || p[0] == ' ';
}
// " － " and the like stay as they stand.
bool IsDashBetweenBlanks(const char* p) {
  if (p[0] != ' ' || !IsDash(p + 1)) return false;
  const char* after = dbcs::NextChar(p + 1);
  return *after == ' ' || *after == '\0';
}

// The start of the last character of the first |position| bytes; null when
// there is none.  |before|, when given, takes the start of the character
// before that one (null when there is none).  The characters are found by
// stepping from the buffer's start, or from |from| when that is a character
// start found so before and no byte before it has changed since: the steps
// from there are the same.
const char* LastCharBefore(const char* buffer, int32_t position,
                           const char** before = nullptr, int32_t from = 0) {
  if (from > 0 && before != nullptr) {
    const char* last = nullptr;
    const char* previous = nullptr;
    for (const char* p = buffer + from; p < buffer + position; p = dbcs::NextChar(p)) {
      previous = last;
      last = p;
    }
    // With fewer than two characters behind |from| the one before the last
    // lies before it: the steps are taken from the start.
    if (previous != nullptr) {
      *before = previous;
      return last;
    }
  }
  const char* last = nullptr;
  const char* previous = nullptr;
  for (const char* p = buffer; p < buffer + position; p = dbcs::NextChar(p)) {
    previous = last;
    last = p;
  }
  if (before != nullptr) *before = previous;
  return last;
}

// True when |end_char| closes a word of Latin letters or digits with a run
// of "*", "+" or "#" ("char*", "C++", "C#"), or a pattern's character class
// with what repeats it ("[a-z]+"): the sign belongs to the word, and a word
// after it stands apart.
bool EndsSignedWord(const char* buffer, const char* end_char) {
  if (!IsAscii(end_char, "*+#")) return false;
  const char* p = end_char;
  while (p > buffer && p[-1] == end_char[0]) --p;
  if (p == buffer || end_char - p >= 2) return false;
  // A trail byte of a double-byte character is never taken for a letter.
  const char* before = LastCharBefore(buffer, static_cast<int32_t>(p - buffer));
  return before != nullptr && before + 1 == p &&
         (IsLatinOrDigit(before) || (*before == ']' && end_char[0] != '#'));
}

struct JoinResult {
  int32_t end;   // new end position
  int32_t base;  // where the text's own bytes begin (after any blank removed)
  bool cut;
};

// |walk_from|, when given, names a character start of |buffer| found by
// stepping from its start, with no byte before it changed since (0: none);
// it comes back as such a start for the buffer after the join.
JoinResult Join(char* buffer, size_t capacity, int32_t position, const char* text,
                int32_t* dropped, int32_t* inserted, int mode,
                int32_t* walk_from = nullptr) {
  const int32_t from = walk_from != nullptr ? *walk_from : 0;
  const CharSets& sets = Sets();
  int32_t drop = 0;
  bool blank = false;
  const char* p = text;
  const int original_mode = mode;
  // The characters are found by stepping from the buffer's start: each
  // position's last character (and the one before it) is found once.
  const char* last_char = nullptr;
  const char* char_before_last = nullptr;
  int32_t last_found_at = -1;
  auto last = [&]() {
    if (last_found_at != position) {
      last_char =
          LastCharBefore(buffer, position, &char_before_last, from < position ? from : 0);
      last_found_at = position;
    }
    return last_char;
  };
  auto ends_blank = [&]() {
    const char* c = last();
    return c != nullptr && (*c == ' ' || InSet(c, sets.full_width_space));
  };

  if (p[0] == ' ' && p[1] == ' ') {
    p += 2;
    drop += 2;
    blank = position > 0 && !ends_blank();
  } else {
    const char* end_char = last();
    // A word after the end of a sentence begins the next one and stands
    // apart from it ("앉았다. 그것은"); so does an opening bracket.
    const char* word = p[0] == ' ' && p[1] != ' ' ? p + 1 : p;
    // A mark at the text's head or right after an opening bracket ends no
    // sentence: Markdown's image "[![label](...)" keeps its "![" together.
    const char* before_end = end_char != nullptr ? char_before_last : nullptr;
    bool set_off = (mode == kJoinWord || mode == kJoinUnitWord) && end_char != nullptr &&
                   EndsSentence(end_char) && *word != '\0' && before_end != nullptr &&
                   !IsOpening(before_end) &&
                   (!IsSpacingPunctuation(word) || IsOpening(word));
    // So does a word after a closing bracket or quote ("파일(있으면) 덮어쓴다").
    if ((mode == kJoinWord || mode == kJoinUnitWord) && end_char != nullptr &&
        IsClosing(end_char) && *word != '\0' && !IsSpacingPunctuation(word) &&
        !RefusesBlank(word))
      set_off = true;
    // "</b>" closes a tag: its slash opens no path.
    bool closes_tag = end_char != nullptr && *end_char == '<' && p[0] == '/';
    if ((mode == kJoinWord || mode == kJoinUnitWord) &&
        ((IsSpacingPunctuation(p) && !IsOptionName(p) && !IsDotName(p) &&
          (!IsPathStart(p) || closes_tag) && !IsSignedLiteral(p) &&
          !IsCharacterClass(p) && !IsListOrPattern(p)) ||
         (end_char != nullptr && IsSpacingPunctuation(end_char) &&
          !EndsSignedWord(buffer, end_char))))
      mode = kJoinAttached;
    if (set_off) blank = true;
    // A list separator marks where an item ends for the rules here; it is
    // never written.  It gives way to punctuation and to another separator
    // with its blank, and to other text (a particle glued to the item, a
    // conjunction, the next item) with the blank kept.
    if (end_char != nullptr && InSet(end_char, sets.list_separator)) {
      position = static_cast<int32_t>(end_char - buffer);
      if (position > 0 && buffer[position - 1] == ' ' &&
          (InSet(p, sets.list_separator) || IsSentencePunctuation(p) ||
           IsAscii(p, ";?!") || IsComma(p) || IsClosing(p)))
        --position;
      buffer[position] = '\0';
    }
    if (korean_text::StartsWith(p, "* *")) {
      p += 3;
      drop += 3;
      if (position > 0 && buffer[position - 1] == ' ') buffer[--position] = '\0';
      mode = kJoinAttached;
    } else if (mode != kJoinAttached && position >= 2 && !ends_blank() &&
               !RefusesBlank(p)) {
      blank = true;
    }
    if ((InSet(p, sets.bullet) && IsHangulSyllable(p + 2)) ||
        (InSet(p, sets.box) && IsFullWidthAlnum(p + 2))) {
      p += 2;
      drop += 2;
    }
    if (p[0] == ' ' && mode != kJoinKeepBlank && !IsDashBetweenBlanks(p)) {
      ++p;
      ++drop;
      // A word or auxiliary that begins with a blank stands apart from the
      // word before it.
      const char* c = last();
      if ((original_mode == kJoinWord || original_mode == kJoinUnitWord) &&
          c != nullptr && !ends_blank() && !IsSpacingPunctuation(c))
        blank = true;
    }
    if (mode == kJoinWord && !blank &&
        (IsLatinOrDigit(p) || IsFullWidthAlnum(p) || IsOptionName(p) || IsPathStart(p) ||
         IsCharacterClass(p) || IsListOrPattern(p)) &&
        position > 0 && !ends_blank() && buffer[position - 1] != '-' &&
        buffer[position - 1] != '/' && !RefusesBlank(p))
      blank = true;
  }

  if (dropped != nullptr) *dropped = drop;
  if (inserted != nullptr) *inserted = blank ? 1 : 0;
  if (walk_from != nullptr) {
    // The bytes from |position| on are written below: a start found before
    // it stays one.
    int32_t known = from <= position ? from : 0;
    for (const char* c : {char_before_last, last_char}) {
      auto at = c != nullptr ? static_cast<int32_t>(c - buffer) : 0;
      if (last_found_at >= 0 && at <= position && at > known) known = at;
    }
    *walk_from = known;
  }
  JoinResult result{position, position, false};
  size_t room = capacity > static_cast<size_t>(position) + 1
                    ? capacity - static_cast<size_t>(position) - 1
                    : 0;
  if (blank) {
    if (room == 0) {
      result.cut = true;
      return result;
    }
    buffer[result.end++] = ' ';
    --room;
  }
  size_t length = std::strlen(p);
  size_t take = length <= room ? length : korean_text::CutAtCharacter(p, length, room);
  std::memcpy(buffer + result.end, p, take);
  result.end += static_cast<int32_t>(take);
  buffer[result.end] = '\0';
  result.cut = take < length;
  return result;
}

char g_output[kOutputTextLimit + 1];
int32_t g_output_length = 0;
bool g_output_overflowed = false;
// A character start of the output from which the joiner may step (Join).
int32_t g_output_walk_from = 0;

}  // namespace

void ResetOutputText() {
  g_output[0] = '\0';
  g_output_length = 0;
  g_output_overflowed = false;
  g_output_walk_from = 0;
}

const char* OutputText() { return g_output; }
int32_t OutputTextLength() { return g_output_length; }

Status OutputTextStatus() {
  return g_output_overflowed || g_output_length >= static_cast<int32_t>(kOutputTextLimit)
             ? status::kTextTooLong
             : status::kOk;
}

int32_t AppendOutputText(const char* text, int mode) {
  if (text == nullptr || text[0] == '\0') return 0;
  if (g_output_overflowed) return 0;
  JoinResult r = Join(g_output, sizeof g_output, g_output_length, text, nullptr, nullptr,
                      mode, &g_output_walk_from);
  if (r.cut) g_output_overflowed = true;
  g_output_length = r.end;
  return r.end - r.base;
}

int32_t JoinOutputText(char* buffer, size_t capacity, int32_t position, const char* text,
                       int32_t* dropped, int32_t* inserted, int mode) {
  if (dropped != nullptr) *dropped = 0;
  if (inserted != nullptr) *inserted = 0;
  if (buffer == nullptr || capacity == 0 || position < 0 ||
      static_cast<size_t>(position) >= capacity)
    return status::kTextTooLong;
  if (text == nullptr || text[0] == '\0') return position;
  JoinResult r = Join(buffer, capacity, position, text, dropped, inserted, mode);
  return r.cut ? status::kTextTooLong : r.end;
}

void RenderWordText(char* text, size_t capacity, uint32_t render_flags) {
  if (text == nullptr || capacity == 0 || (render_flags & kRenderKeepText) != 0) return;
  char rendered[kRenderedTextSize];
  size_t size = capacity < sizeof rendered ? capacity : sizeof rendered;
  RenderNumberText(text, rendered, size, render_flags);
  size_t length = korean_text::CutAtCharacter(rendered, std::strlen(rendered), size - 1);
  std::memcpy(text, rendered, length);
  text[length] = '\0';
}

size_t WithoutListSeparator(const char* text, size_t length) {
  const std::string& separator = Sets().list_separator;
  if (length < separator.size() || std::memcmp(text + length - separator.size(),
                                               separator.data(), separator.size()) != 0)
    return length;
  // A separator is two bytes: the character before it must end where it begins.
  if (CompleteCharacters(text, length - separator.size()) != length - separator.size())
    return length;
  length -= separator.size();
  while (length > 0 && text[length - 1] == ' ') --length;
  return length;
}

size_t CompleteCharacters(const char* text, size_t length) {
  return korean_text::CutAtCharacter(text, length, length);
}

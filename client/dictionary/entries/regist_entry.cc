#include "client/dictionary/entries/regist_entry.h"

#include <cstring>
#include <vector>

#include "client/dictionary/entries/inflected_forms.h"
#include "platform/text_encoding.h"

namespace {

constexpr size_t kMaxEditorLine = 255;
constexpr int32_t kLineTooLong = -30010;
constexpr int32_t kOtherHeadword = -4998;

// Characters that would end or open a part of the entry line where they
// stand: after the headword a "(" or ":" begins the head group or the
// translation; in the translation "[", "(", ":" and "{" begin the other
// parts; in the list of forms "," and ")" end a form.  "|" ends the line,
// and a backslash would take the next character with it.
constexpr char kWordStops[] = "(:|\\";
constexpr char kTranslationStops[] = "[(:{|\\";
constexpr char kFormStops[] = ",()[]{}:|\\\"";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string Trimmed(const std::string& s) {
  size_t begin = 0;
  size_t end = s.size();
  while (begin < end && IsBlank(s[begin])) ++begin;
  while (end > begin && IsBlank(s[end - 1])) --end;
  return s.substr(begin, end - begin);
}

// Characters of UTF-8 text.
size_t Chars(const std::string& utf8) {
  size_t n = 0;
  for (char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

// The UTF-8 character at |offset|.
std::string CharAt(const std::string& utf8, size_t offset) {
  size_t end = offset + 1;
  while (end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80)
    ++end;
  return utf8.substr(offset, end - offset);
}

// The first character of |utf8| that is a control character or one of
// |stops|; empty when there is none.
std::string FirstStop(const std::string& utf8, const char* stops) {
  for (size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x20 || c == 0x7F || (c < 0x80 && std::strchr(stops, c) != nullptr))
      return CharAt(utf8, i);
  }
  return std::string();
}

// The words of a text separated by single blanks; -1 for a text with a
// doubled, leading or trailing blank or a tab.
int WordCount(const std::string& text) {
  if (text.empty() || text.front() == ' ' || text.back() == ' ' ||
      text.find("  ") != std::string::npos || text.find('\t') != std::string::npos)
    return -1;
  int words = 1;
  for (char c : text) words += c == ' ';
  return words;
}

// One form of |word| (CP949) by the spelling rules; empty when the rules
// make none.
std::string RuleForm(const std::string& word, int pos, int form) {
  char buffer[regist::kEntryBytes] = {};
  if (word.empty() || word.size() + 8 > sizeof buffer) return std::string();
  std::memcpy(buffer, word.data(), word.size());
  const char* pattern = "*";
  const char* irregular = "";
  const int result =
      MakeInflectedForm(buffer, sizeof buffer, pos, form, &pattern, &irregular);
  if (result < 0 || result >= 100) return std::string();
  return buffer;
}

// What a verb's Korean needs behind it to be conjugated and to take its
// subject and object: the inflection class of the system dictionary's verbs
// ("H" for a verb in -하다, "K" for the others) and the frame of a transitive
// verb, the commonest kind of word a user registers.  "They frobnicated the
// data." then becomes "그들은 데이터를 조작했다." with frobnicate = 조작하다.
std::string VerbTail(const std::string& translation) {
  const std::string hada = "하다";
  const bool is_hada =
      translation.size() >= hada.size() &&
      translation.compare(translation.size() - hada.size(), hada.size(), hada) == 0;
  return is_hada ? " (H)::[SN][ON]" : " (K)::[SN][ON]";
}

}  // namespace

int RegistFormCount(int pos) {
  switch (pos) {
    case regist::kVerb:
      return 4;
    case regist::kAdjective:
    case regist::kAdverb:
      return 2;
    case regist::kConjunction:
    case regist::kPreposition:
      return 0;
    default:
      return 1;
  }
}

RegistForms RegularRegistForms(int pos, const std::string& word) {
  RegistForms forms;
  std::string cp949;
  if (!text_encoding::Utf8ToCp949(word, &cp949).ok || cp949.empty()) return forms;
  std::string particle;
  if (pos == regist::kVerb) {
    const size_t blank = cp949.find(' ');
    if (blank != std::string::npos) {
      particle = cp949.substr(blank);
      cp949.resize(blank);
    }
  }
  auto keep = [&](size_t i, const std::string& form) {
    if (!form.empty()) forms[i] = text_encoding::Cp949ToUtf8Lossy(form + particle);
  };
  switch (pos) {
    case regist::kVerb:
      for (int form = 1; form <= 4; ++form)
        keep(static_cast<size_t>(form - 1), RuleForm(cp949, kFormVerb, form));
      break;
    case regist::kAdjective:
    case regist::kAdverb:
      for (int form = 1; form <= 2; ++form)
        keep(
            static_cast<size_t>(form - 1),
            RuleForm(cp949, pos == regist::kAdverb ? kFormAdverb : kFormAdjective, form));
      break;
    case regist::kConjunction:
    case regist::kPreposition:
      break;
    default:
      keep(0, RuleForm(cp949, kFormNoun, 0));
  }
  return forms;
}

int32_t BuildRegistEntry(const RegistFields& fields, std::string* entry,
                         std::string* argument) {
  entry->clear();
  argument->clear();
  const std::string& word = fields.word;
  const std::string translation = Trimmed(fields.translation);
  if (translation.empty()) return regist::kMsgNoTranslation;
  if (word.empty()) return regist::kMsgNoWord;
  if (Chars(word) > regist::kMaxChars || Chars(translation) > regist::kMaxChars)
    return regist::kMsgTooLong;
  const int count = RegistFormCount(fields.pos);
  std::vector<std::string> forms;
  for (int i = 0; i < count; ++i)
    forms.push_back(Trimmed(fields.forms[static_cast<size_t>(i)]));

  // Every text must reach the server as CP949.
  std::vector<const std::string*> texts = {&word, &translation};
  for (const std::string& form : forms) texts.push_back(&form);
  for (const std::string* text : texts) {
    std::string ignored;
    const text_encoding::Result r = text_encoding::Utf8ToCp949(*text, &ignored);
    if (!r.ok) {
      *argument = CharAt(*text, r.error_offset);
      return regist::kMsgNotCp949;
    }
  }
  *argument = FirstStop(word, kWordStops);
  if (argument->empty()) *argument = FirstStop(translation, kTranslationStops);
  for (const std::string& form : forms) {
    if (argument->empty()) *argument = FirstStop(form, kFormStops);
  }
  if (!argument->empty()) return regist::kMsgBadCharacter;
  for (const std::string& form : forms) {
    if (Chars(form) > regist::kMaxFormChars) return regist::kMsgTooLong;
    if (!form.empty() && WordCount(form) != WordCount(word)) {
      *argument = form;
      return regist::kMsgFormWords;
    }
  }

  const RegistForms computed = RegularRegistForms(fields.pos, word);
  auto field = [&](size_t i) { return i < forms.size() ? forms[i] : std::string(); };
  auto kept = [&](size_t i) { return field(i).empty() || field(i) == computed[i]; };
  std::string line = word;
  switch (fields.pos) {
    case regist::kVerb: {
      line += "(v";
      bool any = false;
      bool all_kept = true;
      for (size_t i = 0; i < 4; ++i) {
        any |= !field(i).empty();
        all_kept &= kept(i);
      }
      if (any && all_kept) {
        line += ",*";
      } else if (any) {
        std::string codes = ",";
        std::string irregular;
        for (size_t i = 0; i < 4; ++i) {
          codes += kept(i) ? '0' : '9';
          if (!kept(i)) irregular += "," + field(i);
        }
        line += codes + irregular;
      }
      line += "):";
      break;
    }
    case regist::kAdjective:
    case regist::kAdverb: {
      line += fields.pos == regist::kAdverb ? "(adv" : "(a";
      const bool none = (field(0).empty() || field(0) == word) &&
                        (field(1).empty() || field(1) == word);
      if (none) {
        line += "):";
      } else if (kept(0) && kept(1)) {
        line += ",*):";
      } else if (kept(1)) {
        line += ",90," + field(0) + "):";
      } else if (kept(0)) {
        line += ",09," + field(1) + "):";
      } else {
        line += ",99," + field(0) + "," + field(1) + "):";
      }
      break;
    }
    case regist::kConjunction:
      line += "(conj):";
      break;
    case regist::kPreposition:
      line += "(prep):";
      break;
    case regist::kUnit:
      line += "(unit";
      if (!field(0).empty() && field(0) != computed[0]) line += ",9," + field(0);
      line += "):[UNIT]";
      break;
    default:
      line += "(n";
      if (!field(0).empty()) line += field(0) == computed[0] ? ",*" : ",9," + field(0);
      line += "):";
  }
  line += translation;
  if (fields.pos == regist::kVerb) line += VerbTail(translation);
  // The forms proposed from the word can hold what CP949 lacks only when the
  // word did; the line is checked all the same.
  std::string cp949;
  const text_encoding::Result converted = text_encoding::Utf8ToCp949(line, &cp949);
  if (!converted.ok) {
    *argument = CharAt(line, converted.error_offset);
    return regist::kMsgNotCp949;
  }
  if (cp949.size() >= regist::kEntryBytes) return regist::kMsgEntryTooLong;
  *entry = std::move(cp949);
  return 0;
}

std::string EntryLineHeadword(const std::string& line) {
  std::string headword;
  for (size_t i = 0; i < line.size(); ++i) {
    const auto c = static_cast<unsigned char>(line[i]);
    if (c == '(' || c == ':' || c == '\r' || c == '\n') break;
    if (c == '\\' && i + 1 < line.size()) {
      headword += line[++i];
      continue;
    }
    if (c >= 0x81 && i + 1 < line.size()) {
      headword += line.substr(i, 2);
      ++i;
      continue;
    }
    headword += static_cast<char>(c);
  }
  return Trimmed(headword);
}

int32_t PrepareEditorText(const std::string& word, const std::string& text,
                          std::string* out, int* line, std::vector<int>* origins) {
  out->clear();
  if (origins != nullptr) origins->clear();
  *line = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string raw = text.substr(start, end - start);
    start = end + 1;
    ++*line;
    std::string cleaned;
    for (size_t i = 0; i < raw.size(); ++i) {
      const auto c = static_cast<unsigned char>(raw[i]);
      if (c >= 0x81 && i + 1 < raw.size()) {
        const auto trail = static_cast<unsigned char>(raw[i + 1]);
        cleaned += c == 0xA1 && trail == 0xA1 ? std::string("  ") : raw.substr(i, 2);
        ++i;
      } else if (c == '\t' || c == '\r') {
        cleaned += ' ';
      } else {
        cleaned += static_cast<char>(c);
      }
    }
    cleaned = Trimmed(cleaned);
    if (cleaned.size() > kMaxEditorLine) return kLineTooLong;
    if (cleaned.empty() || cleaned[0] == '|') continue;
    if (EntryLineHeadword(cleaned) != word) return kOtherHeadword;
    *out += cleaned + '\n';
    if (origins != nullptr) origins->push_back(*line);
  }
  *line = 0;
  return 0;
}

bool EditorTextHasEntries(const std::string& utf8) {
  const std::string ideographic_blank = "\xE3\x80\x80";
  for (size_t i = 0; i < utf8.size(); ++i) {
    const char c = utf8[i];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    if (utf8.compare(i, 3, ideographic_blank) == 0) {
      i += 2;
      continue;
    }
    return true;
  }
  return false;
}

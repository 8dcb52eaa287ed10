/*
 * Holds a fixed table of English keys, each with a Korean text and a token, sorted by case-folded
 * key. On first use it builds an index from that table. The index keeps the CP949 form of every
 * Korean text, the range of rows for each folded first byte, and the sorted lower-case first words
 * of the keys with a filter on their first two letters. KeywordMayStartWithWord consults only the
 * first words. MatchKeyword scans the row range for the text's first byte and returns the longest
 * key that MatchKeyAtText accepts, with a Korean pointer into the static index.
 */
#include "engine/special/keyword_table.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/special/special_tokens.h"
#include "lexicon/base/char_class.h"
#include "lexicon/base/key_compare.h"
#include "platform/ascii.h"
#include "platform/text_encoding.h"

namespace {

using namespace special_token;

// The keywords in ascending order of their keys with 'A'-'Z' folded to lower
// case (byte order); keys equal when folded stand in byte order, upper case
// first.  The two "Part" rows keep the section before the label.  Korean
// texts in UTF-8; the lexer hands out their CP949 form.
constexpr Keyword kKeywords[] = {
    {"$to", "", kDollarTo},
    {", filed", "출원", kFiled},
    {"A.D.", "서기", kEra},
    {"a.d.", "서기", kEra},
    {"A.M.", "오전", kAmPm},
    {"a.m.", "오전", kAmPm},
    {"after", "", kAfter},
    {"afternoon", "오후", kDayPart},
    {"AM", "오전", kAmPm},
    {"am", "오전", kAmPm},
    {"Ambassador", "대사", kTitle},
    {"Application No.", "출원 번호제", kPatent},
    {"application No.", "출원 번호제", kPatent},
    {"Application of Ser. No.", "출원 번호제", kPatent},
    {"application of Ser. No.", "출원 번호제", kPatent},
    {"Application Ser. No.", "출원 번호제", kPatent},
    {"application Ser. No.", "출원 번호제", kPatent},
    {"Apr", "4월", kMonth},
    {"Apr.", "4월", kMonth},
    {"April", "4월", kMonth},
    {"Article", "조", kSection},
    {"AST", "AST", kZone},
    {"AT", "AT", kZone},
    {"Aug", "8월", kMonth},
    {"Aug.", "8월", kMonth},
    {"August", "8월", kMonth},
    {"Autumn", "가을", kSeason},
    {"autumn", "가을", kSeason},
    {"Av.", "거리", kStreet},
    {"Avenue", "거리", kStreet},
    {"B.C.", "기원전", kEra},
    {"b.c.", "기원전", kEra},
    {"Bank", "은행", kBank},
    {"before", "", kBefore},
    {"Block", "블록", kUnit},
    {"Branch", "지점", kBranch},
    {"branch", "지점", kBranch},
    {"BST", "BST", kZone},
    {"BT", "BT", kZone},
    {"budget", "예산", kBudget},
    {"CDT", "CDT", kZone},
    {"cent", "센트", kCurrency},
    {"cents", "센트", kCurrency},
    {"century", "세기", kCentury},
    {"Chap.", "장", kSection},
    {"Chapter", "장", kSection},
    {"Chief Cabinet Secretary", "관방 장관", kTitle},
    {"Claim", "청구항", kClaim},
    {"claim", "청구항", kClaim},
    {"Clause", "절", kSection},
    {"Column", "단", kSection},
    {"Copending application U.S. Ser. No.", "동시계속 미국 특허 출원 번호제", kPatent},
    {"copending application U.S. Ser. No.", "동시계속 미국 특허 출원 번호제", kPatent},
    {"CST", "CST", kZone},
    {"CT", "CT", kZone},
    {"day", "일", kDay},
    {"days", "일", kDuration},
    {"Dec", "12월", kMonth},
    {"Dec.", "12월", kMonth},
    {"decades", "", kDecades},
    {"December", "12월", kMonth},
    {"Defense Secretary", "국방 장관", kTitle},
    {"dollar", "달러", kCurrency},
    {"dollars", "달러", kCurrency},
    {"EDT", "EDT", kZone},
    {"EST", "EST", kZone},
    {"ET", "ET", kZone},
    {"euro", "유로", kCurrency},
    {"euros", "유로", kCurrency},
    {"evening", "저녁", kDayPart},
    {"Fall", "가을", kSeason},
    {"fall", "가을", kSeason},
    {"Feb", "2월", kMonth},
    {"Feb.", "2월", kMonth},
    {"February", "2월", kMonth},
    {"Field", "필드", kSection},
    {"FIG.", "그림", kLabel},
    {"Fig.", "그림", kLabel},
    {"FIGS.", "그림", kLabel},
    {"Figure", "그림", kLabel},
    {"filed", "출원", kFiled},
    {"Finance Minister", "재무 장관", kTitle},
    {"Fiscal", "회계년도", kFiscal},
    {"fiscal", "회계년도", kFiscal},
    {"Foreign Minister", "외무 장관", kTitle},
    {"Fri", "금요일", kWeekday},
    {"Fri.", "금요일", kWeekday},
    {"Friday", "금요일", kWeekday},
    {"GMT", "GMT", kZone},
    {"GNP", "국민총생산", kGnp},
    {"Half", "", kHalf},
    {"half", "", kHalf},
    {"Heisei", "평성", kReign},
    {"hour", "시간", kDuration},
    {"hours", "시간", kDuration},
    {"HST", "HST", kZone},
    {"International Application No.", "국제 출원 번호제", kPatent},
    {"international application No.", "국제 출원 번호제", kPatent},
    {"International Patent Application WO", "국제 특허 출원공개 제WO", kPatent},
    {"international patent application WO", "국제 특허 출원공개 제WO", kPatent},
    {"Item", "항", kSection},
    {"Jan", "1월", kMonth},
    {"Jan.", "1월", kMonth},
    {"January", "1월", kMonth},
    {"JST", "JST", kZone},
    {"Jul", "7월", kMonth},
    {"Jul.", "7월", kMonth},
    {"July", "7월", kMonth},
    {"Jun", "6월", kMonth},
    {"Jun.", "6월", kMonth},
    {"June", "6월", kMonth},
    {"last week", "지난주", kWeekRel},
    {"last year", "작년", kYearRel},
    {"Lesson", "과", kSection},
    {"Line", "행", kSection},
    {"line", "행", kSection},
    {"M.D.", "의학 박사", kDegree},
    {"Mar", "3월", kMonth},
    {"Mar.", "3월", kMonth},
    {"March", "3월", kMonth},
    {"May", "5월", kMonth},
    {"MDT", "MDT", kZone},
    {"Meiji", "명치", kReign},
    {"Mid", "중순 경", kMid},
    {"mid", "중순 경", kMid},
    {"midday", "정오", kNoon},
    {"minute", "분", kDuration},
    {"minute after", "분", kMinuteRel},
    {"minute of", "분전", kMinuteRel},
    {"minute past", "분", kMinuteRel},
    {"minute to", "분전", kMinuteRel},
    {"minutes", "분", kDuration},
    {"Mon", "월요일", kWeekday},
    {"Mon.", "월요일", kWeekday},
    {"Monday", "월요일", kWeekday},
    {"month", "개월", kDuration},
    {"months", "개월", kDuration},
    {"morning", "아침", kDayPart},
    {"MST", "MST", kZone},
    {"MT", "MT", kZone},
    {"next week", "다음주", kWeekRel},
    {"next year", "내년", kYearRel},
    {"night", "밤", kDayPart},
    {"No.", "No.", kLabel},
    {"no.", "번", kUnit},
    {"noon", "정오", kNoon},
    {"Nov", "11월", kMonth},
    {"Nov.", "11월", kMonth},
    {"November", "11월", kMonth},
    {"Number", "넘버", kLabel},
    {"number", "넘버", kLabel},
    {"o'clock", "", kOClock},
    {"Oct", "10월", kMonth},
    {"Oct.", "10월", kMonth},
    {"October", "10월", kMonth},
    {"of", "", kOf},
    {"ON", "", kOn},
    {"On", "", kOn},
    {"on", "", kOn},
    {"p.", "페이지", kUnit},
    {"P.M.", "오후", kAmPm},
    {"p.m.", "오후", kAmPm},
    {"PAGE", "페이지", kUnit},
    {"Page", "페이지", kUnit},
    {"page", "페이지", kUnit},
    {"Paragraph", "절", kSection},
    {"Parent U.S. Ser. No.", "친출원 번호제", kPatent},
    {"parent U.S. Ser. No.", "친출원 번호제", kPatent},
    {"Part", "부", kSection},
    {"Part", "파트", kLabel},
    {"part", "부", kSection},
    {"past", "", kPast},
    {"PCT application Ser. No.", "국제 출원 번호제", kPatent},
    {"pence", "펜스", kCurrency},
    {"Pending U.S. patent applications Ser. No.", "계속중 미국 특허 출원 번호제",
     kPatent},
    {"pending U.S. patent applications Ser. No.", "계속중 미국 특허 출원 번호제",
     kPatent},
    {"per cent", "퍼센트", kPercent},
    {"percent", "퍼센트", kPercent},
    {"Ph.D.", "철학 박사", kDegree},
    {"PM", "오후", kAmPm},
    {"pm", "오후", kAmPm},
    {"Pound", "파운드", kUnit},
    {"pound", "파운드", kUnit},
    {"pounds", "파운드", kCurrency},
    {"Prime Minister", "수상", kTitle},
    {"PST", "PST", kZone},
    {"PT", "PT", kZone},
    {"Quarter", "", kQuarter},
    {"quarter", "", kQuarter},
    {"Rm.", "호실", kUnit},
    {"Room", "호실", kUnit},
    {"Sat", "토요일", kWeekday},
    {"Sat.", "토요일", kWeekday},
    {"Saturday", "토요일", kWeekday},
    {"second", "초", kDuration},
    {"seconds", "초", kDuration},
    {"Secretary of State", "국무 장관", kTitle},
    {"Section", "절", kSection},
    {"Sep", "9월", kMonth},
    {"Sep.", "9월", kMonth},
    {"Sept", "9월", kMonth},
    {"Sept.", "9월", kMonth},
    {"September", "9월", kMonth},
    {"Ser. No.", "출원 번호제", kPatent},
    {"Showa", "소화", kReign},
    {"Spring", "봄", kSeason},
    {"spring", "봄", kSeason},
    {"Step", "스텝", kLabel},
    {"step", "스텝", kLabel},
    {"Str.", "거리", kStreet},
    {"Street", "거리", kStreet},
    {"Summer", "여름", kSeason},
    {"summer", "여름", kSeason},
    {"Sun", "일요일", kWeekday},
    {"Sun.", "일요일", kWeekday},
    {"Sunday", "일요일", kWeekday},
    {"Table", "표", kLabel},
    {"Taisho", "대정", kReign},
    {"The", "", kThe},
    {"the", "", kThe},
    {"the following year", "내년", kYearRel},
    {"the year", "", kTheYear},
    {"Thu", "목요일", kWeekday},
    {"Thu.", "목요일", kWeekday},
    {"Thur", "목요일", kWeekday},
    {"Thur.", "목요일", kWeekday},
    {"Thurs", "목요일", kWeekday},
    {"Thurs.", "목요일", kWeekday},
    {"Thursday", "목요일", kWeekday},
    {"to", "", kTo},
    {"Tue", "화요일", kWeekday},
    {"Tue.", "화요일", kWeekday},
    {"Tuesday", "화요일", kWeekday},
    {"U.S. Pat No.", "미국 특허제", kPatent},
    {"U.S. Pat. No.", "미국 특허제", kPatent},
    {"U.S. Patent Application Ser. No.", "미국 특허 출원 번호제", kPatent},
    {"U.S. Patent application Ser. No.", "미국 특허 출원 번호제", kPatent},
    {"U.S. patent application Ser. No.", "미국 특허 출원 번호제", kPatent},
    {"U.S. Patent No.", "미국 특허제", kPatent},
    {"U.S. patent No.", "미국 특허제", kPatent},
    {"U.S. Ser. No.", "미국특허 출원 번호제", kPatent},
    {"United States Patent Application Ser. No.", "미국 특허 출원 번호제", kPatent},
    {"United States Patent application Ser. No.", "미국 특허 출원 번호제", kPatent},
    {"United States patent application Ser. No.", "미국 특허 출원 번호제", kPatent},
    {"United States Patent No.", "미국 특허제", kPatent},
    {"United States patent No.", "미국 특허제", kPatent},
    {"Vol.", "권", kSection},
    {"vol.", "권", kSection},
    {"Volume", "권", kSection},
    {"Wed", "수요일", kWeekday},
    {"Wed.", "수요일", kWeekday},
    {"Wednesday", "수요일", kWeekday},
    {"week", "주", kDuration},
    {"weeks", "주", kDuration},
    {"Winter", "겨울", kSeason},
    {"winter", "겨울", kSeason},
    {"won", "원", kCurrency},
    {"WST", "WST", kZone},
    {"year", "년", kDuration},
    {"years", "년", kDuration},
    {"yen", "엔", kCurrency},
    {"YST", "YST", kZone},
    {"YT", "YT", kZone},
    {"yuan", "위안", kCurrency},
};

// This is the row count; rows are addressed by int16_t in first_row.
constexpr int32_t kKeywordCount = static_cast<int32_t>(std::size(kKeywords));

// The CP949 texts of the keywords, and for each folded first byte the rows
// whose keys begin with it.
struct KeywordIndex {
  // The Korean texts are converted once, so lookups hand out c_str() pointers that stay valid as
  // long as the static index lives.
  std::array<std::string, kKeywordCount> korean;
  // There are 257 entries so that first_row[b + 1] exists for b = 255.
  std::array<int16_t, 257> first_row;  // rows [first_row[b], first_row[b + 1])
  // The first words of the keys (their letters up to the first other byte),
  // in lower case, sorted, each once; keys that begin with another byte
  // give none.
  std::vector<std::string> first_words;
  // For each first letter of those words, a bit for each second byte that
  // follows it (byte 0 for a word of one letter): most words of a text
  // share no first two letters with any of them and need no search.
  std::array<std::array<uint64_t, 4>, 256> pairs{};

  // Each first byte gets 256 bits in four 64-bit words. second >> 6 picks the word and second & 63
  // the bit, so 'o' (111) sets bit 47 of word 1.
  static void SetPair(std::array<std::array<uint64_t, 4>, 256>* pairs,
                      unsigned char first, unsigned char second) {
    (*pairs)[first][second >> 6] |= uint64_t{1} << (second & 63);
  }

  KeywordIndex() {
    for (int32_t i = 0; i < kKeywordCount; ++i)
      korean[i] = text_encoding::Cp949(kKeywords[i].korean);
    int32_t row = 0;
    for (int b = 0; b < 256; ++b) {
      while (row < kKeywordCount && FoldedFirstByte(kKeywords[row].key) < b) ++row;
      first_row[b] = static_cast<int16_t>(row);
    }
    first_row[256] = static_cast<int16_t>(kKeywordCount);
    for (const Keyword& k : kKeywords) {
      std::string word;
      // The word takes the letters up to the first other byte: "U.S. Pat. No." gives "u", "per
      // cent" gives "per", and "$to" gives nothing.
      for (const char* c = k.key; ascii::IsLetter(static_cast<unsigned char>(*c)); ++c)
        word += static_cast<char>(ascii::Lower(static_cast<unsigned char>(*c)));
      if (!word.empty()) first_words.push_back(word);
    }
    std::sort(first_words.begin(), first_words.end());
    first_words.erase(std::unique(first_words.begin(), first_words.end()),
                      first_words.end());
    // A one-letter word sets bit 0 of its letter, matching the 0 that a one-letter input uses as
    // its second byte.
    for (const std::string& word : first_words)
      SetPair(&pairs, static_cast<unsigned char>(word[0]),
              word.size() > 1 ? static_cast<unsigned char>(word[1]) : 0);
  }

  static int FoldedFirstByte(const char* text) {
    return ascii::Lower(static_cast<unsigned char>(text[0]));
  }
};

// The index is a function-local static, built on the first call; the language builds it once even
// when first callers race.
const KeywordIndex& Index() {
  static const KeywordIndex index;
  return index;
}

}  // namespace

int32_t KeywordCount() { return kKeywordCount; }

// row must lie in [0, KeywordCount()); the call does not check it.
const Keyword& KeywordAt(int32_t row) { return kKeywords[row]; }

// Returns true for empty letters. Otherwise it returns true only when the folded letters equal one
// of the first words exactly, length included: "May" and "MAY" give true. "Ma" passes the pair
// filter thanks to "mar" and "may", but the search lands on "mar" and fails on length.
bool KeywordMayStartWithWord(std::string_view letters) {
  if (letters.empty()) return true;
  const KeywordIndex& index = Index();
  unsigned char first = ascii::Lower(static_cast<unsigned char>(letters[0]));
  unsigned char second =
      letters.size() > 1 ? ascii::Lower(static_cast<unsigned char>(letters[1])) : 0;
  // The pair bit is a necessary condition, so most words of a text are turned away here without a
  // search.
  if ((index.pairs[first][second >> 6] & (uint64_t{1} << (second & 63))) == 0)
    return false;
  // The words in lower case against the letters folded.
  auto less = [](std::string_view word, std::string_view text) {
    size_t n = std::min(word.size(), text.size());
    for (size_t i = 0; i < n; ++i) {
      auto t = static_cast<char>(ascii::Lower(static_cast<unsigned char>(text[i])));
      if (word[i] != t) return word[i] < t;
    }
    return word.size() < text.size();
  };
  const std::vector<std::string>& words = index.first_words;
  auto at = std::lower_bound(words.begin(), words.end(), letters, less);
  // lower_bound only finds the first word not less than the input, so the length and the bytes are
  // compared again.
  if (at == words.end() || at->size() != letters.size()) return false;
  for (size_t i = 0; i < letters.size(); ++i)
    if ((*at)[i] !=
        static_cast<char>(ascii::Lower(static_cast<unsigned char>(letters[i]))))
      return false;
  return true;
}

KeywordMatch MatchKeyword(const char* text) {
  KeywordMatch best;
  // A null or empty text gets the default KeywordMatch unchanged.
  if (text == nullptr || text[0] == '\0') return best;
  const KeywordIndex& index = Index();
  int b = KeywordIndex::FoldedFirstByte(text);
  // Only rows whose key folds to the same first byte as the text are tried.
  for (int32_t row = index.first_row[b]; row < index.first_row[b + 1]; ++row) {
    const Keyword& k = kKeywords[row];
    // Keys that share a first word sit next to each other, such as "minute", "minute after" and
    // "minute past". For "minute past 3", if MatchKeyAtText accepts both "minute" and "minute
    // past", the 11-byte key replaces the 6-byte one.
    auto length = static_cast<int32_t>(std::strlen(k.key));
    // A match of the key under the current case mode that the text ends
    // there; the longest wins, and of equally long ones the later row.
    // A key matches only where each byte of the text folds to the key's:
    // the second byte tells most keys of the row apart at once.
    if (length < best.length ||
        (length >= 2 && ascii::Lower(static_cast<unsigned char>(text[1])) !=
                            ascii::Lower(static_cast<unsigned char>(k.key[1]))) ||
        MatchKeyAtText(text, k.key, length) != 0)
      continue;
    best.token = k.token;
    best.length = length;
    // The row lets a caller fetch the whole entry through KeywordAt, and korean is the CP949 text
    // from the index rather than the table's UTF-8 text.
    best.row = row;
    best.korean = index.korean[row].c_str();
  }
  return best;
}

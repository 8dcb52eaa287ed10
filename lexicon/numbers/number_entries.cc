#include "lexicon/numbers/number_entries.h"

#include <cstring>
#include <string>

#include "lexicon/base/case_mode.h"
#include "lexicon/entries/entry_templates.h"
#include "lexicon/lookup/special_expr_source.h"
#include "lexicon/numbers/number_expression.h"
#include "lexicon/numbers/number_text_render.h"
#include "lexicon/numbers/number_units.h"
#include "platform/dbcs.h"

namespace {

// A number with a point at the sentence start, and a name of capitalised
// words.
constexpr int32_t kLabelNumberClass = 1206;
constexpr int32_t kCapitalNameClass = 1003;

int g_label_mode = 0;

// The rendering of a number or an expression; kRenderedTextSize - 1 bytes at
// most.
char g_rendered[kRenderedTextSize];

void Render(const char* text, uint32_t flags) {
  RenderNumberText(text, g_rendered, sizeof g_rendered, flags);
  if (g_rendered[0] != '\0') return;
  // Nothing rendered: the text itself, cut before a character that does not
  // fit.
  size_t n = 0;
  for (const char* p = text; *p != '\0';) {
    size_t c = dbcs::CharWidth(p);
    if (n + c >= sizeof g_rendered) break;
    std::memcpy(g_rendered + n, p, c);
    n += c;
    p += c;
  }
  g_rendered[n] = '\0';
}

// One character other than "0": the count takes the counter "개".
bool TakesCounter(const char* rendered) {
  size_t n = std::strlen(rendered);
  if (n == 1) return rendered[0] != '0';
  return n == 2 && dbcs::IsLeadByte(rendered[0]);
}

const TemplateList& NumberTemplates() {
  static const TemplateList list = {
      "+numc:::%s: {%s}",
      "+numc:::%s: {%s} [-N<UNIT,NUMBER>]",
      "+numc:::%s: {%s개} [=A]{의} [-N]",
      "+numc:::%s: {%s개} [P(of)N]{  중의}",
      "+numc:::%s: {%s} [=A]{의} [-N]",
      "+numc:::%s: {%s} [P(of)N]{  중의}",
      "+numc:::%s: {%s%s} [=A]{의} [-N<-%s>]",
      "+numc:::%s: {%s%s} [P(of)N<-%s>]{  중의}",
  };
  return list;
}

const TemplateList& TimeTemplates() {
  static const TemplateList list = {
      "+nadc:::%s: {%s}",
      "+nadc:::%s: {%s} [=A]{의}",
      "@nodc:::%s: {%s}",
  };
  return list;
}

const TemplateList& OrdinalTemplates() {
  static const TemplateList list = {
      " ad1:::%s:AN{제%s의}",    " ad1:::%s:AN{제%s번째의}", "&av1:::%s: {제%s에}",
      "&av1:::%s: {제%s번째에}", "%%nodc:::%s: {제%s}",      "%%nodc:::%s: {%s번째}",
  };
  return list;
}

const TemplateList& MoneyTemplates() {
  static const TemplateList list = {
      " uex:::%s: {%s}",
      " uex:::%s: {%s} [=A]{의} [-N]",
  };
  return list;
}

const TemplateList& FractionTemplates() {
  static const TemplateList list = {
      "+numc:::%s: {%s}",
      "+numc:::%s: {%s} [-N<UNIT,NUMBER>]",
      "+numc:::%s: {%s} [P(of)N]{의}",
  };
  return list;
}

// The entry table of the look-up: the second forms of the bracket and bar
// expressions.
struct MarkEntry {
  int32_t expr_class;
  const char* mark;
  const char* text;
  const char* second;  // UTF-8
};
constexpr MarkEntry kMarkEntries[] = {
    {1301, "+prl", "[", "［"},
    {1302, "+prr", "]", "］"},
    {1303, "+scl", "|", "｜"},
};

const char* SecondForm(const MarkEntry& entry) {
  static const TemplateList forms = {kMarkEntries[0].second, kMarkEntries[1].second,
                                     kMarkEntries[2].second};
  return forms[static_cast<int32_t>(&entry - kMarkEntries)];
}

// A single entry "%s:::%s: {%s}".
struct SingleEntry {
  int32_t expr_class;
  const char* mark;
  const char* feature;
  int32_t kind;
};
constexpr SingleEntry kSingleEntries[] = {
    {1001, " no2c", "LOCATION", kSourceSynthesized},
    {1002, "+nouc", "HUMAN", kSourceGuessed},
    {1102, "@nodc", "", kSourceSynthesized},
    {1103, "+nouc", "ERA", kSourceSynthesized},
    {1206, " nouc", "LABEL", kSourceSynthesized},
    {1208, "!ad1", "UNIT", kSourceSynthesized},
    {1209, " nouc", "", kSourceSynthesized},
    {1210, "-nouc", "NUMBER", kSourceSynthesized},
    {1212, "+nouc", "YEAR_NUM", kSourceSynthesized},
    {1304, " nouc", "", kSourceSynthesized},
    {1305, "+nous", "$claim$", kSourceSynthesized},
};

// Classes whose readings are number entries, with their feature.
struct NumberClass {
  int32_t expr_class;
  const char* feature;
};
constexpr NumberClass kNumberClasses[] = {
    {1200, "DIGIT"}, {1203, "DIGIT"},  {1202, "YEAR_NUM"},
    {1204, "HOUR"},  {1205, "MINUTE"},
};

// Classes whose readings are the time list, with their feature.
constexpr NumberClass kTimeClasses[] = {
    {1101, "TIME"},   {1104, "DAY"},    {1105, "MONTH"},
    {1107, "MOMENT"}, {1108, "IN_DAY"}, {1110, "MOMENT"},
    {1111, "MOMENT"}, {1112, "MOMENT"}, {1214, "PERIOD"},  // a duration ("3 hours")
};

// The label form of a list label: its final point becomes ")".
const char* LabelForm(const char* rendered) {
  static char label[kRenderedTextSize + 1];
  size_t n = std::strlen(rendered);
  std::memcpy(label, rendered, n + 1);
  if (n > 0 && label[n - 1] == '.') label[n - 1] = '\0';
  std::strcat(label, ")");
  return label;
}

// The mark letter of a name of capitalised words: a weaker one when the
// match value is 2 or more, weaker again when case is folded.
char NameMark(int32_t matchValue) {
  bool weak = matchValue >= 2;
  if (KeyCaseMode != 0) return weak ? '?' : '=';
  return weak ? '=' : '-';
}

}  // namespace

void SetNumberLabelMode(int on) { g_label_mode = on != 0 ? 1 : 0; }

Status MakeNumberEntries(ReadingList* list, int32_t start, int32_t length, uint16_t flags,
                         const char* text, const char* feature, int32_t mode) {
  if (list == nullptr || text == nullptr || feature == nullptr)
    return status::kBadArgument;
  if (!NumberModuleOpen()) return status::kNotInitialized;
  Render(text, flags);
  const TemplateList& t = NumberTemplates();
  EntryTextBatch batch;
  batch.Add(t[0], {feature, g_rendered});
  batch.Add(t[1], {feature, g_rendered});
  bool counter = TakesCounter(g_rendered);
  batch.Add(counter ? t[2] : t[4], {feature, g_rendered});
  batch.Add(counter ? t[3] : t[5], {feature, g_rendered});
  int32_t units = NumberUnitCount();
  if (units > kMaxUnitsPerNumber) units = kMaxUnitsPerNumber;
  for (int32_t i = 0; i < units; ++i) {
    const char* name = NumberUnitName(i);
    const char* value = NumberUnitValue(i);
    batch.Add(t[6], {feature, g_rendered, value, name});
    batch.Add(t[7], {feature, g_rendered, value, name});
  }
  uint32_t filter = (mode & kModeLearnedFilter) != 0 ? static_cast<uint32_t>(mode) : 0;
  auto head_length = static_cast<int32_t>(std::strlen(text));
  Status added = batch.Compile(list, kSourceSynthesized, text, head_length, start, length,
                               flags, filter);
  if (added != status::kNoRoom) return added;
  // A long number with all its forms may not fit in one record: the plain
  // number alone still reads the token (and when the list or the record
  // buffer is full, this fails the same way).
  EntryTextBatch plain;
  plain.Add(t[0], {feature, g_rendered});
  plain.Add(t[1], {feature, g_rendered});
  return plain.Compile(list, kSourceSynthesized, text, head_length, start, length, flags,
                       filter);
}

Status SpecialExprEntries(ReadingList* list, int32_t length, int32_t start,
                          uint16_t flags, int32_t mode, const SpecialExprReading& expr) {
  if (list == nullptr || expr.text == nullptr) return status::kBadArgument;
  if (!NumberModuleOpen()) return status::kNotInitialized;
  flags = static_cast<uint16_t>(flags | expr.flags);
  for (const NumberClass& c : kNumberClasses)
    if (c.expr_class == expr.exprClass)
      return MakeNumberEntries(list, start, length, flags, expr.text, c.feature, mode);

  Render(expr.text, flags);
  const char* headword = expr.text;
  auto head_length = static_cast<int32_t>(std::strlen(headword));
  int32_t kind = kSourceSynthesized;
  EntryTextBatch batch;
  auto add_list = [&batch](const TemplateList& list, const char* feature) {
    for (int32_t i = 0; i < list.size(); ++i) batch.Add(list[i], {feature, g_rendered});
  };

  for (const NumberClass& c : kTimeClasses) {
    if (c.expr_class != expr.exprClass) continue;
    if (expr.exprClass >= 1110 && expr.exprClass <= 1112) flags |= 0x10;
    add_list(TimeTemplates(), c.feature);
  }
  for (const SingleEntry& e : kSingleEntries) {
    if (e.expr_class != expr.exprClass) continue;
    const char* text = g_rendered;
    if (e.expr_class == kLabelNumberClass && g_label_mode) text = LabelForm(g_rendered);
    batch.Add("%s:::%s: {%s}", {e.mark, e.feature, text});
    kind = e.kind;
  }
  for (const MarkEntry& e : kMarkEntries) {
    if (e.expr_class != expr.exprClass) continue;
    batch.Add("%s:::: {%s}", {e.mark, e.text});
    batch.Add("%s:::: {%s}", {e.mark, SecondForm(e)});
  }
  switch (expr.exprClass) {
    case kCapitalNameClass: {
      char name_template[] = "?namc:::: {%s}";
      name_template[0] = NameMark(expr.matchValue);
      batch.Add(name_template, {g_rendered});
      kind = kSourceGuessed;
      break;
    }
    case 1201:
      add_list(OrdinalTemplates(), "ORDINAL");
      break;
    case 1207:
      add_list(MoneyTemplates(), "MONEY");
      break;
    case 1213:  // a percentage: a unit expression like an amount
      add_list(MoneyTemplates(), "UNIT");
      break;
    case 1211:
      add_list(FractionTemplates(), "FRACTION");
      break;
    default:
      break;
  }
  return batch.Compile(list, kind, headword, head_length, start, length, flags, 0);
}

Status AnalyzeNumberToken(ReadingList* list, int32_t length, int32_t start,
                          uint16_t flags, int32_t mode) {
  SpecialExprReading expr = {};
  if (CurrentSpecialExprReading(length, &expr) <= 0 || expr.text == nullptr) return 0;
  return SpecialExprEntries(list, length, start, flags, mode, expr);
}

Status NumberFallbackReadings(const char* text, TokenSpan* span, ReadingList* list) {
  if (text == nullptr || span == nullptr || list == nullptr || span->start < 0 ||
      span->length <= 0)
    return status::kBadArgument;
  if (!NumberModuleOpen()) return status::kNotInitialized;
  static char token[kRenderedTextSize];
  static char number[kNumberTextCapacity];
  auto length = static_cast<size_t>(span->length);
  if (length >= sizeof token) return 0;
  std::memcpy(token, text + span->start, length);
  token[length] = '\0';

  uint32_t number_flags = 0;
  int32_t read =
      ParseNumberExpression(token, number, sizeof number, &number_flags, nullptr);
  // Digit by digit, decades, ordinals and words are not read this way.
  constexpr uint32_t kNotPlainDigits =
      kNumDigitByDigit | kNumDecade | 0x80 | kNumOrdinal | kNumWords;
  if (read <= 0 || static_cast<size_t>(read) >= length ||
      (number_flags & kNumDigits) == 0 || (number_flags & kNotPlainDigits) != 0)
    return 0;
  if (number_flags & kNumSeparators) span->flags |= kRenderSeparators;
  if (number_flags & kNumSlash) span->flags |= kRenderSlashFraction;
  if (number_flags & kNumWords) span->flags |= kRenderWords;

  // What follows the number is kept as written ("5mm", "1.8.12", "10.0.0.1"):
  // the number alone would drop it from the translation.  Letters, digits
  // and the marks of units and versions only, which the entry text holds as
  // they stand; any other token is left to the other readers.
  for (const char* p = token + read; *p != '\0'; ++p) {
    auto c = static_cast<unsigned char>(*p);
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
          std::strchr(".,-_/%+", c) != nullptr))
      return 0;
  }
  std::string text_of_token = std::string(number) + (token + read);
  EntryTextBatch batch;
  batch.Add("+numc:::DIGIT: {%s}", {text_of_token.c_str()});
  Status added = batch.Compile(list, kSourceSynthesized, text + span->start, span->length,
                               span->start, span->length, span->flags, 0);
  if (added > 0) {
    if (span->firstLength == 0) span->firstLength = span->length;
    if (span->longestLength < span->length) span->longestLength = span->length;
  }
  return added;
}

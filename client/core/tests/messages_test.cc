/*
 * Checks the engine error table, the typed message formatter and the message functions; each test
 * creating a MessageRecorder sees boxes and status texts as recorded strings. Each table row is
 * checked against a rule worked out from its code's family, and MapEngineError must give back the
 * row's id and severity. Further tests check how severity picks the box icon, how span kinds map
 * to phrase codes, how FormatMessage handles types, bad placeholders and length, and how answers
 * to questions become return values.
 */
#include "client/core/messages.h"

#include <gtest/gtest.h>

#include <set>

#include "client/core/engine_errors.h"
#include "client/core/message_texts.h"
#include "client/core/tests/message_recorder.h"

namespace {

// Each code's message id follows from the code by its family.
int32_t IdByFamily(int32_t code) {
  // Example: -104 gives 41000 + (-101 + 104) = 41003.
  if (code <= -101 && code >= -107) return 41000 + (-101 - code);
  if (code <= -110 && code >= -113) return 41007 + (-110 - code);
  if (code <= -1000 && code >= -1012) return 41050 + (-1000 - code);
  if (code <= -2000 && code >= -2017) return 41070 + (-2000 - code);
  if (code <= -3000 && code >= -3003) return 41090 + (-3000 - code);
  // Code -4009 falls through to -1 here, so a table row for it would fail the id check.
  if (code <= -4000 && code >= -4018 && code != -4009) return 41100 + (-4000 - code);
  // This family keeps the code's digits, e.g. -4882 gives 40000 + 882 = 40882.
  if (code <= -4820 && code >= -4969) return 40000 + (-code - 4000);
  if (code <= -4996 && code >= -4999) return 40816 + (-4996 - code);
  // -9998 gives 41190 and -9999 gives 41191.
  if (code == -9998 || code == -9999) return 41190 + (-9998 - code);
  if (code <= -10000 && code >= -10008) return 40800 + (-10000 - code);
  if (code <= -30000 && code >= -30011) return 40850 + (-30000 - code);
  // A table row with a code in no family expects -1 and fails.
  return -1;
}

TEST(EngineErrorTableTest, EveryCodeMapsByItsFamilyOnce) {
  std::set<int32_t> codes;
  for (const EngineError& row : EngineErrorTable()) {
    // insert reports false for a code already seen, which flags a duplicate row.
    EXPECT_TRUE(codes.insert(row.code).second) << row.code;
    EXPECT_EQ(IdByFamily(row.code), row.message_id) << row.code;
    EXPECT_GE(row.severity, 0);
    EXPECT_LE(row.severity, 3);
    int16_t severity = -1;
    EXPECT_EQ(row.message_id, MapEngineError(row.code, &severity));
    EXPECT_EQ(row.severity, severity);
  }
  // The count constant must equal the number of distinct codes, so duplicates or missing rows both
  // fail.
  EXPECT_EQ(kEngineErrorCount, codes.size());
}

TEST(EngineErrorTableTest, CodesAndTheirMessages) {
  const struct {
    int32_t code;
    int32_t id;
    int16_t severity;
    const char* text;
  } cases[] = {
      {-3001, 41091, 0, "번역이 사용자에 의해 중단되었습니다."},
      {-104, 41003, 3, "번역 엔진은 사용중입니다."},
      {-111, 41008, 3, "번역 엔진과 접속할 수 없었습니다."},
      {-4000, 41100, 2, "문장이 너무 깁니다.\n2개 이상의 문장으로 나누어 주십시오."},
      // A word with no writable dictionary to go to: the user is told it was
      // not registered and where to name one.
      {-4018, 41118, 2,
       "써 넣을 수 있는 사용자 사전이 설정되어 있지 않아 단어를 등록하지 "
       "않았습니다.\n각종 설정의 사전 페이지에서 써 넣을 사용자 사전을 지정해 "
       "주십시오."},
      // An id without a text shows the fallback with the id.
      {-4882, 40882, 0,
       "지정된 메시지를 위한 문자열 번호를 찾을 수 없습니다. ID = 40882"},
      // Unknown codes: -108, and codes whose low 16 bits read as -104 or -3001.
      {-108, 0, 2, nullptr},
      {-104 - 65536, 0, 2, nullptr},
      {-3001 + 65536, 0, 2, nullptr},
  };
  for (const auto& c : cases) {
    int16_t severity = -1;
    // Unknown codes, including those equal to a known code only in their low 16 bits, must give id
    // 0 and severity 2.
    EXPECT_EQ(c.id, MapEngineError(c.code, &severity)) << c.code;
    EXPECT_EQ(c.severity, severity) << c.code;
    if (c.text != nullptr) {
      EXPECT_EQ(QString::fromUtf8(c.text), MessageById(c.id)) << c.code;
    }
  }
  // A null severity pointer is accepted, and -1 is unknown.
  EXPECT_EQ(0, MapEngineError(-1, nullptr));
}

// Severity 0 records an "i" box and 3 an "x" box; the unknown -108 returns false and adds nothing,
// so five calls leave four boxes.
TEST(EngineErrorTableTest, SeverityChoosesTheBox) {
  MessageRecorder messages;
  EXPECT_TRUE(ReportStatus(-3001));
  EXPECT_TRUE(ReportStatus(-104));
  EXPECT_TRUE(ReportStatus(-2000));
  EXPECT_TRUE(ReportStatus(-4002));
  EXPECT_FALSE(ReportStatus(-108));
  EXPECT_EQ((QStringList{"i 번역이 사용자에 의해 중단되었습니다.",
                         "x 번역 엔진은 사용중입니다.", "! 파일을 열 수 없습니다.",
                         "i 번역 결과가 일치하지 않습니다."}),
            messages.boxes);
}

TEST(EngineErrorTableTest, SpanKindsToPhraseCodes) {
  const int32_t expected[] = {5, 4, 6, 11, 9, 7, 8, 10};
  // Only the low three bits count: kind 11 gives expected[3], which is 11, and kind 8 gives 5, as
  // kind 0 does.
  for (int32_t kind = 0; kind < 16; ++kind)
    EXPECT_EQ(expected[kind & 7], SpanKindToPhraseCode(kind)) << kind;
}

TEST(FormatMessageTest, ArgumentsAreTypedAndTextsNeverFormats) {
  const struct {
    const char* format;
    std::vector<MessageArg> args;
    const char* expected;
  } cases[] = {
      {"사전 %s\n\n등록수 ： %d", {"user", 12}, "사전 user\n\n등록수 ： 12"},
      // A person's text with placeholders is only an argument.
      {"%s 을 열 수가 없었습니다.", {"%s%n%d%x"}, "%s%n%d%x 을 열 수가 없었습니다."},
      // A placeholder without its argument stays as written.
      {"ID = %d, %s", {}, "ID = %d, %s"},
      {"%5d|%-4s|%05d|%x|%X|%u|%%|%ld",
       {42, "ab", -42, 255, 255, -1, 7},
       "   42|ab  |-0042|ff|FF|4294967295|%|7"},
      {"%s and %d", {7, "seven"}, "7 and seven"},
      {"bad %q end %", {1}, "bad %q end %"},
  };
  // In the fifth case the values are taken in order whatever their type, so %s prints the number 7
  // and %d prints "seven".
  for (const auto& c : cases) {
    QString result;
    // The argument list is built by hand for each count; the one case with more than two has
    // seven.
    switch (c.args.size()) {
      case 0:
        result = FormatMessage(QString::fromUtf8(c.format));
        break;
      case 1:
        result = FormatMessage(QString::fromUtf8(c.format), {c.args[0]});
        break;
      case 2:
        result = FormatMessage(QString::fromUtf8(c.format), {c.args[0], c.args[1]});
        break;
      default:
        result = FormatMessage(QString::fromUtf8(c.format),
                               {c.args[0], c.args[1], c.args[2], c.args[3], c.args[4],
                                c.args[5], c.args[6]});
    }
    EXPECT_EQ(QString::fromUtf8(c.expected), result) << c.format;
  }
}

TEST(FormatMessageTest, ALongTextIsCutAtTheBound) {
  QString long_text(5000, QChar(0xD55C));  // 한
  QString result = FormatMessage(QStringLiteral("사전 %s 끝"), {long_text});
  // 5000 characters plus the format are cut to exactly kMessageChars.
  EXPECT_EQ(kMessageChars, result.size());
  EXPECT_TRUE(result.startsWith(QStringLiteral("사전 한한")));
  // A character outside the basic plane is never split.
  QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80").repeated(600);
  // 600 repeats are 1200 UTF-16 units, so the cut must fall before the low half of a pair rather
  // than between its halves.
  result = FormatMessage(QStringLiteral("x%s"), {emoji});
  EXPECT_LE(result.size(), kMessageChars);
  EXPECT_FALSE(result.back().isHighSurrogate());
  // A huge width is bounded too.
  EXPECT_LE(FormatMessage(QStringLiteral("%999999d"), {1}).size(), kMessageChars);
}

TEST(MessagesTest, BoxesStatusAndQuestions) {
  MessageRecorder messages;
  ShowMessageById(40401, {"/home/kim/dic/a"});
  ShowErrorById(40400);
  ShowInfoById(40402);
  MessageBoxF(QStringLiteral("%d개"), {3});
  EXPECT_EQ((QStringList{"! 사전(/home/kim/dic/a)을 열 수 없습니다.\n재 설정합니다.",
                         "x 기본 사전을 열 수 없습니다.", "i 사전 설정은 변경되었습니다.",
                         "! 3개"}),
            messages.boxes);

  // Answers are used in order: No gives 0 and Yes gives 1; in the three-button box Cancel gives 2
  // and No gives 0.
  messages.answers = {MessageAnswer::kNo, MessageAnswer::kYes, MessageAnswer::kCancel,
                      MessageAnswer::kNo};
  EXPECT_EQ(0, AskYesNoById(40410));
  EXPECT_EQ(1, AskYesNoById(40410));
  EXPECT_EQ(2, AskYesNoCancelById(40410));
  EXPECT_EQ(0, AskYesNoCancelById(40410));
  EXPECT_TRUE(messages.boxes.back().startsWith("? 새로운 사용자 사전을"));

  SetStatusText(QStringLiteral("레테"));
  SetStatusTextById(41091);
  // An unknown id sets the status to the fallback text carrying that id.
  SetStatusTextById(99999);
  EXPECT_EQ(
      (QStringList{"레테", "번역이 사용자에 의해 중단되었습니다.",
                   "지정된 메시지를 위한 문자열 번호를 찾을 수 없습니다. ID = 99999"}),
      messages.status);
}

TEST(MessagesTest, AProgramsOwnTableIsAddedAndKeepsFirstTexts) {
  static constexpr MessageText kTexts[] = {{90001, "하나 %d"}, {40400, "다른 것"}};
  AddMessageTexts(kTexts);
  EXPECT_EQ(QStringLiteral("하나 5"), MessageById(90001, {5}));
  // 40400 was already known, so its first text stays and the added one is ignored.
  EXPECT_EQ(QStringLiteral("기본 사전을 열 수 없습니다."), MessageById(40400));
}

}  // namespace

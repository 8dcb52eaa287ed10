/*
 * Drives NewsReplyReader through a news server exchange. A one-line greeting goes in through
 * TakeGreeting, then an article reply through TakeArticle; each returns a Step that stays kMore
 * until the reader has enough. Read feeds both streams in fixed-size pieces, so every test can
 * check that the result does not depend on where the stream is cut. It then collects the status
 * line and article the reader kept.
 */
#include "client/web/news_reply.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/tests/test_files.h"

namespace {

using Step = NewsReplyReader::Step;

// Both steps start as kMore. When the greeting does not finish, the reply and article keep these
// defaults.
struct Outcome {
  Step greeting;
  Step reply;
  std::string status;
  std::string article;
};

// Reads |greeting| and then |reply| in pieces of |piece| bytes (0: whole).
Outcome Read(const std::string& greeting, const std::string& reply, size_t cap,
             size_t piece) {
  // |cap| bounds the reply only; the greeting is checked against kMaxGreetingBytes whatever the
  // cap.
  NewsReplyReader reader(cap);
  Outcome out{Step::kMore, Step::kMore, "", ""};
  auto feed = [&](const std::string& bytes, bool is_greeting) {
    Step step = Step::kMore;
    // A piece of 0 feeds the whole stream in one call. With piece 3, the 16-byte greeting goes in
    // 6 calls, the last of them 1 byte.
    size_t size = piece == 0 ? bytes.size() : piece;
    // Feeding stops at the first step other than kMore, so bytes past the end are never handed
    // over. If the stream runs out first, the result stays kMore.
    for (size_t at = 0; at < bytes.size() && step == Step::kMore; at += size) {
      std::string_view part = std::string_view(bytes).substr(at, size);
      step = is_greeting ? reader.TakeGreeting(part) : reader.TakeArticle(part);
    }
    return step;
  };
  out.greeting = feed(greeting, true);
  // The reply is read only after a complete greeting. A refused or oversized greeting ends the
  // exchange with just its status line.
  if (out.greeting != Step::kDone) {
    out.status = reader.status_line();
    return out;
  }
  out.reply = feed(reply, false);
  out.status = reader.status_line();
  out.article = reader.Article();
  return out;
}

// Each reply is read whole, then in pieces of 1 to 7 bytes. This cuts inside CRLFs, the lone-dot
// end line and doubled dots, and every cut must give the same step, article and status. The
// article starts after the status line, and a leading doubled dot loses one dot. A lone "." line
// ends it and later bytes are ignored. A 4xx status gives kRefused, and a reply with no end line
// stays kMore.
TEST(NewsReplyReader, ReadsTheArticleHoweverTheStreamIsCut) {
  const std::string greeting = "200 news ready\r\n";
  const struct {
    const char* name;
    std::string reply;
    Step step;
    std::string article;
  } cases[] = {
      {"plain", "220 0 <a@b>\r\nSubject: x\r\n\r\nBody.\r\n.\r\n", Step::kDone,
       "Subject: x\r\n\r\nBody.\r\n"},
      {"dot-stuffed", "220 0 <a@b>\r\n..A dot.\r\n...\r\nEnd\r\n.\r\n", Step::kDone,
       ".A dot.\r\n..\r\nEnd\r\n"},
      {"empty", "220 0 <a@b>\r\n.\r\n", Step::kDone, ""},
      {"what follows the end is not read", "220 x\r\nA\r\n.\r\nB\r\n.\r\n", Step::kDone,
       "A\r\n"},
      {"refused", "430 no such article\r\n", Step::kRefused, ""},
      {"no end", "220 x\r\nA line\r\n", Step::kMore, ""},
  };
  for (const auto& c : cases) {
    Outcome whole = Read(greeting, c.reply, 4096, 0);
    EXPECT_EQ(Step::kDone, whole.greeting) << c.name;
    EXPECT_EQ(c.step, whole.reply) << c.name;
    EXPECT_EQ(c.article, whole.article) << c.name;
    for (size_t piece = 1; piece <= 7; ++piece) {
      Outcome cut = Read(greeting, c.reply, 4096, piece);
      EXPECT_EQ(whole.reply, cut.reply) << c.name << " in pieces of " << piece;
      EXPECT_EQ(whole.article, cut.article) << c.name << " in pieces of " << piece;
      EXPECT_EQ(whole.status, cut.status) << c.name << " in pieces of " << piece;
    }
  }
}

// The greeting cap includes its CRLF. A line of kMaxGreetingBytes-2 bytes plus CRLF passes, one
// byte more is kTooLarge, and an endless line is stopped at any piece size. A 5xx greeting is
// kRefused, and its status line is kept without the CRLF. The reply cap covers the whole reply:
// 5000 bytes under a cap of 4096 fail with or without an end line. The same reply passes when the
// cap equals its size.
TEST(NewsReplyReader, TheGreetingAndTheReplyAreBounded) {
  // A greeting that never ends its line ends at the cap, however it comes.
  std::string endless(NewsReplyReader::kMaxGreetingBytes * 4, 'x');
  for (size_t piece : {0, 1, 1000}) {
    EXPECT_EQ(Step::kTooLarge, Read(endless, "", 4096, piece).greeting) << piece;
  }
  // A line end just within the cap is a greeting.
  std::string longest(NewsReplyReader::kMaxGreetingBytes - 2, '2');
  EXPECT_EQ(Step::kDone, Read(longest + "\r\n", "", 4096, 0).greeting);
  EXPECT_EQ(Step::kTooLarge, Read(longest + "2\r\n", "", 4096, 0).greeting);
  EXPECT_EQ(Step::kRefused, Read("502 go away\r\n", "", 4096, 0).greeting);
  EXPECT_EQ("502 go away", Read("502 go away\r\n", "", 4096, 0).status);
  // A reply over the cap, its end marker past it or nowhere.
  std::string big = "220 x\r\n" + std::string(5000, 'y') + "\r\n.\r\n";
  for (size_t piece : {0, 3, 4096}) {
    EXPECT_EQ(Step::kTooLarge, Read("200 ok\r\n", big, 4096, piece).reply) << piece;
    EXPECT_EQ(Step::kTooLarge,
              Read("200 ok\r\n", std::string(5000, 'z'), 4096, piece).reply)
        << piece;
  }
  EXPECT_EQ(Step::kDone, Read("200 ok\r\n", big, big.size(), 0).reply);
}

}  // namespace

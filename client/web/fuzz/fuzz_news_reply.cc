// Fuzzes the news reader: the server's side of an NNTP article exchange.
// The first byte is the size of the pieces the stream comes in (0: whole),
// the second where the greeting's bytes end (its value times the length of
// the rest / 256); the rest is the stream.
//
// The checks: the outcome, the status line and the article are the same
// whether the bytes come whole or in pieces; nothing read exceeds its cap;
// an article none of whose lines begins with '.' is the reply's body as it
// came, up to the end marker.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "client/web/news_reply.h"

namespace {

using Step = NewsReplyReader::Step;

constexpr size_t kCap = 4096;

void Check(bool condition) {
  if (!condition) std::abort();
}

struct Outcome {
  Step greeting = Step::kMore;
  Step reply = Step::kMore;
  std::string status;
  std::string article;
};

Step Feed(NewsReplyReader& reader, std::string_view bytes, size_t piece, bool greeting) {
  Step step = Step::kMore;
  size_t size = piece == 0 ? bytes.size() : piece;
  for (size_t at = 0; at < bytes.size() && step == Step::kMore; at += size) {
    std::string_view part = bytes.substr(at, size);
    step = greeting ? reader.TakeGreeting(part) : reader.TakeArticle(part);
  }
  return step;
}

Outcome Read(std::string_view greeting, std::string_view reply, size_t piece) {
  NewsReplyReader reader(kCap);
  Outcome out;
  out.greeting = Feed(reader, greeting, piece, true);
  if (out.greeting == Step::kDone) out.reply = Feed(reader, reply, piece, false);
  out.status = reader.status_line();
  out.article = reader.Article();
  return out;
}

bool HasDotLine(const std::string& article) {
  return (!article.empty() && article[0] == '.') ||
         article.find("\r\n.") != std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  size_t piece = data[0];
  std::string_view stream(reinterpret_cast<const char*>(data + 2), size - 2);
  size_t cut = stream.size() * data[1] / 256;
  std::string_view greeting = stream.substr(0, cut);
  std::string_view reply = stream.substr(cut);

  Outcome whole = Read(greeting, reply, 0);
  Outcome pieces = Read(greeting, reply, piece);
  Check(whole.greeting == pieces.greeting);
  Check(whole.reply == pieces.reply);
  Check(whole.status == pieces.status);
  Check(whole.article == pieces.article);

  Check(whole.status.size() <= kCap);
  Check(whole.status.find("\r\n") == std::string::npos);
  if (whole.reply == Step::kDone) {
    Check(whole.article.size() < kCap);
    Check(whole.article.empty() ||
          whole.article.compare(whole.article.size() - 2, 2, "\r\n") == 0);
    Check(!whole.status.empty() && whole.status[0] == '2');
    if (!HasDotLine(whole.article)) {
      std::string again = whole.status + "\r\n" + whole.article + ".\r\n";
      Check(reply.substr(0, again.size()) == again);
    }
  } else {
    Check(whole.article.empty());
  }
  return 0;
}

// The server's side of fetching a news article over NNTP, read as it comes
// in: the greeting line, then the reply to "ARTICLE <id>" (its status line,
// then the article to the line that holds a single '.', with the
// dot-stuffing undone).  Bytes are taken in pieces of any size, and the
// outcome is the same however the stream was cut.
//
// Bounded: the greeting is one line of at most kMaxGreetingBytes, the reply
// at most the cap the reader is made with; each piece is looked at once (a
// search for a line end or the end marker starts where the last one ended).
// Plain C++, no network.

#ifndef VELL_CLIENT_WEB_NEWS_REPLY_H_
#define VELL_CLIENT_WEB_NEWS_REPLY_H_

#include <cstddef>
#include <string>
#include <string_view>

class NewsReplyReader {
 public:
  // The greeting line with its CR LF; a server's greeting is far shorter.
  static constexpr size_t kMaxGreetingBytes = 1024;

  enum class Step {
    kMore,      // the line or the article has not ended yet
    kDone,      // a greeting or a reply beginning with '2' has ended
    kRefused,   // the line ended and does not begin with '2'
    kTooLarge,  // over the cap before it ended
  };

  // |max_bytes|: the cap on the whole reply to ARTICLE.
  explicit NewsReplyReader(size_t max_bytes) : max_bytes_(max_bytes) {}

  // The greeting; once it has ended, further bytes are not looked at.
  Step TakeGreeting(std::string_view bytes);
  // The reply to ARTICLE, after the greeting; once it has ended, further
  // bytes are not looked at.
  Step TakeArticle(std::string_view bytes);

  // The first line (without CR LF) of the greeting or, once asked, of the
  // reply: the server's words for a refusal.
  const std::string& status_line() const { return status_line_; }
  // After TakeArticle gave kDone: the article, CR LF lines, without the
  // status line and the end marker, dot-stuffing undone.
  std::string Article() const;

 private:
  // Finds the CR LF that ends the first line of buffer_, from scan_.
  bool FindLineEnd();

  size_t max_bytes_;
  std::string buffer_;
  size_t scan_ = 0;                      // where the next search of buffer_ starts
  size_t line_end_ = std::string::npos;  // the CR LF that ends the first line
  size_t body_end_ = std::string::npos;  // the CR LF '.' CR LF that ends the article
  bool greeted_ = false;
  Step step_ = Step::kMore;
  std::string status_line_;
};

#endif  // VELL_CLIENT_WEB_NEWS_REPLY_H_

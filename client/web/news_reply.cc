#include "client/web/news_reply.h"

#include <algorithm>

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kEndMarker = "\r\n.\r\n";

}  // namespace

bool NewsReplyReader::FindLineEnd() {
  size_t end = buffer_.find(kLineEnd, scan_);
  if (end == std::string::npos) {
    scan_ = buffer_.empty() ? 0 : buffer_.size() - 1;
    return false;
  }
  line_end_ = end;
  return true;
}

NewsReplyReader::Step NewsReplyReader::TakeGreeting(std::string_view bytes) {
  if (greeted_) return step_;
  // Bytes past the cap cannot end the line within it.
  buffer_.append(bytes.substr(0, kMaxGreetingBytes - buffer_.size()));
  if (FindLineEnd()) {
    status_line_ = buffer_.substr(0, line_end_);
    step_ =
        !status_line_.empty() && status_line_[0] == '2' ? Step::kDone : Step::kRefused;
  } else if (buffer_.size() >= kMaxGreetingBytes) {
    step_ = Step::kTooLarge;
  } else {
    return Step::kMore;
  }
  // What follows the greeting is no part of the reply to come.
  greeted_ = true;
  Step greeting = step_;
  buffer_.clear();
  scan_ = 0;
  line_end_ = std::string::npos;
  step_ = Step::kMore;
  return greeting;
}

NewsReplyReader::Step NewsReplyReader::TakeArticle(std::string_view bytes) {
  if (step_ != Step::kMore) return step_;
  buffer_.append(bytes.substr(0, max_bytes_ - std::min(max_bytes_, buffer_.size())));
  if (line_end_ == std::string::npos) {
    if (!FindLineEnd()) {
      if (buffer_.size() >= max_bytes_) step_ = Step::kTooLarge;
      return step_;
    }
    status_line_ = buffer_.substr(0, line_end_);
    if (status_line_.empty() || status_line_[0] != '2') return step_ = Step::kRefused;
    // An empty article: the status line's CR LF begins the end marker.
    scan_ = line_end_;
  }
  size_t end = buffer_.find(kEndMarker, scan_);
  if (end != std::string::npos) {
    body_end_ = end;
    return step_ = Step::kDone;
  }
  // The marker may begin in the last bytes and end in the next piece.
  if (buffer_.size() >= kEndMarker.size())
    scan_ = std::max(scan_, buffer_.size() - (kEndMarker.size() - 1));
  if (buffer_.size() >= max_bytes_) step_ = Step::kTooLarge;
  return step_;
}

std::string NewsReplyReader::Article() const {
  if (step_ != Step::kDone || body_end_ == std::string::npos) return std::string();
  // From after the status line to the CR LF of the last line, which the
  // marker begins with.
  size_t begin = line_end_ + kLineEnd.size();
  size_t end = body_end_ + kLineEnd.size();
  std::string article;
  article.reserve(end - begin);
  while (begin < end) {
    size_t next = buffer_.find(kLineEnd, begin);
    next = next == std::string::npos || next + 2 > end ? end : next + 2;
    // A line that begins with ".." stands for one that begins with '.'.
    if (next - begin >= 2 && buffer_[begin] == '.' && buffer_[begin + 1] == '.') ++begin;
    article.append(buffer_, begin, next - begin);
    begin = next;
  }
  return article;
}

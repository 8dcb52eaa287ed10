// Appends text to a caller's buffer of fixed capacity, which it keeps
// NUL-terminated.  A piece that does not fit whole is not written, and nothing
// after it is: the text is either complete or known to be cut.

#ifndef VELL_LEXICON_BASE_BOUNDED_WRITER_H_
#define VELL_LEXICON_BASE_BOUNDED_WRITER_H_

#include <cstddef>
#include <cstring>
#include <string_view>

#include "lexicon/base/status.h"

class BoundedWriter {
 public:
  // Writes from |position| on; the buffer holds |capacity| bytes with the NUL.
  BoundedWriter(char* out, size_t capacity, size_t position = 0)
      : out_(out), capacity_(capacity), position_(position) {
    if (position_ < capacity_) {
      out_[position_] = '\0';
    } else {
      full_ = true;
    }
  }

  void Put(const char* bytes, size_t n) {
    if (full_) return;
    if (position_ + n + 1 > capacity_) {
      full_ = true;
      return;
    }
    std::memcpy(out_ + position_, bytes, n);
    position_ += n;
    out_[position_] = '\0';
  }
  void Put(std::string_view text) { Put(text.data(), text.size()); }
  void Put(char c) { Put(&c, 1); }

  // False once a piece did not fit.
  bool ok() const { return !full_; }
  size_t position() const { return position_; }
  // The length written, or status::kTextTooLong once a piece did not fit.
  Status Result() const {
    return full_ ? status::kTextTooLong : static_cast<Status>(position_);
  }

 private:
  char* out_;
  size_t capacity_;
  size_t position_;
  bool full_ = false;
};

#endif  // VELL_LEXICON_BASE_BOUNDED_WRITER_H_

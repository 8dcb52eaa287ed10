#include "client/web/selection_word.h"

#include "platform/dbcs.h"

namespace {

bool IsWordChar(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

std::string LookUpWordFromSelection(std::string_view cp949) {
  std::string word;
  bool pending_blank = false;
  size_t i = 0;
  while (i < cp949.size()) {
    const auto c = static_cast<unsigned char>(cp949[i]);
    size_t width = dbcs::IsLeadByte(c) ? 2 : 1;
    // A lead byte cut off by the end of the text, or by the read limit, ends it.
    if (i + width > cp949.size() || i + width > kSelectionReadBytes) break;
    if (width == 2 || IsWordChar(c)) {
      size_t needed = width + (pending_blank ? 1 : 0);
      if (word.size() + needed > kLookUpWordBytes) break;
      if (pending_blank) word += ' ';
      word.append(cp949.substr(i, width));
      pending_blank = false;
    } else if (!word.empty()) {
      pending_blank = true;
    }
    i += width;
  }
  return word;
}

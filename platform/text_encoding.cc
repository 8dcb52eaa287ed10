#include "platform/text_encoding.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace text_encoding {
namespace {

// One iconv conversion of a whole buffer.  iconv descriptors are not shared
// between threads, so each call opens its own.
Result Convert(const char* from, const char* to, std::string_view in, std::string* out) {
  out->clear();
  Result result;
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    result.ok = false;
    result.message = std::string("no converter from ") + from + " to " + to;
    return result;
  }
  std::string buffer(in.size() * 4 + 16, '\0');
  char* src = const_cast<char*>(in.data());
  size_t src_left = in.size();
  char* dst = buffer.data();
  size_t dst_left = buffer.size();
  while (src_left > 0) {
    size_t rc = iconv(cd, &src, &src_left, &dst, &dst_left);
    if (rc != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) {
      size_t used = buffer.size() - dst_left;
      buffer.resize(buffer.size() * 2);
      dst = buffer.data() + used;
      dst_left = buffer.size() - used;
      continue;
    }
    result.ok = false;
    result.error_offset = in.size() - src_left;
    result.message = std::string(errno == EINVAL ? "incomplete" : "invalid") + " " +
                     from + " sequence at byte " + std::to_string(result.error_offset);
    break;
  }
  iconv_close(cd);
  if (result.ok) out->assign(buffer.data(), buffer.size() - dst_left);
  return result;
}

std::string ConvertOrDie(const char* from, const char* to, std::string_view in) {
  std::string out;
  Result r = Convert(from, to, in, &out);
  if (!r.ok) {
    std::fprintf(stderr, "text_encoding: %s in \"%.*s\"\n", r.message.c_str(),
                 static_cast<int>(in.size()), in.data());
    std::abort();
  }
  return out;
}

}  // namespace

Result Cp949ToUtf8(std::string_view cp949, std::string* out) {
  return Convert("CP949", "UTF-8", cp949, out);
}

Result Utf8ToCp949(std::string_view utf8, std::string* out) {
  return Convert("UTF-8", "CP949", utf8, out);
}

std::string Cp949(std::string_view utf8) { return ConvertOrDie("UTF-8", "CP949", utf8); }

std::string Utf8(std::string_view cp949) { return ConvertOrDie("CP949", "UTF-8", cp949); }

}  // namespace text_encoding

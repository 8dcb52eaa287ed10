/*
 * Converts word texts from CP949 to UTF-8 through the platform encoder; a null or empty text
 * converts to an empty string with success.
 */
#include "engine/transfer/word_utf8.h"

#include "platform/text_encoding.h"

bool WordTextUtf8(const char* cp949, std::string* utf8) {
  utf8->clear();
  if (cp949 == nullptr || cp949[0] == '\0') return true;
  return text_encoding::Cp949ToUtf8(cp949, utf8).ok;
}

std::string WordTextUtf8OrEmpty(const char* cp949) {
  std::string utf8;
  WordTextUtf8(cp949, &utf8);
  return utf8;
}

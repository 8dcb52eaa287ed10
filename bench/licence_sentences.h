// The sentences of licence texts under /usr/share/common-licenses, as the
// analysis benchmarks read them: each text's lines joined, cut after ". ",
// "? ", "! ", "; " and ": ", at most |max_bytes| bytes each.
#ifndef VELL_BENCH_LICENCE_SENTENCES_H_
#define VELL_BENCH_LICENCE_SENTENCES_H_

#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

inline std::vector<std::string> LicenceSentences(std::initializer_list<const char*> texts,
                                                 size_t max_bytes) {
  std::vector<std::string> out;
  for (const char* name : texts) {
    std::ifstream in(std::string("/usr/share/common-licenses/") + name);
    std::stringstream whole;
    whole << in.rdbuf();
    std::string text;
    for (char c : whole.str()) {
      if (static_cast<unsigned char>(c) >= 0x80) continue;  // the texts are ASCII
      bool blank = c == ' ' || c == '\n' || c == '\r' || c == '\t';
      if (blank) {
        if (!text.empty() && text.back() != ' ') text += ' ';
      } else {
        text += c;
      }
    }
    std::string sentence;
    for (size_t i = 0; i < text.size(); ++i) {
      sentence += text[i];
      bool end = (text[i] == '.' || text[i] == '?' || text[i] == '!' || text[i] == ';' ||
                  text[i] == ':') &&
                 (i + 1 == text.size() || text[i + 1] == ' ');
      if (end || sentence.size() >= max_bytes) {
        size_t first = sentence.find_first_not_of(' ');
        if (first != std::string::npos) out.push_back(sentence.substr(first));
        sentence.clear();
      }
    }
  }
  return out;
}

#endif  // VELL_BENCH_LICENCE_SENTENCES_H_

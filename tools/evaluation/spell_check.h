// Korean spelling acceptance through Hunspell (Debian's hunspell-ko): does
// the dictionary accept a word form as well made?  A word it does not know is
// not thereby wrong, so the figure it gives is a floor on well-formedness.

#ifndef VELL_TOOLS_EVALUATION_SPELL_CHECK_H_
#define VELL_TOOLS_EVALUATION_SPELL_CHECK_H_

#include <string>

class SpellCheck {
 public:
  // The Korean dictionary of the system, unless |aff| and |dic| name others.
  static constexpr const char* kKoreanAff = "/usr/share/hunspell/ko.aff";
  static constexpr const char* kKoreanDic = "/usr/share/hunspell/ko.dic";

  SpellCheck() = default;
  SpellCheck(const SpellCheck&) = delete;
  SpellCheck& operator=(const SpellCheck&) = delete;
  ~SpellCheck();

  // false when either file cannot be read.
  bool Open(const std::string& aff = kKoreanAff, const std::string& dic = kKoreanDic);
  // Whether the dictionary accepts the UTF-8 word.
  bool Accepts(const std::string& word) const;

 private:
  struct Hunhandle* handle_ = nullptr;
};

#endif  // VELL_TOOLS_EVALUATION_SPELL_CHECK_H_

// A checker folder for tests: a temporary folder with "sys/gen3mjpa.dat"
// naming the installed en_US Hunspell dictionary and an empty
// "sys/genpfjpa.dat", removed at the end.

#ifndef VELL_CLIENT_GRAMMAR_TESTS_CHECKER_FIXTURE_H_
#define VELL_CLIENT_GRAMMAR_TESTS_CHECKER_FIXTURE_H_

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "client/grammar/grammar_library.h"

namespace checker_fixture {

class CheckerFolder {
 public:
  CheckerFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "checkerXXXXXX").string();
    root_ = mkdtemp(pattern.data());
    std::filesystem::create_directories(root_ + "/sys");
    std::ofstream(Path("sys/gen3mjpa.dat")) << "/usr/share/hunspell/en_US\n";
    std::ofstream(Path("sys/genpfjpa.dat")).flush();
  }
  ~CheckerFolder() { std::filesystem::remove_all(root_); }
  CheckerFolder(const CheckerFolder&) = delete;
  CheckerFolder& operator=(const CheckerFolder&) = delete;

  std::string Path(const std::string& name) const { return root_ + "/" + name; }
  // The common folder, with its closing slash.
  std::string Common() const { return root_ + "/"; }
  grammar::InitRecord Init() const {
    grammar::InitRecord init;
    init.second_data_file = Path("sys/genpfjpa.dat");
    init.files = {Path("sys/gen3mjpa.dat")};
    return init;
  }

 private:
  std::string root_;
};

}  // namespace checker_fixture

#endif  // VELL_CLIENT_GRAMMAR_TESTS_CHECKER_FIXTURE_H_

// make_icon: writes the program's mark as PNG files for installation.
//
//   make_icon OUT.png SIDE [OUT.png SIDE ...]

#include <cstdio>
#include <cstdlib>

#include "opener/art/product_art.h"

int main(int argc, char** argv) {
  if (argc < 3 || argc % 2 == 0) {
    std::fputs("Usage: make_icon OUT.png SIDE [OUT.png SIDE ...]\n", stderr);
    return 2;
  }
  for (int i = 1; i + 1 < argc; i += 2) {
    int side = std::atoi(argv[i + 1]);
    if (side < 16 || side > 1024) {
      std::fprintf(stderr, "make_icon: bad side %s\n", argv[i + 1]);
      return 2;
    }
    if (!DrawProgramMark(side).save(QString::fromLocal8Bit(argv[i]), "PNG")) {
      std::fprintf(stderr, "make_icon: cannot write %s\n", argv[i]);
      return 1;
    }
  }
  return 0;
}

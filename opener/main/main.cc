// vorn-opener: the opening screen.

#include "opener/opener.h"

int main(int argc, char** argv) { return RunOpener(argc, argv); }

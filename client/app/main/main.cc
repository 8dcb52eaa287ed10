// vorn: the English-to-Korean translation workbench.

#include "client/app/vell_app.h"

int main(int argc, char** argv) { return RunVorn(argc, argv); }

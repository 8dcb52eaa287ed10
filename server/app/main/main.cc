// vellsrv: the translation server over the translation engine.

#include "server/app/vellsrv_app.h"
#include "server/engine_binding.h"

int main(int argc, char** argv) {
  EngineBinding engine;
  return RunVellsrv(argc, argv, engine);
}

// The programs vellsrv and vellsrv-translate run with the command lines a
// person types: the usage on --help, a refusal with the usage on standard
// error for an option they do not know, before any window or bus.

#include <gtest/gtest.h>

#include <string>

#include "platform/tests/program_run.h"

namespace {

TEST(ServerProgramsTest, HelpAndUnknownOptions) {
  const struct {
    const char* program;
    const char* arguments;
    int status;
    const char* out;  // a part of standard output, "" for none at all
    const char* err;  // a part of standard error, "" for none at all
  } cases[] = {
      {VELLSRV_PROGRAM, "--help", 0, "Usage: vellsrv", ""},
      {VELLSRV_PROGRAM, "-h", 0, "Usage: vellsrv", ""},
      {VELLSRV_PROGRAM, "--frob", 2, "",
       "vellsrv: unknown argument: --frob\nUsage: vellsrv"},
      {VELLSRV_PROGRAM, "--automation --frob", 2, "", "unknown argument: --frob"},
      {VELLSRV_TRANSLATE_PROGRAM, "--help", 0, "Usage: vellsrv-translate", ""},
      {VELLSRV_TRANSLATE_PROGRAM, "-h 'I love you.'", 0, "Usage: vellsrv-translate", ""},
      {VELLSRV_TRANSLATE_PROGRAM, "--bogus 'I love you.'", 2, "",
       "vellsrv-translate: unknown option: --bogus\nUsage: vellsrv-translate"},
      {VELLSRV_TRANSLATE_PROGRAM, "", 2, "", "no text to translate"},
      {VELLSRV_TRANSLATE_PROGRAM, "--dict-dir", 2, "", "--dict-dir needs a folder"},
      {VELLSRV_TRANSLATE_PROGRAM, "--dict-dir /tmp --", 2, "", "no text to translate"},
      {VELLSRV_TRANSLATE_PROGRAM, "--title", 2, "", "no text to translate"},
      {VELLSRV_TRANSLATE_PROGRAM, "--help", 0, "--title", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " " + c.arguments);
    std::string out;
    std::string err;
    // No display and no session bus: neither is needed to answer.
    std::string command = std::string(
                              "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "
                              "DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent '") +
                          c.program + "' " + c.arguments;
    EXPECT_EQ(c.status, program_run::Run(command, &out, &err)) << err;
    program_run::ExpectPrinted(out, c.out);
    program_run::ExpectPrinted(err, c.err);
  }
}

}  // namespace

// The program as a whole, run as a separate process.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

struct ProgramRun {
  int exit_code;
  std::string out;
};

ProgramRun run_vorn(const std::string& args) {
  const std::string cmd = std::string("cd \"$(mktemp -d)\" && ") + VORN_BINARY + " " + args + " </dev/null 2>&1";
  ProgramRun r{-1, ""};
  FILE* p = popen(cmd.c_str(), "r");
  if (p == nullptr) return r;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
  const int status = pclose(p);
  r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

TEST(Program, WithoutArgumentsEndsWithZero) { EXPECT_EQ(run_vorn("").exit_code, 0); }

TEST(Program, UnknownGameWithEmptyListEndsWithOne) {
  const ProgramRun r = run_vorn("nosuchgame");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "Game \"nosuchgame\" not supported\n");
}

}  // namespace

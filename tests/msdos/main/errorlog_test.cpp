#include <gtest/gtest.h>

#include "osdepend.h"
#include "support/temp_dir.h"

namespace {

TEST(ErrorLog, WritesOnlyWhileOpenAndReopeningEmptiesIt) {
  vorn_test::TempDir dir;
  errorlog_printf("before %d\n", 1);  // no log yet: nothing, no file
  EXPECT_FALSE(dir.exists("error.log"));

  errorlog_open();
  errorlog_printf("first %s", "run");
  errorlog_printf("%c", '\n');
  errorlog_close();
  EXPECT_EQ(dir.read("error.log"), "first run\n");

  // A second "-log": the stream is opened again and starts empty.
  errorlog_open();
  errorlog_printf("one ");
  errorlog_open();
  EXPECT_TRUE(errorlog_is_open());
  errorlog_printf("two");  // no line end is added
  errorlog_close();
  EXPECT_FALSE(errorlog_is_open());
  EXPECT_EQ(dir.read("error.log"), "two");
  errorlog_printf("after\n");
  EXPECT_EQ(dir.read("error.log"), "two");
}

}  // namespace

#include <sys/stat.h>

#include <filesystem>

#include "support/frontend_process.h"

namespace {

// "-log" with something other than a file in the log's place: the run goes
// on without a log, says so, and leaves the thing as it was.
TEST(ErrorLog, LogPlaceThatIsNoFileIsNamedAndTheRunGoesOn) {
  struct Case {
    const char* name;
    bool fifo;
    const char* err;
  } cases[] = {
      {"FIFO", true, "error.log: not a regular file; nothing is logged\n"},
      {"directory", false, "error.log: Is a directory; nothing is logged\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vorn_test::TempDir dir;
    if (c.fifo) {
      ASSERT_EQ(mkfifo("error.log", 0644), 0);
    } else {
      ASSERT_TRUE(std::filesystem::create_directory("error.log"));
    }
    // A FIFO without a reader blocked the opening for good: the timeout ends such a run.
    const ProcessResult r = run_process(VORN_SYNTHETIC_BINARY, {"synth", "-soundcard", "0", "-log"}, dir.path(), 20);
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.err, c.err);
    struct stat st;
    ASSERT_EQ(stat("error.log", &st), 0);
    EXPECT_EQ(c.fifo ? S_ISFIFO(st.st_mode) : S_ISDIR(st.st_mode), true);
  }
}

}  // namespace

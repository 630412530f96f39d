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

// The cheat file: reading lines of our own for the game "synth", the type
// codes, the table's inserts and deletes, and appending cheats to the file.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "support/file_size_limit.h"
#include "support/log_capture.h"
#include "ui/cheat_fixture.h"

using namespace vorn_test;

namespace {

// One cheat as "name|comment|flags|cpu:address:data:type:min:max:delay ..."
std::string describe(const Cheat& c) {
  // A name and comment too long for the buffer would be cut and take the flags with them, so this
  // suits short names only.
  char buf[128];
  snprintf(buf, sizeof buf, "%s|%s|%02X|", c.name, c.comment, c.flags);
  std::string text = buf;
  // last_subcheat is an index and not a count, hence the <=: a cheat with one subcheat has 0 here.
  for (int k = 0; k <= c.last_subcheat; ++k) {
    const Subcheat& s = c.subcheats[k];
    snprintf(buf, sizeof buf, "%s%d:%X:%X:%d:%d:%d:%d", k ? " " : "", s.cpu, s.address, s.data, s.type, s.minimum,
             s.maximum, s.delay);
    text += buf;
  }
  return text;
}

std::vector<std::string> table() {
  // The strings are copies, so a table taken before a reload can still be compared after it.
  std::vector<std::string> out;
  for (int i = 0; i < cheat_count; ++i) out.push_back(describe(cheat_table[i]));
  return out;
}

using Table = std::vector<std::string>;

TEST_F(CheatTest, ReadingLines) {
  // This makes 2118 characters before the line break. The tail must not be taken for a line of its
  // own either.
  const std::string long_line = "synth:0:10:01:000:" + std::string(2100, 'x') + "\n";
  const struct Case {
    const char* what;
    std::string file;
    // Delays are stored in frames. At 59.94 the one-second type gives 59 and the five-second type
    // 299, from 299.7, so the fraction is dropped after multiplying.
    float fps;
    // Stored values differ from the file's in places. For type 062 the data 05 becomes the
    // maximum, with minimum 1 and data 0. Type 500 is stored as 0 in the cheat it joins. Addresses
    // are cut to the CPU's width, 1FFFF to FFFF on CPU 0, and data to a byte, 1FF to FF.
    Table expect;
  } cases[] = {
      {"other games and comments", "other:0:10:01:000:A\n;synth:0:10:01:000:B\nsynthx:0:1:1:000:C\n", 60, {}},
      {"six fields", "synth:0:C000:3F:000:Lives\n", 60, {"Lives||00|0:C000:3F:0:0:255:0"}},
      {"seven fields", "synth:0:C000:3F:000:Lives:Keep 9\n", 60, {"Lives|Keep 9|00|0:C000:3F:0:0:255:0"}},
      {"the comment ends at the next colon", "synth:0:1:2:000:N:c1:c2\n", 60, {"N|c1|00|0:1:2:0:0:255:0"}},
      {"a run of colons is one separator", "synth::0:::1:2:000:N\n", 60, {"N||00|0:1:2:0:0:255:0"}},
      {"a line ending after the type", "synth:0:C000:3F:000\n", 60, {}},
      {"fields missing", "synth:0:C000\n", 60, {}},
      {"chosen value, minimum 1", "synth:0:C000:05:062:Pick\n", 60, {"Pick||28|0:C000:0:62:1:5:0"}},
      {"shown one higher, BCD", "synth:1:FF00:09:064:P\n", 60, {"P||B0|1:FF00:0:64:0:9:0"}},
      {"continuations", "synth:0:10:01:000:A\nsynth:0:11:02:500:x\nsynth:1:12:03:500:y\n", 60,
       {"A||00|0:10:1:0:0:255:0 0:11:2:0:0:255:0 1:12:3:0:0:255:0"}},
      {"a continuation with nothing before it", "synth:0:11:02:500:x\nsynth:0:10:01:000:A\n", 60,
       {"A||00|0:10:1:0:0:255:0"}},
      {"24 address bits", "synth:1:1FFFFFF:1FF:000:Big\n", 60, {"Big||00|1:FFFFFF:FF:0:0:255:0"}},
      {"16 address bits", "synth:0:1FFFF:01:000:Z\n", 60, {"Z||00|0:FFFF:1:0:0:255:0"}},
      {"delays at 59.94 fps", "synth:0:1:1:002:One\nsynth:0:1:1:004:Five\nsynth:0:1:1:015:Once\n", 59.94f,
       {"One||00|0:1:1:2:0:255:59", "Five||00|0:1:1:4:0:255:299", "Once||20|0:1:1:15:0:255:59"}},
      {"CR LF ends a line like LF", "synth:0:1:2:000:N:C\r\nsynth:0:3:4:000:M\r\n", 60,
       {"N|C|00|0:1:2:0:0:255:0", "M||00|0:3:4:0:0:255:0"}},
      {"a CPU the machine lacks", "synth:2:1:2:000:N\nsynth:-1:1:2:100:R\n", 60, {}},
      {"region types may name any CPU", "synth:3:1:2:100:R\n", 60, {"R||00|3:0:2:100:0:255:0"}},
      {"a watch and a label", "synth:1:FF8000:55:998:W\nsynth:1:FF8000:55:999:L\n", 60,
       {"W||02|1:FF8000:0:998:0:255:0", "L||04|1:0:0:999:0:255:0"}},
      {"an unknown type stays", "synth:0:1:2:050:U\n", 60, {"U||00|0:1:2:50:0:255:0"}},
      {"a line too long is dropped whole", long_line + "synth:0:1:2:000:N\n", 60, {"N||00|0:1:2:0:0:255:0"}},
      {"no line break at the end", "synth:0:1:2:000:N", 60, {"N||00|0:1:2:0:0:255:0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The rate has to be set before the file is read, because the delays are worked out while
    // reading.
    game.machine.fps = c.fps;
    LogCapture log;
    start_with(c.file);
    EXPECT_EQ(table(), c.expect);
  }
}

TEST_F(CheatTest, SkippedLinesAreLogged) {
  LogCapture log;
  // The second line has five fields, one short of a cheat. The third is reported without being
  // skipped, since a cheat of unknown type stays in the table.
  start_with("synth:0:C000\nsynth:0:1:500:x\nsynth:0:11:02:050:U\n");
  EXPECT_TRUE(log.contains("cheat.dat line 1 skipped: fields missing")) << log.text();
  EXPECT_TRUE(log.contains("cheat.dat line 2 skipped")) << log.text();
  EXPECT_TRUE(log.contains("cheat.dat line 3: unknown type 50")) << log.text();
}

TEST_F(CheatTest, LimitsOfTableAndSubcheats) {
  std::string many;
  // One line more than the table holds; the last is left out, and an insert into the full table
  // changes nothing.
  for (int i = 0; i < CHEAT_MAX + 1; ++i) many += "synth:0:" + std::to_string(i) + ":1:000:N\n";
  start_with(many);
  EXPECT_EQ(cheat_count, CHEAT_MAX);
  cheat_insert_new(0);
  EXPECT_EQ(cheat_count, CHEAT_MAX);
  EXPECT_EQ(cheat_table[0].subcheats[0].address, 0u);

  std::string long_cheat = "synth:0:0:1:000:N\n";
  // With the first line this makes SUBCHEAT_MAX + 1 subcheats, so the last one is dropped and the
  // last index is SUBCHEAT_MAX - 1.
  for (int i = 1; i <= SUBCHEAT_MAX; ++i) long_cheat += "synth:0:" + std::to_string(i) + ":1:500:x\n";
  start_with(long_cheat);
  ASSERT_EQ(cheat_count, 1);
  EXPECT_EQ(cheat_table[0].last_subcheat, SUBCHEAT_MAX - 1);
  subcheat_insert_new(0, 0);
  EXPECT_EQ(cheat_table[0].last_subcheat, SUBCHEAT_MAX - 1);
}

TEST_F(CheatTest, ContinuationsJoinOnlyTheirOwnFile) {
  dir.write("a.dat", "synth:0:10:01:000:A\n");
  // The first line continues nothing in its own file and must not join A from the file before. The
  // last one joins B.
  dir.write("b.dat", "synth:0:11:02:500:x\nsynth:0:12:03:000:B\nsynth:0:13:04:500:y\n");
  host_settings.cheatfile_option = "a.dat;b.dat";
  cheat_engine_start();
  EXPECT_EQ(table(), (Table{"A||00|0:10:1:0:0:255:0", "B||00|0:12:3:0:0:255:0 0:13:4:0:0:255:0"}));
}

TEST_F(CheatTest, OptionListReadsEveryNameOnce) {
  dir.write("a", "synth:0:1:1:000:A\n");
  dir.write("b", "synth:0:2:2:000:B\n");
  host_settings.cheatfile_option = ";a;;b";
  cheat_engine_start();
  EXPECT_EQ(table(), (Table{"A||00|0:1:1:0:0:255:0", "B||00|0:2:2:0:0:255:0"}));
  EXPECT_STREQ(cheat_save_target, "a");
  // Saving appends to the first name in the list, even for a cheat read from the second. Address
  // and data are padded to the CPU's four digits and to two: 2 and 2 become 0002 and 02.
  cheat_save(1);
  EXPECT_EQ(dir.read("a"), "synth:0:1:1:000:A\nsynth:0:0002:02:000:B\n");
}

TEST_F(CheatTest, SavedCheatsReadBackTheSame) {
  const std::string file =
      "synth:0:C000:05:062:Pick:Choose one\n"
      "synth:1:FF8000:01:000:Multi\nsynth:1:FF8001:02:500:x\nsynth:0:0010:03:500:y\n"
      "synth:1:FF0000:00:998:Watch\n";
  start_with(file);
  const Table before = table();
  ASSERT_EQ(before.size(), 3u);
  // Saving appends, so the file is emptied first to hold nothing but the saved lines.
  dir.write("cheat.dat", "");
  // Continuations are written with the name of their cheat, as their own names were not kept. The
  // chosen value writes its maximum, 05, back into the data field, which lets the line read back
  // the same.
  for (int i = 0; i < cheat_count; ++i) cheat_save(i);
  EXPECT_EQ(dir.read("cheat.dat"),
            "synth:0:C000:05:062:Pick:Choose one\n"
            "synth:1:FF8000:01:000:Multi\nsynth:1:FF8001:02:500:Multi\nsynth:0:0010:03:500:Multi\n"
            "synth:1:FF0000:00:998:Watch\n");
  // Reading replaces the table: with three cheats still in it, the result is again three and not
  // six.
  cheatfile_read_all();
  EXPECT_EQ(table(), before);
}

TEST_F(CheatTest, SavingForACpuTheMachineLacksKeepsAnAddressDigit) {
  // A region type may name CPU 5, but no such CPU gives an address width, and the address is 0.
  // One digit must still be written, or the empty field would merge with the next separator and
  // shift the rest.
  start_with("synth:5:0:07:100:R\n");
  dir.write("cheat.dat", "");
  cheat_save(0);
  EXPECT_EQ(dir.read("cheat.dat"), "synth:5:0:07:100:R\n");
  cheat_save(7);  // past the count: nothing
  EXPECT_EQ(dir.read("cheat.dat"), "synth:5:0:07:100:R\n");
}

TEST_F(CheatTest, AFailingAppendLeavesTheOldFileWhole) {
  const std::string old_text = "synth:0:1:1:000:A\n";
  start_with(old_text);
  ASSERT_EQ(cheat_count, 1);
  // The table holds its names as heap strings, so the old one is freed and the new one comes from
  // strdup.
  free(cheat_table[0].name);
  cheat_table[0].name = strdup(std::string(2000, 'n').c_str());
  {
    // The old 18 characters fit below the limit and the new line of over 2000 does not, so the
    // append fails part way and what it wrote has to be taken back. The limit ends with the block,
    // before the file is read.
    FileSizeLimit limit(1024);
    LogCapture log;
    cheat_save(0);
  }
  EXPECT_EQ(dir.read("cheat.dat"), old_text);
}

TEST_F(CheatTest, InsertAndDelete) {
  start_with("synth:0:1:1:000:A\nsynth:0:2:2:000:B\n");
  cheat_insert_new(99);  // clamped to the end
  ASSERT_EQ(cheat_count, 3);
  EXPECT_EQ(describe(cheat_table[2]), "(none)||00|0:0:0:0:0:255:0");
  EXPECT_EQ(cheat_table[2].activation_key, -1);
  // The table is now (none), A, B, (none); the two deletes below take the last and the first and
  // leave A and B.
  cheat_insert_new(0);
  EXPECT_STREQ(cheat_table[1].name, "A");
  cheat_delete(99);  // the last
  cheat_delete(0);
  EXPECT_EQ(table(), (Table{"A||00|0:1:1:0:0:255:0", "B||00|0:2:2:0:0:255:0"}));

  // Index 5 is brought down to the last subcheat, 0, and the new one goes in front of it, whereas
  // a cheat inserted past the end goes behind the last. A new subcheat also has maximum 0, not the
  // 255 of a new cheat's first one.
  subcheat_insert_new(1, 5);
  subcheat_insert_new(1, 0);
  EXPECT_EQ(describe(cheat_table[1]), "B||00|0:0:0:0:0:0:0 0:0:0:0:0:0:0 0:2:2:0:0:255:0");
  // Three subcheats become two when B's own, the last, goes, then one; the third call leaves that
  // one, as a cheat keeps at least one subcheat.
  subcheat_delete(1, 99);
  subcheat_delete(1, 0);
  subcheat_delete(1, 0);  // the only one stays
  EXPECT_EQ(describe(cheat_table[1]), "B||00|0:0:0:0:0:0:0");

  cheat_delete(0);
  cheat_delete(0);
  EXPECT_EQ(cheat_count, 0);
  cheat_delete(0);  // an empty table: nothing
  EXPECT_EQ(cheat_count, 0);
}

TEST_F(CheatTest, AMissingFileReadsNothing) {
  host_settings.cheatfile_option = "absent.dat";
  cheat_engine_start();
  // A missing file is no failure: the table is empty and the name still serves as the target for
  // later saves.
  EXPECT_EQ(cheat_count, 0);
  EXPECT_STREQ(cheat_save_target, "absent.dat");
}

}  // namespace

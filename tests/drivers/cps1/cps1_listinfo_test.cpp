// The -listinfo text of the CPS1 records: whole blocks of forgottn and wof,
// the fixed lines of lostwrld, 1941 and kodb, and every ROM line's crc and
// merge fields against the tables.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "driver.h"
#include "drivers/cps1/cps1_games.h"
#include "romload.h"
#include "support/listinfo_text.h"
#include "support/temp_dir.h"

namespace {

// Renders game records as -listinfo text and compares the result with literals or with lines
// rebuilt from the ROM tables. The text comes from listing, which takes a null-terminated array of
// record pointers. block_of narrows it to one record, and lines_of and fixed_lines cut that block
// up for the tests that look at some lines only. Two tests compare a whole block, so order and
// spacing count there, while expected_rom_line works out a ROM line from the tables. The last test
// lists all the records at once and checks their order and number.
std::string listing(const GameRecord* const* games) {
  vorn_test::TempDir dir;  // no history file in reach
  return vorn_test::listinfo_text(games);
}

// Lists g alone and cuts the text at the first "resource (" line. If there is no such line, find
// gives npos and substr keeps the whole text.
std::string block_of(const GameRecord& g) {
  const GameRecord* list[] = {&g, nullptr};
  const std::string s = listing(list);
  return s.substr(0, s.find("resource (\n"));
}

// getline drops the newline, so callers that want text back must add it again. A blank line stays
// as an empty string, but the newline that ends the text adds no extra entry.
std::vector<std::string> lines_of(const std::string& s) {
  std::vector<std::string> v;
  std::istringstream in(s);
  for (std::string line; std::getline(in, line);) v.push_back(line);
  return v;
}

// With a start position of 0, rfind can match only at the front, so the rest of the string is not
// searched.
bool starts_with(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

std::string repeat(const std::string& line, int n) {
  std::string s;
  for (int i = 0; i < n; i++) s += line;
  return s;
}

// The tail of a coin switch line: it follows the switch's name and brings the closing bracket and
// newline itself. Being a std::string, it also lets the literals on either side be joined with +.
const std::string kCoins =
    "entry \"4 Coins/1 Credit\" entry \"3 Coins/1 Credit\" entry \"2 Coins/1 Credit\" entry \"1 Coin/1 Credit\" "
    "entry \"1 Coin/2 Credits\" entry \"1 Coin/3 Credits\" entry \"1 Coin/4 Credits\" entry \"1 Coin/6 Credits\" "
    "default \"1 Coin/1 Credit\" )\n";
const std::string kUnknown = "\tdipswitch ( name \"Unknown\" entry \"Off\" entry \"On\" default \"Off\" )\n";

// The whole block is one string, so a moved line or a lost tab fails the test. Sizes are decimal
// and offsets hex: lwu11a and lwu15a interleave at 0 and 1, and two files of 131072 bytes fill
// 0x40000, where the next pair starts. The graphics files go in fours, two bytes apart, and 4 *
// 524288 puts the second four at 200000.
TEST(Cps1Listinfo, ForgottnBlock) {
  const std::string want =
      "game (\n"
      "\tname forgottn\n"
      "\tdescription \"Forgotten Worlds (US)\"\n"
      "\tyear 1988\n"
      "\tmanufacturer \"Capcom\"\n"
      "\trom ( name lwu11a size 131072 crc ddf78831 region cpu1 offs 0 )\n"
      "\trom ( name lwu15a size 131072 crc f7ce2097 region cpu1 offs 1 )\n"
      "\trom ( name lwu10a size 131072 crc 8cb38c81 region cpu1 offs 40000 )\n"
      "\trom ( name lwu14a size 131072 crc d70ef9fd region cpu1 offs 40001 )\n"
      "\trom ( name lw-07 size 524288 crc fd252a26 region cpu1 offs 80000 )\n"
      "\trom ( name lw-02 size 524288 crc 43e6c5c8 region gfx1 offs 0 )\n"
      "\trom ( name lw-09 size 524288 crc 899cb4ad region gfx1 offs 2 )\n"
      "\trom ( name lw-06 size 524288 crc 5b9edffc region gfx1 offs 4 )\n"
      "\trom ( name lw-13 size 524288 crc 8e058ef5 region gfx1 offs 6 )\n"
      "\trom ( name lw-01 size 524288 crc 0318f298 region gfx1 offs 200000 )\n"
      "\trom ( name lw-08 size 524288 crc 25a8e43c region gfx1 offs 200002 )\n"
      "\trom ( name lw-05 size 524288 crc e4552fd7 region gfx1 offs 200004 )\n"
      "\trom ( name lw-12 size 524288 crc 8e6a832b region gfx1 offs 200006 )\n"
      "\trom ( name lwu00 size 65536 crc 59df2a63 region cpu2 offs 0 )\n"
      "\trom ( name lw-03u size 131072 crc 807d051f region sound1 offs 0 )\n"
      "\trom ( name lw-04u size 131072 crc e6cd098e region sound1 offs 20000 )\n"
      "\tchip ( type cpu name 68000 clock 10000000 )\n"
      "\tchip ( type cpu flags audio name Z80 clock 4000000 )\n"
      "\tchip ( type audio name YM2151 clock 3579580 )\n"
      "\tchip ( type audio name OKI6295 clock 6061 )\n"
      "\tvideo ( screen raster orientation horizontal x 384 y 224 aspectx 4 aspecty 3 freq 60.000000 )\n"
      "\tsound ( channels 1 )\n"
      "\tinput ( players 2 control dial buttons 1 coins 2 )\n"
      "\tdipswitch ( name \"Coin A\" " + kCoins +
      "\tdipswitch ( name \"Coin B\" " + kCoins +
      "\tdipswitch ( name \"Demo Sounds\" entry \"Off\" entry \"On\" default \"On\" )\n"
      "\tdipswitch ( name \"Flip Screen\" entry \"Off\" entry \"On\" default \"Off\" )\n" +
      repeat(kUnknown, 6) +
      // The toggle's key codes sit between its name and its settings.
      "\tdipswitch ( name \"Service Mode\" )\n"
      "\tdipswitch ( name \"Freeze\" entry \"Off\" entry \"On\" default \"Off\" )\n" +
      repeat(kUnknown, 8) +
      "\tdriver ( status good color good sound good palettesize 4096 blit plain )\n"
      ")\n\n";
  EXPECT_EQ(block_of(game_forgottn), want);
}

// Differs from forgottn in the sound half: the Z80 line has no audio flag, one QSound chip
// replaces the two sound chips, and there are 2 sound channels. The program files are not
// interleaved, so the second starts at 80000, right after the 524288 bytes of the first. Only one
// dipswitch line is expected.
TEST(Cps1Listinfo, WofBlock) {
  const std::string want =
      "game (\n"
      "\tname wof\n"
      "\tdescription \"Warriors of Fate (World 921002)\"\n"
      "\tyear 1992\n"
      "\tmanufacturer \"Capcom\"\n"
      "\trom ( name tk2e_23b.rom size 524288 crc 11fb2ed1 region cpu1 offs 0 )\n"
      "\trom ( name tk2e_22b.rom size 524288 crc 479b3f24 region cpu1 offs 80000 )\n"
      "\trom ( name tk2_gfx1.rom size 524288 crc 0d9cb9bf region gfx1 offs 0 )\n"
      "\trom ( name tk2_gfx3.rom size 524288 crc 45227027 region gfx1 offs 2 )\n"
      "\trom ( name tk2_gfx2.rom size 524288 crc c5ca2460 region gfx1 offs 4 )\n"
      "\trom ( name tk2_gfx4.rom size 524288 crc e349551c region gfx1 offs 6 )\n"
      "\trom ( name tk2_gfx5.rom size 524288 crc 291f0f0b region gfx1 offs 200000 )\n"
      "\trom ( name tk2_gfx7.rom size 524288 crc 3edeb949 region gfx1 offs 200002 )\n"
      "\trom ( name tk2_gfx6.rom size 524288 crc 1abd14d6 region gfx1 offs 200004 )\n"
      "\trom ( name tk2_gfx8.rom size 524288 crc b27948e3 region gfx1 offs 200006 )\n"
      "\trom ( name tk2_qa.rom size 131072 crc c9183a0d region cpu2 offs 0 )\n"
      "\trom ( name tk2_q1.rom size 524288 crc 611268cf region sound1 offs 0 )\n"
      "\trom ( name tk2_q2.rom size 524288 crc 20f55ca9 region sound1 offs 80000 )\n"
      "\trom ( name tk2_q3.rom size 524288 crc bfcf6f52 region sound1 offs 100000 )\n"
      "\trom ( name tk2_q4.rom size 524288 crc 36642e88 region sound1 offs 180000 )\n"
      "\tchip ( type cpu name 68000 clock 10000000 )\n"
      "\tchip ( type cpu name Z80 clock 6000000 )\n"
      "\tchip ( type audio name QSound clock 4000000 )\n"
      "\tvideo ( screen raster orientation horizontal x 384 y 224 aspectx 4 aspecty 3 freq 60.000000 )\n"
      "\tsound ( channels 2 )\n"
      "\tinput ( players 3 control joy8way buttons 2 coins 3 service yes )\n"
      "\tdipswitch ( name \"Freeze\" entry \"Off\" entry \"On\" default \"Off\" )\n"
      "\tdriver ( status good color good sound good palettesize 4096 blit plain )\n"
      ")\n\n";
  EXPECT_EQ(block_of(game_wof), want);
}

// The lines of a block other than its rom and dipswitch lines.
std::string fixed_lines(const GameRecord& g) {
  std::string s;
  // The newline that lines_of removed is put back. The blank line after the block passes the
  // filter too, which is why the expected texts end in two newlines.
  for (const std::string& line : lines_of(block_of(g)))
    if (!starts_with(line, "\trom (") && !starts_with(line, "\tdipswitch (")) s += line + "\n";
  return s;
}

TEST(Cps1Listinfo, FixedLinesOfLostwrld1941AndKodb) {
  // Only the three chip lines that the records below have in common. The OKI6295 line stays out
  // because its clock differs: 6061 for lostwrld, 7576 for 1941 and kodb.
  const std::string oki_board =
      "\tchip ( type cpu name 68000 clock 10000000 )\n"
      "\tchip ( type cpu flags audio name Z80 clock 4000000 )\n"
      "\tchip ( type audio name YM2151 clock 3579580 )\n";
  // A clone names its parent twice, as cloneof and romof, between the manufacturer and the first
  // chip.
  EXPECT_EQ(fixed_lines(game_lostwrld),
            "game (\n\tname lostwrld\n\tdescription \"Lost Worlds (Japan)\"\n\tyear 1988\n\tmanufacturer \"Capcom\"\n"
            "\tcloneof forgottn\n\tromof forgottn\n" +
                oki_board +
                "\tchip ( type audio name OKI6295 clock 6061 )\n"
                "\tvideo ( screen raster orientation horizontal x 384 y 224 aspectx 4 aspecty 3 freq 60.000000 )\n"
                "\tsound ( channels 1 )\n"
                "\tinput ( players 2 control dial buttons 1 coins 2 )\n"
                "\tdriver ( status good color good sound good palettesize 4096 blit plain )\n)\n\n");
  // The vertical screen is listed as the player sees it, so x and y swap to 224 by 384 and the
  // aspect becomes 3 to 4. With no parent there is no cloneof or romof line.
  EXPECT_EQ(fixed_lines(game_1941),
            "game (\n\tname 1941\n\tdescription \"1941 - Counter Attack (World)\"\n\tyear 1990\n"
            "\tmanufacturer \"Capcom\"\n" +
                oki_board +
                "\tchip ( type audio name OKI6295 clock 7576 )\n"
                "\tvideo ( screen raster orientation vertical x 224 y 384 aspectx 3 aspecty 4 freq 60.000000 )\n"
                "\tsound ( channels 1 )\n"
                "\tinput ( players 2 control joy8way buttons 2 coins 2 )\n"
                "\tdriver ( status good color good sound good palettesize 4096 blit plain )\n)\n\n");
  // The one record here with a preliminary driver status; it also has three players and three coin
  // inputs.
  EXPECT_EQ(fixed_lines(game_kodb),
            "game (\n\tname kodb\n\tdescription \"The King of Dragons (bootleg)\"\n\tyear 1991\n"
            "\tmanufacturer \"Capcom\"\n\tcloneof kod\n\tromof kod\n" +
                oki_board +
                "\tchip ( type audio name OKI6295 clock 7576 )\n"
                "\tvideo ( screen raster orientation horizontal x 384 y 224 aspectx 4 aspecty 3 freq 60.000000 )\n"
                "\tsound ( channels 1 )\n"
                "\tinput ( players 3 control joy8way buttons 2 coins 3 )\n"
                "\tdriver ( status preliminary color good sound good palettesize 4096 blit plain )\n)\n\n");
}

// The rom line a table entry should give: its crc, and as merge the
// parent's file with the same crc (one that also has the same name first).
std::string expected_rom_line(const GameRecord& g, const RomModule* region, const RomModule* f) {
  // snprintf cuts a line that is too long for the buffer, and the comparison would then fail.
  char buf[256];
  std::string merge;
  // An entry with crc 0 gets no merge field, so two files are not matched on a shared zero. A
  // record without a parent points to empty_game_record rather than null.
  if (f->crc != 0 && g.parent != &empty_game_record) {
    // The first file with the right crc is taken, and a later one replaces it only if its name
    // equals f's. If the parent holds a.bin and b.bin with one crc, a clone's b.bin first gets
    // a.bin and then b.bin, while a clone's c.bin keeps a.bin.
    for (const RomModule* r = romlist_region_start(g.parent); r; r = romlist_region_advance(r))
      for (const RomModule* p = romlist_file_start(r); p; p = romlist_file_advance(p))
        if (p->crc == f->crc && (merge.empty() || std::strcmp(p->name, f->name) == 0)) merge = p->name;
  }
  static const std::pair<int, const char*> names[] = {{0x81, "cpu1"}, {0x82, "cpu2"}, {0x89, "gfx1"},
                                                      {0x8a, "gfx2"}, {0x92, "sound1"}, {0x9a, "user1"}};
  // Stays "?" for a region number that is not in the table above.
  const char* region_name = "?";
  for (const auto& [n, text] : names)
    if (int(rom_region_number(region)) == n) region_name = text;
  // The crc is padded to eight digits, as in 0318f298, while the offset is plain hex without a
  // prefix. The merge field brings its own leading space, so without a merge no double space is
  // left.
  std::snprintf(buf, sizeof buf, "\trom ( name %s%s%s size %llu crc %08x region %s offs %x )", f->name,
                merge.empty() ? "" : " merge ", merge.c_str(), static_cast<unsigned long long>(romlist_file_length(f)),
                unsigned(f->crc), region_name, unsigned(f->offset));
  return buf;
}

// Both lists are built in table order and compared as vectors, so a missing, extra or misplaced
// line fails as well as a wrong field.
TEST(Cps1Listinfo, RomLinesCarryTheTablesCrcAndMerge) {
  for (const GameRecord* const* gp = cps1_game_records; *gp; ++gp) {
    const GameRecord& g = **gp;
    // Puts the game's name into the failure message, since the loop carries on with the next
    // record after a mismatch.
    SCOPED_TRACE(g.name);
    std::vector<std::string> want;
    for (const RomModule* r = romlist_region_start(&g); r; r = romlist_region_advance(r))
      for (const RomModule* f = romlist_file_start(r); f; f = romlist_file_advance(f))
        want.push_back(expected_rom_line(g, r, f));
    std::vector<std::string> got;
    for (const std::string& line : lines_of(block_of(g)))
      if (starts_with(line, "\trom (")) got.push_back(line);
    EXPECT_EQ(got, want);
  }
}

TEST(Cps1Listinfo, OneGameBlockPerRecordInListOrder) {
  const std::string s = listing(cps1_game_records);
  size_t blocks = 0;
  size_t at = 0;
  const GameRecord* const* g = cps1_game_records;
  // The search text is 13 characters long, so at + 13 below is where the name begins.
  while ((at = s.find("game (\n\tname ", at)) != std::string::npos) {
    // Stops the test before the null at the end of the list is dereferenced, should the text hold
    // more blocks than there are records.
    ASSERT_NE(*g, nullptr);
    // The compared length takes in the newline after the name, so a name that merely begins like
    // the expected one does not pass.
    EXPECT_EQ(s.compare(at + 13, std::strlen((*g)->name) + 1, std::string((*g)->name) + "\n"), 0) << (*g)->name;
    blocks++;
    g++;
    // Steps past the start of this match; without it find would return the same block forever.
    at++;
  }
  EXPECT_EQ(blocks, 88u);
  // Counts again with a shorter pattern: a block that opens without a name line right after it
  // would be missed above but counted here.
  size_t opens = 0;
  for (at = 0; (at = s.find("game (", at)) != std::string::npos; at++) opens++;
  EXPECT_EQ(opens, 88u);
}

}  // namespace

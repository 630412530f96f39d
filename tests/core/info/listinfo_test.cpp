// The -listinfo text of a small synthetic list: a parent, a clone sharing
// and not sharing files, a file without a good dump, a Neo-Geo game and its
// clone, quoting cases, a vector game, and the closing resource block.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "driver.h"
#include "info.h"
#include "romload.h"
#include "support/listinfo_text.h"
#include "inptport.h"

namespace {

std::string listing(const GameRecord* const* games) { return vorn_test::listinfo_text(games); }

// The text before and after the resource block.
std::string games_part(const std::string& s) { return s.substr(0, s.rfind("resource (\n")); }

// g1.bin comes to 65536 bytes, its 0x8000 plus the continued 0x8000, and the fill adds no line.
// Region 0xb0 has no name in the listing and is printed as a number. Three files share one CRC, so
// that the clone's merge has several candidates.
const RomModule parent_roms[] = {
    ROM_REGION(0x100000, 0x81, 0),
    ROM_LOAD16_BYTE("p1.bin", 0x000000, 0x80000, 0x11111111),
    ROM_LOAD16_BYTE("p2.bin", 0x000001, 0x80000, 0x22222222),
    ROM_REGION(0x20000, 0x89, 0x15),
    ROM_LOAD("g1.bin", 0x00000, 0x8000, 0x33333333),
    ROM_CONTINUE(0x10000, 0x8000),
    FILL(0x18000, 0x8000, 0xff),
    ROM_REGION(0x1000, 0x92, 0x20),
    ROM_LOAD("s1.bin", 0x0000, 0x1000, 0),
    ROM_REGION(0x200, 0x9a, 0x10),
    ROM_LOAD("u1.bin", 0x0000, 0x100, 0x44444444),
    ROM_REGION(0x200, 0xb0, 0x5),
    ROM_LOAD("x1.bin", 0x80, 0x80, 0x55555555),
    ROM_LOAD("x2.bin", 0x100, 0x80, 0x55555555),
    ROM_LOAD("x3.bin", 0x180, 0x80, 0x55555555),
    ROM_LIST_END(),
};

// A merge goes by CRC, not by name or region: c1.bin merges with p1.bin, while p2.bin with its own
// CRC does not merge. Among several files with the CRC, the one of the same name is taken, as for
// x2.bin, or else the first, so y.bin merges with x1.bin. The file with an empty name is listed
// without a name field.
const RomModule clone_roms[] = {
    ROM_REGION(0x100000, 0x81, 0),
    ROM_LOAD16_BYTE("c1.bin", 0x000000, 0x80000, 0x11111111),  // same CRC, own name
    ROM_LOAD16_BYTE("p2.bin", 0x000001, 0x80000, 0x66666666),  // same name, own CRC
    ROM_REGION(0x1000, 0x92, 0x20),
    ROM_LOAD("s1.bin", 0x0000, 0x1000, 0),  // no good dump: never merged
    ROM_REGION(0x200, 0x9a, 0x10),
    ROM_LOAD("u1.bin", 0x0000, 0x100, 0x44444444),
    ROM_LOAD("", 0x0110, 0x10, 0x77777777),
    ROM_REGION(0x200, 0x91, 0),
    ROM_LOAD("x2.bin", 0x0000, 0x80, 0x55555555),  // named twin of a shared CRC
    ROM_LOAD("y.bin", 0x0080, 0x80, 0x55555555),   // only the CRC is shared
    ROM_LIST_END(),
};

const RomModule neo_roms[] = {
    ROM_REGION(0x100000, 0x81, 0),
    ROM_LOAD16_WORD_SWAP("n1.p1", 0, 0x100000, 0x8a8b8c8d),
    ROM_LIST_END(),
};

// n2.p1 has the CRC of n1.p1 and merges with it. n2.m1 has no counterpart in the parent and is
// listed without a merge.
const RomModule neoclone_roms[] = {
    ROM_REGION(0x100000, 0x81, 0),
    ROM_LOAD16_WORD_SWAP("n2.p1", 0, 0x100000, 0x8a8b8c8d),
    ROM_REGION(0x10000, 0x82, 0),
    ROM_LOAD("n2.m1", 0, 0x10000, 0x01020304),
    ROM_LIST_END(),
};

// Type words: code in the low byte, player in bits 16-17, 4-way flag 0x80000.
constexpr uint32_t P2 = 1u << 16, P3 = 2u << 16, FOUR = 0x80000;
// An address with all bits set, used only as a marker for a default name. It must never be read
// through.
const char* const kDefault = reinterpret_cast<const char*>(~uintptr_t(0));

// For a switch, code 50 holds the mask and the preset value, and the code 51 entries after it are
// the choices. The default is the choice whose value equals the preset: 0x02 picks Normal for
// Difficulty. "No Default" is preset to 0x08 but offers only 0x00, so no default is printed; where
// two choices match, the later one wins.
const InputPortDef inputs_a[] = {
    {0xff, 0xff, 2, nullptr},
    {0x01, 0x01, 3 | FOUR, kDefault},
    {0x02, 0x02, 6, kDefault},  // the last joystick entry decides: 8-way
    {0x10, 0x10, 15, kDefault},
    {0x20, 0x20, 17 | P2, kDefault},
    {0x40, 0x40, 41, kDefault},
    {0x80, 0x80, 48, kDefault},
    {0xff, 0xff, 2, nullptr},
    {0x03, 0x02, 50, "Difficulty"},
    {0x03, 0x03, 51, "Easy"},
    {0x03, 0x02, 51, "Normal \"N\""},
    {0x03, 0x01, 51, "Hard"},
    {0x04, 0x00, 50, "Flip\tScreen"},
    {0x04, 0x04, 51, "Off"},
    {0x04, 0x00, 51, "On"},
    {0x08, 0x08, 50, "No Default"},
    {0x08, 0x00, 51, "A"},
    {0x10, 0x10, 50, "Last Wins"},
    {0x10, 0x10, 51, "First"},
    {0x10, 0x10, 51, "Second"},
    {0, 0, 1, nullptr},
    // Beyond the end: not read.
    {0x01, 0x01, 49, kDefault},
};

// P3 on a single entry is enough for "players 3". The trackball comes after the joystick, so it
// decides the control, although the joystick has the 4-way flag.
const InputPortDef inputs_b[] = {
    {0xff, 0xff, 2, nullptr},
    {0x01, 0x01, 9 | FOUR | P3, kDefault},  // double joystick, 4-way
    {0x02, 0x02, 22, kDefault},
    {0x04, 0x04, 43, kDefault},
    {0x08, 0x08, 49, kDefault},
    {0xff, 0x00, 30, kDefault},  // trackball, then its extension
    {0x00, 0xff, 54 | (20 << 8), nullptr},
    {0, 0, 1, nullptr},
};

// Just the end entry, which gives "players 0" with no control, buttons or coins.
const InputPortDef inputs_none[] = {
    {0, 0, 1, nullptr},
};

MachineDesc machine_cps() {
  MachineDesc m{};
  m.cpus[0].cpu_type = CPU_68000;
  m.cpus[0].clock = 12000000;
  m.cpus[1].cpu_type = CPU_Z80 | CPU_FLAG_AUDIO;
  m.cpus[1].clock = 4000000;
  m.fps = 60.0f;
  m.screen_width = 512;
  m.screen_height = 256;
  // The limits are inclusive, so the visible size is 447 - 64 + 1 = 384 by 239 - 16 + 1 = 224. The
  // listing prints this and not the 512 by 256 of the screen.
  m.visible_area = ClipRect{64, 447, 16, 239};
  m.total_colors = 4096;
  return m;
}

MachineDesc machine_neo() {
  MachineDesc m{};
  m.cpus[0].cpu_type = CPU_68000;
  m.cpus[0].clock = 12000000;
  m.cpus[1].cpu_type = CPU_Z80 | CPU_FLAG_AUDIO | CPU_FLAG_PORT16;
  m.cpus[1].clock = 6000000;
  m.fps = 59.633331f;
  m.screen_width = 320;
  m.screen_height = 256;
  m.visible_area = ClipRect{8, 311, 16, 239};
  m.total_colors = 256;
  // Bits 24 and up hold the horizontal part of the aspect ratio and bits 16 and up the vertical
  // part, here 5 to 4. The other machines leave them zero and are listed with 4 to 3.
  m.video_attributes = VIDEO_SUPPORTS_DIRTY | (5u << 24) | (4u << 16);
  m.sound_attributes = SOUND_SUPPORTS_STEREO;
  // The chip line is still printed, with an empty name.
  m.sound_entries[0].type = 99;  // a type the sound system does not know
  return m;
}

// For a vector screen the listing leaves out the x and y sizes but keeps the aspect ratio and the
// frequency. With no audio CPU and no sound entry it shows "channels 0".
MachineDesc machine_vector() {
  MachineDesc m{};
  m.cpus[0].cpu_type = CPU_68000;
  m.cpus[0].clock = 8000000;
  m.fps = 40.0f;
  m.screen_width = 400;
  m.screen_height = 300;
  m.visible_area = ClipRect{0, 399, 0, 299};
  m.total_colors = 32768;
  m.video_attributes = VIDEO_TYPE_VECTOR;
  return m;
}

TEST(Listinfo, SyntheticListExactText) {
  static const MachineDesc cps = machine_cps(), neo = machine_neo(), vec = machine_vector();
  // Quotes and backslashes are escaped in the listing, a tab becomes \t, and the bytes 0xe9 and
  // 0x01 come out as \x codes.
  static const GameRecord parent = {"src/drivers/test.cpp", &empty_game_record, "parent1",
                                    "He said \"Go\" \\ went\xe9\x01", "1991", "Cap\tcom",
                                    &cps, inputs_a, nullptr, parent_roms, 0};
  // The year "199?" gives no year line at all. The flag bits 0x6 turn the picture: on the same
  // machine as the parent, x and y change places and the aspect ratio becomes 3 to 4.
  static const GameRecord clone = {"src/drivers/test.cpp", &parent, "clone1", "Clone One", "199?",
                                   "Capcom", &cps, inputs_b, nullptr, clone_roms,
                                   0x6 | GAME_FLAG_NOT_WORKING | GAME_FLAG_IMPERFECT_COLORS |
                                       GAME_FLAG_IMPERFECT_SOUND};
  // A BIOS parent gives a romof line but no cloneof line. The null description and manufacturer
  // drop their lines, while the empty year keeps its line with nothing after the blank.
  static const GameRecord neogame = {"src/drivers/test.cpp", &neogeo_bios_record, "neogame", nullptr,
                                     "", nullptr, &vec, inputs_none, nullptr, neo_roms, 0};
  // The parent is a real game here, so both cloneof and romof name it, and the BIOS is not
  // mentioned. Wrong and imperfect colors are both set, and the worse one is reported as
  // preliminary. A null input list reads like an empty one.
  static const GameRecord neoclone = {"src/drivers/test.cpp", &neogame, "neoclone", "Neo Clone",
                                      nullptr, "SNK", &neo, nullptr, nullptr, neoclone_roms,
                                      GAME_FLAG_WRONG_COLORS | GAME_FLAG_NO_SOUND |
                                          GAME_FLAG_IMPERFECT_COLORS};
  // Without a ROM list there is a cloneof line but no romof line.
  static const GameRecord noroms = {"src/drivers/test.cpp", &parent, "noroms", "No ROMs", "2001",
                                    "Maker", &cps, inputs_none, nullptr, nullptr, 0};
  // The games are listed in this order, up to the null pointer.
  const GameRecord* list[] = {&parent, &clone, &neogame, &neoclone, &noroms, nullptr};

  // Sizes are decimal and offsets are hexadecimal without a prefix: x1.bin, loaded at 0x80 with
  // length 0x80, reads "size 128" and "offs 80".
  const std::string want =
      "game (\n"
      "\tname parent1\n"
      "\tdescription \"He said \\\"Go\\\" \\\\ went\\xe9\\x01\"\n"
      "\tyear 1991\n"
      "\tmanufacturer \"Cap\\tcom\"\n"
      "\trom ( name p1.bin size 524288 crc 11111111 region cpu1 offs 0 )\n"
      "\trom ( name p2.bin size 524288 crc 22222222 region cpu1 offs 1 )\n"
      "\trom ( name g1.bin size 65536 crc 33333333 region gfx1 flags 0x15 offs 0 )\n"
      "\trom ( name s1.bin size 4096 crc 00000000 region sound1 flags soundonly offs 0 )\n"
      "\trom ( name u1.bin size 256 crc 44444444 region user1 flags dispose offs 0 )\n"
      "\trom ( name x1.bin size 128 crc 55555555 region 0xb0 flags 0x5 offs 80 )\n"
      "\trom ( name x2.bin size 128 crc 55555555 region 0xb0 flags 0x5 offs 100 )\n"
      "\trom ( name x3.bin size 128 crc 55555555 region 0xb0 flags 0x5 offs 180 )\n"
      "\tchip ( type cpu name 68000 clock 12000000 )\n"
      "\tchip ( type cpu flags audio name Z80 clock 4000000 )\n"
      "\tvideo ( screen raster orientation horizontal x 384 y 224 aspectx 4 aspecty 3 freq 60.000000 )\n"
      "\tsound ( channels 1 )\n"
      "\tinput ( players 2 control joy8way buttons 3 coins 2 service yes )\n"
      "\tdipswitch ( name \"Difficulty\" entry \"Easy\" entry \"Normal \\\"N\\\"\" entry \"Hard\" default \"Normal \\\"N\\\"\" )\n"
      "\tdipswitch ( name \"Flip\\tScreen\" entry \"Off\" entry \"On\" default \"On\" )\n"
      "\tdipswitch ( name \"No Default\" entry \"A\" )\n"
      "\tdipswitch ( name \"Last Wins\" entry \"First\" entry \"Second\" default \"Second\" )\n"
      "\tdriver ( status good color good sound good palettesize 4096 blit plain )\n"
      ")\n\n"
      "game (\n"
      "\tname clone1\n"
      "\tdescription \"Clone One\"\n"
      "\tmanufacturer \"Capcom\"\n"
      "\tcloneof parent1\n"
      "\tromof parent1\n"
      "\trom ( name c1.bin merge p1.bin size 524288 crc 11111111 region cpu1 offs 0 )\n"
      "\trom ( name p2.bin size 524288 crc 66666666 region cpu1 offs 1 )\n"
      "\trom ( name s1.bin size 4096 crc 00000000 region sound1 flags soundonly offs 0 )\n"
      "\trom ( name u1.bin merge u1.bin size 256 crc 44444444 region user1 flags dispose offs 0 )\n"
      "\trom ( size 16 crc 77777777 region user1 flags dispose offs 110 )\n"
      "\trom ( name x2.bin merge x2.bin size 128 crc 55555555 region proms offs 0 )\n"
      "\trom ( name y.bin merge x1.bin size 128 crc 55555555 region proms offs 80 )\n"
      "\tchip ( type cpu name 68000 clock 12000000 )\n"
      "\tchip ( type cpu flags audio name Z80 clock 4000000 )\n"
      "\tvideo ( screen raster orientation vertical x 224 y 384 aspectx 3 aspecty 4 freq 60.000000 )\n"
      "\tsound ( channels 1 )\n"
      "\tinput ( players 3 control trackball buttons 8 coins 4 tilt yes )\n"
      "\tdriver ( status preliminary color imperfect sound imperfect palettesize 4096 blit plain )\n"
      ")\n\n"
      "game (\n"
      "\tname neogame\n"
      "\tyear \n"
      "\tromof neogeo\n"
      "\trom ( name n1.p1 size 1048576 crc 8a8b8c8d region cpu1 offs 0 )\n"
      "\tchip ( type cpu name 68000 clock 8000000 )\n"
      "\tvideo ( screen vector orientation horizontal aspectx 4 aspecty 3 freq 40.000000 )\n"
      "\tsound ( channels 0 )\n"
      "\tinput ( players 0 )\n"
      "\tdriver ( status good color good sound good palettesize 32768 blit plain )\n"
      ")\n\n"
      "game (\n"
      "\tname neoclone\n"
      "\tdescription \"Neo Clone\"\n"
      "\tmanufacturer \"SNK\"\n"
      "\tcloneof neogame\n"
      "\tromof neogame\n"
      "\trom ( name n2.p1 merge n1.p1 size 1048576 crc 8a8b8c8d region cpu1 offs 0 )\n"
      "\trom ( name n2.m1 size 65536 crc 01020304 region cpu2 offs 0 )\n"
      "\tchip ( type cpu name 68000 clock 12000000 )\n"
      "\tchip ( type cpu flags audio name Z80 clock 6000000 )\n"
      "\tchip ( type audio name  )\n"
      "\tvideo ( screen raster orientation horizontal x 304 y 224 aspectx 5 aspecty 4 freq 59.633331 )\n"
      "\tsound ( channels 2 )\n"
      "\tinput ( players 0 )\n"
      "\tdriver ( status good color preliminary sound preliminary palettesize 256 blit dirty )\n"
      ")\n\n"
      "game (\n"
      "\tname noroms\n"
      "\tdescription \"No ROMs\"\n"
      "\tyear 2001\n"
      "\tmanufacturer \"Maker\"\n"
      "\tcloneof parent1\n"
      "\tchip ( type cpu name 68000 clock 12000000 )\n"
      "\tchip ( type cpu flags audio name Z80 clock 4000000 )\n"
      "\tvideo ( screen raster orientation horizontal x 384 y 224 aspectx 4 aspecty 3 freq 60.000000 )\n"
      "\tsound ( channels 1 )\n"
      "\tinput ( players 0 )\n"
      "\tdriver ( status good color good sound good palettesize 4096 blit plain )\n"
      ")\n\n";
  const std::string got = listing(list);
  // Only the games are compared here. The resource block depends on the BIOS files and has its own
  // test below.
  EXPECT_EQ(games_part(got), want);
}

TEST(Listinfo, ResourceBlockComesLastEvenForAnEmptyList) {
  const GameRecord* empty[] = {nullptr};
  // With no games the block is the whole text, so it can be compared below with the tail of a
  // longer listing.
  const std::string got = listing(empty);
  std::string head = "resource (\n\tname neogeo\n\tdescription \"Neo-Geo\"\n";
  EXPECT_EQ(got.substr(0, head.size()), head);
  EXPECT_EQ(got.find("game ("), std::string::npos);
  EXPECT_EQ(got.find("romof"), std::string::npos);
  // A shorter text would make the subtraction in the next line wrap, and substr would throw.
  ASSERT_GE(got.size(), 3u);
  EXPECT_EQ(got.substr(got.size() - 3), ")\n\n");

  static const MachineDesc cps = machine_cps();
  static const GameRecord one = {"src/drivers/test.cpp", &empty_game_record, "one", "One", "1990",
                                 "Maker", &cps, inputs_none, nullptr, nullptr, 0};
  const GameRecord* list[] = {&one, nullptr};
  const std::string with_game = listing(list);
  EXPECT_EQ(with_game.find("game (\n\tname one\n"), 0u);
  // The block is the same with a game in the list as without one, to the last character.
  EXPECT_EQ(with_game.substr(with_game.rfind("resource (\n")), got);
}

}  // namespace

/*
 * Turns a Z80 source file into a ROM image, runs it as a game and keeps the RAM it leaves behind.
 * assemble has to succeed before run, because it fills the ROM list the game points to. The write
 * map names ram and ram_size as the places for the RAM block's address and size, and the NVRAM
 * callback copies that block for ram_at_end.
 */
#include "support/z80asm.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "machine.h"
#include "support/headless_host.h"

namespace vorn_test {

namespace {

// These are shared by the whole process: constructing another Z80ProgramGame clears the copy an
// earlier one would return.
uint8_t* ram;
uint32_t ram_size;
std::vector<uint8_t> ram_kept;

void keep_ram(FakeFileHandle*, int write) {
  // The bytes are copied on a save, when write is nonzero; a load leaves ram_kept as it was.
  if (write && ram != nullptr) ram_kept.assign(ram, ram + ram_size);
}

}  // namespace

const MapEntry Z80ProgramGame::read_map[] = {map_start(MAP_MEM_READ8),
                                             {0x0000, 0x7fff, HANDLER_ROM},
                                             {0x8000, 0xffff, HANDLER_RAM},
                                             MAP_END};
const MemoryWriteEntry Z80ProgramGame::write_map[] = {write_map_start(MAP_MEM_WRITE8),
                                                      {0x0000, 0x7fff, HANDLER_ROM},
                                                      {0x8000, 0xffff, HANDLER_RAM, &ram, &ram_size},
                                                      WRITE_MAP_END};

bool have_z80asm() { return std::system("command -v z80asm >/dev/null 2>&1") == 0; }

Z80ProgramGame::Z80ProgramGame(const char* name, const char* description) : game(name, description), name_(name) {
  game.machine.on_nvram = keep_ram;
  ram_kept.clear();
}

const std::vector<uint8_t>& Z80ProgramGame::ram_at_end() const { return ram_kept; }

bool z80asm_assemble(const std::string& source, const std::string& dir, std::vector<uint8_t>& image,
                     std::string& log) {
  const std::string bin = dir + "/prog.bin";
  FILE* p = popen(("z80asm -o '" + bin + "' '" + source + "' 2>&1").c_str(), "r");
  if (p == nullptr) return false;
  char buf[512];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) log.append(buf, n);
  // The pipe is read to its end first, so log is complete and the assembler cannot block on a full
  // pipe.
  if (pclose(p) != 0) return false;
  std::ifstream f(bin, std::ios::binary);
  image.assign(std::istreambuf_iterator<char>(f), {});
  return !image.empty();
}

bool Z80ProgramGame::assemble(const std::string& source, std::string& log) {
  if (!z80asm_assemble(std::string(VORN_TEST_SRCDIR) + "/" + source, ws_.dir.path(), image_, log)) return false;
  ws_.dir.write("ROMS/" + name_ + "/prog.bin", image_);
  roms_[0] = ROM_REGION(0x10000, REGION_CPU1);
  // Length and CRC come from the image just written, so the entry matches whatever the source
  // assembled to.
  roms_[1] = ROM_LOAD("prog.bin", 0, image_.size(), romtest::crc_of(image_));
  roms_[2] = ROM_LIST_END();
  game.game.rom = roms_;
  return true;
}

int Z80ProgramGame::run(int frames, std::string& out) {
  GameListScope list{&game.game};
  HeadlessHost host;
  host.quit_after_frames(frames);
  testing::internal::CaptureStdout();
  const int result = game_session_run(0);
  out = testing::internal::GetCapturedStdout();
  return result;
}

}  // namespace vorn_test

// Machines shaped like the boards of this build: a 68000 with a CPS1-, CPS2-
// or Neo-Geo-like map and its Z80 sound CPU, switching between the two.
#include <string>
#include <vector>

#include "memory_fixture.h"

using namespace memtest;

namespace {

// Blocks fill the array from the front, so the first entry without memory ends the count. The
// bound keeps a full array from being read past its end.
int count_blocks() {
  int n = 0;
  while (n < MAX_ZERO_BLOCKS && zero_blocks[n].memory != nullptr) n++;
  return n;
}

// The sound latch between the two CPUs, and the sound CPU's bank register.
uint8_t latch;
// Set bits in mem_mask mark the bits that are not written. The latch takes the low byte only when
// that half takes part, so a byte write to the even address leaves it alone.
void sound_command_w(uint32_t, uint16_t data, uint16_t mem_mask) {
  if ((mem_mask & 0x00ff) == 0) latch = uint8_t(data);
}
uint8_t sound_latch_r(uint32_t) { return latch; }
// Switches by changing bank_base[1] alone, with no table update. The mask is 0x7fff, so the value
// selects one of two pages: 1 gives 0x14000, and 2 wraps round to 0x10000.
void sound_bank_w(uint32_t, uint8_t data) {
  bank_base[1] = mem_region_base(FIRST_CPU_REGION + 1) + 0x10000 + ((data * 0x4000) & (0x18000 - 0x10001));
}
// Returns the word offset from the start of the matching range, so the value shows which map entry
// answered.
uint16_t inputs_r(uint32_t offset, uint16_t) { return uint16_t(0xff00 | offset); }
void output_w(uint32_t, uint16_t, uint16_t) {}
// The base value 0x10 keeps an answer at offset 0 apart from an unmapped read, which gives 0.
uint8_t ym_r(uint32_t offset) { return uint8_t(0x10 + offset); }
void ym_w(uint32_t, uint8_t) {}

// ---------------------------------------------------------------------------
// CPS1

uint8_t* cps1_output_bytes;
// These pointers and the size are filled in by init through the extra fields of the write map, so
// they are valid only once a machine has been initialised.
uint8_t* cps1_gfxram;
uint32_t cps1_gfxram_size;

// 0x800176 also lies inside 0x800100-0x8001ff. The entry that comes first wins, so the narrow
// range has to stand above the wide one.
const MapEntry kCps1Read[] = {map_start(MAP_MEM_READ16),
                              {0x000000, 0x1fffff, HANDLER_ROM},
                              {0x800000, 0x800003, inputs_r},
                              {0x800018, 0x80001f, inputs_r},
                              {0x800176, 0x800177, inputs_r},
                              {0x800100, 0x8001ff, inputs_r},
                              {0x900000, 0x92ffff, HANDLER_RAM},
                              {0xff0000, 0xffffff, HANDLER_RAM},
                              MAP_END};
// The order matters here as well: 0x800180 must come before the wide output range or sound
// commands would go to output_w. The wide range is handled by a function and still asks for memory
// behind it.
const MemoryWriteEntry kCps1Write[] = {write_map_start(MAP_MEM_WRITE16),
                                       {0x000000, 0x1fffff, HANDLER_ROM},
                                       {0x800030, 0x800031, output_w},
                                       {0x800180, 0x800181, sound_command_w},
                                       {0x800100, 0x8001ff, output_w, &cps1_output_bytes},
                                       {0x900000, 0x92ffff, HANDLER_RAM, &cps1_gfxram, &cps1_gfxram_size},
                                       {0xff0000, 0xffffff, HANDLER_RAM},
                                       WRITE_MAP_END};
const MapEntry kCpsSoundRead[] = {map_start(MAP_MEM_READ8),
                                  {0x0000, 0x7fff, HANDLER_ROM},
                                  {0x8000, 0xbfff, HANDLER_BANK1},
                                  {0xd000, 0xd7ff, HANDLER_RAM},
                                  {0xf001, 0xf001, ym_r},
                                  {0xf008, 0xf008, sound_latch_r},
                                  MAP_END};
// Covers the bank window with ROM for writing. The registers at 0xf000 and above are single bytes
// or pairs, far smaller than a table block.
const MemoryWriteEntry kCpsSoundWrite[] = {write_map_start(MAP_MEM_WRITE8),
                                           {0x0000, 0xbfff, HANDLER_ROM},
                                           {0xd000, 0xd7ff, HANDLER_RAM},
                                           {0xf000, 0xf001, ym_w},
                                           {0xf004, 0xf004, sound_bank_w},
                                           WRITE_MAP_END};

TEST(MemoryMachines, Cps1LikeMainAndSoundCpus) {
  // As long as the ROM range, so the two RAM areas lie outside the region and each needs a block.
  TestCpu main = with_maps(m68000_cpu(0x200000), kCps1Read, kCps1Write);
  TestCpu sound = with_maps(z80_cpu(0x8001, 0x18000), kCpsSoundRead, kCpsSoundWrite);
  TestMachine m({main, sound});
  ASSERT_EQ(m.init(), 1);
  // Blocks for the four groups of function ranges (one with the buffer) and
  // the two RAMs; none for the Z80.
  EXPECT_EQ(count_blocks(), 6);
  // The sound CPU's RAM at 0xd000 lies inside its own 0x18000-byte region, so every block here
  // belongs to the main CPU.
  for (int i = 0; i < count_blocks(); i++) EXPECT_EQ(zero_blocks[i].region, FIRST_CPU_REGION);
  EXPECT_EQ(cps1_gfxram, memory_pointer_of(0, 0x900000));
  // The size is in bytes with the end included: 0x92ffff - 0x900000 + 1 = 0x30000.
  EXPECT_EQ(cps1_gfxram_size, 0x30000u);
  EXPECT_EQ(cps1_output_bytes, memory_pointer_of(0, 0x800100));

  m.activate(0);
  mem16_a24be_write_word(0x900010, 0x1234);
  // The pointer handed to the driver and the CPU's accesses must reach the same memory: bus offset
  // 0x10 is byte 0x10 of the block.
  EXPECT_EQ(memory_detail::load16(cps1_gfxram + 0x10), 0x1234);
  EXPECT_EQ(mem16_a24be_read_word(0x800176), 0xff00);  // its own range: offset 0
  // The next word falls to the wide range, whose offsets count from 0x800100: 0x78 bytes are word
  // 0x3c.
  EXPECT_EQ(mem16_a24be_read_word(0x800178), 0xff00 | (0x78 / 2));
  // Written to the last word of work RAM now and read back after a round trip through the other
  // CPU.
  mem16_a24be_write_word(0xfffffe, 0xa55a);
  // An odd address is the low half of a big-endian word. The handler therefore sees a mask with
  // the low byte clear and takes 0x42.
  mem16_a24be_write_byte(0x800181, 0x42);  // the sound command
  EXPECT_EQ(mem16_a24be_read_word(0x000002), memory_detail::load16(m.region(0) + 2));

  m.activate(1);
  EXPECT_EQ(mem8_a16_read_byte(0xf008), 0x42);
  EXPECT_EQ(mem8_a16_read_byte(0xf001), 0x10);
  // Until the driver switches it, a bank named in a map shows the region's own bytes at the start
  // of its range.
  EXPECT_EQ(bank_base[1], m.region(1) + 0x8000);
  // Value 1 selects the page at 0x14000, and the very next read sees it.
  mem8_a16_write_byte(0xf004, 1);
  EXPECT_EQ(mem8_a16_read_byte(0x8000), TestMachine::pattern(1, 0x14000));
  mem8_a16_write_byte(0xd123, 0x77);
  EXPECT_EQ(m.region(1)[0xd123], 0x77);

  m.activate(0);  // back to the main CPU: its own tables and RAM again
  EXPECT_EQ(mem16_a24be_read_word(0xfffffe), 0xa55a);
  EXPECT_EQ(mem_read_table, cpu_memory[0].memory.read_table);
  // The base for direct RAM access belongs to the active CPU, so each switch has to replace it. A
  // stale one would make the main CPU read the sound CPU's region.
  EXPECT_EQ(bank_base[HANDLER_RAM], m.region(0));
}

// ---------------------------------------------------------------------------
// CPS2: a 4 MB program region, a separate opcode image, shared Q-sound RAM.

uint8_t* qsound_shared;
// Filled in by init with the memory behind the function range at 0x708000, as qsound_shared is for
// 0x618000.
uint8_t* cps2_objram;
// The RAM at 0x660000 and at 0x664000 touches. The two ranges share one block of memory and still
// have a bank each.
const MapEntry kCps2Read[] = {map_start(MAP_MEM_READ16),
                              {0x000000, 0x3fffff, HANDLER_ROM},
                              {0x400000, 0x40000b, HANDLER_RAM},
                              {0x618000, 0x619fff, inputs_r},
                              {0x660000, 0x663fff, HANDLER_RAM},
                              {0x664000, 0x664001, HANDLER_RAM},
                              {0x708000, 0x709fff, inputs_r},
                              {0x804000, 0x804001, inputs_r},
                              {0x900000, 0x92ffff, HANDLER_RAM},
                              {0xff0000, 0xffffff, HANDLER_RAM},
                              MAP_END};
// HANDLER_NOP at 0x700000 drops writes and needs no memory, so it adds nothing to the number of
// blocks.
const MemoryWriteEntry kCps2Write[] = {write_map_start(MAP_MEM_WRITE16),
                                       {0x000000, 0x3fffff, HANDLER_ROM},
                                       {0x400000, 0x40000b, HANDLER_RAM},
                                       {0x618000, 0x619fff, output_w, &qsound_shared},
                                       {0x660000, 0x663fff, HANDLER_RAM},
                                       {0x664000, 0x664001, HANDLER_RAM},
                                       {0x700000, 0x701fff, HANDLER_NOP},
                                       {0x708000, 0x709fff, output_w, &cps2_objram},
                                       {0x900000, 0x92ffff, HANDLER_RAM},
                                       {0xff0000, 0xffffff, HANDLER_RAM},
                                       WRITE_MAP_END};

TEST(MemoryMachines, Cps2LikeMainCpuFetchesFromItsOpcodeImage) {
  // The region ends exactly where the first RAM range begins, at 0x400000.
  TestCpu main = with_maps(m68000_cpu(0x400000), kCps2Read, kCps2Write);
  TestCpu sound = with_maps(z80_cpu(CPU_Z80, 0x50000), kCpsSoundRead, kCpsSoundWrite);
  TestMachine m({main, sound});
  ASSERT_EQ(m.init(), 1);
  // 0x400000, 0x618000, 0x660000-0x664001, 0x708000, 0x804000, 0x900000, 0xff0000.
  EXPECT_EQ(count_blocks(), 7);
  EXPECT_EQ(qsound_shared, memory_pointer_of(0, 0x618000));
  const MemorySpace& s = cpu_memory[0].memory;
  // A range with the same bounds in both maps gets one bank for reading and writing, so what is
  // written is what is read.
  EXPECT_EQ(table_byte(s, false, 0x400000), table_byte(s, true, 0x400000));
  EXPECT_NE(table_byte(s, false, 0x660000), table_byte(s, false, 0x664000));
  // With the plain CPU type port numbers are 8 bits wide. The Neo-Geo-like machine further down
  // uses another type value and gets 16.
  EXPECT_EQ(cpu_memory[1].ports.address_mask, 0xffu);

  // The driver's init: a decoded copy of the program as opcode source.
  std::vector<uint8_t> decoded(0x400000);
  // Inverting every byte makes the image differ from the region at each address, so a fetch from
  // the wrong source cannot pass by chance.
  for (size_t i = 0; i < decoded.size(); i++) decoded[i] = uint8_t(m.region(0)[i] ^ 0xff);
  memory_set_fetch_base(0, decoded.data());
  memory_set_pcrel_range(0, 0, 0x400000);
  // The opcode image is registered before this switch, which is what loads it into the fetch
  // bases.
  m.activate(0);
  mem16_a24be_set_op_base(0x1000);
  EXPECT_EQ(mem16_a24be_fetch_word(0x1000), memory_detail::load16(decoded.data() + 0x1000));
  // Data reads ignore the opcode image and still return the bytes of the region.
  EXPECT_EQ(mem16_a24be_read_word(0x1000), memory_detail::load16(m.region(0) + 0x1000));
  EXPECT_EQ(uint32_t(pcrel_end[0]), 0x400000u);
  // Code run from work RAM: the data itself, never memory past the image.
  mem16_a24be_write_word(0xff8000, 0x4e75);
  mem16_a24be_set_op_base(0xff8000);
  EXPECT_EQ(mem16_a24be_fetch_word(0xff8000), 0x4e75);
  // The distance between opcode and argument base is the same in RAM as in the program, though the
  // opcode base now points outside the image. It is computed on integers because the two buffers
  // are unrelated allocations.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(op_fetch_base) - reinterpret_cast<uintptr_t>(arg_fetch_base),
            reinterpret_cast<uintptr_t>(decoded.data()) - reinterpret_cast<uintptr_t>(m.region(0)));
}

// ---------------------------------------------------------------------------
// Neo-Geo: banks for work RAM, BIOS and the second program bank; the sound CPU
// with 16-bit port numbers and four ROM windows switched by port reads.

uint8_t* neo_palette;
uint8_t* neo_backup_ram;
// 0x8000 words are the 0x10000 bytes of the range at 0x100000. The vector holds 16-bit words, so
// each element can be compared directly with a word the CPU wrote.
std::vector<uint16_t> neo_work_ram(0x8000);
// As long as the bank 3 range, 0xc00000-0xc1ffff, so an access in that range stays inside the
// buffer.
std::vector<uint8_t> neo_bios(0x20000);

// The read itself does the switching and the value means nothing. Offsets 0-3 pick banks 5-8: port
// 0x000a is offset 2, so bank 7 moves to 0x10000 + 2 * 0x800 = 0x11000.
uint8_t neo_bank_r(uint32_t offset) {
  bank_base[5 + offset] = mem_region_base(FIRST_CPU_REGION + 1) + 0x10000 + offset * 0x800;
  return 0;
}

// Banks 1, 3 and 4 are named here and 5 to 8 in the sound CPU's map. bank_base is shared by all
// CPUs, so no number may serve two purposes.
const MapEntry kNeoRead[] = {map_start(MAP_MEM_READ16),
                             {0x000000, 0x0fffff, HANDLER_ROM},
                             {0x100000, 0x10ffff, HANDLER_BANK1},
                             {0x200000, 0x2fffff, HANDLER_BANK4},
                             {0x300000, 0x300001, inputs_r},
                             {0x3c0000, 0x3c000f, inputs_r},
                             {0x400000, 0x401fff, HANDLER_RAM},
                             {0xc00000, 0xc1ffff, HANDLER_BANK3},
                             {0xd00000, 0xd0ffff, HANDLER_RAM},
                             MAP_END};
// Bank 1 appears in both maps, so the work RAM can be read and written through the one pointer.
// Banks 3 and 4 are for reading only.
const MemoryWriteEntry kNeoWrite[] = {write_map_start(MAP_MEM_WRITE16),
                                      {0x100000, 0x10ffff, HANDLER_BANK1},
                                      {0x3c0000, 0x3c000f, output_w},
                                      {0x400000, 0x401fff, output_w, &neo_palette},
                                      {0xd00000, 0xd0ffff, HANDLER_RAM, &neo_backup_ram},
                                      WRITE_MAP_END};
// Each window is half the size of the one before, from 0x4000 down to 0x800, and ends where the
// next begins.
const MapEntry kNeoSoundRead[] = {map_start(MAP_MEM_READ8),
                                  {0x0000, 0x7fff, HANDLER_ROM},
                                  {0x8000, 0xbfff, HANDLER_BANK5},
                                  {0xc000, 0xdfff, HANDLER_BANK6},
                                  {0xe000, 0xefff, HANDLER_BANK7},
                                  {0xf000, 0xf7ff, HANDLER_BANK8},
                                  {0xf800, 0xffff, HANDLER_RAM},
                                  MAP_END};
const MemoryWriteEntry kNeoSoundWrite[] = {write_map_start(MAP_MEM_WRITE8),
                                           {0x0000, 0xf7ff, HANDLER_ROM},
                                           {0xf800, 0xffff, HANDLER_RAM},
                                           WRITE_MAP_END};
// The range for neo_bank_r must be exactly four ports long, since the offset is used as an index
// from bank 5 up to bank 8.
const MapEntry kNeoSoundPortRead[] = {map_start(MAP_PORT_READ8),
                                      {0x0000, 0x0000, sound_latch_r},
                                      {0x0004, 0x0007, ym_r},
                                      {0x0008, 0x000b, neo_bank_r},
                                      MAP_END};
const MapEntry kNeoSoundPortWrite[] = {map_start(MAP_PORT_WRITE8), {0x0004, 0x0007, ym_w}, {0x000c, 0x000c, ym_w}, MAP_END};

TEST(MemoryMachines, NeoGeoLikeBanksAndSoundPorts) {
  TestCpu main = with_maps(m68000_cpu(0x100000), kNeoRead, kNeoWrite);
  TestCpu sound = with_maps(z80_cpu(0xc001, 0x20000), kNeoSoundRead, kNeoSoundWrite);
  // with_maps takes only the memory maps, so the port maps are added before the machine is built
  // from this description.
  sound.port_read = kNeoSoundPortRead;
  sound.port_write = kNeoSoundPortWrite;
  TestMachine m({main, sound});
  ASSERT_EQ(m.init(), 1);
  // Banks named by either CPU's map are marked as taken, which keeps them from being given to
  // sparse RAM.
  for (int b : {1, 3, 4, 5, 6, 7, 8}) EXPECT_EQ(bank_records[b].owner, BANK_OWNER_MAP) << b;
  EXPECT_EQ(bank_base[5], m.region(1) + 0x8000);
  EXPECT_EQ(bank_base[8], m.region(1) + 0xf000);
  EXPECT_EQ(cpu_memory[1].ports.address_mask, 0xffffu);
  // Sparse RAM takes banks the maps leave free.
  const unsigned backup = table_byte(cpu_memory[0].memory, true, 0xd00000);
  // Bank 2 is the lowest number that neither map names. The banks of both CPUs must be known by
  // then, or the RAM could land on one the sound CPU uses.
  EXPECT_EQ(backup, 2u);
  EXPECT_EQ(neo_backup_ram, bank_base[2]);

  // The driver's init re-points the banks.
  bank_base[1] = reinterpret_cast<uint8_t*>(neo_work_ram.data());
  // These pointers are set before the CPU is activated and have to survive the switch.
  bank_base[3] = neo_bios.data();
  bank_base[4] = m.region(0);
  m.activate(0);
  mem16_a24be_write_word(0x10fffe, 0xbeef);
  // 0x10fffe is byte 0xfffe of the bank, which is word 0x7fff, the last one of the buffer.
  EXPECT_EQ(neo_work_ram[0x7fff], 0xbeef);
  // Memory holds words in host order, here with the low byte first. Word 8 takes bytes 0x10 and
  // 0x11, and the CPU's even address 0xc00010 names the high byte, stored at 0x11.
  neo_bios[0x11] = 0x5a;  // host word 8, its high byte
  EXPECT_EQ(mem16_a24be_read_byte(0xc00010), 0x5a);
  EXPECT_EQ(mem16_a24be_read_word(0x200000), memory_detail::load16(m.region(0)));
  mem16_a24be_set_op_base(0xc00000);
  EXPECT_EQ(fetch_region_handler, 3);
  // The same word as an opcode: high byte 0x5a from 0x11, low byte from 0x10.
  EXPECT_EQ(mem16_a24be_fetch_word(0xc00010), 0x5a00 | neo_bios[0x10]);
  // Saved from where the driver pointed it.
  const StateSaveEntry& work = state_save_registry().modules["bank"].instances[1].at("ram");
  // The entry follows the bank's current pointer. Saving the address from init would store the
  // wrong memory once the driver has re-pointed the bank.
  EXPECT_EQ(work.data_pointer(), neo_work_ram.data());
  // Counted in 16-bit words: 0x8000 of them make up the 0x10000 bytes of the range.
  EXPECT_EQ(work.count, 0x8000);

  m.activate(1);
  latch = 0x33;
  EXPECT_EQ(port8_a16_read_byte(0x0000), 0x33);
  EXPECT_EQ(port8_a16_read_byte(0x0006), 0x12);
  // If the number were cut to 8 bits, this would read port 0 and return the 0x33 in the latch.
  EXPECT_EQ(port8_a16_read_byte(0x0100), 0) << "16-bit port numbers: 0x0100 is not port 0";
  port8_a16_read_byte(0x000a);  // switches the third window
  EXPECT_EQ(bank_base[7], m.region(1) + 0x11000);
  // 0xe001 is 1 past the start of the window, so it reads byte 0x11001 of the sound region. The
  // port read alone was enough to switch it.
  EXPECT_EQ(mem8_a16_read_byte(0xe001), TestMachine::pattern(1, 0x11001));
  mem8_a16_write_byte(0xf900, 0x12);
  EXPECT_EQ(mem8_a16_read_byte(0xf900), 0x12);
}

}  // namespace

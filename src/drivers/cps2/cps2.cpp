// The CPS2 board: memory maps, opcode image, EEPROM port and machine.
#include "drivers/cps2/cps2.h"

#include <cstring>

#include "common.h"
#include "cpuexec.h"
#include "cpuintrf.h"
#include "drivers/cps1/cps1.h"
#include "drivers/cps1/cps_video.h"
#include "inptport.h"
#include "machine.h"
#include "osdepend.h"
#include "region.h"
#include "sound/sndintrf.h"
#include "state.h"

namespace {

// Out-pointers of the 68000 write map, bound to the video's word pointers by
// the game init.
uint8_t* output_base = nullptr;
uint32_t output_size = 0;
uint8_t* objram1_base = nullptr;
uint8_t* objram2_base = nullptr;
uint8_t* regs_base = nullptr;
uint32_t regs_size = 0;
uint8_t* gfxram_base = nullptr;
uint32_t gfxram_size = 0;

constexpr bool high_byte_written(uint16_t mem_mask) { return (mem_mask & 0xff00) == 0; }

// The active CPU's opcode-image word at a masked address inside its
// PC-relative range, or false when the N bytes from there are outside it.
bool image_word(uint32_t address, uint32_t n, uint16_t& word) {
  const int cpu = active_cpu;
  if (cpu < 0 || cpu >= MAX_CPU) return false;
  const uint32_t a = address & mem_address_mask & ~1u;
  const CpuMemory& m = cpu_memory[cpu];
  if (m.fetch_base == nullptr || a < pcrel_start[cpu] || uint64_t(a) + n > pcrel_end[cpu] ||
      uint64_t(a) + 2 > m.fetch_size)
    return false;
  word = memory_detail::load16(m.fetch_base + a);
  return true;
}

}  // namespace

uint16_t cps2_eeprom_port_r(uint32_t, uint16_t) {
  return uint16_t((inport_read(2) & ~1u) | (cps_eeprom_lines.data_out() & 1));
}

void cps2_eeprom_port_w(uint32_t, uint16_t data, uint16_t mem_mask) {
  if (high_byte_written(mem_mask)) {
    cps_eeprom_lines.data_in(data & 0x1000);
    cps_eeprom_lines.clock((data >> 13) & 1);
    cps_eeprom_lines.reset((data & 0x4000) ? 0 : 1);
    return;
  }
  coin_meter_write(0, data & 1);
  coin_lock_write(0, ~data & 0x10);
  coin_lock_write(1, ~data & 0x20);
  coin_lock_write(2, ~data & 0x40);
  coin_lock_write(3, ~data & 0x80);
}

uint16_t cps2_qsound_volume_r(uint32_t, uint16_t) {
  const GameRecord* game = Machine->gamedrv;
  return (game != nullptr && game->name != nullptr && std::strcmp(game->name, "ssf2tb") == 0) ? 0x2021 : 0xe021;
}

uint16_t cps2_unknown_r(uint32_t, uint16_t) { return 0xffff; }

int cps2_pcrel_read_byte(uint32_t address) {
  uint16_t w;
  if (image_word(address, 1, w)) return (address & 1) ? (w & 0xff) : (w >> 8);
  return mem16_a24be_read_byte(address);
}

int cps2_pcrel_read_word(uint32_t address) {
  uint16_t w;
  if (image_word(address, 2, w)) return w;
  return mem16_a24be_read_word(address);
}

uint32_t cps2_pcrel_read_long(uint32_t address) {
  uint16_t hi;
  if (!image_word(address, 2, hi)) {
    return (uint32_t(mem16_a24be_read_word(address)) << 16) | (uint32_t(mem16_a24be_read_word(address + 2)) & 0xffff);
  }
  uint16_t lo;
  // At the range's last word the second word comes through the map.
  const uint32_t second = image_word(address + 2, 2, lo) ? lo : uint32_t(mem16_a24be_read_word(address + 2)) & 0xffff;
  return (uint32_t(hi) << 16) | second;
}

M68kPcrelReaders cps2_pcrel_readers = {cps2_pcrel_read_byte, cps2_pcrel_read_word, cps2_pcrel_read_long,
                                       cps2_pcrel_read_word, cps2_pcrel_read_long};

int (*cps2_getiloops)() = cpu_getiloops;

int cps2_frame_irq() {
  if (cps2_getiloops() == 0) return 2;
  if (cps_regs != nullptr && cps_regs_size > 0x29 * 2) {
    if (cps_regs[0x27] & 0x200) return ignore_interrupt();
    if (cps_regs[0x29] != 0) cps_regs[0x29]--;
  }
  return 4;
}

void cps2_driver_init() {
  cps2_output_regs = reinterpret_cast<uint16_t*>(output_base);
  cps_objram1 = reinterpret_cast<uint16_t*>(objram1_base);
  cps_objram2 = reinterpret_cast<uint16_t*>(objram2_base);
  cps_regs = reinterpret_cast<uint16_t*>(regs_base);
  cps_regs_size = regs_size;
  cps_gfxram = reinterpret_cast<uint16_t*>(gfxram_base);
  cps_gfxram_size = gfxram_size;

  uint8_t* data = mem_region_base(REGION_CPU1);
  const uint32_t data_size = mem_region_size(REGION_CPU1);
  uint8_t* xor_image = mem_region_base(REGION_USER1);
  const uint32_t xor_size = xor_image != nullptr ? mem_region_size(REGION_USER1) : 0;
  if (data == nullptr || xor_image == nullptr || xor_size < data_size) {
    errorlog_printf("cps2_driver_init: USER 1 holds %u bytes, CPU 1 %u: no opcode image\n", unsigned(xor_size),
                    unsigned(data_size));
    cps2_opcode_image_ready = false;
  } else {
    // Words in host order: a byte-wise XOR is the word-wise one.
    for (uint32_t i = 0; i < data_size / 2 * 2; i++) xor_image[i] ^= data[i];
    memory_set_fetch_base(0, xor_image, data_size);
    memory_set_pcrel_range(0, 0, data_size);
    cps2_opcode_image_ready = true;
  }
  cps2_gfx_unshuffle();

  // The bank select and the latched values start from power-on, not from
  // the machine that ran before.
  cps2_objram_bank = cps2_objram_bank_latched = cps2_layer_priority = 0;
  state_save_add_int("cps2", 0, "objram_bank", &cps2_objram_bank);
  state_save_add_int("cps2", 0, "objram_bank_latched", &cps2_objram_bank_latched);
  state_save_add_int("cps2", 0, "layer_priority", &cps2_layer_priority);
  cps_sound_bank_register_state();
}

const EEPROMConfig cps2_eeprom_config = {6, 16, "0110", "0101", "0111", nullptr, nullptr, 0};

void cps2_nvram(FakeFileHandle* file, int write) {
  if (write) {
    eeprom_write_file(file);
    return;
  }
  eeprom_setup(&cps2_eeprom_config);
  if (file != nullptr) eeprom_read_file(file);
}

// ---- maps

const MapEntry cps2_readmem[] = {
    map_start(MAP_MEM_READ16),
    {0x000000, 0x3fffff, HANDLER_ROM},
    {0x400000, 0x40000b, HANDLER_RAM},
    {0x618000, 0x619fff, qsound_sharedram1_r},
    {0x662000, 0x662001, HANDLER_RAM},
    {0x662008, 0x662009, HANDLER_RAM},
    {0x662020, 0x662021, HANDLER_RAM},
    {0x660000, 0x663fff, HANDLER_RAM},
    {0x664000, 0x664001, HANDLER_RAM},
    {0x708000, 0x709fff, cps2_objram2_r},
    {0x70a000, 0x70bfff, cps2_objram2_r},
    {0x70c000, 0x70dfff, cps2_objram2_r},
    {0x70e000, 0x70ffff, cps2_objram2_r},
    {0x800100, 0x8001ff, cpsb_register_r},
    {0x804000, 0x804001, inport_read16_0},
    {0x804010, 0x804011, inport_read16_1},
    {0x804020, 0x804021, cps2_eeprom_port_r},
    {0x804030, 0x804031, cps2_qsound_volume_r},
    {0x8040b0, 0x8040b3, cps2_unknown_r},
    {0x804100, 0x8041ff, cpsb_register_r},
    {0x900000, 0x92ffff, HANDLER_RAM},
    {0xff0000, 0xffffff, HANDLER_RAM},
    MAP_END,
};

const MemoryWriteEntry cps2_writemem[] = {
    write_map_start(MAP_MEM_WRITE16),
    {0x000000, 0x3fffff, HANDLER_ROM},
    {0x400000, 0x40000b, HANDLER_RAM, &output_base, &output_size},
    {0x618000, 0x619fff, qsound_sharedram1_w},
    {0x662000, 0x662001, HANDLER_RAM},
    {0x662008, 0x662009, HANDLER_RAM},
    {0x662020, 0x662021, HANDLER_RAM},
    {0x660000, 0x663fff, HANDLER_RAM},
    {0x664000, 0x664001, HANDLER_RAM},
    {0x700000, 0x701fff, cps2_objram1_w, &objram1_base},
    {0x708000, 0x709fff, cps2_objram2_w, &objram2_base},
    {0x70a000, 0x70bfff, cps2_objram2_w},
    {0x70c000, 0x70dfff, cps2_objram2_w},
    {0x70e000, 0x70ffff, cps2_objram2_w},
    {0x800100, 0x8001ff, cpsb_register_w},
    {0x804040, 0x804041, cps2_eeprom_port_w},
    {0x8040a0, 0x8040a1, HANDLER_NOP},
    {0x8040e0, 0x8040e1, cps2_objram_bank_w},
    {0x804100, 0x8041ff, cpsb_register_w, &regs_base, &regs_size},
    {0x900000, 0x92ffff, cps_gfxram_w, &gfxram_base, &gfxram_size},
    {0xff0000, 0xffffff, HANDLER_RAM},
    WRITE_MAP_END,
};

// ---- machine

const MachineDesc machine_driver_cps2 = {
    {{CPU_68000, 11800000, cps2_readmem, cps2_writemem, nullptr, nullptr, cps2_frame_irq, 1, nullptr, 0,
      &cps2_pcrel_readers},
     {CPU_Z80, 8000000, qsound_readmem, qsound_writemem, nullptr, nullptr, nullptr, 0, interrupt, 250, nullptr}},
    59.633331f,
    400,
    1,
    nullptr,
    512,
    256,
    {64, 447, 16, 239},
    cps2_gfx_decode_list,
    4096,
    0,
    nullptr,
    VIDEO_NEEDS_6BITS_PER_GUN | VIDEO_UPDATE_AFTER_VBLANK,
    cps_video_eof,
    cps2_video_start,
    cps_video_stop,
    cps_video_update_hook,
    SOUND_SUPPORTS_STEREO,
    {{SOUND_QSOUND, &cps1_qsound_config}, {SOUND_NONE, nullptr}},
    cps2_nvram,
};

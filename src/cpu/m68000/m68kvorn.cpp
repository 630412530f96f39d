// The second 68000-family core's row of the CPU interface: init, reset,
// execution, context copies, registers by the shared numbers, the interrupt
// line, the information texts, the one-word disassembler, the save-state
// entries and the memory records over the 32-bit big-endian accessors.
#include <cstdio>
#include <cstring>

#include "cpu/m68000/m68kvorn.h"
#include "memory.h"
#include "state.h"

namespace {

// The accessors of one address width of the 32-bit big-endian bus, with the
// splitting of odd and misaligned words and longs.
template <int (*RB)(uint32_t), int (*RW)(uint32_t), uint32_t (*RD)(uint32_t), void (*WB)(uint32_t, int),
          void (*WW)(uint32_t, int), void (*WD)(uint32_t, uint32_t)>
struct Split {
  static int read_word(uint32_t a) {
    // An odd address is read as two bytes, high one first: 0x12 at 0x1001 and 0x34 at 0x1002 give
    // 0x1234. The masks drop whatever the int results carry above the byte.
    if (a & 1) return (RB(a) & 0xff) << 8 | (RB(a + 1) & 0xff);
    return RW(a);
  }
  static void write_word(uint32_t a, int v) {
    if (a & 1) {
      WB(a, (v >> 8) & 0xff);
      WB(a + 1, v & 0xff);
    } else {
      WW(a, v);
    }
  }
  // Uses the widest accesses the alignment allows: one long, two words, or byte, word, byte. For
  // an odd address the middle word starts at a + 1, which is even: 0x1001 reads a byte there, a
  // word at 0x1002 and a byte at 0x1004.
  static uint32_t read_long(uint32_t a) {
    switch (a & 3) {
      case 0: return RD(a);
      case 2: return (uint32_t(RW(a)) & 0xffff) << 16 | (uint32_t(RW(a + 2)) & 0xffff);
      default:
        return (uint32_t(RB(a)) & 0xff) << 24 | (uint32_t(RW(a + 1)) & 0xffff) << 8 | (uint32_t(RB(a + 3)) & 0xff);
    }
  }
  // Splits the same way as read_long, writing the most significant part first at the lowest
  // address.
  static void write_long(uint32_t a, uint32_t v) {
    switch (a & 3) {
      case 0: WD(a, v); break;
      case 2:
        WW(a, int(v >> 16));
        WW(a + 2, int(v & 0xffff));
        break;
      default:
        WB(a, int(v >> 24));
        WW(a + 1, int((v >> 8) & 0xffff));
        WB(a + 3, int(v & 0xff));
        break;
    }
  }
};

using SplitA32 = Split<mem32_a32be_read_byte, mem32_a32be_read_word, mem32_a32be_read_dword, mem32_a32be_write_byte,
                       mem32_a32be_write_word, mem32_a32be_write_dword>;
using SplitA24 = Split<mem32_a24be_read_byte, mem32_a24be_read_word, mem32_a24be_read_dword, mem32_a24be_write_byte,
                       mem32_a24be_write_word, mem32_a24be_write_dword>;

// The shared register numbers as internal ones (-1 for none).
int internal_register(int regnum) {
  // D0 to D7 and A0 to A7 are contiguous in both numberings, so 14 to 29 become 0 to 15.
  if (regnum >= M68K_REG_D0 && regnum <= M68K_REG_A7) return regnum - M68K_REG_D0;
  switch (regnum) {
    case M68K_REG_PC:
    case CPU_REG_PC: return M68020_R_PC;
    case M68K_REG_ACTIVE_SP:
    case M68K_REG_SP: return M68020_R_SP;
    case M68K_REG_ISP: return M68020_R_ISP;
    case M68K_REG_USP: return M68020_R_USP;
    case M68K_REG_MSP: return M68020_R_MSP;
    case M68K_REG_SR: return M68020_R_SR;
    case M68K_REG_VBR: return M68020_R_VBR;
    case M68K_REG_SFC: return M68020_R_SFC;
    case M68K_REG_DFC: return M68020_R_DFC;
    case M68K_REG_CACR: return M68020_R_CACR;
    case M68K_REG_CAAR: return M68020_R_CAAR;
    case M68K_REG_PREF_ADDR: return M68020_R_PREF_ADDR;
    case M68K_REG_PREF_DATA: return M68020_R_PREF_DATA;
    case M68K_REG_PPC: return M68020_R_PPC;
    default: return -1;
  }
}

// The address of a stack slot: false when it lies above 0x00FFFFFC.
bool stack_slot(int regnum, uint32_t& address) {
  // Number -4 is the long at A7, -5 the one at A7 + 4. The sum is made in 64 bits so that a stack
  // pointer near the top of the 32-bit range is refused and does not wrap to low addresses.
  // Callers must pass -4 or lower; address stays unset when the result is false.
  const uint64_t a = uint64_t(m68020_context.regs[15]) + 4 * uint64_t(int64_t(M68K_REG_STACK_0) - regnum);
  if (a > 0x00fffffc) return false;
  address = uint32_t(a);
  return true;
}

// A ring of text buffers: each m68020_get_info call takes the next one, so a returned text lasts
// until 32 further calls have been made.
char info_buffers[32][48];
int info_next;

}  // namespace

// Initialized by slot position as M68kMemoryAccess declares them. Bytes go straight to the bus,
// words and longs through Split, and the PC-relative and spare slots stay null.
const M68kMemoryAccess m68020_memory_a32 = {
    2,
    mem32_a32be_read_byte,
    SplitA32::read_word,
    SplitA32::read_long,
    mem32_a32be_write_byte,
    SplitA32::write_word,
    SplitA32::write_long,
    m68020_rebase_a32,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

const M68kMemoryAccess m68020_memory_a24 = {
    2,
    mem32_a24be_read_byte,
    SplitA24::read_word,
    SplitA24::read_long,
    mem32_a24be_write_byte,
    SplitA24::write_word,
    SplitA24::write_long,
    m68020_rebase_a24,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

void m68020_rebase_a32(uint32_t pc) {
  // Before a memory map exists there is no table to look in, so the call does nothing.
  if (mem_read_table == nullptr) return;
  // The opcode base moves only when the handler for pc's 32 KB block differs from the current
  // fetch region's, which keeps jumps within one region cheap.
  if (fetch_region_handler != mem_read_table[(pc & mem_address_mask) >> 15]) mem32_a32be_set_op_base(pc);
}

void m68020_rebase_a24(uint32_t pc) {
  if (mem_read_table == nullptr) return;
  // As in the 32-bit version, but the table is indexed in 2 KB blocks here.
  if (fetch_region_handler != mem_read_table[(pc & mem_address_mask) >> 11]) mem32_a24be_set_op_base(pc);
}

const uint8_t m68020_reg_layout[] = {1,  5,  0xff, 6,  3,  0xff, 8,  4,  0xff, 9,  7,  0xff, 14, 22, 0xff,
                                     15, 23, 0xff, 16, 24, 0xff, 17, 25, 0xff, 18, 26, 0xff, 19, 27, 0xff,
                                     20, 28, 0xff, 21, 29, 0};
const uint8_t m68020_win_layout[20] = {48, 0, 32, 13, 0, 0, 47, 13, 0, 14, 47, 8, 48, 14, 32, 8, 0, 23, 80, 1};

// Registers the live record under the same names and order as m68000_init. SR and the stopped and
// halted states go through separate variables, not fields of the record. The addresses stay valid
// across m68020_init, which assigns to the record in place.
void m68020_state_register(const char* module) {
  M68020Context& c = m68020_context;
  const int cpu = active_cpu;
  state_save_add_u32(module, cpu, "D", &c.regs[0], 8);
  state_save_add_u32(module, cpu, "A", &c.regs[8], 8);
  state_save_add_u32(module, cpu, "PPC", &c.prev_pc, 1);
  state_save_add_u32(module, cpu, "PC", &c.pc, 1);
  state_save_add_u32(module, cpu, "USP", &c.stack_bank[0], 1);
  state_save_add_u32(module, cpu, "ISP", &c.stack_bank[4], 1);
  state_save_add_u32(module, cpu, "MSP", &c.stack_bank[6], 1);
  state_save_add_u32(module, cpu, "VBR", &c.vbr, 1);
  state_save_add_u32(module, cpu, "SFC", &c.sfc, 1);
  state_save_add_u32(module, cpu, "DFC", &c.dfc, 1);
  state_save_add_u32(module, cpu, "CACR", &c.cacr, 1);
  state_save_add_u32(module, cpu, "CAAR", &c.caar, 1);
  state_save_add_u16(module, cpu, "SR", &m68020_save_sr, 1);
  state_save_add_u32(module, cpu, "INT_LEVEL", &c.irq_level, 1);
  state_save_add_u32(module, cpu, "INT_CYCLES", reinterpret_cast<uint32_t*>(&c.irq_cycles), 1);
  state_save_add_int(module, cpu, "STOPPED", &m68020_save_stopped);
  state_save_add_int(module, cpu, "HALTED", &m68020_save_halted);
  state_save_add_u32(module, cpu, "PREF_ADDR", &c.prefetch_addr, 1);
  state_save_add_u32(module, cpu, "PREF_DATA", &c.prefetch_data, 1);
  state_save_presave_add(m68020_pre_save);
  state_save_postload_add(m68020_post_load);
}

// Each CPU of the type starts from a zero record (the live one may hold
// another CPU's or an earlier run's registers).
void m68020_init() {
  m68020_context = M68020Context{};
  m68020_core_init();
  m68020_set_kind(M68020_KIND_68020);
  // Installs the 32-bit memory record after the core and its kind are set up.
  m68020_memory = m68020_memory_a32;
  m68020_state_register("m68020");
}

void m68020_reset(void*) { m68020_pulse_reset(); }

void m68020_shutdown() {}

int m68020_execute(int cycles) { return m68020_core_execute(cycles); }

unsigned m68020_get_context(void* dst) { return m68020_copy_context_out(dst); }

void m68020_set_context(void* src) {
  // The memory record is shared by whatever uses this core, so another one may be installed;
  // comparing one accessor detects that, and the 32-bit record is put back before the registers
  // are copied in.
  if (m68020_memory.read_byte != mem32_a32be_read_byte) m68020_memory = m68020_memory_a32;
  m68020_copy_context_in(src);
}

unsigned m68020_get_reg(int regnum) {
  const int r = internal_register(regnum);
  // Stack numbers have no internal register, so they fall through to a memory read; numbers that
  // are neither give 0.
  if (r >= 0) return m68020_get_register(nullptr, r);
  uint32_t a;
  if (regnum <= M68K_REG_STACK_0 && stack_slot(regnum, a)) return m68020_memory.read_long(a);
  return 0;
}

void m68020_set_reg(int regnum, unsigned value) {
  // These three can be read but not set. The test has to come first because internal_register does
  // map them.
  if (regnum == M68K_REG_PREF_ADDR || regnum == M68K_REG_PREF_DATA || regnum == M68K_REG_PPC) return;
  const int r = internal_register(regnum);
  if (r >= 0) {
    m68020_set_register(r, value);
    return;
  }
  uint32_t a;
  if (regnum <= M68K_REG_STACK_0 && stack_slot(regnum, a)) m68020_memory.write_long(a, value);
}

void m68020_set_irq_line(int line, int state) {
  if ((line < 0 || line > 7) && line != CPU_NMI_LINE) return;
  int level;
  // The core holds a single level, and each call replaces it: a zero state gives level 0 whichever
  // line is named, and NMI counts as level 7.
  if (state == 0) level = 0;
  else if (line == CPU_NMI_LINE) level = 7;
  else level = line;
  m68020_set_irq_level(level);
}

void m68020_set_irq_ack_callback(IrqAckCallback callback) { m68020_set_int_ack_hook(callback); }

const char* m68020_get_info(void* context, int code) {
  const M68020Context* c = static_cast<const M68020Context*>(context);
  char* b = info_buffers[info_next];
  info_next = (info_next + 1) & 31;
  // Unknown codes return this buffer, so they yield an empty string and not an old text.
  b[0] = 0;
  const size_t n = sizeof info_buffers[0];
  static const char* const kRegText[30] = {
      nullptr,     "PC :%08X", "SP :%08X", "ISP:%08X", "USP:%08X", "MSP:%08X", "SR :%04X", "VBR:%08X",
      "SFC:%X",    "DFC:%X",   "CCR:%08X", "CAR:%08X", "PAR:%08X", "PDA:%08X", "D0 :%08X", "D1 :%08X",
      "D2 :%08X",  "D3 :%08X", "D4 :%08X", "D5 :%08X", "D6 :%08X", "D7 :%08X", "A0 :%08X", "A1 :%08X",
      "A2 :%08X",  "A3 :%08X", "A4 :%08X", "A5 :%08X", "A6 :%08X", "A7 :%08X"};
  // These codes equal the shared register numbers, so one value indexes the format text and goes
  // through internal_register; entry 0 is only a placeholder.
  if (code >= 1 && code <= 29) {
    std::snprintf(b, n, kRegText[code], m68020_get_register(c, internal_register(code)));
    return b;
  }
  switch (code) {
    case CPU_INFO_FLAGS: {
      static const char letters[] = "TtSM?III???XNZVC";
      const uint32_t sr = m68020_get_register(c, M68020_R_SR);
      // Bit 15 comes out leftmost, with a dot for a clear bit: 0x2700 prints as ..S..III followed
      // by eight dots.
      for (int i = 0; i < 16; ++i) b[i] = (sr >> (15 - i)) & 1 ? letters[i] : '.';
      b[16] = 0;
      return b;
    }
    case CPU_INFO_NAME: return "68020";
    case CPU_INFO_CORE_FAMILY: return "Motorola 68K";
    case CPU_INFO_CORE_VERSION: return "3.2";
    case CPU_INFO_CORE_FILE: return "src/cpu/m68000/m68kvorn.cpp";
    case CPU_INFO_CORE_CREDITS: return "68000, 68010, 68EC020 and 68020 core with table-built handlers, by the VORN team";
    case CPU_INFO_REG_LAYOUT: return reinterpret_cast<const char*>(m68020_reg_layout);
    case CPU_INFO_WIN_LAYOUT: return reinterpret_cast<const char*>(m68020_win_layout);
    default: return b;
  }
}

unsigned m68020_dasm(char* buffer, unsigned pc) {
  // The opcode base must cover pc before the word is fetched through it.
  m68020_memory.rebase_pc(pc);
  // Six bytes hold the dollar sign, four hex digits and the terminator, so the caller's buffer
  // needs at least that. Nothing is decoded, and the length returned is one opcode word.
  std::snprintf(buffer, 6, "$%04X", m68020_op_word(pc));
  return 2;
}

// Positional like the 68000's row, and pointing at the same cycle counter, but with the 32-bit bus
// accessors.
extern constinit const CpuInterface m68020_cpu_interface = {
    CPU_68020,
    m68020_init,
    m68020_reset,
    m68020_shutdown,
    m68020_execute,
    nullptr,
    m68020_get_context,
    m68020_set_context,
    nullptr,
    nullptr,
    m68020_get_reg,
    m68020_set_reg,
    m68020_set_irq_line,
    m68020_set_irq_ack_callback,
    m68020_get_info,
    m68020_dasm,
    8,
    -1,
    &m68000_cycles_left,
    1.0,
    -1,
    32,
    mem32_a32be_read_byte,
    mem32_a32be_write_byte,
    0,
    mem32_a32be_set_op_base,
    0,
    32,
    1,
    4,
    10,
};

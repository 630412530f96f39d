/*
 * Turns a display program in vector memory into points, clips and colours for the vector display.
 * vector_generator_init must run first, since it sets the memory pages, the window, the centre and
 * the board type that the rest reads. A go then decodes the whole program in one call, through
 * read_word and the DVG or AVG decoder, while vector_generator_length adds up the work. That
 * length sets how long the busy flag stays up, and further goes are ignored until it drops. Colour
 * writes only change colorram, which is looked up while a list is built.
 */
#include "video/avgdvg.h"

#include <algorithm>
#include <cstdlib>

#include "machine.h"
#include "osdepend.h"
#include "region.h"
#include "timer.h"
#include "video/artwork.h"
#include "video/vector.h"

uint8_t* vectorram;
int32_t vectorram_size;
uint8_t* vector_memory_pages[2];
int32_t vector_generator_type;
int32_t vector_byte_swap;
int32_t vector_generator_busy;
int32_t vector_generator_length;
int32_t vector_updates;
// Holds 3-bit colour codes, not RGB; colour_of expands them as each point is added, so a write
// affects only points added later.
int32_t colorram[16];

// Each map ignores one data bit: bit 0 in the first, bit 2 in the second, bit 3 in the third.
const uint8_t colorram_map_a[16] = {7, 7, 3, 3, 6, 6, 2, 2, 5, 5, 1, 1, 4, 4, 0, 0};
const uint8_t colorram_map_b[16] = {7, 6, 5, 4, 7, 6, 5, 4, 3, 2, 1, 0, 3, 2, 1, 0};
const uint8_t colorram_map_c[16] = {7, 0, 3, 1, 2, 5, 6, 4, 7, 0, 3, 1, 2, 5, 6, 4};

namespace {

constexpr uint32_t PAGE_SIZE = 0x2000;
constexpr uint32_t TYPE6_PAGE_OFFSET = 0x18000;

uint32_t page_limit[2];  // readable bytes of each page
int32_t win_xmin, win_ymin, win_xmax, win_ymax;
int32_t xcenter, ycenter;
uint32_t sparkle_seed = 1;

int random3() {
  // Takes bits 16 to 18 because the low bits of such a generator repeat quickly. The seed carries
  // over between lists; starting from 1, the first result is 6.
  sparkle_seed = sparkle_seed * 1103515245u + 12345u;
  return int(sparkle_seed >> 16) & 7;
}

// Testing size against offset first keeps the unsigned subtraction from wrapping. Size 0x3000 at
// offset 0x2000 leaves 0x1000 bytes; at offset 0x4000 it leaves 0.
uint32_t bytes_left(uint32_t size, uint32_t offset) { return size > offset ? std::min(PAGE_SIZE, size - offset) : 0; }

// Points page 1 into the CPU region: bank 1 starts at 0x1A000. When stat calls this in mid-list,
// the next word fetched from page 1 already comes from the new bank.
void type6_page1(int bank) {
  uint8_t* base = mem_region_base(REGION_CPU1);
  const uint32_t offset = TYPE6_PAGE_OFFSET + uint32_t(bank) * PAGE_SIZE;
  vector_memory_pages[1] = base != nullptr ? base + offset : nullptr;
  page_limit[1] = base != nullptr ? bytes_left(mem_region_size(REGION_CPU1), offset) : 0;
}

// Addresses wrap at 16 KB and bit 13 picks the page, so 0x2005 is byte 5 of page 1. A null page or
// an offset past its limit reads as 0.
uint8_t read_byte(uint32_t a) {
  a &= 0x3FFF;
  const uint32_t page = a >> 13, offset = a & 0x1FFF;
  if (vector_memory_pages[page] == nullptr || offset >= page_limit[page]) return 0;
  return vector_memory_pages[page][offset];
}

// The program counter counts words, so word 0x1000 is the first of page 1. Bytes 12 34 read as
// 0x1234 with the swap set, else as 0x3412.
uint16_t read_word(uint32_t pc) {
  const uint8_t first = read_byte(2 * pc), second = read_byte(2 * pc + 1);
  return vector_byte_swap ? uint16_t(first << 8 | second) : uint16_t(second << 8 | first);
}

int32_t colour_of(int code) {
  return (code & 1 ? 0x0000FF : 0) | (code & 2 ? 0x00FF00 : 0) | (code & 4 ? 0xFF0000 : 0);
}

// Flipping the sign bit and then subtracting it extends the sign; higher bits are masked off
// first. With 5 bits, 0x1F becomes 0x0F - 0x10 = -1.
int32_t signed_bits(uint32_t v, int bits) {
  const uint32_t sign = 1u << (bits - 1);
  return int32_t((v & ((sign << 1) - 1)) ^ sign) - int32_t(sign);
}

// The generator's return stack.
struct Stack {
  // sp is the next free slot. Seven calls can nest; the eighth is stored but ends the list.
  uint32_t entries[8] = {};
  int sp = 0;
  // Each returns true when the list must end after the instruction.
  bool push(uint32_t pc) {
    entries[sp] = pc;
    if (sp == 7) {
      errorlog_printf("\n*** Vector generator stack overflow! ***\n");
      sp = 0;
      return true;
    }
    sp++;
    return false;
  }
  bool pop(uint32_t* pc) {
    if (sp == 0) {
      errorlog_printf("\n*** Vector generator stack underflow! ***\n");
      sp = 7;
      *pc = entries[7];
      return true;
    }
    sp--;
    *pc = entries[sp];
    return false;
  }
};

// Keeps a program that jumps in a circle from hanging the caller. The loops test done first, so a
// list that has already ended logs nothing.
bool instruction_limit(int count) {
  if (count < VECTOR_INSTRUCTION_LIMIT) return false;
  errorlog_printf("Vector list ended after %d instructions without halt\n", VECTOR_INSTRUCTION_LIMIT);
  return true;
}

// z is 0 to 15. Zero stays 0, so blank moves draw nothing; 15 gives 255, or 180 with translucency.
int dvg_intensity(int z) {
  if (vector_translucency) return z * 12;
  return z == 0 ? 0 : (z << 4) | 0x0F;
}

// On the colour board z scales the stat intensity: 8 with 128 gives 1024 >> 3 = 128, and the cap
// catches 14 with 255, which gives 446. Elsewhere z = 2 means "use the stat intensity", and other
// values stand for themselves: 6 gives 0x7F.
int avg_intensity(int z, int stat_intensity) {
  if (vector_generator_type == VECTOR_TYPE_AVG_COLOUR) {
    const int v = vector_translucency ? (z * stat_intensity) / 12 : (z * stat_intensity) >> 3;
    return std::min(v, 255);
  }
  if (z == 2) z = stat_intensity;
  if (vector_translucency) return z * 12;
  return z == 0 ? 0 : (z << 4) | 0x1F;
}

// If no timer can be had, the flag drops at once; otherwise later goes would keep being ignored.
void busy_for(double seconds) {
  if (timer_add_oneshot(seconds, 1, vector_generator_clear_busy) == nullptr) vector_generator_busy = 0;
}

}  // namespace

int vector_generator_init(int type) {
  if (vectorram_size == 0) {
    errorlog_printf("Error: vectorram_size not initialized\n");
    return 1;
  }
  vector_memory_pages[0] = vectorram;
  page_limit[0] = vectorram != nullptr ? bytes_left(uint32_t(std::max(vectorram_size, 0)), 0) : 0;
  vector_memory_pages[1] = vectorram != nullptr ? vectorram + PAGE_SIZE : nullptr;
  page_limit[1] = vectorram != nullptr ? bytes_left(uint32_t(std::max(vectorram_size, 0)), PAGE_SIZE) : 0;
  // Replaces the vector RAM page set just above, so this must come after it.
  if (type == VECTOR_TYPE_AVG_BANKED) type6_page1(0);
  vector_generator_type = type;
  if (type < 1 || type > 8) {
    errorlog_printf("Error: unknown Atari Vector Game Type\n");
    return 1;
  }
  vector_byte_swap = type == VECTOR_TYPE_AVG_COLOUR;
  vector_generator_busy = 0;
  const ClipRect& v = Machine->visible_area;
  win_xmin = v.min_x;
  win_ymin = v.min_y;
  win_xmax = v.max_x;
  win_ymax = v.max_y;
  // Positions are 16.16 fixed point: a window of 0 to 1023 centres on 511 << 16. The shift is done
  // unsigned so that a negative centre is well defined.
  xcenter = int32_t(uint32_t((win_xmax + win_xmin) / 2) << 16);
  ycenter = int32_t(uint32_t((win_ymax + win_ymin) / 2) << 16);
  vector_set_shift(16);
  return vector_vh_start() != 0 ? 1 : 0;
}

int vector_generator_start_1() { return vector_generator_init(1); }
int vector_generator_start_2() { return vector_generator_init(2); }
int vector_generator_start_3() { return vector_generator_init(3); }
int vector_generator_start_4() { return vector_generator_init(4); }
int vector_generator_start_5() { return vector_generator_init(5); }
int vector_generator_start_6() { return vector_generator_init(6); }
int vector_generator_start_7() { return vector_generator_init(7); }
int vector_generator_start_8() { return vector_generator_init(8); }

void vector_generator_stop() {
  vector_generator_busy = 0;
  vector_clear_list();
  vector_vh_stop();
}

void vector_generator_clear_busy(int) { vector_generator_busy = 0; }
// Only the flag changes; the list already built stays.
void vector_generator_reset_w(uint32_t, uint8_t) { vector_generator_busy = 0; }
int vector_generator_done() { return vector_generator_busy ? 0 : 1; }

void vector_generator_go_w(uint32_t, uint8_t) {
  if (vector_generator_busy) return;
  vector_updates++;
  // Starting at 1 lets the AVG branch tell a list that drew something from one that did not.
  vector_generator_length = 1;
  vector_generator_busy = 1;
  if (vector_generator_type == VECTOR_TYPE_DVG) {
    dvg_generate_list();
    // DVG length can fall below zero, as scale -1 subtracts one per vector, hence the clamp. A
    // length of 1000 keeps the generator busy for 4.5 ms.
    busy_for(std::max(vector_generator_length, 0) * 4.5e-6);
  } else {
    avg_generate_list();
    if (vector_generator_length > 1) {
      busy_for(vector_generator_length * 1.5e-6);
    } else {
      // Nothing of any length was drawn, so the update is not counted and the next go is accepted
      // immediately.
      vector_updates--;
      vector_generator_busy = 0;
    }
  }
}

void dvg_generate_list() {
  vector_clear_list();
  uint32_t pc = 0, x = 0, y = 0;
  int scale = 0;
  Stack stack;
  bool done = false;
  for (int count = 0; !done && !(done = instruction_limit(count)); count++) {
    const uint32_t w1 = read_word(pc++);
    const int op = int(w1 >> 12);
    uint32_t w2 = 0;
    // Opcodes 0 to 10 take two words. The second must be fetched here so that pc is already past
    // it when the next instruction or a call uses pc.
    if (op <= 10) w2 = read_word(pc++);
    auto vector = [&](int32_t dx, int32_t dy, int s, int z) {
      // Scale 9 is full length and each step down halves it; -1 divides by 1024. A dx of 512 at
      // scale 8 moves 256. y is subtracted because program y grows upwards and screen y downwards.
      x += uint32_t(int32_t(uint32_t(dx) << 16) >> (9 - s));
      y -= uint32_t(int32_t(uint32_t(dy) << 16) >> (9 - s));
      vector_generator_length += s;
      vector_add_point(int32_t(x), int32_t(y), colour_of(colorram[1]), dvg_intensity(z));
    };
    switch (op) {
      case 10:  // labs
        x = uint32_t(signed_bits(w2, 12) - win_xmin) << 16;
        y = uint32_t(win_ymax - signed_bits(w1, 12)) << 16;
        scale = int(w2 >> 12);
        break;
      case 11:  // halt
        done = true;
        break;
      case 12:  // jsrl
        done = stack.push(pc);
        pc = w1 & 0xFFF;
        break;
      case 13:  // rtsl
        done = stack.pop(&pc);
        break;
      case 14:  // jmpl
        pc = w1 & 0xFFF;
        break;
      case 15: {  // svec
        int32_t dy = int32_t(w1 & 0x300), dx = int32_t((w1 & 3) << 8);
        if (w1 & 0x400) dy = -dy;
        if (w1 & 4) dx = -dx;
        // Bit 3 adds 2 and bit 11 adds 1 to a base of 2. With both set and scale 0, s is 5, so a
        // dx of 768 moves 768 >> 4 = 48.
        int s = (2 + int((w1 >> 2) & 2) + int((w1 >> 11) & 1) + scale) & 0xF;
        if (s >= 10) s = -1;
        vector(dx, dy, s, int((w1 >> 4) & 0xF));
        break;
      }
      default: {  // 0-9: long vector
        int32_t dy = int32_t(w1 & 0x3FF), dx = int32_t(w2 & 0x3FF);
        if (w1 & 0x400) dy = -dy;
        if (w2 & 0x400) dx = -dx;
        // The sum wraps at 16, so a labs scale of 15 acts as -1: with op 3 it gives 2. Sums of 10
        // to 15 are treated as -1.
        int s = (scale + op) & 0xF;
        if (s >= 10) s = -1;
        vector(dx, dy, s, int(w2 >> 12));
        break;
      }
    }
  }
}

void avg_generate_list() {
  const uint16_t first = read_word(0), second = read_word(1);
  // This return and the next come before vector_clear_list, so the previous list stays and the
  // length remains 1.
  if (first == 0 && second == 0) {
    errorlog_printf("VGO with zeroed vector memory\n");
    return;
  }
  const int type = vector_generator_type;
  if (type == VECTOR_TYPE_AVG_BANKED && first == 0xAFE2) return;
  uint32_t x = uint32_t(xcenter), y = uint32_t(ycenter), scale = 0, pc = 0;
  vector_clear_list();
  Stack stack;
  // These start afresh with each list. A horizon of -1 counts as non-zero, so colouring by height
  // applies even before the first stat.
  int intensity = 0, colour = 0, horizon = -1, clip_toggle = -1;
  bool sparkle = false, mirror = false;
  auto draw = [&](int32_t dx, int32_t dy, int z, bool horizon_rule) {
    // scale is a 16.16 fraction, so its product with a whole dx is already a 16.16 distance.
    // Unsigned arithmetic lets overflow wrap.
    uint32_t mx = scale * uint32_t(dx), my = scale * uint32_t(dy);
    if (mirror) mx = 0u - mx;
    x += mx;
    y -= my;
    const uint32_t ax = int32_t(mx) < 0 ? 0u - mx : mx, ay = int32_t(my) < 0 ? 0u - my : my;
    // Counts whole units along the longer axis, so a move of 30 by 40 adds 40.
    vector_generator_length += int32_t(std::max(ax, ay) >> 16);
    if (sparkle) colour = random3();
    // Up to just under y = 80 the colour is 4, beyond it 2. Like a sparkle colour, it stays in
    // effect for later vectors until something sets it again.
    if (horizon_rule && type == VECTOR_TYPE_AVG_HORIZON && horizon != 0) colour = int32_t(y) <= 0x4FFFFF ? 4 : 2;
    vector_add_point(int32_t(x), int32_t(y), colour_of(colorram[colour & 0xF]), avg_intensity(z, intensity));
  };
  bool done = false;
  for (int count = 0; !done && !(done = instruction_limit(count)); count++) {
    const uint32_t w1 = read_word(pc++);
    int op = int(w1 >> 13);
    uint32_t w2 = 0;
    if (op == 0) w2 = read_word(pc++);
    // stat and scal share opcode 3; bit 12 tells them apart, so 0x6xxx is stat and 0x7xxx is scal.
    if (op == 3 && (w1 & 0x1000)) op = 8;
    switch (op) {
      case 0: {  // vctr
        const int bits = type == VECTOR_TYPE_AVG_12BIT ? 12 : 13;
        draw(signed_bits(w2, bits), signed_bits(w1, bits), int((w2 >> 12) & 0x0E), true);
        break;
      }
      case 1:  // halt
        done = true;
        break;
      case 2:  // svec
        // Offsets are 5-bit and doubled, giving -32 to 30 in steps of 2.
        draw(signed_bits(w1, 5) * 2, signed_bits(w1 >> 8, 5) * 2, int((w1 >> 4) & 0x0E), false);
        break;
      case 3:  // stat
        if (type == VECTOR_TYPE_AVG_COLOUR) {
          colour = int((w1 >> 8) & 7);
          intensity = int(w1 & 0xFF);
        } else {
          colour = int(w1 & 0xF);
          intensity = int((w1 >> 4) & 0xF);
          if (type == VECTOR_TYPE_AVG_SPARKLE) sparkle = (((w1 >> 11) & 1) ^ 1) != 0;
          if (type == VECTOR_TYPE_AVG_BANKED) {
            sparkle = (w1 & 0x800) != 0;
            mirror = (w1 & 0x400) != 0;
            type6_page1(int((w1 >> 8) & 3));
          }
          if (type == VECTOR_TYPE_AVG_HORIZON) {
            horizon = colour;
            // Horizon 0 clips to y = 80 and beyond and draws in colour 2; other values restore the
            // full window.
            if (horizon == 0) {
              vector_add_clip(win_xmin << 16, 0x500000, win_xmax << 16, win_ymax << 16);
              colour = 2;
            } else {
              vector_add_clip(win_xmin << 16, win_ymin << 16, win_xmax << 16, win_ymax << 16);
            }
          }
        }
        break;
      case 4:  // cntr
        x = uint32_t(xcenter);
        y = uint32_t(ycenter);
        vector_add_point(xcenter, ycenter, 0, 0);
        break;
      case 5: {  // jsrl
        const uint32_t target = w1 & 0x1FFF;
        // Target 0 ends the list, here and in jmpl, instead of restarting the program.
        if (target == 0) {
          done = true;
        } else {
          done = stack.push(pc);
          pc = target;
        }
        break;
      }
      case 6:  // rtsl
        done = stack.pop(&pc);
        break;
      case 7: {  // jmpl
        const uint32_t target = w1 & 0x1FFF;
        if (target == 0)
          done = true;
        else
          pc = target;
        break;
      }
      default:  // 8: scal
        // The low byte is inverted, so 0 is the largest, and bits 8 to 10 halve the result. 0x7000
        // gives 0xFF00, just under 1.0; 0x7180 gives 0x3F80, about a quarter.
        scale = ((~w1 & 0xFF) << 16) >> (8 + ((w1 >> 8) & 7));
        if (type == VECTOR_TYPE_AVG_BANKED && (w1 & 0x800)) {
          errorlog_printf("CLIP %d\n", int(w1 & 0x800));
          // The toggle starts at -1, so the first such scal in a list sets the full window and the
          // second clips from y = 72.
          if (clip_toggle == 0) {
            clip_toggle = 1;
            vector_add_clip(win_xmin << 16, 0x480000, win_xmax << 16, win_ymax << 16);
          } else {
            clip_toggle = 0;
            vector_add_clip(win_xmin << 16, win_ymin << 16, win_xmax << 16, win_ymax << 16);
          }
        }
        break;
    }
  }
}

void colorram_map_a_w(uint32_t offset, uint8_t data) { colorram[offset & 0xF] = colorram_map_a[data & 0xF]; }
void colorram_map_b_w(uint32_t offset, uint8_t data) {
  errorlog_printf("colorram: %02x: %02x\n", unsigned(offset), unsigned(data));
  colorram[offset & 0xF] = colorram_map_b[data & 0xF];
}
void colorram_map_c_16_w(uint32_t offset, uint16_t data, uint16_t mem_mask) {
  // A set mask bit marks a bit not being written, so the entry changes only when the whole low
  // byte is written.
  if ((mem_mask & 0x00FF) == 0) colorram[offset & 0xF] = colorram_map_c[data & 0xF];
}

void vector_palette_init(int type) {
  // Gives each entry its own number as colour, repeating after 8; the cases then adjust it. DVG
  // lists draw only with entry 1, so code 7 there makes them white and code 3 cyan.
  for (int i = 0; i < 16; i++) colorram[i] = i & 7;
  switch (type) {
    case 1: colorram[1] = 7; break;
    case 2: colorram[0] = 3; break;
    case 3: artwork_load_backdrop("bzone.png", 256); break;
    case 6:
      artwork_load_backdrop("astdelux.png", 256);
      colorram[1] = 3;
      break;
    default: errorlog_printf("Wrong palette type in avgdvg"); break;
  }
}

void vector_palette_init_1(uint8_t*, uint16_t*, const uint8_t*) { vector_palette_init(1); }
void vector_palette_init_2(uint8_t*, uint16_t*, const uint8_t*) { vector_palette_init(2); }
void vector_palette_init_3(uint8_t*, uint16_t*, const uint8_t*) { vector_palette_init(3); }
void vector_palette_init_4(uint8_t*, uint16_t*, const uint8_t*) { vector_palette_init(4); }
void vector_palette_init_5(uint8_t*, uint16_t*, const uint8_t*) { vector_palette_init(5); }
void vector_palette_init_6(uint8_t*, uint16_t*, const uint8_t*) { vector_palette_init(6); }

// The digital (DVG) and analog (AVG) vector generators of one maker's vector
// boards: the CPU writes a display program into vector RAM and gives a go;
// the program is turned at once into the vector display's list, and the
// generator stays busy for a time that grows with what it drew.
#pragma once

#include <cstdint>

extern uint8_t* vectorram;
extern int32_t vectorram_size;
extern uint8_t* vector_memory_pages[2];
extern int32_t vector_generator_type;
extern int32_t vector_byte_swap;
extern int32_t vector_generator_busy;
extern int32_t vector_generator_length;
extern int32_t vector_updates;
extern int32_t colorram[16];

extern const uint8_t colorram_map_a[16];
extern const uint8_t colorram_map_b[16];
extern const uint8_t colorram_map_c[16];

// Board types.
constexpr int VECTOR_TYPE_DVG = 1;
constexpr int VECTOR_TYPE_AVG = 2;
constexpr int VECTOR_TYPE_AVG_HORIZON = 3;  // stat clips at the horizon, vctr colours by height
constexpr int VECTOR_TYPE_AVG_4 = 4;
constexpr int VECTOR_TYPE_AVG_SPARKLE = 5;
constexpr int VECTOR_TYPE_AVG_BANKED = 6;   // banked page 1, sparkle, mirror, clip toggle
constexpr int VECTOR_TYPE_AVG_COLOUR = 7;   // high byte first, 3-bit colour, 8-bit intensity
constexpr int VECTOR_TYPE_AVG_12BIT = 8;    // 12-bit vctr coordinates

// Machine slots: 0 on success, 1 on failure.
int vector_generator_start_1();
int vector_generator_start_2();
int vector_generator_start_3();
int vector_generator_start_4();
int vector_generator_start_5();
int vector_generator_start_6();
int vector_generator_start_7();
int vector_generator_start_8();
void vector_generator_stop();

void vector_palette_init(int type);
void vector_palette_init_1(uint8_t* palette, uint16_t* colortable, const uint8_t* color_prom);
void vector_palette_init_2(uint8_t* palette, uint16_t* colortable, const uint8_t* color_prom);
void vector_palette_init_3(uint8_t* palette, uint16_t* colortable, const uint8_t* color_prom);
void vector_palette_init_4(uint8_t* palette, uint16_t* colortable, const uint8_t* color_prom);
void vector_palette_init_5(uint8_t* palette, uint16_t* colortable, const uint8_t* color_prom);
void vector_palette_init_6(uint8_t* palette, uint16_t* colortable, const uint8_t* color_prom);

// CPU handlers; go and reset ignore their arguments.
void vector_generator_go_w(uint32_t offset, uint8_t data);
void vector_generator_reset_w(uint32_t offset, uint8_t data);
int vector_generator_done();
void colorram_map_a_w(uint32_t offset, uint8_t data);
void colorram_map_b_w(uint32_t offset, uint8_t data);
void colorram_map_c_16_w(uint32_t offset, uint16_t data, uint16_t mem_mask);

int vector_generator_init(int type);
void dvg_generate_list();
void avg_generate_list();
void vector_generator_clear_busy(int param);

// A list ends after this many instructions (a program without halt).
constexpr int VECTOR_INSTRUCTION_LIMIT = 65536;

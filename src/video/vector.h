// The vector display: the generator's list of beam movements drawn as lines
// into the screen bitmap, additively and optionally anti-aliased, with the
// previous frame's pixels erased and only the changed 16 x 16 cells marked in
// the host's dirty grid.  Direct-colour screens of 15 or 32 bits only.
#pragma once

#include <cstdint>

struct HostBitmap;

constexpr int32_t VECTOR_UNCHANGED = 0;
constexpr int32_t VECTOR_CHANGED = 1;
constexpr int32_t VECTOR_CLIP = 2;

// A point (the beam moves to x, y) or a clip window (x1 = x, y1 = y,
// x2 = first_pixel, y2 = end_pixel).
struct VectorPoint {
  int32_t x;
  int32_t y;
  int32_t color;      // 0x00RRGGBB
  int32_t intensity;  // 0-255, after the intensity and flicker scaling
  int32_t first_pixel;
  int32_t end_pixel;
  int32_t status;
};

constexpr int VECTOR_LIST_SIZE = 5000;
constexpr int VECTOR_PIXEL_LIST_SIZE = 850000;
constexpr int VECTOR_SECANT_ENTRIES = 2049;

extern VectorPoint* vector_list;
extern int32_t vector_count;
extern VectorPoint* vector_list_previous;
extern int32_t vector_count_previous;
extern int32_t* vector_pixel_list;  // (x << 16) | y of each pixel plotted since the last update
extern int32_t vector_pixel_count;
extern int32_t* vector_secant_table;
extern uint8_t vector_gamma_table[256];
extern uint8_t vector_gamma_table_reversed[256];

extern float vector_gamma;
extern float vector_flicker;
extern int32_t vector_flicker_code;
extern float vector_intensity;
extern int32_t vector_antialias;
extern int32_t vector_translucency;
extern int32_t vector_beam;  // 16.16
extern int32_t vector_beam_is_one;
extern int32_t vector_orientation;
extern int32_t vector_shift;

// Per-update state.
extern int64_t vector_scale_x;
extern int64_t vector_scale_y;
extern int32_t vector_beam_x;
extern int32_t vector_beam_y;
extern int32_t vector_clear_count;
extern void (*vector_plot)(int x, int y, uint32_t color, int mark_dirty);

// 0 on success, 1 on failure (everything freed).
int vector_vh_start();
void vector_vh_stop();
void vector_vh_update(HostBitmap* bitmap, int full_refresh);
void vector_clear_list();
void vector_add_point(int32_t x, int32_t y, int32_t color, int32_t intensity);
void vector_add_clip(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void vector_set_flip_x(int flag);
void vector_set_flip_y(int flag);
void vector_set_swap_xy(int flag);
void vector_set_shift(int shift);

void vector_intensity_set(float intensity);
float vector_intensity_get();
void vector_flicker_set(float flicker);
float vector_flicker_get();
void vector_gamma_set(float gamma);
float vector_gamma_get();

// Internal steps of the update.
void vector_mark_changes();
void vector_set_clip(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void vector_draw_to(int32_t x, int32_t y, int32_t color, int intensity, int mark_dirty);
void vector_plot_15(int x, int y, uint32_t color, int mark_dirty);
void vector_plot_32(int x, int y, uint32_t color, int mark_dirty);

// Neo-Geo machine state shared by the driver's parts: the 68000's work RAM
// and the interrupt and animation registers that the video reads.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr size_t NEO_WORK_RAM_SIZE = 0x10000;  // 64 KB at 0x100000

// Allocated with new[] by the driver init; neo_video_stop frees it.
extern uint8_t* neo_work_ram;

// Low byte of the last write to 0x3c0006: bit 3 stops the auto-animation,
// bit 4 enables IRQ2, bits 5 to 7 choose when IRQ2 is reloaded.
extern uint8_t neo_irq2_control;
// High byte of that write: vblanks between animation steps.
extern uint8_t neo_anim_speed;
// Frames since the last animation step, one counter per interrupt routine.
constexpr int NEO_ANIM_VBLANK = 0;  // the standard row's vblank routine
constexpr int NEO_ANIM_RASTER = 1;  // the raster rows' routine
extern int32_t neo_anim_counter[2];
// Auto-animation frame; the sprites use its low 3 bits.
extern int32_t neo_anim_frame;
// 0 raster effects off, 1 on, 2 on with a dashed marker under each band.
extern int32_t neo_raster_mode;

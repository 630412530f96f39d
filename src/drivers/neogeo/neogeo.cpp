// Neo-Geo machine state, at its program-start values.
#include "drivers/neogeo/neogeo.h"

uint8_t* neo_work_ram = nullptr;
uint8_t neo_irq2_control = 0;
uint8_t neo_anim_speed = 4;
int32_t neo_anim_counter[2] = {0, 0};
int32_t neo_anim_frame = 0;
int32_t neo_raster_mode = 1;

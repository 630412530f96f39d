// Stand-in for the memory-card and cheat pages, the profiler and the graphics
// viewer until they land: nothing shown, every page straight back to the
// menu.
#include "placeholders/stages.h"

int ui_memcard_page(HostBitmap*, int) { return 0; }

void profiler_enable() {}
void profiler_disable() {}
void profiler_draw_report(HostBitmap*) {}
void ui_gfx_viewer(HostBitmap*) {}

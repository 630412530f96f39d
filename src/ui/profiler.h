// The profiler: host time charged to nested sections of the emulation and
// the on-screen report of their shares over the last six report periods.
#pragma once

#include <cstdint>

struct HostBitmap;

// Section ids; PROFILER_END ends the current section.
enum ProfilerMark : int {
  PROFILER_END = -1,
  PROFILER_CPU1 = 0,  // to PROFILER_CPU1 + 7 for the eighth CPU
  PROFILER_MEMREAD = 8,
  PROFILER_MEMWRITE,
  PROFILER_VIDEO,
  PROFILER_DRAWGFX,
  PROFILER_COPYBITMAP,
  PROFILER_TILEMAP_DRAW,
  PROFILER_TILEMAP_DRAW_ROZ,
  PROFILER_TILEMAP_UPDATE,
  PROFILER_BLIT,
  PROFILER_SOUND,
  PROFILER_MIXER,
  PROFILER_TIMER_CALLBACK,
  PROFILER_HISCORE,
  PROFILER_INPUT,
  PROFILER_EXTRA,
  PROFILER_USER1,
  PROFILER_USER2,
  PROFILER_USER3,
  PROFILER_USER4,
  PROFILER_PROFILER,
  PROFILER_IDLE,
  PROFILER_TOTAL,
};

// The report name of a mark (0 to 28), 7 characters.
const char* profiler_mark_name(int mark);

// Opens a section (0 to 28) or ends the current one (PROFILER_END).
void profiler_section(int mark);
// Draws the report and closes the report period; nothing while off.
void profiler_draw_report(HostBitmap* bitmap);
void profiler_enable();
void profiler_disable();

// For tests: the number of open sections (0 to 10), the history slot being
// filled (0 to 5), and the state of program start.
int profiler_depth();
int profiler_slot();
void profiler_reset();

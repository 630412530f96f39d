// Profiler: a stack of open sections timed by the host's cycle counter.
#include "ui/profiler.h"

#include <array>
#include <cstdio>

#include "common.h"
#include "machine.h"
#include "osdepend.h"
#include "ui/ui_draw.h"

namespace {

constexpr int kSlots = 6;
constexpr int kMaxDepth = 10;
constexpr int kCpuMarks = 8;
constexpr int kBusyMarks = PROFILER_PROFILER;  // marks 0-26 count as busy

constexpr std::array<const char*, PROFILER_TOTAL> kNames = {
    "CPU 1  ", "CPU 2  ", "CPU 3  ", "CPU 4  ", "CPU 5  ", "CPU 6  ", "CPU 7  ", "CPU 8  ", "Mem rd ", "Mem wr ",
    "Video  ", "drawgfx", "copybmp", "tmdraw ", "tmdrroz", "tmupdat", "Blit   ", "Sound  ", "Mixer  ", "Callbck",
    "Hiscore", "Input  ", "Extra  ", "User1  ", "User2  ", "User3  ", "User4  ", "Profilr", "Idle   ",
};

// One history slot is filled at a time, while the report adds up all six. The innermost open
// section is at depth - 1, and shown_for counts the reports for which a line without time stays on
// screen.
struct Profiler {
  int on = 0;
  uint64_t history[kSlots][PROFILER_TOTAL] = {};
  int slot = 0;
  int cpu_switches[kSlots] = {};
  int stack_mark[kMaxDepth] = {};
  uint32_t stack_start[kMaxDepth] = {};
  int depth = 0;
  int shown_for[PROFILER_TOTAL] = {};
};
Profiler prof;

uint32_t ticks() { return static_cast<uint32_t>(osd_cycles()); }

// Unsigned 32-bit subtraction gives the right span across one counter wrap: start 0xfffffff0 and
// now 0x10 charge 0x20 ticks.
void charge(int level, uint32_t now) {
  prof.history[prof.slot][prof.stack_mark[level]] += static_cast<uint32_t>(now - prof.stack_start[level]);
}

// Rounds to the nearest percent: 2 of 3 gives (200 + 1) / 3 = 67. total must not be 0, which the
// report checks before it calls this.
int share(uint64_t part, uint64_t total) { return static_cast<int>((part * 100 + total / 2) / total); }

}  // namespace

const char* profiler_mark_name(int mark) {
  return mark >= 0 && mark < PROFILER_TOTAL ? kNames[static_cast<size_t>(mark)] : "";
}

// Time is exclusive: opening a section first charges the one around it up to now, so each tick
// goes to the innermost section alone.
void profiler_section(int mark) {
  if (!prof.on) {
    prof.depth = 0;
    return;
  }
  if (mark >= 0 && mark < kCpuMarks) prof.cpu_switches[prof.slot]++;
  const uint32_t now = ticks();
  if (mark == PROFILER_END) {
    if (prof.depth == 0) {
      errorlog_printf("Profiler error: FILO buffer underflow\n");
      return;
    }
    charge(prof.depth - 1, now);
    prof.depth--;
    // The outer section resumes from here; with its old start it would be charged for the inner
    // one's time too.
    if (prof.depth > 0) prof.stack_start[prof.depth - 1] = now;
    return;
  }
  if (mark < 0 || mark >= PROFILER_TOTAL) return;  // no such section
  if (prof.depth == kMaxDepth) {
    errorlog_printf("Profiler error: FILO buffer overflow\n");
    return;
  }
  if (prof.depth > 0) charge(prof.depth - 1, now);
  prof.stack_mark[prof.depth] = mark;
  prof.stack_start[prof.depth] = now;
  prof.depth++;
}

void profiler_draw_report(HostBitmap* bitmap) {
  if (!prof.on) return;
  uint64_t sum[PROFILER_TOTAL] = {};
  uint64_t busy = 0;
  uint64_t all = 0;
  for (int m = 0; m < PROFILER_TOTAL; m++) {
    for (int s = 0; s < kSlots; s++) sum[m] += prof.history[s][m];
    if (m < kBusyMarks) busy += sum[m];
    all += sum[m];
  }
  if (busy == 0 || all == 0) return;

  const int fh = Machine->uifontheight;
  char line[32];
  int n = 0;
  for (int m = 0; m < PROFILER_TOTAL; m++) {
    if (sum[m] == 0 && prof.shown_for[m] == 0) continue;
    // At 60 fps a line that had time is set to 60 and counted down to 59, so it stays for 59 more
    // reports after its time has left the history.
    if (sum[m] != 0) prof.shown_for[m] = Machine->drv != nullptr ? static_cast<int>(Machine->drv->fps) : 0;
    if (prof.shown_for[m] > 0) prof.shown_for[m]--;
    if (m < kBusyMarks)
      std::snprintf(line, sizeof line, "%s%3d%%%3d%%", kNames[m], share(sum[m], all), share(sum[m], busy));
    else
      std::snprintf(line, sizeof line, "%s%3d%%", kNames[m], share(sum[m], all));
    ui_print_at(bitmap, line, 0, n * fh);
    n++;
  }
  int switches = 0;
  for (int s = 0; s < kSlots; s++) switches += prof.cpu_switches[s];
  std::snprintf(line, sizeof line, "CPU switches%4d", switches / kSlots);
  ui_print_at(bitmap, line, 0, n * fh);

  // The next slot is the oldest of the ring; clearing it drops its period from the sums before new
  // time is added.
  prof.slot = (prof.slot + 1) % kSlots;
  prof.cpu_switches[prof.slot] = 0;
  for (uint64_t& c : prof.history[prof.slot]) c = 0;
}

void profiler_enable() {
  prof.on = 1;
  // Sections opened before this call are forgotten, as their start times are stale.
  prof.depth = 0;
}

void profiler_disable() { prof.on = 0; }

int profiler_depth() { return prof.depth; }
int profiler_slot() { return prof.slot; }
void profiler_reset() { prof = Profiler{}; }

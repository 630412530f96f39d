/*
 * Takes one game from its index in the game list through start, run and teardown, and does the
 * work of each frame. game_session_run fixes depth and orientation, starts the host, then calls
 * machine_emulation_init, machine_emulation_run and machine_emulation_shutdown in that order. A
 * stage that fails releases its own work, so its caller must not call the matching close. The
 * stages share the record behind Machine, and tagged allocations are freed by nesting level as the
 * stages end. While the machine runs, screen_frame_update handles sound, drawing, the user
 * interface and presentation.
 */
#include "machine.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <random>
#include <string>
#include <utility>

#include "cfgfile.h"
#include "cpuexec.h"
#include "cpuintrf.h"
#include "inptport.h"
#include "memory.h"
#include "osdepend.h"
#include "sound/sndintrf.h"
#include "state.h"
#include "userfile.h"
#include "ui/ui_info.h"
#include "ui/uitext.h"
#include "video/alpha.h"
#include "video/artwork.h"
#include "video/blockmove.h"
#include "video/gfx.h"
#include "video/palette.h"
#include "video/pixel.h"
#include "video/tilelayer.h"
#include "ui/cheat.h"
#include "ui/ui_draw.h"
#include "ui/ui_frame.h"
#include "common.h"
#include "romload.h"

namespace {
MachineRuntime machine_record;
}

MachineRuntime* Machine = &machine_record;

int startup_message_shown;
// Borrowed: it points at scrbitmap or at the artwork's screen and is never freed through this
// name.
HostBitmap* frame_bitmap;
// Stays set across skipped frames, because only screen_redraw clears it.
int full_refresh_pending;
uint32_t led_state;
int game_cfg_found;
FakeFileHandle* input_record_file;
FakeFileHandle* input_playback_file;
int debugger_on;
int alpha_enabled;

// Both sizes are zeroed in machine_emulation_init and read in vh_open, so they must be set between
// the two for the buffers to exist.
size_t spriteram_size;
size_t spriteram_2_size;
uint8_t* buffered_spriteram;
uint16_t* buffered_spriteram16;
uint32_t* buffered_spriteram32;
uint8_t* buffered_spriteram_2;
uint16_t* buffered_spriteram16_2;
uint32_t* buffered_spriteram32_2;

void startup_message(const char* text) {
  // Only the first message of a session is printed, so the most specific cause, reported deepest
  // in the calls, is not followed by general ones.
  if (startup_message_shown) return;
  std::fputs(text, stdout);
  std::fflush(stdout);
  startup_message_shown = 1;
}

// ---- tagged allocation

namespace {

constexpr uint32_t kTagMagic = 0xbaadf00d;

// The alignment makes the size of the header a multiple of the strictest basic alignment, so the
// memory right behind it suits any ordinary type.
struct alignas(std::max_align_t) TaggedBlock {
  TaggedBlock* next;
  int tag;
  uint32_t magic;
};

// Newest block first. Tags therefore do not increase along the list, which lets alloc_tag_end stop
// at the first block of an outer level.
TaggedBlock* tagged_head;
int alloc_tag;

}  // namespace

void* tagged_alloc(size_t size) {
  // Keeps the sum with the header from wrapping to a small allocation.
  if (size > SIZE_MAX - sizeof(TaggedBlock)) return nullptr;
  void* raw = std::malloc(sizeof(TaggedBlock) + size);
  if (raw == nullptr) return nullptr;
  TaggedBlock* block = static_cast<TaggedBlock*>(raw);
  block->next = tagged_head;
  block->tag = alloc_tag;
  block->magic = kTagMagic;
  tagged_head = block;
  // The caller gets the address behind the header, uninitialised. It must not be passed to free;
  // the block goes away when its level ends.
  return block + 1;
}

void alloc_tag_begin() { alloc_tag++; }

void alloc_tag_end() {
  while (tagged_head != nullptr && tagged_head->tag == alloc_tag) {
    // With a damaged header the next pointer cannot be relied on, so the walk stops and the
    // remaining blocks stay allocated. The level is still left.
    if (tagged_head->magic != kTagMagic) {
      std::fprintf(stderr, "Can't free all memory due to memory corruption\n");
      break;
    }
    TaggedBlock* next = tagged_head->next;
    std::free(tagged_head);
    tagged_head = next;
  }
  alloc_tag--;
}

// ---- the run

namespace {

// Exchanges FLIPX and FLIPY when exactly one of them is set.
int swap_flips(int o) {
  // Needed before a quarter turn, which exchanges the axes. Both flips or none look the same after
  // the exchange and stay as they are.
  const int flips = o & (ORIENT_FLIPX | ORIENT_FLIPY);
  if (flips == ORIENT_FLIPX || flips == ORIENT_FLIPY) o ^= ORIENT_FLIPX | ORIENT_FLIPY;
  return o;
}

void free_ports() {
  inport_array_free(Machine->input_ports);
  // Nulled so that nothing reaches the freed arrays through Machine.
  Machine->input_ports = nullptr;
  inport_array_free(Machine->input_ports_default);
  Machine->input_ports_default = nullptr;
}

// A start that fails once the CPUs are set up leaves nothing behind, so a
// later machine in the same process starts clean.
void undo_cpu_stage() {
  cpu_exit_all();
  mem_region_free_all();
  state_save_registry_clear();
}

}  // namespace

int game_session_run(int game_index) {
  if (game_index < 0 || game_index >= game_list_count()) return 1;
  // The outer level covers the host's start and stop; a second one, opened below, covers the
  // emulation alone.
  alloc_tag_begin();

  input_record_file = run_options.record_file;
  input_playback_file = run_options.playback_file;
  debugger_on = run_options.debugger_enabled;

  MachineRuntime* m = Machine;
  m->gamedrv = game_list[game_index];
  m->drv = m->gamedrv->machine;
  const MachineDesc* drv = m->drv;

  const uint32_t attr = drv->video_attributes;
  // Direct colour needs 15 or 32 bits. The depth option can choose between these two but cannot
  // force 16, and it has no effect on palette games.
  if (attr & VIDEO_RGB_DIRECT) {
    m->color_depth = (attr & VIDEO_NEEDS_6BITS_PER_GUN) ? 32 : 15;
    if (run_options.depth == 15 || run_options.depth == 32) m->color_depth = run_options.depth;
  } else {
    m->color_depth = 16;
  }
  // Alpha blending is enabled for direct colour only.
  if (m->color_depth == 15 || m->color_depth == 32) {
    alpha_enabled = 1;
    alpha_tables_build();
  } else {
    alpha_enabled = 0;
  }

  // The defaults are written back to run_options, because vh_open scales the vector screen by
  // them.
  if (run_options.vector_width == 0) run_options.vector_width = 640;
  if (run_options.vector_height == 0) run_options.vector_height = 480;

  m->sample_rate = run_options.samplerate;

  m->orientation = static_cast<int>(m->gamedrv->flags & GAME_FLAG_ORIENTATION_MASK);
  // Starts at zero rather than at the game's orientation, so the user's turns and flips affect the
  // interface but the game's own rotation does not.
  m->ui_orientation = 0;
  // Comes before the turns: it drops only the game's own orientation, and the user's options still
  // apply on top.
  if (run_options.norotate) m->orientation = 0;
  if (run_options.ror) {
    // For a game with FLIPX alone, swap_flips gives FLIPY, and the exclusive or then yields FLIPX,
    // FLIPY and SWAPXY together.
    m->orientation = swap_flips(m->orientation) ^ (ORIENT_FLIPX | ORIENT_SWAPXY);
    m->ui_orientation = swap_flips(m->ui_orientation) ^ (ORIENT_FLIPX | ORIENT_SWAPXY);
  }
  if (run_options.rol) {
    m->orientation = swap_flips(m->orientation) ^ (ORIENT_FLIPY | ORIENT_SWAPXY);
    m->ui_orientation = swap_flips(m->ui_orientation) ^ (ORIENT_FLIPY | ORIENT_SWAPXY);
  }
  if (run_options.flipx) {
    m->orientation ^= ORIENT_FLIPX;
    m->ui_orientation ^= ORIENT_FLIPX;
  }
  if (run_options.flipy) {
    m->orientation ^= ORIENT_FLIPY;
    m->ui_orientation ^= ORIENT_FLIPY;
  }

  select_pixel_access();
  // Reset here so that each session can show its own first message.
  startup_message_shown = 0;

  if (run_options.start_state != 0)
    machine_request_state(2, run_options.start_state);
  else
    machine_clear_state_request();

  if (osd_host_start() != 0) {
    startup_message("Unable to initialize system\n");
    alloc_tag_end();
    return 1;
  }

  // Stays 1 unless the emulation ran.
  int result = 1;
  alloc_tag_begin();
  if (machine_emulation_init() != 0) {
    startup_message("Unable to initialize machine emulation\n");
  } else {
    if (machine_emulation_run() != 0) {
      startup_message("Unable to start machine emulation\n");
      result = 1;
    } else {
      result = 0;
    }
    // Also called when the run failed, since machine_emulation_run undoes only its own work. A
    // failed init has cleaned up and must not come here.
    machine_emulation_shutdown();
  }

  // The emulation's blocks go before the host stops, those of the host's level after it.
  alloc_tag_end();
  osd_host_stop();
  alloc_tag_end();
  // The game's records belong to the caller: nothing after the run may reach
  // them through Machine (a message posted later keeps no countdown).
  m->drv = nullptr;
  m->gamedrv = nullptr;
  return result;
}

int machine_emulation_init() {
  MachineRuntime* m = Machine;
  if (uisting_init(run_options.language_file) != 0) {
    errorlog_printf("uisting_init failed\n");
    return 1;
  }
  if (code_init() != 0) {
    errorlog_printf("code_init failed\n");
    return 1;
  }

  // Drops regions left from before, so that readroms starts with none.
  mem_region_free_all();

  if (m->gamedrv->input_ports != nullptr) {
    m->input_ports = inport_array_build(m->gamedrv->input_ports);
    if (m->input_ports == nullptr) {
      errorlog_printf("could not allocate Machine->input_ports\n");
      code_table_free();
      return 1;
    }
    // A second, independent build from the same description keeps the defaults apart from the
    // ports in use.
    m->input_ports_default = inport_array_build(m->gamedrv->input_ports);
    if (m->input_ports_default == nullptr) {
      errorlog_printf("could not allocate Machine->input_ports_default\n");
      free_ports();
      code_table_free();
      return 1;
    }
  }

  if (readroms() != 0) {
    errorlog_printf("readroms failed\n");
    free_ports();
    code_table_free();
    return 1;
  }

  // Cleared before the CPU, memory and driver stages, so a game that sets no size does not inherit
  // the previous game's.
  spriteram_size = 0;
  spriteram_2_size = 0;

  if (cpu_system_init() != 0) {
    free_ports();
    code_table_free();
    undo_cpu_stage();
    return 1;
  }

  // The result is kept for machine_emulation_run, which shows the disclaimer only when no
  // configuration was found.
  game_cfg_found = game_cfg_load();

  // Unlike the other stages, memory_init reports failure with 0.
  if (memory_init() == 0) {
    errorlog_printf("memory_init failed\n");
    free_ports();
    code_table_free();
    memory_shutdown();
    undo_cpu_stage();
    return 1;
  }

  // Runs last, when ROM regions, CPUs and memory are set up.
  if (m->gamedrv->driver_init != nullptr) m->gamedrv->driver_init();
  return 0;
}

namespace {

// Resolves the region fractions of a layout against a region of region_bits
// bits; false when a fraction or the element increment cannot be resolved.
bool resolve_layout(GfxSetLayout& layout, uint64_t region_bits) {
  auto frac = [&](uint32_t& value) {
    if ((value & RGN_FRAC_FLAG) == 0) return true;
    const uint64_t num = (value >> 27) & 0xf;
    const uint64_t den = (value >> 23) & 0xf;
    if (den == 0) return false;
    // Numerator and denominator are four bits each, and the low 23 bits are added as a bit offset.
    // For 1/2 plus 8 in a region of 1048576 bits the result is 524288 + 8 = 524296.
    value = static_cast<uint32_t>(num * region_bits / den + (value & 0x7fffff));
    return true;
  };
  const uint32_t increment = layout.element_increment & 0xffff;
  if (layout.total & RGN_FRAC_FLAG) {
    const uint64_t num = (layout.total >> 27) & 0xf;
    const uint64_t den = (layout.total >> 23) & 0xf;
    if (den == 0 || increment == 0) return false;
    // The total counts elements, not bits: 1048576 bits at an increment of 128 hold 8192 elements,
    // and 1/2 of them is 4096.
    layout.total = static_cast<uint32_t>((region_bits / increment) * num / den);
  }
  // Every array entry is resolved, and a zero denominator in one of them refuses the whole layout.
  for (uint32_t& v : layout.plane_offset)
    if (!frac(v)) return false;
  for (uint32_t& v : layout.x_offset)
    if (!frac(v)) return false;
  for (uint32_t& v : layout.y_offset)
    if (!frac(v)) return false;
  return true;
}

uint8_t* alloc_spriteram(size_t size, const char* name) {
  uint8_t* mem = new (std::nothrow) uint8_t[size]();
  // Only a successful allocation is registered, under its name, so the buffer contents become part
  // of saved states. video_emulation_close frees the memory with delete[].
  if (mem != nullptr) state_save_add_u8("generic_video", 0, name, mem, static_cast<int>(size));
  return mem;
}

}  // namespace

int vh_open() {
  MachineRuntime* m = Machine;
  const MachineDesc* drv = m->drv;
  // Old pointers are cleared before the first decode, because an error there calls
  // video_emulation_close, which frees whatever these hold.
  for (GfxSet*& g : m->gfx) g = nullptr;
  m->uifont = nullptr;
  m->debugger_font = nullptr;

  if (palette_open() != 0) return 1;

  const GfxDecodeEntry* list = drv->gfx_decode_list;
  for (int i = 0; list != nullptr && i < MAX_GFX_ELEMENTS && list[i].memory_region != -1; i++) {
    const GfxDecodeEntry& entry = list[i];
    uint8_t* base = mem_region_base(entry.memory_region);
    const uint32_t size = mem_region_size(entry.memory_region);
    // A copy, since resolve_layout overwrites the fractions with numbers that hold for this
    // region's size only. The driver's table must keep the fractions.
    GfxSetLayout layout = *entry.layout;
    if (base == nullptr || entry.region_offset < 0 || static_cast<uint32_t>(entry.region_offset) >= size ||
        !gfx_layout_valid(layout) || !resolve_layout(layout, static_cast<uint64_t>(size) * 8)) {
      video_emulation_close();
      // Set by hand because the message goes through printf; otherwise the caller would add its
      // general one.
      startup_message_shown = 1;
      std::printf("Bad gfx layout in decode entry %d\n", i);
      return 1;
    }
    // The size passed on is what remains behind the offset, not the whole region.
    m->gfx[i] = gfxset_decode(base + entry.region_offset, &layout, size - static_cast<uint32_t>(entry.region_offset));
    if (m->gfx[i] == nullptr) {
      video_emulation_close();
      startup_message_shown = 1;
      std::printf("Out of memory decoding gfx\n");
      return 1;
    }
    if (m->remapped_colortable != nullptr) m->gfx[i]->colortable = m->remapped_colortable + entry.color_codes_start;
    m->gfx[i]->total_color_codes = static_cast<uint32_t>(entry.total_color_codes);
  }

  int bitmap_width = drv->screen_width;
  int bitmap_height = drv->screen_height;
  const bool vector = (drv->video_attributes & VIDEO_TYPE_VECTOR) != 0;
  if (vector && bitmap_width > 0 && bitmap_height > 0) {
    const bool swap = (m->orientation & ORIENT_SWAPXY) != 0;
    // With swapped axes the bitmap's height runs along the display's width, so each limit is
    // divided by the other dimension.
    const double sx = static_cast<double>(run_options.vector_width) / (swap ? bitmap_height : bitmap_width);
    const double sy = static_cast<double>(run_options.vector_height) / (swap ? bitmap_width : bitmap_height);
    // The smaller factor keeps the picture's shape and fits both limits. A 512x400 screen in
    // 640x480 gives 1.25 and 1.2; with 1.2 the width is 614, cut to 612 as a multiple of four, and
    // the height 480.
    const double scale = sx < sy ? sx : sy;
    bitmap_width = static_cast<int>(bitmap_width * scale) & ~3;
    bitmap_height = static_cast<int>(bitmap_height * scale) & ~3;
  }

  // The visible bounds are inclusive, hence the + 1: 0 to 255 is 256 wide.
  int shown_width = vector ? bitmap_width : drv->visible_area.max_x - drv->visible_area.min_x + 1;
  int shown_height = vector ? bitmap_height : drv->visible_area.max_y - drv->visible_area.min_y + 1;
  if (m->orientation & ORIENT_SWAPXY) std::swap(shown_width, shown_height);

  uint32_t attributes = drv->video_attributes;
  if (m->color_depth != 15 && m->color_depth != 32) attributes &= ~VIDEO_RGB_DIRECT;
  if (osd_display_open(shown_width, shown_height, m->color_depth, static_cast<int>(drv->fps), attributes,
                       m->orientation) != 0) {
    video_emulation_close();
    return 1;
  }

  m->scrbitmap = bitmap_create_depth(bitmap_width, bitmap_height, m->color_depth);
  if (m->scrbitmap == nullptr) {
    video_emulation_close();
    return 1;
  }

  // The debugger's bitmap is created under the interface's orientation. Each enter needs its
  // leave, on the failure path too.
  ui_orientation_enter();
  if (debugger_on) {
    m->debug_bitmap = bitmap_create_depth(run_options.debugger_width, run_options.debugger_height, m->color_depth);
    if (m->debug_bitmap == nullptr) {
      ui_orientation_leave();
      video_emulation_close();
      return 1;
    }
  }
  ui_orientation_leave();

  visible_area_define(drv->visible_area.min_x, drv->visible_area.max_x, drv->visible_area.min_y,
                      drv->visible_area.max_y);

  if (drv->video_attributes & VIDEO_BUFFERS_SPRITERAM) {
    // A size of zero is only logged: the start goes on and the buffer pointers stay null.
    if (spriteram_size != 0) {
      buffered_spriteram = alloc_spriteram(spriteram_size, "buffered_spriteram");
      if (buffered_spriteram == nullptr) {
        video_emulation_close();
        return 1;
      }
      if (spriteram_2_size != 0) {
        buffered_spriteram_2 = alloc_spriteram(spriteram_2_size, "buffered_spriteram_2");
        if (buffered_spriteram_2 == nullptr) {
          video_emulation_close();
          return 1;
        }
      }
      // The wider pointers are views of the same bytes, so only the two byte pointers own memory.
      buffered_spriteram16 = reinterpret_cast<uint16_t*>(buffered_spriteram);
      buffered_spriteram32 = reinterpret_cast<uint32_t*>(buffered_spriteram);
      buffered_spriteram16_2 = reinterpret_cast<uint16_t*>(buffered_spriteram_2);
      buffered_spriteram32_2 = reinterpret_cast<uint32_t*>(buffered_spriteram_2);
    } else {
      errorlog_printf("vh_open():  Video buffers spriteram but spriteram_size is 0\n");
    }
  }

  m->uifont = ui_font_create();
  if (m->uifont == nullptr) {
    video_emulation_close();
    return 1;
  }

  if (palette_build_pens() != 0) {
    video_emulation_close();
    return 1;
  }

  shadow_mark_flag = 0;
  led_state = 0;
  return 0;
}

// Also serves as the undo for a vh_open that stopped halfway, so it must cope with parts that were
// never created. Pointers are nulled as they are released.
void video_emulation_close() {
  MachineRuntime* m = Machine;
  for (GfxSet*& g : m->gfx) {
    gfxset_free(g);
    g = nullptr;
  }
  if (m->uifont != nullptr) gfxset_free(m->uifont);
  m->uifont = nullptr;
  if (m->debugger_font != nullptr) gfxset_free(m->debugger_font);
  m->debugger_font = nullptr;
  osd_display_close();
  if (m->scrbitmap != nullptr) bitmap_destroy(m->scrbitmap);
  m->scrbitmap = nullptr;
  // It may point at the bitmap just destroyed.
  frame_bitmap = nullptr;
  if (m->debug_bitmap != nullptr) osd_release_bitmap(m->debug_bitmap);
  m->debug_bitmap = nullptr;
  palette_close();
  // Reads the attributes through Machine->drv, so the buffers are freed only while that is still
  // set; game_session_run clears it after shutdown. Deleting a null buffer is harmless.
  if (m->drv != nullptr && (m->drv->video_attributes & VIDEO_BUFFERS_SPRITERAM)) {
    delete[] buffered_spriteram;
    delete[] buffered_spriteram_2;
    buffered_spriteram = buffered_spriteram_2 = nullptr;
    buffered_spriteram16 = buffered_spriteram16_2 = nullptr;
    buffered_spriteram32 = buffered_spriteram32_2 = nullptr;
  }
}

// Returns 1 only when video or sound cannot start, and then undoes the steps already taken in
// reverse order. A user who declines a start screen gets 0, like a normal end.
int machine_emulation_run() {
  MachineRuntime* m = Machine;
  const MachineDesc* drv = m->drv;

  if (vh_open() != 0) {
    startup_message("Unable to start video emulation\n");
    return 1;
  }
  tilelayers_open();
  if (drv->on_video_start != nullptr && drv->on_video_start() != 0) {
    startup_message("Unable to start video emulation\n");
    tilelayers_close();
    video_emulation_close();
    return 1;
  }
  if (sndintrf_start() != 0) {
    startup_message("Unable to start audio emulation\n");
    if (drv->on_video_stop != nullptr) drv->on_video_stop();
    tilelayers_close();
    video_emulation_close();
    return 1;
  }

  cpu_register_time_state();
  // Chosen once for the whole run: artwork that is present by now makes its screen the displayed
  // bitmap.
  frame_bitmap = (backdrop_art != nullptr || overlay_art != nullptr) ? art_screen : m->scrbitmap;

  // Graphics decoding and the driver's video start are done with these regions by now. Filling
  // them before the release, with the same seed each run, makes a pointer kept into them read
  // repeatable garbage rather than plausible old data.
  std::minstd_rand random(12345);
  for (RegionSlot& slot : m->memory_region) {
    if ((slot.flags & REGIONFLAG_DISPOSE) == 0 || slot.base == nullptr) continue;
    for (uint32_t i = 0; i < slot.length; i++) slot.base[i] = static_cast<uint8_t>(random());
    delete[] slot.base;
    slot.base = nullptr;
  }

  // Declining the disclaimer skips the warnings screen as well.
  const bool declined = (!game_cfg_found && ui_disclaimer_screen(frame_bitmap) != 0) ||
                        ui_warnings_screen(frame_bitmap) != 0;
  if (!declined) {
    ui_state_init();
    // Written to run_options itself, so that the stop after the run makes the same choice as the
    // start.
    if (m->gamedrv->rom == nullptr) run_options.cheat = 0;
    if (run_options.cheat) cheat_engine_start();

    // An NVRAM file that is there but cannot be read is kept as it is.
    bool keep_nvram = false;
    if (drv->on_nvram != nullptr) {
      FakeFileHandle* f = user_file_open_read(m->gamedrv->name, nullptr, HOSTFILE_NVRAM, &keep_nvram);
      // The second argument is 0 for loading and 1 for saving. The handler is also called with a
      // null file.
      drv->on_nvram(f, 0);
      if (f != nullptr) user_file_close_read(f, &keep_nvram);
    }

    osd_run_loop_enter();
    cpu_run_machine();
    osd_run_loop_leave();

    // The handler runs even without a file, for what it keeps elsewhere
    // (the Neo-Geo's memory card).
    if (drv->on_nvram != nullptr) {
      const std::string shown = std::string(m->gamedrv->name) + ".nv";
      FakeFileHandle* f =
          keep_nvram ? nullptr : user_file_open_write(m->gamedrv->name, nullptr, HOSTFILE_NVRAM, shown.c_str());
      drv->on_nvram(f, 1);
      if (f != nullptr) user_file_close_write(f, shown.c_str());
    }
    if (run_options.cheat) cheat_engine_stop();
    // Reached only if the game was started, so declining writes no configuration.
    game_cfg_save();
  }

  // From here on both paths meet; teardown runs against the order of the start.
  sndintrf_stop();
  if (drv->on_video_stop != nullptr) drv->on_video_stop();
  artwork_close();
  tilelayers_close();
  video_emulation_close();
  return 0;
}

// Expects a successful machine_emulation_init and a finished run, whose video and sound are
// already closed.
void machine_emulation_shutdown() {
  memory_shutdown();
  mem_region_free_all();
  cpu_exit_all();
  free_ports();
  code_table_free();
  ui_strings_free();
  state_save_registry_clear();
}

// ---- once per frame

int screen_frame_update() {
  sndintrf_update();
  // Only drawing is left out on a skipped frame; sound, interface and presentation go on.
  if (!osd_frame_skipped()) screen_redraw();
  // A nonzero result ends the frame at once with 1, without presenting it or calling the driver's
  // end-of-frame hook.
  if (ui_frame_update(frame_bitmap) != 0) return 1;
  host_frame_present();
  if (Machine->drv->on_frame_end != nullptr) Machine->drv->on_frame_end();
  return 0;
}

void screen_redraw() {
  MachineRuntime* m = Machine;
  // The corners are inclusive, so the last column is the start plus the width minus 1.
  if (full_refresh_pending)
    osd_dirty_rect(m->uixmin, m->uiymin, m->uixmin + m->uiwidth - 1, m->uiymin + m->uiheight - 1);
  if (m->drv->on_video_update != nullptr) m->drv->on_video_update(m->scrbitmap, full_refresh_pending);
  if (backdrop_art != nullptr || overlay_art != nullptr) artwork_apply(art_screen, m->scrbitmap, full_refresh_pending);
  // Cleared only after the driver and the artwork have both been given the flag.
  full_refresh_pending = 0;
}

void screen_mark_full_redraw() { full_refresh_pending = 1; }

void host_frame_present() { osd_frame_update(frame_bitmap, Machine->debug_bitmap, led_state); }

int hiscore_files_allowed() {
  // Recorded or replayed input and used cheats each rule the files out.
  if (input_record_file != nullptr || input_playback_file != nullptr || cheat_was_used) return 0;
  return 1;
}

void led_state_set(int bit, int on) {
  // led_state has 32 bits, and a shift outside 0 to 31 would be undefined.
  if (bit < 0 || bit > 31) return;
  if (on)
    led_state |= 1u << bit;
  else
    led_state &= ~(1u << bit);
}

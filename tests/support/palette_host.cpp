/*
 * Redirects the palette code's host calls to two functions that record into one file-wide State.
 * PaletteHostFake creates that State and installs the functions, and its destructor undoes both;
 * the functions carry no context pointer, so one fake may live at a time. NumberedPalette holds
 * such a fake and opens a whole palette on top of it.
 */
#include "support/palette_host.h"

#include <cstring>

#include "machine.h"
#include "msdos/frame.h"
#include "state.h"
#include "video/palette.h"

namespace vorn_test {

namespace {

struct State {
  bool fail = false;
  bool own_components = false;
  uint32_t components[3] = {};
  std::vector<PaletteSetup> setups;
  std::vector<PenChange> pens;
};
State* state;

// The set-up is recorded before the failure check, so a refused one still shows in setups().
// Without a palette the recorded colours stay empty.
int setup_palette(int count, const uint8_t* palette, uint32_t* components, const uint8_t*, uint32_t*) {
  PaletteSetup s{count, {}, components != nullptr};
  if (palette != nullptr && count > 0) s.colours.assign(palette, palette + 3 * count);
  state->setups.push_back(std::move(s));
  if (state->fail) return 1;
  if (components != nullptr) {
    static const uint32_t k15[3] = {0x7c00, 0x03e0, 0x001f};
    static const uint32_t k32[3] = {0xff0000, 0x00ff00, 0x0000ff};
    // Components from set_components win over the screen depth; with no Machine the 15-bit ones
    // are used.
    const uint32_t* k = state->own_components                           ? state->components
                        : (Machine != nullptr && Machine->color_depth == 32) ? k32
                                                                             : k15;
    std::memcpy(components, k, sizeof state->components);
  }
  return 0;
}

void modify_pen(int pen, uint8_t r, uint8_t g, uint8_t b) { state->pens.push_back({pen, r, g, b}); }

const PaletteHostCalls fake_calls = {setup_palette, modify_pen};

}  // namespace

PaletteHostFake::PaletteHostFake() {
  state = new State;
  palette_host_calls_override(&fake_calls);
}

PaletteHostFake::~PaletteHostFake() {
  // Uninstalled before the state is deleted, so no host call can reach freed memory.
  palette_host_calls_override(nullptr);
  delete state;
  state = nullptr;
}

void PaletteHostFake::fail_setup(bool fail) { state->fail = fail; }

void PaletteHostFake::set_components(uint32_t red, uint32_t green, uint32_t blue) {
  state->own_components = true;
  state->components[0] = red;
  state->components[1] = green;
  state->components[2] = blue;
}

const std::vector<PaletteSetup>& PaletteHostFake::setups() const { return state->setups; }
const std::vector<PenChange>& PaletteHostFake::pens() const { return state->pens; }

void PaletteHostFake::clear() {
  state->setups.clear();
  state->pens.clear();
}

// Entry 0x123 gives red 3 * 17 = 51, green 34 and blue 17. Colours are distinct for 4096 entries;
// entry 0x1000 repeats entry 0.
void numbered_colour(int entry, uint8_t* r, uint8_t* g, uint8_t* b) {
  *r = static_cast<uint8_t>((entry & 0xf) * 17);
  *g = static_cast<uint8_t>(((entry >> 4) & 0xf) * 17);
  *b = static_cast<uint8_t>(((entry >> 8) & 0xf) * 17);
}

// Machine and its drv must be set beforehand. host_ is constructed before this body runs, so
// palette_open already talks to the fake.
NumberedPalette::NumberedPalette() {
  state_save_registry_clear();
  if (palette_open() != 0) return;
  if (palette_build_pens() != 0) return;
  for (int i = 0; i < Machine->drv->total_colors; i++) {
    uint8_t r, g, b;
    numbered_colour(i, &r, &g, &b);
    palette_set_color(i, r, g, b);
  }
  ok_ = true;
}

NumberedPalette::~NumberedPalette() {
  palette_close();
  state_save_registry_clear();
}

}  // namespace vorn_test

// A recording stand-in for the host palette.  While it lives,
// osd_setup_palette and osd_modify_pen reach it instead of the display's pen
// tables: set-ups and pen changes are recorded, and direct-colour set-ups get
// the components of a 15-bit (0x7C00, 0x03E0, 0x001F) or, on a 32-bit screen
// (Machine->color_depth), a 32-bit host (0xFF0000, 0xFF00, 0xFF).
//
//   vorn_test::PaletteHostFake host;
//   palette_open();
//   palette_build_pens();
//   palette_set_color(3, 1, 2, 3);
//   host.pens().back();             // {3, 1, 2, 3}
#pragma once

#include <cstdint>
#include <vector>

namespace vorn_test {

struct PenChange {
  int pen;
  uint8_t r, g, b;
  bool operator==(const PenChange&) const = default;
};

struct PaletteSetup {
  int count;
  std::vector<uint8_t> colours;  // count x r, g, b as given
  bool components;               // a component output was given
};

class PaletteHostFake {
 public:
  PaletteHostFake();
  ~PaletteHostFake();
  PaletteHostFake(const PaletteHostFake&) = delete;
  PaletteHostFake& operator=(const PaletteHostFake&) = delete;

  // The next set-ups answer 1 (out of memory).
  void fail_setup(bool fail);
  // Components to answer instead of the screen depth's.
  void set_components(uint32_t red, uint32_t green, uint32_t blue);

  const std::vector<PaletteSetup>& setups() const;
  const std::vector<PenChange>& pens() const;
  void clear();
};

// A colour that names its entry: 4 bits per gun from the entry number, red
// from the lowest nibble, each gun nibble x 17.
void numbered_colour(int entry, uint8_t* r, uint8_t* g, uint8_t* b);

// The palette of the machine in Machine, opened and built through a
// PaletteHostFake, every base colour set to numbered_colour; closed (and
// the save-state registry cleared) when it ends.
class NumberedPalette {
 public:
  NumberedPalette();
  ~NumberedPalette();
  NumberedPalette(const NumberedPalette&) = delete;
  NumberedPalette& operator=(const NumberedPalette&) = delete;
  bool ok() const { return ok_; }
  PaletteHostFake& host() { return host_; }

 private:
  PaletteHostFake host_;
  bool ok_ = false;
};

}  // namespace vorn_test

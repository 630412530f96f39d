/*
 * Answers simulated interrupt 0x10 calls and conventional-memory reads from one shared state,
 * which tests or setup code fill through vbios_setup. Mode sets store the line length and pixel
 * size that function 0x4F06 later reports, while 0x4F07 is passed on to the screen's display
 * start.
 */
#include "vbios.h"

#include <algorithm>
#include <cstring>

#include "screen.h"

namespace {

struct Bios {
  VideoBiosSetup setup;
  std::vector<VbiosCall> log;
  int line_pixels = 640;
  int bytes_per_pixel = 2;
};
Bios bios;

constexpr uint16_t kVesaOk = 0x004f;
constexpr uint16_t kVesaFailed = 0x014f;

void line_length(RealModeRegs& r) {
  if (!bios.setup.line_length) {
    r.ax = kVesaFailed;
    return;
  }
  const uint8_t bl = r.bx & 0xff;
  // BL = 0 sets the length from CX and BL = 1 only reads it. Both answer with bytes in BX and
  // pixels in CX: 1024 pixels of 2 bytes give BX = 2048.
  if (bl == 0) {
    bios.line_pixels = r.cx;
  } else if (bl != 1) {
    r.ax = kVesaFailed;
    return;
  }
  r.ax = kVesaOk;
  r.bx = static_cast<uint16_t>(bios.line_pixels * bios.bytes_per_pixel);
  r.cx = static_cast<uint16_t>(bios.line_pixels);
}

}  // namespace

void vbios_int10(RealModeRegs& regs) {
  // Both copies start as the caller's registers; only out is changed, so the log keeps the
  // original input.
  VbiosCall call{regs, regs};
  RealModeRegs& r = call.out;
  switch (r.ax) {
    case 0x4f06: line_length(r); break;
    case 0x4f07:
      if ((r.bx & 0xff) == 0x00 || (r.bx & 0xff) == 0x80) {
        screen_set_display_start(r.cx, r.dx);
        r.ax = kVesaOk;
      } else {
        r.ax = kVesaFailed;
      }
      break;
    case 0xa012:
      // Without a Mach64, AX stays 0xa012, so its non-zero AH tells the caller that nothing
      // answered.
      if (bios.setup.mach64) {
        r.ax = 0x0012;
        r.cx = bios.setup.mach64_block;
        r.dx = bios.setup.mach64_base;
      }
      break;
    default: break;  // an unknown function leaves the registers alone
  }
  regs = r;
  bios.log.push_back(call);
}

void dos_memory_get(uint32_t address, size_t size, void* destination) {
  uint8_t* out = static_cast<uint8_t*>(destination);
  std::memset(out, 0, size);
  const std::vector<uint8_t>& image = bios.setup.image;
  const uint64_t start = address, end = static_cast<uint64_t>(address) + size;
  const uint64_t image_start = VIDEO_BIOS_ADDRESS;
  const uint64_t image_end = image_start + std::min(image.size(), VIDEO_BIOS_SIZE);
  // Only the overlap with the image is copied. Reading 0x20 bytes at 0xbfff0 from a full image
  // leaves 16 zeros, then the image's first 16 bytes.
  const uint64_t from = std::max(start, image_start), to = std::min(end, image_end);
  if (from < to) std::memcpy(out + (from - start), image.data() + (from - image_start), to - from);
}

const std::vector<VbiosCall>& vbios_log() { return bios.log; }
void vbios_log_clear() { bios.log.clear(); }

void vbios_setup(const VideoBiosSetup& setup) { bios.setup = setup; }

void vbios_reset() { bios = Bios{}; }

int vbios_line_pixels() { return bios.line_pixels; }

void vbios_set_mode_line(int pixels, int bytes_per_pixel) {
  bios.line_pixels = pixels;
  bios.bytes_per_pixel = bytes_per_pixel;
}

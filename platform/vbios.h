// The video BIOS as the DPMI host reaches it: real-mode interrupt 0x10 (VESA
// functions 0x4F06 logical line length and 0x4F07 display start, the Mach64
// I/O-base query 0xA012) and the BIOS image in conventional memory at
// 0xc0000.  Every call is recorded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct RealModeRegs {
  uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
  bool operator==(const RealModeRegs&) const = default;
};

// Real-mode interrupt 0x10: registers in, registers out.
void vbios_int10(RealModeRegs& regs);

// Copies bytes of conventional memory; only the video BIOS (0xc0000 to
// 0xc7fff) holds anything, the rest reads as zeros.
void dos_memory_get(uint32_t address, size_t size, void* destination);

constexpr uint32_t VIDEO_BIOS_ADDRESS = 0xc0000;
constexpr size_t VIDEO_BIOS_SIZE = 0x8000;

struct VbiosCall {
  RealModeRegs in, out;
};
const std::vector<VbiosCall>& vbios_log();
void vbios_log_clear();

// The card's answers.
struct VideoBiosSetup {
  bool line_length = true;    // 0x4F06 is supported
  bool mach64 = false;        // 0xA012 answers (AH = 0)
  uint16_t mach64_block = 1;  // CX of the answer: non-zero = block I/O
  uint16_t mach64_base = 0;   // DX of the answer
  std::vector<uint8_t> image; // the BIOS image, up to 32 KB (empty = zeros)
};
void vbios_setup(const VideoBiosSetup& setup);
void vbios_reset();

// The logical line length the BIOS reports, in pixels (set by every mode set
// and by 0x4F06 with BL = 0).
int vbios_line_pixels();
void vbios_set_mode_line(int pixels, int bytes_per_pixel);

// Assembles a Z80 source with z80asm (Debian package z80asm) for tests that
// run a synthetic program ROM.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vorn_test {

bool have_z80asm();
// Assembles source into dir/prog.bin and reads it into image; false with the
// assembler's messages in log.
bool z80asm_assemble(const std::string& source, const std::string& dir, std::vector<uint8_t>& image,
                     std::string& log);

}  // namespace vorn_test

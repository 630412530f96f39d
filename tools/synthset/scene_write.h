// An entry of the write tables that the synthetic sets' 68000 programs
// play: at frame `frame`, `value` is written to `address`.  In ROM an entry
// is 8 bytes, big-endian: frame, address, value; frame 0xffff ends a table.
#pragma once

#include <cstdint>

namespace synthset {

struct SceneWrite {
  uint16_t frame;
  uint32_t address;
  uint16_t value;
};

}  // namespace synthset

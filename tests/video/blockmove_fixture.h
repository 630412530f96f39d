// Ground for the block-move and drawing-core tests: the shared tables the
// family reads (shadow map, pen actions, alpha rows) owned by a scope, and
// a naive drawer written from the family's geometry and rule tables.
#pragma once

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "video/alpha.h"
#include "video/blockmove.h"
#include "video/palette.h"

namespace vorn_test {

// Installs a shadow map, a pen-action table and alpha rows of its own and
// puts the previous ones back when it goes.
class BlockMoveTables {
 public:
  explicit BlockMoveTables(int entries = 4000) : shadow(65536), saved_entries_(palette_entries) {
    saved_map_ = shadow_pen_map;
    saved_source_ = alpha_source_row;
    saved_dest_ = alpha_dest_row;
    std::memcpy(saved_actions_, pen_action_table, sizeof saved_actions_);
    // Shadow pens up to 5000: some lie past the 4000 entries and are not looked up again.
    for (size_t i = 0; i < shadow.size(); i++) shadow[i] = static_cast<uint16_t>((i * 7919 + 13) % 5000);
    shadow_pen_map = shadow.data();
    palette_entries = entries;
    for (int i = 0; i < 256; i++) {
      source_row[i] = static_cast<uint8_t>(i * 3 + 1);
      dest_row[i] = static_cast<uint8_t>(i * 5 + 2);
    }
    alpha_source_row = source_row;
    alpha_dest_row = dest_row;
    std::memset(pen_action_table, 0, sizeof saved_actions_);
    priority_or_value = 0x1f;
    shadow_mark_flag = 0;
  }
  ~BlockMoveTables() {
    shadow_pen_map = saved_map_;
    palette_entries = saved_entries_;
    alpha_source_row = saved_source_;
    alpha_dest_row = saved_dest_;
    std::memcpy(pen_action_table, saved_actions_, sizeof saved_actions_);
    shadow_mark_flag = 0;
  }
  BlockMoveTables(const BlockMoveTables&) = delete;
  BlockMoveTables& operator=(const BlockMoveTables&) = delete;

  std::vector<uint16_t> shadow;
  uint8_t source_row[256];
  uint8_t dest_row[256];

 private:
  int saved_entries_;
  uint16_t* saved_map_;
  const uint8_t* saved_source_;
  const uint8_t* saved_dest_;
  uint8_t saved_actions_[256];
};

// One block move as the family's arguments describe it, with the element's
// pens and the rectangle's destination and priority bytes held as plain
// values (8 or 16 significant bits).
struct BlockMoveScene {
  int depth = 8;  // 8, 16 or 32
  BlockMoveRule rule = BlockMoveRule::opaque;
  SourceForm form = SourceForm::b8;
  DestWalk walk = DestWalk::rows;
  bool pri = false;
  int src_width = 1, src_height = 1;
  int left_skip = 0, top_skip = 0, flip_x = 0, flip_y = 0;
  int dest_width = 1, dest_height = 1;
  std::vector<uint8_t> pens;  // element pixel (x, y) at y * src_width + x, unmirrored
  std::vector<uint32_t> colour_pens;
  int colour_base = 0;
  uint32_t pri_mask = 0;
  std::vector<uint16_t> game_colours;
  uint32_t pen_arg = 0;
  int alpha_pen = 0;
};

// The value of the reference's shadow map read: the map holds the index.
inline uint32_t reference_shadow(uint32_t v) {
  return shadow_pen_map != nullptr && v < static_cast<uint32_t>(palette_entries) ? shadow_pen_map[v] : v;
}

// 15/16 bits: three 5-bit channels, the sum cut to 16 bits; 32 bits: three
// 8-bit channels, bits 24-31 ignored, the 32-bit sum unclamped.
inline uint32_t reference_blend(uint32_t v, uint32_t d, int depth = 16) {
  const int bits = depth == 32 ? 8 : 5;
  const uint32_t field = (1u << bits) - 1;
  auto channels = [&](const uint8_t* row, uint32_t c) {
    uint32_t r = 0;
    for (int i = 0; i < 3; i++) r |= uint32_t(row[(c >> (i * bits)) & field]) << (i * bits);
    return r;
  };
  const uint32_t sum = channels(alpha_source_row, v) + channels(alpha_dest_row, d);
  return depth == 32 ? sum : sum & 0xffff;
}

// Applies the scene to dest and pri (row pitch `modulo`, the rectangle's
// top-left corner at index `origin`), pixel by pixel from the rule tables.
inline void reference_block_move(const BlockMoveScene& s, std::vector<uint32_t>& dest, std::vector<uint8_t>& pri,
                                 size_t origin, int modulo) {
  const uint32_t mask = s.depth == 8 ? 0xff : s.depth == 32 ? 0xffffffffu : 0xffff;
  const bool raw = block_move_rule_raw(s.rule);
  const BlockMoveRule base = block_move_rule_base(s.rule);
  auto value = [&](int p) { return raw ? uint32_t(s.colour_base + p) : s.colour_pens[p]; };
  for (int j = 0; j < s.dest_height; j++) {
    for (int i = 0; i < s.dest_width; i++) {
      const int X = s.left_skip + i, Y = s.top_skip + j;
      const int sx = s.flip_x ? s.src_width - 1 - X : X;
      const int sy = s.flip_y ? s.src_height - 1 - Y : Y;
      const int p = s.pens[size_t(sy) * s.src_width + sx];
      uint32_t& d = dest[origin + size_t(j) * modulo + i];
      uint8_t& q = pri[origin + size_t(j) * modulo + i];
      bool transparent = false;
      switch (base) {
        case BlockMoveRule::opaque: break;
        case BlockMoveRule::keymask: transparent = (s.pen_arg >> (p & 31)) & 1; break;
        case BlockMoveRule::keycolor: transparent = s.game_colours[p] == s.pen_arg; break;
        default: transparent = uint32_t(p) == s.pen_arg; break;
      }
      if (transparent) continue;
      int action = 1;
      if (base == BlockMoveRule::penaction) action = pen_action_table[p];
      if (action == 2) {
        if (!s.pri) {
          d = reference_shadow(d) & mask;
        } else {
          if (!((s.pri_mask >> (q & 31)) & 1)) {
            const uint32_t once = reference_shadow(d);
            d = ((q & 0x80) ? reference_shadow(once) : once) & mask;
          }
          q = uint8_t((q & 0x7f) | (shadow_mark_flag ? 0 : 0x80));
        }
        continue;
      }
      if (action != 1) continue;
      uint32_t v = value(p);
      if (base == BlockMoveRule::or_) v = d | v;
      if (base == BlockMoveRule::alpha) v = reference_blend(v, d, s.depth);
      if (base == BlockMoveRule::alphapen && p == s.alpha_pen) v = reference_blend(value(s.alpha_pen), d, s.depth);
      if (!s.pri) {
        d = v & mask;
      } else {
        if (!((s.pri_mask >> (q & 31)) & 1)) d = ((q & 0x80) ? reference_shadow(v) : v) & mask;
        q = uint8_t((q & 0x7f) | 0x1f);
      }
    }
  }
}

// Stores the element's pens in the set layout of a form and walk: lines
// `modulo` bytes apart, rows of the element (rows walk) or its columns
// (cols walk), two pens a byte in p4.
inline std::vector<uint8_t> element_bytes(const BlockMoveScene& s, int modulo) {
  const bool cols = s.walk == DestWalk::cols;
  const int lines = cols ? s.src_width : s.src_height;
  const int per_line = cols ? s.src_height : s.src_width;
  const int line_bytes = s.form == SourceForm::p4 ? (per_line + 1) / 2 : per_line;
  std::vector<uint8_t> bytes(size_t(lines - 1) * modulo + line_bytes, 0xee);
  for (int l = 0; l < lines; l++) {
    uint8_t* line = bytes.data() + size_t(l) * modulo;
    if (s.form == SourceForm::p4) std::memset(line, 0, size_t(line_bytes));
    for (int k = 0; k < per_line; k++) {
      const int x = cols ? l : k, y = cols ? k : l;
      const uint8_t p = s.pens[size_t(y) * s.src_width + x];
      if (s.form == SourceForm::p4) line[k / 2] |= (k & 1) ? uint8_t(p << 4) : p;
      else line[k] = p;
    }
  }
  return bytes;
}

}  // namespace vorn_test

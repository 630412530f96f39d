// Records the calls that reach the drawing front ends (drawgfx, pdrawgfx,
// pdrawgfx_rawmask) and the current box_fill while it is alive, in order.
// By default the calls are only recorded; draw_through also draws them.
//
//   vorn_test::DrawRecorder rec;
//   screen_update(bitmap);
//   EXPECT_EQ(rec.calls().size(), 3u);
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "video/drawgfx.h"
#include "video/pixel.h"

namespace vorn_test {

struct BoxFillCall {
  HostBitmap* bitmap;
  int x, y, width, height;
  uint32_t pen;
};

// One recorded call: a front-end call, or a box fill when is_box.
struct RecordedDraw {
  bool is_box;
  DrawgfxCall draw;  // valid unless is_box
  BoxFillCall box;   // valid when is_box
};

class DrawRecorder {
 public:
  explicit DrawRecorder(bool draw_through = false);
  ~DrawRecorder();
  DrawRecorder(const DrawRecorder&) = delete;
  DrawRecorder& operator=(const DrawRecorder&) = delete;

  const std::vector<RecordedDraw>& calls() const { return calls_; }
  // The front-end calls only.
  std::vector<DrawgfxCall> draws() const;
  std::vector<BoxFillCall> boxes() const;
  // The characters drawn, as text by screen row (y) from left to right;
  // characters further apart than font_width show a '|' between them.
  std::map<int, std::string> text_rows(int font_width) const;
  void clear() { calls_.clear(); }

 private:
  static bool on_draw(const DrawgfxCall& call);
  static void on_box(HostBitmap* bitmap, int x, int y, int width, int height, uint32_t pen);

  bool draw_through_;
  std::vector<RecordedDraw> calls_;
  DrawgfxHook saved_hook_;
  BoxFillFn saved_box_;
  DrawRecorder* saved_active_;
};

}  // namespace vorn_test

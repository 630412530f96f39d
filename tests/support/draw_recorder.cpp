/*
 * Captures sprite and box drawing by taking over the drawgfx_hook and box_fill pointers. Both
 * callbacks append to the active recorder's single list, so draws and boxes keep their relative
 * order, and the queries filter that list. Recorders can nest if destroyed in reverse order, since
 * each puts back the pointers it found.
 */
#include "support/draw_recorder.h"

#include <algorithm>

namespace vorn_test {

namespace {
DrawRecorder* active;
}

DrawRecorder::DrawRecorder(bool draw_through)
    : draw_through_(draw_through), saved_hook_(drawgfx_hook), saved_box_(box_fill), saved_active_(active) {
  active = this;
  drawgfx_hook = &DrawRecorder::on_draw;
  box_fill = &DrawRecorder::on_box;
}

DrawRecorder::~DrawRecorder() {
  drawgfx_hook = saved_hook_;
  box_fill = saved_box_;
  active = saved_active_;
}

std::vector<DrawgfxCall> DrawRecorder::draws() const {
  std::vector<DrawgfxCall> out;
  for (const RecordedDraw& r : calls_)
    if (!r.is_box) out.push_back(r.draw);
  return out;
}

// Groups draws by y and reads each code as a character, left to right. With width 8, A at 0, B at
// 8 and C at 24 give "AB|C"; overlapping glyphs are split by a bar too.
std::map<int, std::string> DrawRecorder::text_rows(int font_width) const {
  std::map<int, std::vector<const DrawgfxCall*>> rows;
  for (const RecordedDraw& r : calls_)
    if (!r.is_box) rows[r.draw.y].push_back(&r.draw);
  std::map<int, std::string> out;
  for (auto& [y, row] : rows) {
    // Stable, so draws at the same x keep their call order.
    std::stable_sort(row.begin(), row.end(), [](const DrawgfxCall* a, const DrawgfxCall* b) { return a->x < b->x; });
    std::string& text = out[y];
    for (size_t i = 0; i < row.size(); ++i) {
      if (i > 0 && row[i]->x != row[i - 1]->x + font_width) text += '|';
      text += char(row[i]->code);
    }
  }
  return out;
}

std::vector<BoxFillCall> DrawRecorder::boxes() const {
  std::vector<BoxFillCall> out;
  for (const RecordedDraw& r : calls_)
    if (r.is_box) out.push_back(r.box);
  return out;
}

bool DrawRecorder::on_draw(const DrawgfxCall& call) {
  active->calls_.push_back({false, call, {}});
  // The saved hook is not called, even when drawing through; on_box() does call the saved box
  // function.
  return !active->draw_through_;
}

void DrawRecorder::on_box(HostBitmap* bitmap, int x, int y, int width, int height, uint32_t pen) {
  active->calls_.push_back({true, {}, {bitmap, x, y, width, height, pen}});
  if (active->draw_through_ && active->saved_box_ != nullptr) active->saved_box_(bitmap, x, y, width, height, pen);
}

}  // namespace vorn_test

// The common ground of the screen and page tests: the input fixture's fake
// keyboard behind the real host input layer, a headless host whose frames
// (host_frame_present) move a key script on, the UI font on a 320 x 224 UI
// area, and a recorder of what is drawn.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/input/input_fixture.h"
#include "msdos/host.h"
#include "support/draw_recorder.h"
#include "support/headless_host.h"
#include "support/key_script.h"
#include "ui/ui_draw.h"
#include "video/gfx.h"

namespace vorn_test {

class UiPageTest : public InputTest {
 protected:
  void SetUp() override {
    host_ = std::make_unique<HeadlessHost>();
    host_->answer_startup_screens(false);
    host_input_override(&host_input_ops);  // the fake library's keys, not the host's own
    InputTest::SetUp();
    Machine->uiwidth = 320;
    Machine->uiheight = 224;
    font_ = ui_font_create();
    ASSERT_NE(font_, nullptr);
    Machine->uifont = font_;
    ui_orientation_enter();  // keeps the recorder's box_fill in place
    rec_ = std::make_unique<DrawRecorder>();
  }
  void TearDown() override {
    script_.reset();
    rec_.reset();
    ui_orientation_leave();
    Machine->uifont = nullptr;
    gfxset_free(font_);
    InputTest::TearDown();
    host_.reset();
  }

  // Keys per host frame from now on (frame 0 is held at once).
  void script(std::vector<std::vector<int>> frames) {
    script_.reset();
    script_ = std::make_unique<KeyScript>(lib_, *host_, std::move(frames));
  }
  int script_frames() const { return script_ ? script_->frames() : 0; }

  // One frame of a page with the key held (0: none), then the key let go.
  template <typename Page>
  int frame(Page page, int state, int library_key = 0) {
    rec_->clear();
    if (library_key != 0) hold(library_key);
    const int next = page(nullptr, state);
    if (library_key != 0) {
      release(library_key);
      for (int type = IPT_UI_CONFIGURE; type <= static_cast<int>(IPT_UI_WATCH_VALUE); type++) ui_key_down_once(type);
    }
    return next;
  }

  // The text drawn, one string per row of characters from the top; glyphs
  // further apart than a cell are joined with a '|'.
  std::vector<std::string> rows() const {
    std::map<int, std::vector<std::pair<int, char>>> by_y;
    for (const DrawgfxCall& d : rec_->draws()) by_y[d.y].push_back({d.x, static_cast<char>(d.code)});
    std::vector<std::string> out;
    for (auto& [y, glyphs] : by_y) {
      std::stable_sort(glyphs.begin(), glyphs.end(), [](auto& a, auto& b) { return a.first < b.first; });
      std::string s;
      for (size_t i = 0; i < glyphs.size(); i++) {
        if (i > 0 && glyphs[i].first != glyphs[i - 1].first + Machine->uifontwidth) s += '|';
        s += glyphs[i].second;
      }
      out.push_back(s);
    }
    return out;
  }
  bool shows(const std::string& text) const {
    for (const std::string& r : rows())
      if (r.find(text) != std::string::npos) return true;
    return false;
  }

  std::unique_ptr<HeadlessHost> host_;
  std::unique_ptr<KeyScript> script_;
  GfxSet* font_ = nullptr;
  std::unique_ptr<DrawRecorder> rec_;
};

}  // namespace vorn_test

// Common ground of the UI tests driven by key scripts: the headless host
// whose frames advance the script, the scripted input library, the UI font
// on a 320 x 224 UI area, and the front-end call recorder.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "core/input/input_fixture.h"
#include "msdos/host.h"
#include "osdepend.h"
#include "support/draw_recorder.h"
#include "support/headless_host.h"
#include "support/key_script.h"
#include "ui/ui_draw.h"
#include "video/gfx.h"

namespace vorn_test {

class UiKeyTest : public InputTest {
 protected:
  void SetUp() override {
    host_ = std::make_unique<HeadlessHost>();
    host_input_override(nullptr);  // keys from the scripted library
    InputTest::SetUp();
    game_.machine.fps = 60;
    Machine->uixmin = 0;
    Machine->uiymin = 0;
    Machine->uiwidth = 320;
    Machine->uiheight = 224;
    font_ = ui_font_create();
    ASSERT_NE(font_, nullptr);
    Machine->uifont = font_;
  }
  void TearDown() override {
    script_.reset();
    stop_recording();
    Machine->uifont = nullptr;
    gfxset_free(font_);
    osd_quit_requested = 0;
    InputTest::TearDown();
    host_.reset();
  }
  // Keys per host frame; frame 0 is held until the first frame is shown.
  void keys(std::vector<std::vector<int>> frames) {
    script_.reset();  // its end lets go of the host's frame hook
    script_ = std::make_unique<KeyScript>(lib_, *host_, std::move(frames));
  }
  // Records the front-end calls; inside one orientation nesting, which
  // keeps the recorder's box fill in place.
  void record() {
    stop_recording();
    ui_orientation_enter();
    rec_ = std::make_unique<DrawRecorder>();
  }
  void stop_recording() {
    if (rec_ == nullptr) return;
    rec_.reset();
    ui_orientation_leave();
  }

  std::unique_ptr<HeadlessHost> host_;
  std::unique_ptr<KeyScript> script_;
  std::unique_ptr<DrawRecorder> rec_;
  GfxSet* font_ = nullptr;
};

}  // namespace vorn_test

/*
 * Plays a list of key sets on the fake library, one set per shown frame, with the host's frame
 * hook calling advance.
 */
#include "support/key_script.h"

#include "osdepend.h"
#include "support/headless_host.h"
#include "support/input_fake.h"

namespace vorn_test {

KeyScript::KeyScript(FakeInputLibrary& lib, HeadlessHost& host, std::vector<std::vector<int>> frames)
    : lib_(lib), host_(host), frames_(std::move(frames)) {
  hold(0);
  host_.on_frame([this] { advance(); });
}

KeyScript::~KeyScript() {
  // The hook captures this object, so it must be removed before the object goes.
  host_.on_frame(nullptr);
  lib_.release_all();
}

void KeyScript::advance() {
  step_++;
  // With two sets, the second advance releases everything and requests the quit.
  if (step_ >= static_cast<int>(frames_.size())) {
    lib_.release_all();
    osd_quit_requested = 1;
    return;
  }
  hold(step_);
}

void KeyScript::hold(int step) {
  lib_.release_all();
  if (step < static_cast<int>(frames_.size()))
    for (int k : frames_[step]) lib_.key(k, true);
}

}  // namespace vorn_test

// Keys held per host frame, on a FakeInputLibrary, advanced by the headless
// host's frame update (which host_frame_present reaches), so it also drives
// the UI's modal loops.  Frame 0 holds before the first frame; after each
// frame shown the next frame's keys replace the previous ones.  When the
// script has run out the quit flag is raised.
//
//   vorn_test::KeyScript keys(lib, host, {{KEY_P}, {}, {KEY_P}});
//   ui_frame_update(bitmap);   // pauses; the loop leaves on the second P
#pragma once

#include <initializer_list>
#include <vector>

namespace vorn_test {

class FakeInputLibrary;
class HeadlessHost;

class KeyScript {
 public:
  KeyScript(FakeInputLibrary& lib, HeadlessHost& host, std::vector<std::vector<int>> frames);
  ~KeyScript();
  KeyScript(const KeyScript&) = delete;
  KeyScript& operator=(const KeyScript&) = delete;

  // Frames shown since the script started.
  int frames() const { return step_; }
  bool done() const { return step_ + 1 >= static_cast<int>(frames_.size()); }
  // Moves to the next frame's keys by hand (for frames no host update ends).
  void advance();

 private:
  void hold(int step);
  FakeInputLibrary& lib_;
  HeadlessHost& host_;
  std::vector<std::vector<int>> frames_;
  int step_ = 0;
};

}  // namespace vorn_test

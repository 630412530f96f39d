// Points Machine at a record of its own for the scope's lifetime, with the
// orientation, colour depth and video attributes the video code reads.
#pragma once

#include <cstdint>

#include "driver.h"
#include "machine.h"

namespace vorn_test {

class VideoMachineScope {
 public:
  explicit VideoMachineScope(int orientation, int depth = 16, uint32_t attributes = 0) : saved_(Machine) {
    desc.video_attributes = attributes;
    runtime.drv = &desc;
    runtime.orientation = orientation;
    runtime.color_depth = depth;
    Machine = &runtime;
  }
  ~VideoMachineScope() { Machine = saved_; }
  VideoMachineScope(const VideoMachineScope&) = delete;
  VideoMachineScope& operator=(const VideoMachineScope&) = delete;

  MachineDesc desc{};
  MachineRuntime runtime{};

 private:
  MachineRuntime* saved_;
};

}  // namespace vorn_test

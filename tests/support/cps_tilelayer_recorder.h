// Stands in for the tile layers behind the CPS video code while it lives:
// the CPS code's tile-layer calls reach it instead of the real layers and
// are recorded in order.  Creation hands out layers owned by the recorder
// (they are never drawn); a creation can be made to fail.
//
//   vorn_test::CpsTileLayerRecorder rec;
//   cps1_video_start();
//   rec.layer_of(cps_layers[1]);                 // 1
//   rec.calls_of(TileCall::MarkTile).size();
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "video/tilelayer.h"

namespace vorn_test {

struct TileCall {
  enum Kind { Create, MarkTile, MarkAll, Enable, SplitMasks, ScrollRows, ScrollX, ScrollY, Draw };
  Kind kind;
  int layer;           // recorder layer number (creation order), -1 unknown
  int a = 0, b = 0;    // offset / enable / group / row / column / count / draw flags, priority
  uint32_t front = 0, back = 0;  // split masks; scroll values go in b
  bool operator==(const TileCall&) const = default;
};

struct CreatedLayer {
  TileDescFn desc;
  TileMemoryMapFn map;
  int type, tile_width, tile_height, columns, rows;
};

class CpsTileLayerRecorder {
 public:
  CpsTileLayerRecorder();
  ~CpsTileLayerRecorder();
  CpsTileLayerRecorder(const CpsTileLayerRecorder&) = delete;
  CpsTileLayerRecorder& operator=(const CpsTileLayerRecorder&) = delete;

  // Creation number n (from 0) returns null.
  void fail_create(int n) { fail_at_ = n; }

  const std::vector<TileCall>& calls() const { return calls_; }
  std::vector<TileCall> calls_of(TileCall::Kind kind) const;
  void clear() { calls_.clear(); }

  int layer_of(const TileLayer* layer) const;
  const std::vector<CreatedLayer>& created() const { return created_; }
  // Last enable value given to a layer, -1 when none.
  int enable_of(int layer) const;
  // Offsets marked dirty in a layer, in call order.
  std::vector<int> marked_tiles(int layer) const;
  int marked_all(int layer) const;

  // The recording itself (the seam's functions reach the live recorder).
  TileLayer* on_create(TileDescFn desc, TileMemoryMapFn map, int type, int tw, int th, int cols, int rows);
  void record(TileCall call) { calls_.push_back(call); }

 private:
  std::vector<TileCall> calls_;
  std::vector<CreatedLayer> created_;
  std::vector<std::unique_ptr<TileLayer>> layers_;
  int fail_at_ = -1;
  int creations_ = 0;
};

}  // namespace vorn_test

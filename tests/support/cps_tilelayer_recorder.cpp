/*
 * Routes the CPS tile-layer operations to one live recorder through a table of free functions.
 * Each function turns its arguments into a TileCall, with the layer pointer replaced by its
 * creation number, and the queries then scan that call list in order. Clearing the list therefore
 * also resets what they report, while layers and their numbers remain.
 */
#include "support/cps_tilelayer_recorder.h"

#include "drivers/cps1/cps_video.h"

namespace vorn_test {

namespace {

// Set only while a recorder exists. The functions below use it unchecked, and a second recorder
// would take over the first one's calls, so keep one at a time.
CpsTileLayerRecorder* live = nullptr;

int number(const TileLayer* layer) { return live->layer_of(layer); }

TileLayer* create(TileDescFn desc, TileMemoryMapFn map, int type, int tw, int th, int cols, int rows) {
  return live->on_create(desc, map, type, tw, th, cols, rows);
}
void mark_tile(TileLayer* l, int offset) { live->record({TileCall::MarkTile, number(l), offset}); }
void mark_all(TileLayer* l) { live->record({TileCall::MarkAll, number(l)}); }
void enable(TileLayer* l, int e) { live->record({TileCall::Enable, number(l), e}); }
void split(TileLayer* l, int group, uint32_t front, uint32_t back) {
  // The 0 fills b, so that the masks land in front and back.
  live->record({TileCall::SplitMasks, number(l), group, 0, front, back});
}
void scroll_rows(TileLayer* l, int count) { live->record({TileCall::ScrollRows, number(l), count}); }
void scroll_x(TileLayer* l, int row, int v) { live->record({TileCall::ScrollX, number(l), row, v}); }
void scroll_y(TileLayer* l, int col, int v) { live->record({TileCall::ScrollY, number(l), col, v}); }
void draw(HostBitmap*, TileLayer* l, int flags, int priority) {
  live->record({TileCall::Draw, number(l), flags, priority});
}

// Positional: the order must match the members of CpsTileLayerOps.
constexpr CpsTileLayerOps recording_ops = {create, mark_tile, mark_all, enable, split,
                                           scroll_rows, scroll_x, scroll_y, draw};

}  // namespace

CpsTileLayerRecorder::CpsTileLayerRecorder() {
  live = this;
  cps_tilelayer_ops = recording_ops;
}

CpsTileLayerRecorder::~CpsTileLayerRecorder() {
  cps_tilelayer_ops = cps_tilelayer_real_ops;
  // The layers are freed with layers_ after this body, so pointers to them are cleared from
  // cps_layers while layer_of() can still recognise them; other pointers stay.
  for (TileLayer*& l : cps_layers)
    if (layer_of(l) >= 0) l = nullptr;
  live = nullptr;
}

TileLayer* CpsTileLayerRecorder::on_create(TileDescFn desc, TileMemoryMapFn map, int type, int tw, int th, int cols,
                                           int rows) {
  // Failed creations count too, but get no layer number and no record: with fail_create(1), the
  // third creation becomes layer 1. The default -1 never matches.
  if (creations_++ == fail_at_) return nullptr;
  created_.push_back({desc, map, type, tw, th, cols, rows});
  layers_.push_back(std::make_unique<TileLayer>());
  record({TileCall::Create, int(layers_.size()) - 1});
  // Each layer is its own allocation, so this pointer stays valid when layers_ grows.
  return layers_.back().get();
}

std::vector<TileCall> CpsTileLayerRecorder::calls_of(TileCall::Kind kind) const {
  std::vector<TileCall> out;
  for (const TileCall& c : calls_)
    if (c.kind == kind) out.push_back(c);
  return out;
}

int CpsTileLayerRecorder::layer_of(const TileLayer* layer) const {
  for (size_t i = 0; i < layers_.size(); i++)
    if (layers_[i].get() == layer) return int(i);
  return -1;
}

int CpsTileLayerRecorder::enable_of(int layer) const {
  int value = -1;
  // No early exit, as a later Enable call overrides an earlier one.
  for (const TileCall& c : calls_)
    if (c.kind == TileCall::Enable && c.layer == layer) value = c.a;
  return value;
}

std::vector<int> CpsTileLayerRecorder::marked_tiles(int layer) const {
  std::vector<int> out;
  for (const TileCall& c : calls_)
    if (c.kind == TileCall::MarkTile && c.layer == layer) out.push_back(c.a);
  return out;
}

int CpsTileLayerRecorder::marked_all(int layer) const {
  int n = 0;
  for (const TileCall& c : calls_)
    if (c.kind == TileCall::MarkAll && c.layer == layer) n++;
  return n;
}

}  // namespace vorn_test

// The generic video helpers: dirty-byte video RAM, the private bitmap, the
// RAM handlers and the sprite RAM buffer copies.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "bitmap.h"
#include "common.h"
#include "fileio.h"
#include "machine.h"
#include "state.h"
#include "support/headless_host.h"
#include "support/log_capture.h"
#include "video/generic.h"
#include "video/video_fixture.h"

using vorn_test::VideoMachineScope;

namespace {

// The fixture sets up a 40 by 24 screen of 16 bits and aims the helpers' global pointers at 64
// bytes each of video and colour RAM. It does not start the helpers: each test that needs them
// calls the start function itself, after changing the orientation or arranging a failure.
class GenericVideo : public ::testing::Test {
 protected:
  GenericVideo() : machine_(0, 16) {
    machine_.desc.screen_width = 40;
    machine_.desc.screen_height = 24;
    machine_.runtime.visible_area = ClipRect{0, 39, 0, 23};
    // The registry is global, so items another test left there would take part in this test's save
    // and load.
    state_save_registry_clear();
    vram_.assign(64, 0);
    cram_.assign(64, 0);
    // These are raw pointers into the vectors, so vram_ and cram_ must not be resized while a test
    // runs.
    videoram = vram_.data();
    generic_colorram = cram_.data();
    videoram_size = int32_t(vram_.size());
  }
  // The body runs before the members are destroyed, so generic_vh_stop still has the machine, the
  // host and the RAM. It may follow a stop made by the test itself. The sprite pointers are reset
  // because tests aim them at their own local vectors, which are gone by now.
  ~GenericVideo() override {
    generic_vh_stop();
    state_save_registry_clear();
    videoram = generic_colorram = nullptr;
    videoram_size = 0;
    spriteram = spriteram_2 = nullptr;
    spriteram16 = spriteram16_2 = nullptr;
    spriteram32 = spriteram32_2 = nullptr;
    buffered_spriteram = buffered_spriteram_2 = nullptr;
    buffered_spriteram16 = buffered_spriteram16_2 = nullptr;
    buffered_spriteram32 = buffered_spriteram32_2 = nullptr;
    spriteram_size = spriteram_2_size = 0;
  }

  VideoMachineScope machine_;
  vorn_test::HeadlessHost host_;
  std::vector<uint8_t> vram_, cram_;
};

TEST_F(GenericVideo, StartMarksEveryCellAndMakesTheScreenBitmap) {
  ASSERT_EQ(generic_vh_start(), 0);
  ASSERT_NE(videoram_dirty, nullptr);
  // The assertion above has to come first, as this loop reads through the pointer.
  for (int i = 0; i < videoram_size; i++) EXPECT_EQ(videoram_dirty[i], 1) << i;
  ASSERT_NE(generic_tmp_bitmap, nullptr);
  EXPECT_EQ(generic_tmp_bitmap->width, 40);
  EXPECT_EQ(generic_tmp_bitmap->height, 24);
  EXPECT_EQ(generic_tmp_bitmap->depth, 16);
  generic_vh_stop();
  EXPECT_EQ(videoram_dirty, nullptr);
  EXPECT_EQ(generic_tmp_bitmap, nullptr);
  generic_vh_stop();  // a second stop finds nothing to free
}

TEST_F(GenericVideo, SwappedScreenExchangesTheBitmapSides) {
  // The orientation must be set before the start, because the bitmap gets its size there: 40 by 24
  // becomes 24 by 40.
  machine_.runtime.orientation = ORIENT_SWAPXY;
  ASSERT_EQ(generic_bitmap_vh_start(), 0);
  EXPECT_EQ(generic_tmp_bitmap->width, 24);
  EXPECT_EQ(generic_tmp_bitmap->height, 40);
  generic_bitmap_vh_stop();
  EXPECT_EQ(generic_tmp_bitmap, nullptr);
}

TEST_F(GenericVideo, StartFailuresLeaveNothingAllocated) {
  {
    vorn_test::LogCapture log;
    videoram_size = 0;
    EXPECT_EQ(generic_vh_start(), 1);
    EXPECT_TRUE(log.contains("Error: generic_vh_start() called but videoram_size not initialized\n"));
    EXPECT_EQ(videoram_dirty, nullptr);
    EXPECT_EQ(generic_tmp_bitmap, nullptr);
  }
  // With the size valid again, the next failure comes from the allocation and not from the size
  // check.
  videoram_size = int32_t(vram_.size());
  host_.fail_bitmap_alloc(1);
  EXPECT_EQ(generic_vh_start(), 1);
  // Both pointers are checked after either allocation fails, so the test holds whichever of the
  // two generic_vh_start makes first.
  EXPECT_EQ(videoram_dirty, nullptr);
  EXPECT_EQ(generic_tmp_bitmap, nullptr);
  host_.fail_video_memory_alloc(1);  // the dirty bytes
  EXPECT_EQ(generic_vh_start(), 1);
  EXPECT_EQ(videoram_dirty, nullptr);
  EXPECT_EQ(generic_tmp_bitmap, nullptr);
  host_.fail_bitmap_alloc(1);
  EXPECT_EQ(generic_bitmap_vh_start(), 1);
  EXPECT_EQ(generic_tmp_bitmap, nullptr);
  generic_vh_stop();  // the stop after a failed start
}

TEST_F(GenericVideo, VideoAndColourWritesMarkTheSameCell) {
  ASSERT_EQ(generic_vh_start(), 0);
  // Pairs a write and a read handler with the RAM behind them, so that both pairs go through the
  // same steps against the one shared dirty array.
  struct Case {
    void (*write)(uint32_t, uint8_t);
    uint8_t (*read)(uint32_t);
    std::vector<uint8_t>* ram;
  };
  for (const Case& c : {Case{videoram_w, videoram_r, &vram_}, Case{generic_colorram_w, generic_colorram_r, &cram_}}) {
    // The start leaves all marks at 1 and the first round leaves cell 5 marked, so a new mark
    // shows only after clearing.
    std::memset(videoram_dirty, 0, size_t(videoram_size));
    (*c.ram)[5] = 0x33;
    c.write(5, 0x33);  // the value already stored
    EXPECT_EQ(videoram_dirty[5], 0);
    c.write(5, 0x34);
    EXPECT_EQ(videoram_dirty[5], 1);
    EXPECT_EQ((*c.ram)[5], 0x34);
    EXPECT_EQ(c.read(5), 0x34);
    for (int i = 0; i < videoram_size; i++) {
      EXPECT_EQ(videoram_dirty[i], i == 5 ? 1 : 0) << i;
    }
    // Past the RAM: ignored, reads 0.
    c.write(uint32_t(videoram_size), 0x77);
    EXPECT_EQ(c.read(uint32_t(videoram_size)), 0);
  }
}

TEST_F(GenericVideo, SpriteHandlers) {
  // s1 is longer than spriteram_size below: a write at offset 8 that slipped through would land in
  // s1[8], where the test can see it.
  std::vector<uint8_t> s1(16, 0), s2(8, 0);
  std::vector<uint16_t> w(4, 0);
  spriteram = s1.data();
  spriteram_2 = s2.data();
  spriteram16 = w.data();
  // The size counts bytes for the 16-bit handlers too, so 8 allows the word offsets 0 to 3.
  spriteram_size = 8;  // 4 words
  spriteram_2_size = s2.size();
  spriteram_w(3, 0xAB);
  EXPECT_EQ(spriteram_r(3), 0xAB);
  spriteram_2_w(7, 0xCD);
  EXPECT_EQ(s2[7], 0xCD);
  EXPECT_EQ(spriteram_2_r(7), 0xCD);
  spriteram_w(8, 0x11);  // past spriteram_size
  EXPECT_EQ(s1[8], 0);
  EXPECT_EQ(spriteram_r(8), 0);
  spriteram_2_w(8, 0x11);
  EXPECT_EQ(spriteram_2_r(8), 0);

  // Set mask bits keep the old cell and clear bits take the data. With mask 0x00FF, 0x1234 keeps
  // 0x0034, 0xABCD gives 0xAB00, and the cell becomes 0xAB34.
  struct Case {
    uint16_t old_cell, data, mask, want;
  };
  const Case cases[] = {
      {0x1234, 0xABCD, 0x00FF, 0xAB34},  // high byte replaced
      {0x1234, 0xABCD, 0xFF00, 0x12CD},  // low byte replaced
      {0x1234, 0xABCD, 0x0000, 0xABCD},  // whole cell
      {0x1234, 0xABCD, 0xFFFF, 0x1234},  // nothing
  };
  for (const Case& c : cases) {
    w[2] = c.old_cell;
    spriteram16_w(2, c.data, c.mask);
    EXPECT_EQ(w[2], c.want) << std::hex << c.mask;
    EXPECT_EQ(spriteram16_r(2, 0), c.want);
  }
  spriteram16_w(4, 0xFFFF, 0);  // past the 4 words
  EXPECT_EQ(spriteram16_r(4, 0), 0);
}

TEST_F(GenericVideo, BitmapUpdateCopiesOnFullRefreshOnly) {
  ASSERT_EQ(generic_bitmap_vh_start(), 0);
  // Each pixel gets its own value, from 0 to 23 * 40 + 39 = 959, so a copy shifted by a line or a
  // column would show.
  for (int y = 0; y < 24; y++)
    for (int x = 0; x < 40; x++) static_cast<uint16_t*>(generic_tmp_bitmap->line[y])[x] = uint16_t(y * 40 + x);
  HostBitmap* dest = osd_alloc_bitmap(40, 24, 16);
  ASSERT_NE(dest, nullptr);
  // A visible area smaller than the bitmap shows the clipping. The order is first and last x, then
  // first and last y.
  machine_.runtime.visible_area = ClipRect{2, 37, 1, 20};
  // Without the full refresh flag the destination must keep the zeros it was allocated with.
  generic_bitmap_vh_update(dest, 0);
  for (int y = 0; y < 24; y++)
    for (int x = 0; x < 40; x++) ASSERT_EQ(static_cast<uint16_t*>(dest->line[y])[x], 0);
  generic_bitmap_vh_update(dest, 1);
  for (int y = 0; y < 24; y++)
    for (int x = 0; x < 40; x++) {
      // Both ends of the area are inclusive. The smallest value inside is 1 * 40 + 2 = 42, so a
      // pixel that was not copied cannot pass for a copied one.
      const bool in = x >= 2 && x <= 37 && y >= 1 && y <= 20;
      ASSERT_EQ(static_cast<uint16_t*>(dest->line[y])[x], in ? uint16_t(y * 40 + x) : 0) << x << "," << y;
    }
  osd_release_bitmap(dest);
}

TEST_F(GenericVideo, LoadedStateMarksEveryCell) {
  ASSERT_EQ(generic_vh_start(), 0);
  // The test registers the video RAM itself, so that the load has a byte to bring back.
  state_save_add_u8("generic_test", 0, "videoram", vram_.data(), int(vram_.size()));
  vram_[1] = 9;
  FakeFileHandle out;
  out.file = std::tmpfile();
  ASSERT_NE(out.file, nullptr);
  state_save_save_begin(&out);
  state_save_gather();
  state_save_write_file();
  // The file position after writing is the length of the state, so it must be read before the
  // rewind.
  std::vector<uint8_t> bytes(size_t(std::ftell(out.file)));
  std::rewind(out.file);
  ASSERT_EQ(std::fread(bytes.data(), 1, bytes.size(), out.file), bytes.size());
  std::fclose(out.file);

  vram_[1] = 0;
  // With the marks cleared, the ones found at the end can only come from the load.
  std::memset(videoram_dirty, 0, size_t(videoram_size));
  FakeFileHandle in;
  in.kind = FH_LOADED;
  in.data = bytes;
  // The order matters: the check takes in the file, the scatter puts the values back into the
  // registered memory, and only then may the buffer go.
  ASSERT_EQ(state_save_load_check(&in), 0);
  state_save_scatter();
  state_save_buffer_free();
  EXPECT_EQ(vram_[1], 9);
  for (int i = 0; i < videoram_size; i++) EXPECT_EQ(videoram_dirty[i], 1) << i;
}

TEST_F(GenericVideo, BufferCopies) {
  std::vector<uint8_t> src1(32), src2(16), buf1(32, 0), buf2(16, 0);
  // The sources hold 1 to 32 and 0x80 to 0x8F. No byte is 0 and the ranges do not meet, so neither
  // a missed copy nor one from the wrong bank can pass.
  for (size_t i = 0; i < src1.size(); i++) src1[i] = uint8_t(i + 1);
  for (size_t i = 0; i < src2.size(); i++) src2[i] = uint8_t(0x80 + i);
  spriteram_size = 32;
  spriteram_2_size = 16;
  struct Case {
    const char* name;
    void (*copy)();
    std::vector<uint8_t>* buf;
    std::vector<uint8_t>* src;
  };
  const Case cases[] = {
      {"8", [] { spriteram_buffer_w(0, 0); }, &buf1, &src1},
      {"16", [] { spriteram16_buffer_w(0, 0, 0); }, &buf1, &src1},
      {"32", [] { spriteram32_buffer_w(0, 0, 0); }, &buf1, &src1},
      {"2/8", [] { spriteram_2_buffer_w(0, 0); }, &buf2, &src2},
      {"2/16", [] { spriteram16_2_buffer_w(0, 0, 0); }, &buf2, &src2},
      {"2/32", [] { spriteram32_2_buffer_w(0, 0, 0); }, &buf2, &src2},
  };
  // Aims the 8, 16 and 32-bit pointers of a bank at the same bytes, or sets them to null, so that
  // one pair of vectors per bank serves all widths.
  auto point = [&](bool with_buffers, bool with_sources) {
    spriteram = with_sources ? src1.data() : nullptr;
    spriteram16 = with_sources ? reinterpret_cast<uint16_t*>(src1.data()) : nullptr;
    spriteram32 = with_sources ? reinterpret_cast<uint32_t*>(src1.data()) : nullptr;
    spriteram_2 = with_sources ? src2.data() : nullptr;
    spriteram16_2 = with_sources ? reinterpret_cast<uint16_t*>(src2.data()) : nullptr;
    spriteram32_2 = with_sources ? reinterpret_cast<uint32_t*>(src2.data()) : nullptr;
    buffered_spriteram = with_buffers ? buf1.data() : nullptr;
    buffered_spriteram16 = with_buffers ? reinterpret_cast<uint16_t*>(buf1.data()) : nullptr;
    buffered_spriteram32 = with_buffers ? reinterpret_cast<uint32_t*>(buf1.data()) : nullptr;
    buffered_spriteram_2 = with_buffers ? buf2.data() : nullptr;
    buffered_spriteram16_2 = with_buffers ? reinterpret_cast<uint16_t*>(buf2.data()) : nullptr;
    buffered_spriteram32_2 = with_buffers ? reinterpret_cast<uint32_t*>(buf2.data()) : nullptr;
  };
  for (const Case& c : cases) {
    std::fill(buf1.begin(), buf1.end(), 0);
    std::fill(buf2.begin(), buf2.end(), 0);
    // Both banks are connected for each case, so a handler that picked the wrong one would copy
    // the wrong bytes instead of doing nothing.
    point(true, true);
    c.copy();
    EXPECT_EQ(*c.buf, *c.src) << c.name;
    // Missing buffers or sources: nothing happens.
    std::fill(c.buf->begin(), c.buf->end(), 0);
    point(false, true);
    c.copy();
    point(true, false);
    c.copy();
    EXPECT_EQ(*c.buf, std::vector<uint8_t>(c.buf->size(), 0)) << c.name;
  }

  // Explicit sources: a short length copies that much, an oversized one the
  // buffer's size (buffers sized exactly, so ASan sees any overrun).
  std::vector<uint8_t> big(100, 0x5A);
  for (int which = 0; which < 2; which++) {
    const size_t size = which == 0 ? spriteram_size : spriteram_2_size;
    std::vector<uint8_t> exact(size, 0);
    if (which == 0)
      buffered_spriteram = exact.data();
    else
      buffered_spriteram_2 = exact.data();
    auto from = which == 0 ? spriteram_buffer_from : spriteram_2_buffer_from;
    // Three bytes are copied: index 2 is the last one changed and index 3 must still be 0.
    from(big.data(), 3);
    EXPECT_EQ(exact[2], 0x5A);
    EXPECT_EQ(exact[3], 0);
    // The 100 bytes offered are cut to 32 for the first bank and to 16 for the second.
    from(big.data(), big.size());
    EXPECT_EQ(exact, std::vector<uint8_t>(size, 0x5A));
    // The pointer must not outlive exact, and the last call needs it to be null.
    if (which == 0)
      buffered_spriteram = nullptr;
    else
      buffered_spriteram_2 = nullptr;
    from(big.data(), big.size());  // no buffer
  }
}

}  // namespace

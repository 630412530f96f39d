// The DVG and AVG vector generators: word programs in vector RAM turned into
// display lists, compared entry by entry with lists worked out by hand.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "config.h"
#include "cpuexec.h"
#include "machine.h"
#include "region.h"
#include "state.h"
#include "support/headless_host.h"
#include "support/log_capture.h"
#include "support/png_tools.h"
#include "timer.h"
#include "video/artwork.h"
#include "video/pixel.h"
#include "video/avgdvg.h"
#include "video/vector.h"
#include "video/video_fixture.h"

using vorn_test::VideoMachineScope;

namespace {

// Visible area 8..263 x 16..239: centre (135, 127).
constexpr int kXmin = 8, kXmax = 263, kYmin = 16, kYmax = 239;
// 16.16 fixed point. The integer halves drop a fraction: (8 + 263) / 2 is 135.5 and (16 + 239) / 2
// is 127.5. The AVG lists start from this centre, the DVG ones without a labs from 0, 0.
constexpr int32_t kXc = 135 << 16, kYc = 127 << 16;

// One display list entry in comparable form. A clip entry puts its second corner in color and
// intensity, so status has to be known before those two fields mean anything.
struct Entry {
  int32_t x, y, color, intensity, status;
  bool operator==(const Entry&) const = default;
};
// Found by gtest when a comparison fails. Coordinates and colour print in hex, intensity and
// status in decimal, so the last coordinate of a clip entry shows in decimal.
std::ostream& operator<<(std::ostream& os, const Entry& e) {
  return os << std::hex << "{" << e.x << ", " << e.y << ", " << e.color << ", " << std::dec << e.intensity << ", "
            << e.status << "}";
}
Entry point(int32_t x, int32_t y, int32_t color, int32_t intensity) { return {x, y, color, intensity, VECTOR_CHANGED}; }
Entry clip(int32_t x1, int32_t y1, int32_t x2, int32_t y2) { return {x1, y1, x2, y2, VECTOR_CLIP}; }

// Points the generator's globals at a 16 KB buffer and a small fake game, and puts them back
// afterwards. The usual order in a test is start(), program(), vector_generator_go_w(), then
// list().
class VectorGenerator : public ::testing::Test {
 public:
  VectorGenerator() : machine_(0, 15), ram_(0x4000, 0) {
    saved_ = run_options;
    run_options = RunOptions{};
    run_options.beam = 0x10000;
    machine_.desc.fps = 60.0f;
    machine_.desc.screen_width = 272;
    machine_.desc.screen_height = 240;
    game_.name = "vecgame";
    game_.machine = &machine_.desc;
    machine_.runtime.gamedrv = &game_;
    machine_.runtime.visible_area = ClipRect{kXmin, kXmax, kYmin, kYmax};
    select_pixel_access();
    // Brings up the timers too, which the generator needs to end its busy time.
    EXPECT_EQ(cpu_system_init(), 0);
    vectorram = ram_.data();
    vectorram_size = int32_t(ram_.size());
    // The expected intensities are worked out for this setting; the destructor leaves 1.5 behind.
    vector_intensity_set(1.0f);
    vector_updates = 0;
  }
  ~VectorGenerator() override {
    vector_generator_stop();
    cpu_exit_all();
    state_save_registry_clear();
    // The buffer goes away with the fixture, so the global must not keep pointing into it.
    vectorram = nullptr;
    vectorram_size = 0;
    run_options = saved_;
    vector_intensity_set(1.5f);
  }

  void start(int type) { ASSERT_EQ(vector_generator_init(type), 0); }
  // Stores a program from word address 0 (or at), in the board's byte order.
  void program(const std::vector<uint16_t>& words, int at = 0) {
    // Words outside the program keep their old contents, which is why tests that reuse the RAM
    // clear it first. The byte order is read here, so start() has to come before: with the swap
    // 0x6540 is stored as 65 40, without it as 40 65.
    for (size_t i = 0; i < words.size(); i++) {
      const size_t a = 2 * (at + i);
      const uint16_t w = words[i];
      ram_[a] = uint8_t(vector_byte_swap ? w >> 8 : w);
      ram_[a + 1] = uint8_t(vector_byte_swap ? w : w >> 8);
    }
  }
  // Copies the generator's list into Entry form. A clip takes its second corner from first_pixel
  // and end_pixel. Other entries get VECTOR_CHANGED from point(), so their stored status plays no
  // part in the comparison.
  std::vector<Entry> list() const {
    std::vector<Entry> out;
    for (int i = 0; i < vector_count; i++) {
      const VectorPoint& p = vector_list[i];
      out.push_back(p.status == VECTOR_CLIP ? clip(p.x, p.y, p.first_pixel, p.end_pixel)
                                            : point(p.x, p.y, p.color, p.intensity));
    }
    return out;
  }
  void run_timers() {
    int cpu, cycles;
    // Each call moves on to the next timer until the generator's own one has cleared the busy
    // flag. The guard ends the loop after 1000 calls if that does not happen.
    for (int guard = 0; vector_generator_busy && guard < 1000; ++guard) timer_pick_next(&cpu, &cycles);
  }

  // Declared first, so it is built before the other members and destroyed after them.
  VideoMachineScope machine_;
  vorn_test::HeadlessHost host_;
  std::vector<uint8_t> ram_;
  GameRecord game_{};
  RunOptions saved_;
};

constexpr int32_t kWhite = 0xFFFFFF;

// One program with the list it must give. An empty log means that the log is not checked, not that
// it must be empty.
struct ListCase {
  const char* what;
  int type;
  std::vector<uint16_t> words;
  std::vector<Entry> want;
  const char* log = "";
  int translucency = 0;
};

TEST_F(VectorGenerator, Lists) {
  const uint16_t halt_dvg = 0xB000, halt_avg = 0x2000;
  // Screen y grows downward, so a positive dy lowers it. After scal 0x7000 one AVG unit is 0xFF00,
  // a little under a pixel: dx 2, dy 1 ends at kXc + 0x1FE00, kYc - 0xFF00. A DVG labs gives x -
  // kXmin and kYmax - y. Where a list must end early, a further vctr follows the ending word, so
  // running on would show as an extra entry. In the type 8 case 0x1001 is 1 in 12 bits but would
  // be -4095 in 13.
  const ListCase cases[] = {
      {"dvg vct9 at scale 0", 1, {0x9000, 0xF3FF, halt_dvg}, {point(0x3FF << 16, 0, kWhite, 0xFF)}},
      {"dvg vct9 at scale 1 (s 10 becomes -1)",
       1,
       {0xA000, 0x1000, 0x9000, 0x73FF, halt_dvg},  // labs x 0, y 0, scale 1
       {point((int32_t(-kXmin) << 16) + ((0x3FF << 16) >> 10), (kYmax << 16), kWhite, 0x7F)}},
      {"dvg labs with y field 0x800", 1, {0xA800, 0x0000 | kXmin, 0x9000, 0x0000, halt_dvg},
       {point(0, (kYmax + 2048) << 16, kWhite, 0)}},
      {"dvg svec and colour 1", 1, {0xF7F5, halt_dvg},  // dy 0x300 negated, dx 0x100 negated, s 2+2+0
       {point(-(0x100 << 16) >> 7, (0x300 << 16) >> 7, kWhite, (0xF << 4) | 0xF)}},
      {"dvg jsrl, rtsl, jmpl", 1, {0xC004, 0xE007, 0x0000, 0x0000, 0x9000, 0x1001, 0xD000, 0x9000, 0x0000, halt_dvg},
       {point(1 << 16, 0, kWhite, 0x1F), point(1 << 16, 0, kWhite, 0)}},
      {"avg scal 0x7000 then vctr", 2, {0x7000, 0x0001, 0x6002, halt_avg},
       {point(kXc + 2 * 0xFF00, kYc - 0xFF00, 0, (6 << 4) | 0x1F)}},
      {"avg intensity 2 after stat 15", 2, {0x60F7, 0x7000, 0x0000, 0x2001, halt_avg},
       {point(kXc + 0xFF00, kYc, kWhite, 255)}},
      {"avg intensity 2 after stat 15, translucent", 2, {0x60F7, 0x7000, 0x0000, 0x2001, halt_avg},
       {point(kXc + 0xFF00, kYc, kWhite, 180)}, "", 1},
      {"avg jsrl to 0 ends", 2, {0x7000, 0x0000, 0x0001, 0xA000, 0x0000, 0x0001}, {point(kXc + 0xFF00, kYc, 0, 0)}},
      {"avg jmpl to 0 ends", 2, {0x7000, 0x0000, 0x0001, 0xE000, 0x0000, 0x0001}, {point(kXc + 0xFF00, kYc, 0, 0)}},
      {"avg cntr", 2, {0x7000, 0x0000, 0x0001, 0x8000, halt_avg},
       {point(kXc + 0xFF00, kYc, 0, 0), point(kXc, kYc, 0, 0)}},
      {"avg underflow", 2, {0x7000, 0x0000, 0x0001, 0xC000, 0x0000, 0x0001},
       {point(kXc + 0xFF00, kYc, 0, 0)}, "\n*** Vector generator stack underflow! ***\n"},
      {"avg type 3 horizon clip and colour by height", 3,
       {0x6000, 0x7000, 0x0000, 0x0001, 0x6001, 0x7000, 0x1F00, 0x0000, halt_avg},
       {clip(kXmin << 16, 0x500000, kXmax << 16, kYmax << 16), point(kXc + 0xFF00, kYc, 0x00FF00, 0),
        clip(kXmin << 16, kYmin << 16, kXmax << 16, kYmax << 16), point(kXc + 0xFF00, kYc - 0xFF00 * -256, 0x00FF00, 0)}},
      {"avg type 7 high byte first, colour and product intensity", 7, {0x6540, 0x7000, 0x0000, 0x8001, halt_avg},
       {point(kXc + 0xFF00, kYc, 0xFF00FF, (8 * 0x40) >> 3)}},
      {"avg type 8 takes 12-bit vctr", 8, {0x7000, 0x0000, 0x1001, halt_avg},
       {point(kXc + 0xFF00, kYc, 0, 0)}},
      {"avg type 6 mirror", 6, {0x6400, 0x7000, 0x0000, 0x0001, halt_avg}, {point(kXc - 0xFF00, kYc, 0, 0)}},
      {"avg type 6 clip toggle", 6, {0x7800, 0x7800, halt_avg},
       {clip(kXmin << 16, kYmin << 16, kXmax << 16, kYmax << 16), clip(kXmin << 16, 0x480000, kXmax << 16, kYmax << 16)},
       "CLIP 2048\n"},
  };
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::fill(ram_.begin(), ram_.end(), 0);
    start(c.type);
    vector_palette_init(1);  // colorram[i] = i & 7, colorram[1] = 7
    vector_translucency = c.translucency;
    program(c.words);
    vorn_test::LogCapture log;
    // The list is complete when this returns; no timer has to run first.
    vector_generator_go_w(0, 0);
    EXPECT_EQ(list(), c.want);
    if (*c.log) {
      EXPECT_TRUE(log.contains(c.log)) << log.text();
    }
    // A go is ignored while the generator is busy, so each case stops it and starts afresh.
    vector_generator_stop();
  }
}

// The same 64 vectors are drawn with bit 11 of stat clear and set, and the distinct colours are
// counted.
TEST_F(VectorGenerator, SparklePicksRandomColours) {
  for (uint16_t stat : {uint16_t(0x6001), uint16_t(0x6801)}) {  // bit 11 clear: sparkle on
    SCOPED_TRACE(stat);
    std::fill(ram_.begin(), ram_.end(), 0);
    start(5);
    vector_palette_init(5);  // colorram[i] = i & 7
    std::vector<uint16_t> words = {stat, 0x7000};
    for (int i = 0; i < 64; i++) words.insert(words.end(), {0x0000, 0x0001});
    words.push_back(0x2000);
    program(words);
    vector_generator_go_w(0, 0);
    ASSERT_EQ(vector_count, 64);
    std::set<int32_t> colours;
    for (int i = 0; i < vector_count; i++) colours.insert(vector_list[i].color);
    if (stat & 0x800) {
      EXPECT_EQ(colours, std::set<int32_t>{0x0000FF});  // colour 1 throughout
    } else {
      // The draw is random, so the test asks for more than four different colours among 64
      // vectors, not for an exact set.
      EXPECT_GT(colours.size(), 4u);
      for (int32_t c : colours) EXPECT_EQ(c & ~0xFFFFFF, 0);
    }
    vector_generator_stop();
  }
}

// Calls the same address, 0xB000, under two banks and tells them apart by the length drawn. Bank 2
// lies at 0x18000 + 2 x 0x2000 = 0x1C000, bank 0 at 0x18000.
TEST_F(VectorGenerator, BankedPageOneOfType6) {
  // The first CPU's region: page 1 is 0x18000 + bank x 0x2000 in it.
  ASSERT_EQ(mem_region_alloc(REGION_CPU1, 0x20000, 0), 0);
  uint8_t* cpu = mem_region_base(REGION_CPU1);
  std::fill(cpu, cpu + 0x20000, 0);
  start(6);
  // Word 0x1000 (byte 0x2000, page 1 offset 0) in banks 0 and 2: vctr dx 1 or 3, rtsl.
  for (int bank : {0, 2}) {
    uint8_t* page = cpu + 0x18000 + bank * 0x2000;
    const uint16_t words[] = {0x0000, uint16_t(bank + 1), 0xC000};
    for (int i = 0; i < 3; i++) {
      // Low byte first, written by hand because program() stores into ram_ only.
      page[2 * i] = uint8_t(words[i]);
      page[2 * i + 1] = uint8_t(words[i] >> 8);
    }
  }
  // stat bank 2, scal, call page 1, stat bank 0, call page 1, halt.
  program({0x6200, 0x7000, 0xB000, 0x6000, 0xB000, 0x2000});
  vector_generator_go_w(0, 0);
  // The second vector starts where the first ended: 3 from bank 2, then 3 + 1 with bank 0.
  const std::vector<Entry> want = {point(kXc + 3 * 0xFF00, kYc, 0, 0), point(kXc + 4 * 0xFF00, kYc, 0, 0)};
  EXPECT_EQ(list(), want);
  vector_generator_stop();
  mem_region_free(REGION_CPU1);
}

// Seven open calls fit and the drawing level is reached. The eighth logs the overflow and ends the
// run before anything is drawn, hence no entries.
TEST_F(VectorGenerator, NestedCallsOverflowOnTheEighth) {
  for (int depth : {7, 8}) {
    SCOPED_TRACE(depth);
    std::fill(ram_.begin(), ram_.end(), 0);
    start(2);
    // scal, call level 1, halt; level k at word 3 + 2(k - 1) calls level k + 1
    // and returns; the deepest level draws and returns.
    std::vector<uint16_t> words = {0x7000, 0xA003, 0x2000};
    for (int k = 1; k < depth; k++) {
      // Level 1 sits at word 3 and calls word 5, level 2 at word 5 calls word 7. With depth 7 the
      // six pairs fill words 3 to 14 and the drawing level starts at word 15.
      words.push_back(uint16_t(0xA000 | (3 + 2 * k)));
      words.push_back(0xC000);
    }
    words.insert(words.end(), {0x0000, 0x0001, 0xC000});
    program(words);
    vorn_test::LogCapture log;
    vector_generator_go_w(0, 0);
    EXPECT_EQ(log.count("\n*** Vector generator stack overflow! ***\n"), depth == 8 ? 1 : 0);
    EXPECT_EQ(vector_count, depth == 8 ? 0 : 1);
    vector_generator_stop();
  }
}

// Follows the busy flag through a normal run, a reset, a full timer pool and lists that take no
// time.
TEST_F(VectorGenerator, BusyTimeAndUpdateCount) {
  start(1);
  program({0x9000, 0xF3FF, 0xB000});
  vector_generator_go_w(0, 0);
  EXPECT_EQ(vector_generator_busy, 1);
  EXPECT_EQ(vector_generator_done(), 0);
  EXPECT_EQ(vector_updates, 1);
  EXPECT_EQ(vector_generator_length, 10);
  program({0x9000, 0xF001, 0xB000});
  vector_generator_go_w(0, 0);  // busy: ignored
  EXPECT_EQ(vector_updates, 1);
  // The ignored go left the first program's vector in place, although the RAM already holds the
  // second one.
  EXPECT_EQ(vector_list[0].x, 0x3FF << 16);
  run_timers();
  EXPECT_EQ(vector_generator_done(), 1);
  // Length 10 at 4.5 microseconds per unit: the clock stands at 45 microseconds once the timer has
  // fired.
  EXPECT_NEAR(timer_now(), 10 * 4.5e-6, 1e-9);
  vector_generator_go_w(0, 0);
  // Ends the busy time at once, with no timer run in between.
  vector_generator_reset_w(0, 0);
  EXPECT_EQ(vector_generator_done(), 1);
  vector_generator_stop();

  // No timer left: the busy flag clears at once instead of never.
  start(1);
  // Takes timers until none can be had, so the next go finds the pool empty.
  while (timer_add_oneshot(1.0, 0, nullptr) != nullptr) {
  }
  vector_generator_go_w(0, 0);
  EXPECT_EQ(vector_generator_busy, 0);
  // The list is still built; just the busy time is lost.
  EXPECT_EQ(vector_count, 1);
  vector_generator_stop();
  cpu_exit_all();
  ASSERT_EQ(cpu_system_init(), 0);  // a fresh timer pool

  // A halt-only AVG list: no busy time, the count taken back.
  start(2);
  std::fill(ram_.begin(), ram_.end(), 0);
  program({0x2000, 0x2000});
  // Cleared because the runs above were counted; the check below needs to start from zero.
  vector_updates = 0;
  vector_generator_go_w(0, 0);
  EXPECT_EQ(vector_generator_busy, 0);
  EXPECT_EQ(vector_updates, 0);
  // Zeroed memory: the message, the list untouched.
  std::fill(ram_.begin(), ram_.end(), 0);
  vorn_test::LogCapture log;
  vector_generator_go_w(0, 0);
  EXPECT_EQ(log.text(), "VGO with zeroed vector memory\n");
}

TEST_F(VectorGenerator, ProgramWithoutHaltEndsAtTheLimit) {
  start(2);
  // Both bytes are alike, so the word is the same in either byte order.
  std::fill(ram_.begin(), ram_.end(), 0x40);  // 0x4040: an svec of nothing, round the 16 KB again and again
  vorn_test::LogCapture log;
  vector_generator_go_w(0, 0);
  EXPECT_TRUE(log.contains("instructions without halt")) << log.text();
  EXPECT_EQ(vector_count, 4999);
}

// The handlers mask what they are given: offset 0x13 lands in entry 3, and data 0x1A picks entry
// 0xA of the map while the log shows the whole byte.
TEST_F(VectorGenerator, ColourRamHandlers) {
  colorram_map_a_w(0x13, 0x02);
  EXPECT_EQ(colorram[3], 3);
  vorn_test::LogCapture log;
  colorram_map_b_w(0x05, 0x1A);
  EXPECT_EQ(log.text(), "colorram: 05: 1a\n");
  EXPECT_EQ(colorram[5], colorram_map_b[0xA]);
  colorram[7] = 9;
  // Set bits in the last argument mark the bits that are not written, so 0x00FF leaves the entry
  // at 9 and 0xFF00 lets the low byte through.
  colorram_map_c_16_w(7, 0x0001, 0x00FF);  // low byte not written
  EXPECT_EQ(colorram[7], 9);
  colorram_map_c_16_w(7, 0x0001, 0xFF00);
  EXPECT_EQ(colorram[7], 0);
}

TEST_F(VectorGenerator, StartErrors) {
  vorn_test::LogCapture log;
  vectorram_size = 0;
  EXPECT_EQ(vector_generator_start_2(), 1);
  EXPECT_TRUE(log.contains("Error: vectorram_size not initialized\n"));
  // Put back so that the next start gets past the size check and fails for its own reason.
  vectorram_size = int32_t(ram_.size());
  EXPECT_EQ(vector_generator_init(9), 1);
  EXPECT_TRUE(log.contains("Error: unknown Atari Vector Game Type\n"));
  machine_.runtime.color_depth = 16;
  EXPECT_EQ(vector_generator_start_1(), 1);
  EXPECT_TRUE(log.contains("Vector games have to use direct RGB modes!\n"));
}

// Loads the type 3 palette first without and then with a backdrop picture in the artwork
// directory.
TEST_F(VectorGenerator, BackdropPalette) {
  if (!pngtest::have_pypng()) GTEST_SKIP() << "needs pypng";
  pngtest::TempDir dir;
  const std::string saved_dir = directory_settings.artwork_dir;
  directory_settings.artwork_dir = dir.path();
  run_options.artwork = 1;
  start(3);
  {
    vorn_test::LogCapture log;
    // A missing picture is logged and leaves no backdrop.
    vector_palette_init_3(nullptr, nullptr, nullptr);
    EXPECT_TRUE(log.contains("Unable to open PNG bzone.png")) << log.text();
    EXPECT_EQ(backdrop_art, nullptr);
  }
  const auto r = pngtest::run_command("cd " + dir.path() + " && /usr/bin/python3 " + std::string(VORN_TEST_SRCDIR) +
                                      "/video/artwork_png.py make bzone.png rgb 16 16");
  ASSERT_EQ(r.status, 0);
  vector_palette_init_3(nullptr, nullptr, nullptr);
  EXPECT_NE(backdrop_art, nullptr);
  EXPECT_NE(art_screen, nullptr);
  // The colours are the plain i & 7 pattern with a backdrop loaded as well.
  for (int i = 0; i < 16; i++) EXPECT_EQ(colorram[i], i & 7);
  artwork_close();
  // The fixture restores run_options but not this setting, so the test does it itself.
  directory_settings.artwork_dir = saved_dir;
}

}  // namespace

// The file layer: searches per file type along the paths and directory
// settings, memory images and streams, the status cache, the set search,
// ROM checksums, writes through a temporary file, and bad paths.
#include <allegro.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>

#include "machine.h"
#include "osdepend.h"
#include "input.h"
#include "support/file_size_limit.h"
#include "support/input_fake.h"
#include "support/romsets.h"
#include "unzip.h"

using namespace romtest;

namespace {

// Closes a file when its Handle goes out of scope, which the write tests depend on because new
// contents replace the old file on close. Each test lays out real directories, files and zips in a
// workspace, opens them through osd_fopen and compares bytes, handle kinds, checksums or log text.
// The search paths, the status cache and the directory settings are global state: a test that
// needs its own ROM path sets it before the first open, and the fixture puts the directory
// settings back around each test.
struct HandleCloser {
  void operator()(FakeFileHandle* h) const { osd_file_close(h); }
};
using Handle = std::unique_ptr<FakeFileHandle, HandleCloser>;

// Rewinds first, so the handle's earlier position does not matter, and leaves it at the end. The
// result is cut to the count really read, so a short read shows as a shorter image.
Bytes image_of(FakeFileHandle* h) {
  Bytes out(static_cast<size_t>(osd_file_size(h)));
  osd_file_seek(h, 0, SEEK_SET);
  out.resize(static_cast<size_t>(osd_file_read(h, out.data(), static_cast<int64_t>(out.size()))));
  return out;
}

class FileIoTest : public testing::Test {
 protected:
  void SetUp() override { directory_settings = DirectorySettings{}; }
  void TearDown() override { directory_settings = DirectorySettings{}; }
  // A refused open gives an empty Handle, which tests as false and closes nothing.
  Handle open(const char* game, const char* file, int type, int write = 0) {
    return Handle(osd_fopen(game, file, type, write));
  }
  // The bytes of a file opened for reading, none when it does not open.
  std::optional<Bytes> fetch(const char* game, const char* file, int type) {
    Handle h = open(game, file, type);
    if (!h) return std::nullopt;
    return image_of(h.get());
  }
  void need_python() {
    std::string why;
    if (!have_python_zipfile(&why)) GTEST_SKIP() << why;
  }

  Workspace ws{nullptr};
  // Refers into ws, so ws has to be declared first: members are initialised in the order of their
  // declaration.
  const TempDir& dir = ws.dir;
  // Two different contents, so comparing bytes tells which of several candidate files was opened.
  Bytes a = pattern(300, 1);
  Bytes b = pattern(5000, 2);
};

TEST_F(FileIoTest, PathListsSkipEmptyPiecesAndSizeTheCache) {
  struct Case {
    const char* rompath;
    std::vector<std::string> entries;
  };
  const Case cases[] = {
      {".;ROMS", {".", "ROMS"}},
      {";;a;;b/c;", {"a", "b/c"}},
      {"", {}},
      {";", {}},
      {"one", {"one"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rompath);
    // The cache keeps its size across later calls, so without a reset each case would still show
    // the count of the first one.
    fileio_reset();
    decompose_rom_sample_path(c.rompath, "s1;;s2");
    EXPECT_EQ(rompath_list(), c.entries);
    EXPECT_EQ(samplepath_list(), (std::vector<std::string>{"s1", "s2"}));
    // Six entries for each ROM path entry and six more: ".;ROMS" gives 6 * 2 + 6 = 18, an empty
    // path gives 6.
    EXPECT_EQ(stat_cache_entry_count(), static_cast<int>(6 * c.entries.size() + 6));
  }
  // Later calls rebuild the lists but keep the cache.
  decompose_rom_sample_path("a;b;c;d", "");
  EXPECT_EQ(rompath_list().size(), 4u);
  // Four entries would call for 30, but the 12 from the last case, "one", remain.
  EXPECT_EQ(stat_cache_entry_count(), 12);
  EXPECT_TRUE(samplepath_list().empty());
}

TEST_F(FileIoTest, DefaultPathsServeUntilTheOptionsSetThem) {
  dir.write("ROMS/game/a.bin", a);
  // No path has been set here, so this open has to bring in the default lists itself.
  Handle h = open("game", "a.bin", HOSTFILE_ROM);
  ASSERT_TRUE(h);
  EXPECT_EQ(rompath_list(), (std::vector<std::string>{".", "ROMS"}));
  EXPECT_EQ(samplepath_list(), (std::vector<std::string>{".", "SAMPLES"}));
}

TEST_F(FileIoTest, RomsComeFromDirectoriesZipsAndZipNamedDirectories) {
  need_python();
  dir.write("p1/game/a.bin", a);
  // The zip holds a.bin with other bytes than the directory does, so the contents show which of
  // the two answered.
  ASSERT_TRUE(python_zip(dir / "p1/game.zip", {{"a.bin", b, true}, {"b.bin", b, true}}));
  dir.write("p2/other.zip/c.bin", a);
  dir.write("p2/game/b.bin", a);  // a later path entry comes after p1's zip
  decompose_rom_sample_path("p1;p2", "");

  Handle ha = open("game", "a.bin", HOSTFILE_ROM);  // directory before zip
  ASSERT_TRUE(ha);
  EXPECT_EQ(ha->kind, FH_LOADED);
  EXPECT_EQ(osd_file_crc(ha.get()), crc_of(a));
  EXPECT_EQ(image_of(ha.get()), a);

  // p2/game/b.bin exists too, with the bytes of a. Getting b shows that both forms of a set are
  // tried in one path entry before the next entry is looked at.
  Handle hb = open("game", "B.BIN", HOSTFILE_ROM);  // not in the directory: the zip
  ASSERT_TRUE(hb);
  EXPECT_EQ(hb->kind, FH_ZIPPED);
  EXPECT_EQ(osd_file_crc(hb.get()), crc_of(b));
  EXPECT_EQ(image_of(hb.get()), b);

  // other.zip is a directory here, so its file is loaded like one from a plain set directory.
  Handle hc = open("other", "c.bin", HOSTFILE_ROM);
  ASSERT_TRUE(hc);
  EXPECT_EQ(hc->kind, FH_LOADED);
  EXPECT_EQ(image_of(hc.get()), a);

  // c.bin exists, but only in the set "other"; a file is not borrowed from another set.
  EXPECT_FALSE(open("game", "c.bin", HOSTFILE_ROM));
  EXPECT_FALSE(open("nosuch", "a.bin", HOSTFILE_ROM));
}

TEST_F(FileIoTest, SamplesOpenAsStreamsOrZipMembers) {
  need_python();
  dir.write("SAMPLES/snd/boom.wav", a);
  ASSERT_TRUE(python_zip(dir / "SAMPLES/snd2.zip", {{"boom.wav", b, false}}));
  Handle s = open("snd", "boom.wav", HOSTFILE_SAMPLE);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->kind, FH_PLAIN);
  // A plain sample is a stream that has not been read through, so it has no checksum to report,
  // unlike a ROM loaded into memory or a zip member.
  EXPECT_EQ(osd_file_crc(s.get()), 0u);
  EXPECT_EQ(image_of(s.get()), a);
  Handle z = open("snd2", "BOOM.WAV", HOSTFILE_SAMPLE);
  ASSERT_TRUE(z);
  EXPECT_EQ(z->kind, FH_ZIPPED);
  EXPECT_EQ(osd_file_crc(z.get()), crc_of(b));
}

TEST_F(FileIoTest, NamesAreFoundWithoutRegardToCase) {
  dir.write("roms/GAME/A.Bin", a);
  // Two names that differ only in case, which needs a file system that tells them apart.
  dir.write("Roms2/game/x.bin", b);
  dir.write("Roms2/game/X.BIN", a);
  decompose_rom_sample_path("ROMS;ROMS2", "");
  EXPECT_EQ(fetch("game", "a.bin", HOSTFILE_ROM), a);
  EXPECT_EQ(fetch("game", "x.bin", HOSTFILE_ROM), b) << "the exact name wins";
  EXPECT_EQ(fetch("game", "X.BIN", HOSTFILE_ROM), a);
  // Neither the directory nor the file has the case that the layer uses for writing, CFG/game.cfg.
  dir.write("cfg/Game.CFG", a);
  EXPECT_EQ(fetch("game", nullptr, HOSTFILE_CONFIG), a);
}

TEST_F(FileIoTest, RomdirReplacesTheSetNameOfRomsAndSamplesOnly) {
  dir.write("ROMS/mine/a.bin", a);
  dir.write("SAMPLES/mine/s.wav", a);
  dir.write("NVRAM/game.nv", b);
  directory_settings.romdir_given = true;
  directory_settings.romdir = "mine";
  // Both files lie under "mine" only, so opening them as "game" works through the replaced set
  // name.
  EXPECT_TRUE(open("game", "a.bin", HOSTFILE_ROM));
  EXPECT_TRUE(open("game", "s.wav", HOSTFILE_SAMPLE));
  // NVRAM is still looked up as game.nv; there is no mine.nv to find.
  EXPECT_TRUE(open("game", nullptr, HOSTFILE_NVRAM));
  uint64_t length = 0;
  uint32_t crc = 0;
  // The checksum search has to follow romdir as well, or it would judge other files than the ones
  // that are loaded.
  EXPECT_EQ(osd_rom_checksum("game", "a.bin", &length, &crc), 0);
}

TEST_F(FileIoTest, MissingPathsStayMissingUntilPushedOutOfTheCache) {
  decompose_rom_sample_path("ROMS", "");  // 12 cache entries
  EXPECT_FALSE(open("late", "a.bin", HOSTFILE_ROM));
  dir.write("ROMS/late/a.bin", a);
  EXPECT_FALSE(open("late", "a.bin", HOSTFILE_ROM)) << "the missing set is cached";
  // Each lookup of another set asks for two paths (the set and its zip).
  for (int i = 0; i < 6; ++i) open(("other" + std::to_string(i)).c_str(), "a.bin", HOSTFILE_ROM);
  EXPECT_TRUE(open("late", "a.bin", HOSTFILE_ROM));
}

TEST_F(FileIoTest, EmptyRomPathFindsNothing) {
  // Lies where an empty piece would lead if it were taken as the current directory.
  dir.write("game/a.bin", a);
  decompose_rom_sample_path(";", "");
  EXPECT_EQ(stat_cache_entry_count(), 6);
  EXPECT_FALSE(open("game", "a.bin", HOSTFILE_ROM));
  EXPECT_EQ(osd_file_exists("game", HOSTFILE_ROM), 0);
}

TEST_F(FileIoTest, MemoryImagesAreReadOnlyAndClampSeeks) {
  dir.write("ROMS/game/a.bin", a);
  Handle h = open("game", "a.bin", HOSTFILE_ROM);
  ASSERT_TRUE(h);
  uint8_t buf[400];
  // The stream calls give fixed answers on a memory image. They must not move the position either:
  // the first read below still starts at byte 0.
  EXPECT_EQ(osd_file_tell(h.get()), -1);
  EXPECT_EQ(osd_file_eof(h.get()), 1);
  EXPECT_EQ(osd_file_getc(h.get()), -1);
  EXPECT_EQ(osd_file_ungetc('x', h.get()), -1);
  EXPECT_EQ(osd_file_gets(reinterpret_cast<char*>(buf), 10, h.get()), nullptr);
  EXPECT_EQ(osd_file_write(h.get(), buf, 10), 0);

  EXPECT_EQ(osd_file_read(h.get(), buf, 100), 100);
  EXPECT_EQ(0, memcmp(buf, a.data(), 100));
  // From 100 back to 90, which is where the next ten bytes are compared.
  EXPECT_EQ(osd_file_seek(h.get(), -10, SEEK_CUR), 0);
  EXPECT_EQ(osd_file_read(h.get(), buf, 10), 10);
  EXPECT_EQ(0, memcmp(buf, a.data() + 90, 10));
  EXPECT_EQ(osd_file_seek(h.get(), -5, SEEK_END), 0);
  // Five bytes before the end, a request for 100 returns the 5 that are left.
  EXPECT_EQ(osd_file_read(h.get(), buf, 100), 5);
  // Seeking past the end still reports success; only the read that follows shows that nothing is
  // there.
  EXPECT_EQ(osd_file_seek(h.get(), 1000, SEEK_SET), 0);
  EXPECT_EQ(osd_file_read(h.get(), buf, 10), 0) << "beyond the end";
  EXPECT_EQ(osd_file_seek(h.get(), -1000, SEEK_CUR), 0);
  EXPECT_EQ(osd_file_read(h.get(), buf, 1), 1) << "clamped to the start";
  EXPECT_EQ(buf[0], a[0]);
  EXPECT_EQ(osd_file_seek(h.get(), 0, 7), 0);  // unknown whence changes nothing
  EXPECT_EQ(osd_file_read(h.get(), buf, 1), 1);
  // The one byte read before left the position at 1, and the seek with the unknown whence kept it
  // there.
  EXPECT_EQ(buf[0], a[1]);

  // Swapped and scattered reads.
  osd_file_seek(h.get(), 0, SEEK_SET);
  // Each pair of bytes changes places: a0 a1 a2 a3 a4 arrives as a1 a0 a3 a2 a4.
  EXPECT_EQ(osd_file_read_swap(h.get(), buf, 5), 5);
  EXPECT_EQ(buf[0], a[1]);
  EXPECT_EQ(buf[1], a[0]);
  EXPECT_EQ(buf[3], a[2]);
  EXPECT_EQ(buf[4], a[4]) << "an odd last byte stays";
  // The fill value makes it visible that a scattered read leaves the bytes between its targets
  // untouched.
  memset(buf, 0xee, sizeof buf);
  // Goes on at byte 5 and puts three bytes at offsets 0, 2 and 4. The result counts the bytes
  // read, not the span they cover.
  EXPECT_EQ(osd_file_read_scatter(h.get(), buf, 3, 2), 3);
  EXPECT_EQ(buf[0], a[5]);
  EXPECT_EQ(buf[1], 0xee);
  EXPECT_EQ(buf[2], a[6]);
  EXPECT_EQ(buf[4], a[7]);
}

TEST_F(FileIoTest, StreamsReadWriteAndKeepTheirPosition) {
  {
    // The handle lives in a block of its own, so the file is closed and in place before it is read
    // back.
    Handle w = open("game", nullptr, HOSTFILE_NVRAM, 1);
    ASSERT_TRUE(w);
    uint8_t words[4] = {0x12, 0x34, 0x56, 0x78};
    EXPECT_EQ(osd_file_write_swap(w.get(), words, 4), 4);
    EXPECT_EQ(words[0], 0x12) << "the buffer is swapped back";
    EXPECT_EQ(osd_file_write(w.get(), "line one\nline two\n", 18), 18);
  }
  const Bytes on_disk = read_file(dir / "NVRAM/game.nv");
  ASSERT_EQ(on_disk.size(), 22u);
  // The swapped write stores 12 34 56 78 as 34 12 78 56, followed by the 18 bytes of text, 22 in
  // all.
  EXPECT_EQ(Bytes(on_disk.begin(), on_disk.begin() + 4), (Bytes{0x34, 0x12, 0x78, 0x56}));
  Handle r = open("game", nullptr, HOSTFILE_NVRAM);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->kind, FH_PLAIN);
  EXPECT_EQ(osd_file_size(r.get()), 22);
  EXPECT_EQ(osd_file_tell(r.get()), 0) << "size keeps the position";
  uint8_t buf[4];
  // Reading with the same swap undoes the one done while writing.
  EXPECT_EQ(osd_file_read_swap(r.get(), buf, 4), 4);
  EXPECT_EQ(buf[0], 0x12);
  EXPECT_EQ(buf[1], 0x34);
  char line[32];
  ASSERT_NE(osd_file_gets(line, sizeof line, r.get()), nullptr);
  EXPECT_STREQ(line, "line one\n");
  // The first character of "line two", pushed back below as a capital so that the next read shows
  // the pushed byte and not the one in the file.
  EXPECT_EQ(osd_file_getc(r.get()), 'l');
  EXPECT_EQ(osd_file_ungetc('L', r.get()), 'L');
  EXPECT_EQ(osd_file_getc(r.get()), 'L');
  EXPECT_EQ(osd_file_eof(r.get()), 0);
  EXPECT_EQ(osd_file_seek(r.get(), 100, SEEK_SET), 0);
  EXPECT_EQ(osd_file_tell(r.get()), 22) << "a read stream is clamped to its size";
  // The end is reported after a read has run into it, so the read comes before the check.
  EXPECT_EQ(osd_file_read(r.get(), buf, 4), 0);
  EXPECT_NE(osd_file_eof(r.get()), 0);
}

TEST_F(FileIoTest, SetSearchContinuesAfterItsLastAnswer) {
  dir.mkdir("a/game");
  // Not a real archive. The set search accepts it all the same, because it asks only whether the
  // path exists.
  dir.write("c/game.zip", a);
  dir.mkdir("d/game.zif");
  decompose_rom_sample_path("a;b;c;d", "");
  // The answer is the place in the path list, counted from 1, and 0 when nothing is left. A null
  // name goes on behind the last answer: a is 1, b has no such set, c is 3 and d is 4.
  EXPECT_EQ(osd_file_exists("game", HOSTFILE_ROM), 1);
  EXPECT_EQ(osd_file_exists(nullptr, HOSTFILE_ROM), 3);
  EXPECT_EQ(osd_file_exists(nullptr, HOSTFILE_ROM), 4);
  EXPECT_EQ(osd_file_exists(nullptr, HOSTFILE_ROM), 0);
  // Asking again after the end stays at 0 and does not start over.
  EXPECT_EQ(osd_file_exists(nullptr, HOSTFILE_ROM), 0);
  // A name starts the search afresh from the first entry, in whatever case it is written.
  EXPECT_EQ(osd_file_exists("GAME", HOSTFILE_ROM), 1);
  EXPECT_EQ(osd_file_exists("none", HOSTFILE_ROM), 0);
  EXPECT_EQ(osd_file_exists("game", HOSTFILE_NVRAM), 0);

  dir.write("SNAP/shot.png", a);
  EXPECT_EQ(osd_file_exists("shot", HOSTFILE_SCREENSHOT), 1);
  EXPECT_EQ(osd_file_exists("other", HOSTFILE_SCREENSHOT), 0);
}

TEST_F(FileIoTest, RomChecksumWithoutKeepingTheData) {
  need_python();
  dir.write("p/dirset/a.bin", a);
  // The second member has the bytes of b under another name, so only its checksum can lead to it.
  ASSERT_TRUE(python_zip(dir / "p/zipset.zip", {{"a.bin", a, true}, {"renamed.bin", b, true}}));
  dir.write("p/zifset.zif/a.bin", b);
  dir.write("p/both/a.bin", a);
  ASSERT_TRUE(python_zip(dir / "p/both.zip", {{"b.bin", b, true}}));
  decompose_rom_sample_path("p", "");
  struct Case {
    const char* set;
    const char* file;
    uint32_t crc_in;
    int result;
    const Bytes* data;
  };
  const Case cases[] = {
      {"dirset", "a.bin", 0, 0, &a},   {"zipset", "A.BIN", 0, 0, &a},
      {"zipset", "b.bin", crc_of(b), 0, &b}, {"zipset", "b.bin", 0, -1, nullptr},
      {"zifset", "a.bin", 0, 0, &b},   {"both", "b.bin", 0, 0, &b},
      {"dirset", "b.bin", 0, -1, nullptr}, {"absent", "a.bin", 0, -1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.set) + "/" + c.file);
    uint64_t length = 0;
    // Goes in as the checksum to look for and comes back as the one found. With the checksum of b,
    // "b.bin" is matched to renamed.bin; with 0 only the name counts and the search fails.
    uint32_t crc = c.crc_in;
    EXPECT_EQ(osd_rom_checksum(c.set, c.file, &length, &crc), c.result);
    if (c.data) {
      EXPECT_EQ(length, c.data->size());
      EXPECT_EQ(crc, crc_of(*c.data));
    }
  }
}

TEST_F(FileIoTest, WritesReplaceTheOldFileOnlyOnClose) {
  dir.write("CFG/game.cfg", a);
  Handle w = open("game", nullptr, HOSTFILE_CONFIG, 1);
  ASSERT_TRUE(w);
  EXPECT_EQ(osd_file_write(w.get(), b.data(), static_cast<int64_t>(b.size())), static_cast<int64_t>(b.size()));
  EXPECT_EQ(read_file(dir / "CFG/game.cfg"), a) << "the old file stays while writing";
  // Closed by hand to see the result; release keeps the Handle from closing the file a second
  // time.
  EXPECT_EQ(osd_file_close(w.release()), 0);
  EXPECT_EQ(read_file(dir / "CFG/game.cfg"), b);
  // One directory entry means that only game.cfg itself is there.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "CFG"), {}), 1) << "no temporary left";
}

TEST_F(FileIoTest, FailedWriteKeepsTheOldFile) {
  dir.write("NVRAM/game.nv", a);
  Handle w = open("game", nullptr, HOSTFILE_NVRAM, 1);
  ASSERT_TRUE(w);
  // A file-size limit makes the writes fail as a full disk would.
  int result;
  {
    vorn_test::FileSizeLimit limit(1000);
    osd_file_write(w.get(), b.data(), static_cast<int64_t>(b.size()));
    // The close has to happen while the limit still holds, because buffered bytes may reach the
    // disk only now. Its result is what tells the caller that the file was not replaced.
    result = osd_file_close(w.release());
  }
  EXPECT_EQ(result, -1);
  EXPECT_EQ(read_file(dir / "NVRAM/game.nv"), a);
  // The unfinished temporary file is gone after a failure too.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "NVRAM"), {}), 1);
}

TEST_F(FileIoTest, WritesCreateTheirDirectory) {
  // Several levels are missing at once, so each of them has to be created.
  directory_settings.cfg_dir = "deep/er/CFG";
  directory_settings.memcard_dir = "cards";
  for (int type : {HOSTFILE_NVRAM, HOSTFILE_HIGHSCORE, HOSTFILE_CONFIG, HOSTFILE_INPUTLOG, HOSTFILE_STATE}) {
    SCOPED_TRACE(type);
    Handle w = open("game", nullptr, type, 1);
    ASSERT_TRUE(w);
    EXPECT_EQ(osd_file_write(w.get(), "x", 1), 1);
  }
  Handle card = open("game", "MEMCARD.000", HOSTFILE_MEMCARD, 1);
  ASSERT_TRUE(card);
  // Nothing was written, yet closing still leaves a file, as the list below checks.
  card.reset();
  Handle shot = open("game", "game0000", HOSTFILE_SCREENSHOT, 1);
  ASSERT_TRUE(shot);
  shot.reset();
  // The type decides directory and extension: a screenshot gets .png added, while a memory card
  // keeps the name it was given.
  for (const char* p : {"NVRAM/game.nv", "HI/game.hi", "deep/er/CFG/game.cfg", "INP/game.inp", "STA/game.sta",
                        "cards/MEMCARD.000", "SNAP/game0000.png"})
    EXPECT_TRUE(file_exists(dir / p)) << p;
}

TEST_F(FileIoTest, ExistingDirectoryOfAnotherCaseOrZipFormIsWrittenInto) {
  // Both directories exist under a form other than the default name. They have to be used as they
  // are, or files would be split between two directories.
  dir.mkdir("nvram");
  dir.mkdir("HI.zip");
  Handle nv = open("game", nullptr, HOSTFILE_NVRAM, 1);
  ASSERT_TRUE(nv);
  nv.reset();
  Handle hi = open("game", nullptr, HOSTFILE_HIGHSCORE, 1);
  ASSERT_TRUE(hi);
  hi.reset();
  EXPECT_TRUE(file_exists(dir / "nvram/game.nv"));
  EXPECT_FALSE(file_exists(dir / "NVRAM"));
  EXPECT_TRUE(file_exists(dir / "HI.zip/game.hi"));
  // Reading searches the same forms, so what was just written is found again.
  EXPECT_TRUE(open("game", nullptr, HOSTFILE_HIGHSCORE));
}

TEST_F(FileIoTest, SaveStatesCarryTheirPositionInTheName) {
  dir.write("STA/game.sta", a);
  {
    // Position "1" becomes part of the file name, game-1.sta, and leaves the plain game.sta alone.
    Handle w = open("game", "1", HOSTFILE_STATE, 1);
    ASSERT_TRUE(w);
    osd_file_write(w.get(), b.data(), static_cast<int64_t>(b.size()));
  }
  EXPECT_EQ(read_file(dir / "STA/game-1.sta"), b);
  EXPECT_EQ(read_file(dir / "STA/game.sta"), a);
  EXPECT_EQ(fetch("game", "1", HOSTFILE_STATE), b);
  EXPECT_EQ(fetch("game", "2", HOSTFILE_STATE), a) << "absent: the plain name";
  EXPECT_EQ(fetch("game", "", HOSTFILE_STATE), a);
  dir.write("STA/game-A.sta", b);
  // Falls back to the plain file although game-A.sta exists, unlike other names, which are matched
  // in any case.
  EXPECT_EQ(fetch("game", "a", HOSTFILE_STATE), a) << "positions keep their case";

  // The position goes into a path, so separators, dots, a hyphen and more than one character are
  // refused, for writing and reading alike.
  for (const char* bad : {"/", ".", "..", "ab", "-", "\\"}) {
    SCOPED_TRACE(bad);
    vorn_test::LogCapture log;
    EXPECT_FALSE(open("game", bad, HOSTFILE_STATE, 1));
    EXPECT_FALSE(open("game", bad, HOSTFILE_STATE, 0));
    EXPECT_TRUE(log.contains("bad save state position"));
  }
}

TEST_F(FileIoTest, RefusedRequestsAreLogged) {
  struct Case {
    int type;
    int write;
    const char* log;
  };
  const Case cases[] = {
      {0, 0, "osd_fopen(): unknown filetype 00\n"},
      {15, 1, "osd_fopen(): unknown filetype 0f\n"},
      {HOSTFILE_ROM, 1, "osd_fopen: type 01 write not supported\n"},
      {HOSTFILE_SAMPLE, 1, "osd_fopen: type 02 write not supported\n"},
      {HOSTFILE_HIGHSCORE_DB, 1, "osd_fopen: type 05 write not supported\n"},
      {HOSTFILE_ARTWORK, 1, "osd_fopen: type 09 write not supported\n"},
      {HOSTFILE_HISTORY, 1, "osd_fopen: type 0c write not supported\n"},
      {HOSTFILE_LANGUAGE, 1, "osd_fopen: type 0e write not supported\n"},
      {HOSTFILE_SCREENSHOT, 0, "osd_fopen: type 0b read not supported\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.log);
    vorn_test::LogCapture log;
    EXPECT_FALSE(open("game", "file", c.type, c.write));
    // The whole text is compared, so a refusal logs exactly one line. Types appear as two hex
    // digits: 15 is 0f.
    EXPECT_EQ(log.text(), c.log);
  }
}

TEST_F(FileIoTest, OtherTypesFollowTheirSearchForms) {
  need_python();
  dir.write("hiscore.dat", a);
  dir.write("HISTORY.DAT", b);
  dir.write("cheat.dat", a);
  dir.write("french.lng", b);
  dir.write("MEMCARD/MEMCARD.001", a);
  // A directory despite its name, next to a real ARTWORK directory; both have to be searched.
  dir.write("ARTWORK.zip/over.png", a);
  dir.mkdir("ARTWORK");
  dir.mkdir("INP");
  // Artwork may sit in a zip named after the picture, as here, or in one named after the game, as
  // on the next line.
  ASSERT_TRUE(python_zip(dir / "ARTWORK/back.zip", {{"back.png", b, true}}));
  ASSERT_TRUE(python_zip(dir / "ARTWORK/game.zip", {{"third.png", a, true}}));
  ASSERT_TRUE(python_zip(dir / "INP/game.zip", {{"game.inp", b, true}}));
  dir.write("INP.zif/other.inp", a);

  struct Case {
    int type;
    const char* file;
    const char* game;
    int kind;
    const Bytes* data;
  };
  const Case cases[] = {
      {HOSTFILE_HIGHSCORE_DB, "HISCORE.DAT", "", FH_PLAIN, &a},
      {HOSTFILE_HISTORY, "history.dat", "", FH_PLAIN, &b},
      {HOSTFILE_CHEAT, "cheat.dat", "", FH_PLAIN, &a},
      {HOSTFILE_LANGUAGE, "french", "", FH_PLAIN, &b},
      {HOSTFILE_MEMCARD, "memcard.001", "", FH_PLAIN, &a},
      {HOSTFILE_ARTWORK, "over.png", "game", FH_PLAIN, &a},
      {HOSTFILE_ARTWORK, "back.png", "game", FH_ZIPPED, &b},
      {HOSTFILE_ARTWORK, "third.png", "game", FH_ZIPPED, &a},
      {HOSTFILE_INPUTLOG, nullptr, "game", FH_ZIPPED, &b},
      {HOSTFILE_INPUTLOG, nullptr, "other", FH_PLAIN, &a},
  };
  for (const Case& c : cases) {
    // Input logs are asked for without a file name, so the game's name labels those cases.
    SCOPED_TRACE(c.file ? c.file : c.game);
    Handle h = open(c.game, c.file, c.type);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->kind, c.kind);
    EXPECT_EQ(image_of(h.get()), *c.data);
    if (c.kind == FH_ZIPPED) {
      // For these types a zip member reports no checksum, although ROM and sample members do.
      EXPECT_EQ(osd_file_crc(h.get()), 0u);
    }
  }
  EXPECT_FALSE(open("game", "missing.png", HOSTFILE_ARTWORK));
}

TEST_F(FileIoTest, HighScoresAreRefusedWhileInputIsRecorded) {
  dir.write("HI/game.hi", a);
  // Opens as usual before the recording starts, so the refusals below come from the recording
  // alone.
  EXPECT_TRUE(open("game", nullptr, HOSTFILE_HIGHSCORE));
  Handle recording = open("rec", nullptr, HOSTFILE_INPUTLOG, 1);
  ASSERT_TRUE(recording);
  // Only borrowed: the Handle still owns the file, and the global is set back to null before the
  // Handle closes it.
  input_record_file = recording.get();
  vorn_test::LogCapture log;
  EXPECT_FALSE(open("game", nullptr, HOSTFILE_HIGHSCORE));
  EXPECT_FALSE(open("game", nullptr, HOSTFILE_HIGHSCORE, 1));
  input_record_file = nullptr;
  // The refusal is silent, unlike those for types that cannot be read or written.
  EXPECT_EQ(log.text(), "");
  EXPECT_EQ(read_file(dir / "HI/game.hi"), a);
}

TEST_F(FileIoTest, CheatFilesAppendAndLanguageOpensAreLogged) {
  dir.write("cheat.dat", Bytes{'a', '\n'});
  {
    // Writing a cheat file adds to its end, where other types replace the old contents.
    Handle w = open("", "cheat.dat", HOSTFILE_CHEAT, 1);
    ASSERT_TRUE(w);
    osd_file_write(w.get(), "b\n", 2);
  }
  EXPECT_EQ(read_file(dir / "cheat.dat"), (Bytes{'a', '\n', 'b', '\n'}));
  vorn_test::LogCapture log;
  EXPECT_FALSE(open("", "none", HOSTFILE_LANGUAGE));
  // The number is the handle that fopen returned, null for a missing file.
  EXPECT_EQ(log.text(), "fopen none.lng = 00000000\n");
}

TEST_F(FileIoTest, OnlyRegularFilesAreOpened) {
  need_python();
  dir.mkdir("ROMS/game/a.bin");  // a directory where a file is expected
  // Opening a FIFO for reading waits until a writer appears, so the layer must check the kind of
  // file first or this test would hang.
  ASSERT_EQ(mkfifo((dir / "ROMS/game/b.bin").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo((dir / "ROMS/fifo.zip").c_str(), 0600), 0);
  dir.mkdir("NVRAM");
  ASSERT_EQ(mkfifo((dir / "NVRAM/game.nv").c_str(), 0600), 0);
  dir.mkdir("SNAP");
  ASSERT_EQ(mkfifo((dir / "SNAP/shot.png").c_str(), 0600), 0);
  dir.write("ROMS/empty/e.bin", {});

  EXPECT_FALSE(open("game", "a.bin", HOSTFILE_ROM));
  EXPECT_FALSE(open("game", "b.bin", HOSTFILE_ROM));
  {
    OutputCapture cap;
    EXPECT_FALSE(open("fifo", "a.bin", HOSTFILE_ROM));
    // The player learns what is wrong with the file.
    EXPECT_NE(cap.stdout_text().find("Error in zipfile ROMS/fifo.zip\nThe zipfile cannot be opened: not a regular file\n"),
              std::string::npos);
  }
  EXPECT_FALSE(open("game", nullptr, HOSTFILE_NVRAM));
  // The rule holds for writing too: a FIFO that already has the target's name is not replaced.
  EXPECT_FALSE(open("game", "shot", HOSTFILE_SCREENSHOT, 1));
  uint64_t length;
  uint32_t crc = 0;
  EXPECT_EQ(osd_rom_checksum("game", "b.bin", &length, &crc), -1);

  // An empty regular file is valid and opens with size 0, so having no bytes is not the same as
  // failing to open.
  Handle empty = open("empty", "e.bin", HOSTFILE_ROM);
  ASSERT_TRUE(empty);
  EXPECT_EQ(osd_file_size(empty.get()), 0);
  EXPECT_EQ(osd_file_crc(empty.get()), 0u);
}

TEST_F(FileIoTest, ProgressLineNamesTheFileAndBlanksAtTheEnd) {
  OutputCapture cap;
  EXPECT_EQ(osd_rom_load_progress("a.bin", 1, 2), 0);
  EXPECT_EQ(osd_rom_load_progress("longer_name.rom", 2, 2), 0);
  EXPECT_EQ(osd_rom_load_progress(nullptr, 2, 2), 0);
  // Names are padded to 12 characters, so "a.bin" gets 7 spaces, and longer ones are printed
  // whole. The carriage return keeps the output on one line, and a null name prints only spaces.
  EXPECT_EQ(cap.stdout_text(), "loading a.bin       \rloading longer_name.rom\r                    \r");
}

TEST_F(FileIoTest, ProgressAsksToStopWhileLeftCtrlAndCAreHeld) {
  vorn_test::FakeInputLibrary lib;
  // The code table is set up before the input layer and freed after it has closed.
  ASSERT_EQ(code_init(), 0);
  osd_input_init();
  struct Case {
    bool ctrl, c;
    int result;
  } cases[] = {{false, false, 0}, {true, false, 0}, {false, true, 0}, {true, true, 1}};
  // Keeps the progress text out of the test's own output.
  OutputCapture cap;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "ctrl " << c.ctrl << " c " << c.c);
    lib.key(KEY_LCONTROL, c.ctrl);
    lib.key(KEY_C, c.c);
    // Either key alone lets loading go on; only both together return 1.
    EXPECT_EQ(osd_rom_load_progress("a.bin", 1, 1), c.result);
  }
  // Lets go of the keys still held from the last case before the input layer closes.
  lib.release_all();
  osd_input_close();
  code_table_free();
}

}  // namespace

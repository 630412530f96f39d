// The zip reader against archives written by Python's zipfile and Info-ZIP
// zip, and against broken copies of them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <functional>

#include "support/romsets.h"
#include "unzip.h"

using namespace romtest;

namespace {

// The texts the player sees, compared whole through player_text, so a changed word or comma fails
// the tests. kCorrupt goes with damaged data, kUnsupported with archives whose features the reader
// turns down.
const char kCorrupt[] = "The zipfile seems to be corrupt, please check it";
const char kUnsupported[] = "The format of this zipfile is not supported, please recompress it";
// A file that cannot be opened is named for what is wrong with it.
const char kNotRegular[] = "The zipfile cannot be opened: not a regular file";
// Ends in the C library's wording for ENOENT.
const char kMissing[] = "The zipfile cannot be opened: No such file or directory";

// The complete standard output for one failure. Most tests compare it with EXPECT_EQ, so a second
// message or a missing newline fails as well.
std::string player_text(const std::string& path, const char* text) {
  return "Error in zipfile " + path + "\n" + text + "\n";
}
// One line of the log, naming the step that failed. It is searched for with find, since other
// lines may stand around it.
std::string log_line(const std::string& path, const char* step) {
  return "Error in zipfile " + path + ": " + step + "\n";
}

// Gives each test its own directory and an empty archive cache. The cache is shared by the whole
// process and outlives a test, hence the clearing on both sides. A test that rewrites an archive
// under the same path has to clear it too, unless the stale entry is what it tests.
class UnzipTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    // GTEST_SKIP returns from SetUp, and the test body is then not run.
    if (!have_python_zipfile(&why)) GTEST_SKIP() << why;
    zip_cache_clear();
  }
  void TearDown() override { zip_cache_clear(); }

  // A Python-made archive: a.bin stored, DIR/B.BIN deflated (incompressible,
  // several input pieces), zeros.bin deflated (compressible).
  std::string standard_zip(const std::string& name = "set.zip") {
    const std::string path = dir / name;
    // EXPECT rather than ASSERT, because ASSERT can only return from a void function. The order of
    // the members matters: other tests address them as entries 0, 1 and 2.
    EXPECT_TRUE(python_zip(path, {{"a.bin", a, false}, {"DIR/B.BIN", b, true}, {"zeros.bin", zeros, true}}));
    return path;
  }

  // First directory entry of an archive that the reader opens.
  struct Opened {
    ZipArchive* zip = nullptr;
    const ZipDirEntry* entry = nullptr;
    // Closes the archive on every way out of the test, including an ASSERT that returns early.
    ~Opened() { zip_archive_close(zip); }
  };
  // The index counts from 0: index 1 steps the directory twice and leaves o.entry at DIR/B.BIN of
  // the standard archive. The result comes back through a parameter because the ASSERTs need a
  // void function.
  void open_first(const std::string& path, Opened& o, int index = 0) {
    o.zip = zip_archive_open(path.c_str());
    ASSERT_NE(o.zip, nullptr);
    for (int i = 0; i <= index; ++i) o.entry = zip_dir_next(o.zip);
    ASSERT_NE(o.entry, nullptr);
  }

  TempDir dir;
  // The three lengths differ, so a length alone tells which member a lookup found.
  Bytes a = pattern(1000, 1);
  Bytes b = pattern(70000, 2);
  Bytes zeros = Bytes(100000, 0);
};

// B.BIN lies in the folder DIR and is found as b.bin, while neither the folder's name nor the full
// path finds anything. The same buffer is used throughout, so each successful load has to replace
// both its contents and its size.
TEST_F(UnzipTest, LoadsPythonMembersByBaseNameIgnoringCase) {
  const std::string path = standard_zip();
  Bytes out;
  ASSERT_EQ(load_zipped_file(path.c_str(), "A.BIN", out), 0);
  EXPECT_EQ(out, a);
  ASSERT_EQ(load_zipped_file(path.c_str(), "b.bin", out), 0);
  EXPECT_EQ(out, b);
  ASSERT_EQ(load_zipped_file(path.c_str(), "Zeros.Bin", out), 0);
  EXPECT_EQ(out, zeros);
  EXPECT_EQ(load_zipped_file(path.c_str(), "dir", out), -1);
  EXPECT_EQ(load_zipped_file(path.c_str(), "DIR/B.BIN", out), -1) << "only the base name is compared";
}

TEST_F(UnzipTest, LoadsInfoZipMembersStoredAndDeflated) {
  std::string why;
  if (!have_infozip(&why)) GTEST_SKIP() << why;
  dir.write("src/a.bin", a);
  dir.write("src/Sub/b.bin", b);
  dir.write("src/zeros.bin", zeros);
  // The default lets zip choose the method, -0 stores everything and -9 compresses hardest; -X
  // leaves out extra file attributes.
  for (const std::string options : {"-q -X", "-q -X -0", "-q -X -9"}) {
    SCOPED_TRACE(options);
    // All rounds use one path, so a directory cached in the round before would describe an archive
    // that is gone.
    zip_cache_clear();
    const std::string path = dir / "iz.zip";
    // Given an existing archive, zip would update it instead of starting afresh.
    std::remove(path.c_str());
    ASSERT_TRUE(infozip(path, dir / "src", {"a.bin", "Sub/b.bin", "zeros.bin"}, options));
    Bytes out;
    ASSERT_EQ(load_zipped_file(path.c_str(), "a.bin", out), 0);
    EXPECT_EQ(out, a);
    ASSERT_EQ(load_zipped_file(path.c_str(), "B.bin", out), 0);
    EXPECT_EQ(out, b);
    ASSERT_EQ(load_zipped_file(path.c_str(), "zeros.bin", out), 0);
    EXPECT_EQ(out, zeros);
  }
}

// A name of eight hex digits also matches a member's CRC. A member whose CRC really is 0 is forged
// here to show that 00000000 does not find it, although its name still does.
TEST_F(UnzipTest, FindsMembersByCrcTextButNeverByCrcZero) {
  Bytes forged_zero = forge_crc(pattern(64, 9), 0);
  ASSERT_EQ(crc_of(forged_zero), 0u);
  const std::string path = dir / "crc.zip";
  ASSERT_TRUE(python_zip(path, {{"other.name", a, true}, {"zero.bin", forged_zero, false}}));
  // Eight hex digits and the terminating zero.
  char text[9];
  snprintf(text, sizeof text, "%08x", crc_of(a));
  Bytes out;
  ASSERT_EQ(load_zipped_file(path.c_str(), text, out), 0);
  EXPECT_EQ(out, a);
  EXPECT_EQ(load_zipped_file(path.c_str(), "00000000", out), -1);
  ASSERT_EQ(load_zipped_file(path.c_str(), "ZERO.BIN", out), 0);
  EXPECT_EQ(out, forged_zero);
}

// The crc argument works both ways: on entry a nonzero value is the key to fall back on when the
// name is not found, on success it holds the member's CRC.
TEST_F(UnzipTest, MemberLengthAndCrcByNameThenByCrc) {
  const std::string path = standard_zip();
  uint64_t length = 0;
  uint32_t crc = 0;
  ASSERT_EQ(zip_member_length_crc(path.c_str(), "dir/b.bin", &length, &crc), -1);
  ASSERT_EQ(zip_member_length_crc(path.c_str(), "B.BIN", &length, &crc), 0);
  EXPECT_EQ(length, b.size());
  EXPECT_EQ(crc, crc_of(b));

  // The lookup before left the CRC of b here, which would find B.BIN in spite of the wrong name.
  crc = 0;
  EXPECT_EQ(zip_member_length_crc(path.c_str(), "missing.bin", &length, &crc), -1);
  crc = crc_of(zeros);
  // Cleared so that the length checked below can only come from this call.
  length = 0;
  ASSERT_EQ(zip_member_length_crc(path.c_str(), "missing.bin", &length, &crc), 0);
  EXPECT_EQ(length, zeros.size());
  // A nonzero key that fits no member: neither name nor CRC matches.
  crc = 0x12345678;
  EXPECT_EQ(zip_member_length_crc(path.c_str(), "missing.bin", &length, &crc), -1);
}

// The end record is 22 bytes plus the comment, and has to be in the tail that was read. A
// 2000-byte comment needs 2022 bytes, so the retry with 2048 is enough. The longest comment,
// 65535, needs 65557: the retry with 65536 is still 21 bytes short, and the last one asks for
// exactly the maximum.
TEST_F(UnzipTest, EndRecordFoundBehindCommentsWithRetries) {
  struct Case {
    size_t comment;
    std::vector<int> retries;
  };
  const Case cases[] = {
      {0, {}},
      {100, {}},
      {2000, {2048}},
      {65535, {2048, 4096, 8192, 16384, 32768, 65536, 65557}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.comment);
    zip_cache_clear();
    const std::string path = dir / ("c" + std::to_string(c.comment) + ".zip");
    ASSERT_TRUE(python_zip(path, {{"a.bin", a, false}, {"pad.bin", pattern(3000, 5), false}},
                           std::string(c.comment, 'x')));
    std::string expected_log;
    for (int r : c.retries) expected_log += "Retry reading of zip ecd for " + std::to_string(r) + " bytes\n";
    OutputCapture cap;
    Opened o;
    open_first(path, o);
    EXPECT_EQ(o.zip->comment_length, c.comment);
    // Compared whole, so one retry too many fails as well. Retries are no error and the player is
    // told nothing.
    EXPECT_EQ(cap.log_text(), expected_log);
    EXPECT_EQ(cap.stdout_text(), "");
  }
}

TEST_F(UnzipTest, RefusesFilesThatAreNoArchives) {
  struct Case {
    const char* label;
    // Creates the file at the full path it is given. TempDir's write takes a name below the
    // directory, so the rows cut off the directory and its slash: with /tmp/x in front,
    // /tmp/x/bad0.zip becomes bad0.zip.
    std::function<void(const std::string&)> make;
    const char* step;
    const char* text;
  };
  const std::string good = standard_zip("good.zip");
  const Bytes good_bytes = read_file(good);
  // The 21-byte file is one byte short of the smallest end record. An archive without entries is
  // refused at the same step as one that spans disks.
  const Case cases[] = {
      {"empty file", [&](const std::string& p) { dir.write(p.substr(dir.path().size() + 1), {}); },
       "Empty file", kCorrupt},
      {"shorter than a record", [&](const std::string& p) { dir.write(p.substr(dir.path().size() + 1), pattern(21, 3)); },
       "Reading ECD (end of central directory)", kCorrupt},
      {"no record", [&](const std::string& p) { dir.write(p.substr(dir.path().size() + 1), pattern(5000, 3)); },
       "Reading ECD (end of central directory)", kCorrupt},
      {"no entries",
       [&](const std::string& p) { ASSERT_TRUE(python_zip(p, {})); },
       "Cannot span disks", kUnsupported},
      {"second disk",
       [&](const std::string& p) {
         Bytes z = good_bytes;
         // Offset 4 of the end record is the number of this disk, 0 in an archive of one piece.
         put16(z, zip_layout(z).ecd + 4, 1);
         dir.write(p.substr(dir.path().size() + 1), z);
       },
       "Cannot span disks", kUnsupported},
      {"directory past the end",
       [&](const std::string& p) {
         Bytes z = good_bytes;
         // Offset 16 is where the directory starts.
         put32(z, zip_layout(z).ecd + 16, 0xfffffff0u);
         dir.write(p.substr(dir.path().size() + 1), z);
       },
       "Reading central directory", kCorrupt},
      {"directory larger than the file",
       [&](const std::string& p) {
         Bytes z = good_bytes;
         // Offset 12 is the directory's size, which must be checked against the file before it is
         // trusted.
         put32(z, zip_layout(z).ecd + 12, 0xfffffff0u);
         dir.write(p.substr(dir.path().size() + 1), z);
       },
       "Reading central directory", kCorrupt},
      {"a directory", [&](const std::string& p) { make_dirs(p); }, "Opening for reading", kNotRegular},
      {"a FIFO", [&](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, "Opening for reading",
       kNotRegular},
      {"missing", [](const std::string&) {}, "Opening for reading", kMissing},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string path = dir / ("bad" + std::to_string(n++) + ".zip");
    c.make(path);
    OutputCapture cap;
    // A plain open of a FIFO waits for a writer, and there is none here, so that row also shows
    // that the call returns.
    EXPECT_EQ(zip_archive_open(path.c_str()), nullptr);
    EXPECT_EQ(cap.stdout_text(), player_text(path, c.text));
    EXPECT_NE(cap.log_text().find(log_line(path, c.step)), std::string::npos) << cap.log_text();
  }
}

TEST_F(UnzipTest, TruncatedArchivesFailCleanly) {
  const std::string good = standard_zip("good.zip");
  const Bytes z = read_file(good);
  const ZipLayout l = zip_layout(z);
  // Each value is the number of bytes kept. The cuts fall in the members, at and in the directory,
  // and at and in the end record; the last one loses a single byte of that record.
  for (size_t cut : {size_t{1}, size_t{30}, size_t{100}, z.size() / 2, l.directory, l.directory + 10, l.ecd,
                     l.ecd + 10, z.size() - 1}) {
    SCOPED_TRACE(cut);
    // Every round writes cut.zip again, so nothing may be left over from the round before.
    zip_cache_clear();
    const std::string path = dir / "cut.zip";
    dir.write("cut.zip", Bytes(z.begin(), z.begin() + static_cast<ptrdiff_t>(cut)));
    OutputCapture cap;
    Bytes out;
    EXPECT_EQ(load_zipped_file(path.c_str(), "b.bin", out), -1);
    EXPECT_NE(cap.stdout_text().find("Error in zipfile " + path), std::string::npos);
  }
}

// A broken entry in an otherwise good archive: the result of reading it, the
// step in the log and the player's text.
TEST_F(UnzipTest, BrokenEntriesGiveTheirResults) {
  struct Case {
    const char* label;
    int entry;  // 0 a.bin stored, 1 B.BIN deflated
    // Gets the whole archive and the offset of the entry's record in the central directory. Local
    // headers stay as they were, so each result follows from the directory's values.
    std::function<void(Bytes&, size_t central)> patch;
    int result;
    const char* step;
    const char* text;
  };
  // Offsets in a directory record: 6 version needed (45 means 4.5), 7 host system, 10 method, 20
  // compressed size, 24 uncompressed size, 34 starting disk, 42 position of the local header.
  const Case cases[] = {
      {"stored sizes differ", 0, [](Bytes& z, size_t c) { put32(z, c + 24, 999); }, ZIP_ERROR_CORRUPT,
       "Wrong uncompressed size in store compression", kCorrupt},
      {"method 12", 1, [](Bytes& z, size_t c) { put16(z, c + 10, 12); }, ZIP_ERROR_UNSUPPORTED,
       "Compression method unsupported", kUnsupported},
      {"needs version 4.5", 1, [](Bytes& z, size_t c) { z[c + 6] = 45; }, ZIP_ERROR_UNSUPPORTED, "Version too new",
       kUnsupported},
      {"other host system", 1, [](Bytes& z, size_t c) { z[c + 7] = 3; }, ZIP_ERROR_UNSUPPORTED, "OS not supported",
       kUnsupported},
      {"starts on another disk", 1, [](Bytes& z, size_t c) { put16(z, c + 34, 1); }, ZIP_ERROR_UNSUPPORTED,
       "Cannot span disks", kUnsupported},
      {"header past the end", 0, [](Bytes& z, size_t c) { put32(z, c + 42, 0x7ffffff0); }, ZIP_ERROR_READ,
       "Reading header", kCorrupt},
      {"stored size larger than the file", 0,
       [](Bytes& z, size_t c) {
         // Both sizes change together, or the entry would be the differing sizes of the first row.
         put32(z, c + 20, 0xfffffff0u);
         put32(z, c + 24, 0xfffffff0u);
       },
       ZIP_ERROR_READ, "Reading compressed data", kCorrupt},
      {"deflated sizes larger than the file", 1,
       [](Bytes& z, size_t c) {
         // With equal sizes the claim is plausible in itself and the read fails for lack of data.
         // The next row raises only the uncompressed size, which no deflate stream of that length
         // could reach, and fails in inflating.
         put32(z, c + 20, 0xfffffff0u);
         put32(z, c + 24, 0xfffffff0u);
       },
       ZIP_ERROR_READ, "Reading compressed data", kCorrupt},
      {"inflated size beyond any deflate stream", 1, [](Bytes& z, size_t c) { put32(z, c + 24, 0xfffffff0u); },
       ZIP_ERROR_CORRUPT, "Inflating compressed data", kCorrupt},
      {"inflated size one short", 1, [](Bytes& z, size_t c) { put32(z, c + 24, get32(z, c + 24) - 1); },
       ZIP_ERROR_CORRUPT, "Inflating compressed data", kCorrupt},
      {"stream ends before the size", 1, [](Bytes& z, size_t c) { put32(z, c + 24, get32(z, c + 24) + 10); },
       ZIP_ERROR_CORRUPT, "Inflating compressed data", kCorrupt},
      {"compressed size too small", 1, [](Bytes& z, size_t c) { put32(z, c + 20, get32(z, c + 20) / 2); },
       ZIP_ERROR_CORRUPT, "Inflating compressed data", kCorrupt},
  };
  const Bytes good = read_file(standard_zip("good.zip"));
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Bytes z = good;
    c.patch(z, zip_layout(z).entries.at(static_cast<size_t>(c.entry)));
    const std::string name = "broken" + std::to_string(n++) + ".zip";
    dir.write(name, z);
    Opened o;
    open_first(dir / name, o, c.entry);
    // Some rows claim nearly 4 GiB, so the buffer is capped at 1 MiB plus 16 bytes. For those the
    // reader has to fail before it writes past that. For the others the buffer covers the claimed
    // size: one short of 70000 gives 69999 + 16 bytes.
    Bytes buffer(std::min<uint32_t>(o.entry->uncompressed_size, 1u << 20) + 16);
    // Starts after the archive is open, so it holds only what the read says.
    OutputCapture cap;
    EXPECT_EQ(zip_read_member(o.zip, o.entry, buffer.data()), c.result);
    EXPECT_EQ(cap.stdout_text(), player_text(dir / name, c.text));
    EXPECT_NE(cap.log_text().find(log_line(dir / name, c.step)), std::string::npos) << cap.log_text();

    // The loader path fails the same way and allocates nothing large.
    zip_cache_clear();
    Bytes out;
    // Keeps the loader's messages off the test output; they are not checked.
    OutputCapture quiet;
    EXPECT_EQ(load_zipped_file((dir / name).c_str(), c.entry == 0 ? "a.bin" : "b.bin", out), -1);
    EXPECT_TRUE(out.empty());
  }
}

TEST_F(UnzipTest, StreamEndingEarlyLogsTheSizeMismatch) {
  Bytes z = read_file(standard_zip("good.zip"));
  const size_t c = zip_layout(z).entries.at(2);  // zeros.bin
  // The entry now claims 100010 bytes while the stream ends after 100000.
  put32(z, c + 24, get32(z, c + 24) + 10);
  dir.write("short.zip", z);
  OutputCapture cap;
  Bytes out;
  EXPECT_EQ(load_zipped_file((dir / "short.zip").c_str(), "zeros.bin", out), -1);
  EXPECT_NE(cap.log_text().find("zip size mismatch. 0\n"), std::string::npos) << cap.log_text();
}

TEST_F(UnzipTest, BadNameLengthEndsTheWalk) {
  Bytes z = read_file(standard_zip("good.zip"));
  // Offset 28 is the length of the name; 65535 runs far past the end of the directory. The archive
  // still opens and yields its first entry, as the damage is met only when the walk gets there.
  put16(z, zip_layout(z).entries.at(1) + 28, 0xffff);
  dir.write("names.zip", z);
  Opened o;
  open_first(dir / "names.zip", o);
  EXPECT_EQ(o.entry->name, "a.bin");
  OutputCapture cap;
  // A null pointer also marks the normal end of the directory, so only the messages tell the two
  // apart.
  EXPECT_EQ(zip_dir_next(o.zip), nullptr);
  EXPECT_EQ(cap.stdout_text(), player_text(dir / "names.zip", kCorrupt));
  EXPECT_NE(cap.log_text().find("Invalid filename length in directory"), std::string::npos);
}

TEST_F(UnzipTest, WalksEveryEntryAndReadsRawBytes) {
  Opened o;
  open_first(standard_zip(), o);
  EXPECT_EQ(o.entry->name, "a.bin");
  EXPECT_EQ(o.entry->method, 0);
  Bytes raw(o.entry->compressed_size);
  // A stored member's raw bytes are its contents, so they can be compared with a directly.
  EXPECT_EQ(zip_read_member_raw(o.zip, o.entry, raw.data()), ZIP_OK);
  EXPECT_EQ(raw, a);
  const ZipDirEntry* e = zip_dir_next(o.zip);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->name, "DIR/B.BIN");
  EXPECT_EQ(e->method, 8);
  EXPECT_EQ(e->uncompressed_size, b.size());
  EXPECT_EQ(e->crc32, crc_of(b));
  ASSERT_NE(zip_dir_next(o.zip), nullptr);
  // The third entry was the last, and the walk ends with a null pointer.
  EXPECT_EQ(zip_dir_next(o.zip), nullptr);
}

TEST_F(UnzipTest, CacheKeepsFiveArchivesMostRecentFirst) {
  std::vector<std::string> paths;
  for (int i = 0; i < 6; ++i) {
    paths.push_back(dir / ("z" + std::to_string(i) + ".zip"));
    ASSERT_TRUE(python_zip(paths.back(), {{"a.bin", a, false}}));
  }
  uint64_t length;
  uint32_t crc = 0;
  // Most recent first, the cache now holds z4 z3 z2 z1 z0. The hit on z0 makes that z0 z4 z3 z2
  // z1, and z5 then takes the place of z1.
  for (int i = 0; i < 5; ++i) ASSERT_EQ(zip_member_length_crc(paths[static_cast<size_t>(i)].c_str(), "a.bin", &length, &crc), 0);
  // A hit moves z0 to the front, so the sixth archive pushes out z1.
  ASSERT_EQ(zip_member_length_crc(paths[0].c_str(), "a.bin", &length, &crc), 0);
  ASSERT_EQ(zip_member_length_crc(paths[5].c_str(), "a.bin", &length, &crc), 0);
  // With the files gone, only a cached directory can still answer.
  for (const auto& p : paths) std::remove(p.c_str());

  // The directories of cached archives are not read again.
  OutputCapture cap;
  for (int i : {0, 2, 3, 4, 5}) EXPECT_EQ(zip_member_length_crc(paths[static_cast<size_t>(i)].c_str(), "a.bin", &length, &crc), 0) << i;
  // Asked last, so that this miss cannot disturb the five hits. The output below is compared
  // whole, which also shows that the hits printed nothing.
  EXPECT_EQ(zip_member_length_crc(paths[1].c_str(), "a.bin", &length, &crc), -1);
  EXPECT_EQ(cap.stdout_text(), player_text(paths[1], kMissing));
}

TEST_F(UnzipTest, FailedReadDropsTheArchiveFromTheCache) {
  const std::string path = standard_zip();
  Bytes out;
  ASSERT_EQ(load_zipped_file(path.c_str(), "a.bin", out), 0);
  // Rewritten on disk: a.bin's method in the directory, b.bin's local header.
  Bytes z = read_file(path);
  const ZipLayout l = zip_layout(z);
  // Takes effect only once the directory is read again.
  put16(z, l.entries.at(0) + 10, 12);
  const uint32_t local = get32(z, l.entries.at(1) + 42);
  // Offsets 26 and 28 of the local header are the lengths of the name and the extra field. The
  // data would then start 30 + 65535 + 65535 = 131100 bytes after the header, past the end of this
  // archive of some 72000 bytes.
  put16(z, local + 26, 0xffff);
  put16(z, local + 28, 0xffff);
  dir.write("set.zip", z);
  // The cached directory still says stored.
  ASSERT_EQ(load_zipped_file(path.c_str(), "a.bin", out), 0);
  EXPECT_EQ(out, a);
  {
    OutputCapture cap;
    EXPECT_EQ(load_zipped_file(path.c_str(), "b.bin", out), -1);
    EXPECT_NE(cap.log_text().find("Reading compressed data"), std::string::npos);
  }
  // The failure dropped the archive: its directory is read afresh.
  OutputCapture cap;
  // The same call succeeded before b.bin failed; now it meets method 12 in the rewritten
  // directory.
  EXPECT_EQ(load_zipped_file(path.c_str(), "a.bin", out), -1);
  EXPECT_NE(cap.log_text().find("Compression method unsupported"), std::string::npos);
}

}  // namespace

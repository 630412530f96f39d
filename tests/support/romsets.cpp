/*
 * Prepares ROM files and archives for loader tests and reads results back. Workspace moves the
 * process into a temporary directory and resets the file layer around it, so relative paths land
 * there. Archives come from outside programs, with quoted arguments and reported success, while
 * the get, put and zip_layout helpers let a test find and alter fields in the finished bytes. The
 * current directory and the file layer belong to the whole process, so workspaces must end in
 * reverse order of creation.
 */
#include "support/romsets.h"

#include "osdepend.h"
#include "region.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>


namespace romtest {

namespace fs = std::filesystem;

TempDir::TempDir() {
  std::string templ = (fs::temp_directory_path() / "vorn-rom-XXXXXX").string();
  // mkdtemp changes its argument in place and needs the closing zero, hence the copy into a
  // writable buffer.
  std::vector<char> buf(templ.begin(), templ.end());
  buf.push_back('\0');
  if (!mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed");
  path_ = buf.data();
}

TempDir::~TempDir() {
  std::error_code ec;
  fs::remove_all(path_, ec);
}

// The old directory is noted before the move. A null rompath leaves the search paths unset by this
// class, while an empty string is still passed on as a path.
Workspace::Workspace(const char* rompath)
    : old_cwd_(fs::current_path().string()), rompath_(rompath ? rompath : ""), set_paths_(rompath != nullptr) {
  fs::current_path(dir.path());
  reset_file_layer();
}

// Leaves the directory in the body, before the members, and with them the temporary directory, are
// destroyed.
Workspace::~Workspace() {
  fileio_reset();
  fs::current_path(old_cwd_);
}

void Workspace::reset_file_layer() const {
  fileio_reset();
  if (set_paths_) decompose_rom_sample_path(rompath_.c_str(), "");
}

void make_dirs(const std::string& path) { fs::create_directories(path); }

void TempDir::write(const std::string& rel, const Bytes& data) const {
  fs::path p = fs::path(path_) / rel;
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

void TempDir::write_text(const std::string& rel, const std::string& text) const {
  write(rel, Bytes(text.begin(), text.end()));
}

void TempDir::mkdir(const std::string& rel) const { fs::create_directories(fs::path(path_) / rel); }

Bytes read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// lstat does not follow links, so a dangling symbolic link counts as existing, and so does a
// directory.
bool file_exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// The same seed gives the same bytes, and a shorter pattern is a prefix of a longer one. Bytes
// come from high bits because the low bits of such a generator repeat quickly.
Bytes pattern(size_t n, uint32_t seed) {
  Bytes b(n);
  uint32_t x = seed * 2654435761u + 0x9e3779b9u;
  for (auto& v : b) {
    x = x * 1664525u + 1013904223u;
    v = static_cast<uint8_t>(x >> 23);
  }
  return b;
}

uint32_t crc_of(const Bytes& data) {
  return static_cast<uint32_t>(crc32(0, data.data(), static_cast<uInt>(data.size())));
}

// Returns the data with four bytes appended that make its CRC-32 equal target. One pass goes back
// from the wanted register to find the four table indices, and a second goes forward to find the
// bytes that select them.
Bytes forge_crc(Bytes data, uint32_t target) {
  // Reflected CRC-32 table; its top bytes are all different, so each step
  // can be run backwards from the wanted register value.
  uint32_t table[256];
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
    table[i] = c;
  }
  uint8_t index_of_top[256];
  for (uint32_t i = 0; i < 256; ++i) index_of_top[table[i] >> 24] = static_cast<uint8_t>(i);

  const uint32_t want = ~target;  // register after the four bytes
  uint8_t idx[4];
  uint32_t s = want;
  // A step is table[i] ^ (c >> 8), and the shift leaves the top byte zero, so the result's top
  // byte comes from the table alone and identifies i.
  idx[3] = index_of_top[s >> 24];
  // Removing the entry leaves the previous register shifted down by 8, so its top byte is now in
  // bits 16 to 23. The register is not shifted back; later entries are shifted down instead.
  s ^= table[idx[3]];
  idx[2] = index_of_top[(s >> 16) & 0xff];
  s ^= table[idx[2]] >> 8;
  idx[1] = index_of_top[(s >> 8) & 0xff];
  s ^= table[idx[1]] >> 16;
  idx[0] = index_of_top[s & 0xff];

  uint32_t c = ~crc_of(data);  // register after the data
  for (int k = 0; k < 4; ++k) {
    // Chosen so that the lookup hits idx[k]. After four steps the old register is shifted out
    // completely, so the result does not depend on the data before it.
    uint8_t b = static_cast<uint8_t>((c ^ idx[k]) & 0xff);
    data.push_back(b);
    c = table[idx[k]] ^ (c >> 8);
  }
  return data;
}

namespace {

int run(const std::string& command) {
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Single quotes stop the shell from interpreting the text; a quote inside closes, escapes and
// reopens, so it's becomes 'it'\''s'.
std::string quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) {
    if (c == '\'')
      q += "'\\''";
    else
      q += c;
  }
  return q + "'";
}

}  // namespace

// The system's interpreter starts fastest; any python3 with the standard library serves.
const std::string& python() {
  static const std::string p = access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
  return p;
}

// Asked once per process. why is written on failure and may be null.
bool have_python_zipfile(std::string* why) {
  static const bool ok = run(python() + " -c 'import zipfile, zlib' >/dev/null 2>&1") == 0;
  if (!ok && why) *why = "python3 with zipfile is not installed";
  return ok;
}

bool have_infozip(std::string* why) {
  static const bool ok = run("zip -v >/dev/null 2>&1") == 0;
  if (!ok && why) *why = "Info-ZIP zip is not installed (scripts/deps.sh installs it)";
  return ok;
}

// Contents and comment travel through staging files, so they may hold arbitrary bytes. Members are
// staged as m0, m1 and so on, which lets names repeat or be unusable as file names. The script
// takes its arguments in threes: name, source path and method.
bool python_zip(const std::string& zip_path, const std::vector<ZipMember>& members, const std::string& comment) {
  TempDir staging;
  std::string args;
  for (size_t i = 0; i < members.size(); ++i) {
    std::string src = staging / ("m" + std::to_string(i));
    staging.write("m" + std::to_string(i), members[i].data);
    args += " " + quote(members[i].name) + " " + quote(src) + (members[i].deflate ? " 8" : " 0");
  }
  staging.write_text("comment", comment);
  const char* script =
      "import sys, zipfile\n"
      "out, comment = sys.argv[1], open(sys.argv[2], 'rb').read()\n"
      "rest = sys.argv[3:]\n"
      "with zipfile.ZipFile(out, 'w') as z:\n"
      "    for i in range(0, len(rest), 3):\n"
      "        name, src, method = rest[i], rest[i + 1], int(rest[i + 2])\n"
      "        info = zipfile.ZipInfo(name, date_time=(2001, 9, 18, 12, 0, 0))\n"
      "        info.compress_type = zipfile.ZIP_DEFLATED if method == 8 else zipfile.ZIP_STORED\n"
      "        z.writestr(info, open(src, 'rb').read())\n"
      "    z.comment = comment\n";
  staging.write_text("make.py", script);
  return run(python() + " " + quote(staging / "make.py") + " " + quote(zip_path) + " " +
             quote(staging / "comment") + args + " >/dev/null 2>&1") == 0;
}

// Runs inside dir so the stored names are relative to it; a relative zip_path is resolved there
// too. options is not quoted, so it can hold several switches.
bool infozip(const std::string& zip_path, const std::string& dir, const std::vector<std::string>& files,
             const std::string& options) {
  std::string cmd = "cd " + quote(dir) + " && zip " + options + " " + quote(zip_path);
  for (const auto& f : files) cmd += " " + quote(f);
  return run(cmd + " >/dev/null 2>&1") == 0;
}

// These helpers are little-endian, as zip fields are: bytes 34 12 read as 0x1234. at() throws when
// the position is outside the buffer.
uint16_t get16(const Bytes& b, size_t at) { return static_cast<uint16_t>(b.at(at) | (b.at(at + 1) << 8)); }
uint32_t get32(const Bytes& b, size_t at) {
  return get16(b, at) | (static_cast<uint32_t>(get16(b, at + 2)) << 16);
}
void put16(Bytes& b, size_t at, uint16_t v) {
  b.at(at) = static_cast<uint8_t>(v);
  b.at(at + 1) = static_cast<uint8_t>(v >> 8);
}
void put32(Bytes& b, size_t at, uint32_t v) {
  put16(b, at, static_cast<uint16_t>(v));
  put16(b, at + 2, static_cast<uint16_t>(v >> 16));
}

ZipLayout zip_layout(const Bytes& zip) {
  ZipLayout l;
  // The end record is 22 bytes plus an optional archive comment, so the search starts at the last
  // place it fits and moves back. A 5-byte comment puts it at size - 27.
  for (size_t i = zip.size() - 22 + 1; i-- > 0;) {
    if (get32(zip, i) == 0x06054b50) {
      l.ecd = i;
      break;
    }
  }
  l.directory = get32(zip, l.ecd + 16);
  const size_t end = l.directory + get32(zip, l.ecd + 12);
  for (size_t p = l.directory; p + 46 <= end;) {
    l.entries.push_back(p);
    // A directory entry is 46 fixed bytes plus name, extra field and comment; the name a.bin alone
    // makes 51.
    p += 46 + get16(zip, p + 28) + get16(zip, p + 30) + get16(zip, p + 32);
  }
  return l;
}

OutputCapture::OutputCapture() {
  // Flushes first so text printed earlier does not end up in the capture.
  fflush(stdout);
  testing::internal::CaptureStdout();
}

// Ends a capture that was not read, as the framework allows one stdout capture at a time.
OutputCapture::~OutputCapture() {
  if (capturing_) stdout_text();
}

// Ends the capture, so a second call returns an empty string.
std::string OutputCapture::stdout_text() {
  if (!capturing_) return "";
  capturing_ = false;
  fflush(stdout);
  return testing::internal::GetCapturedStdout();
}

// Returns a copy that stays valid after the region is freed; a region without a base gives an
// empty one.
Bytes region_bytes(int region) {
  const uint8_t* base = mem_region_base(region);
  return base ? Bytes(base, base + mem_region_size(region)) : Bytes{};
}

}  // namespace romtest

/*
 * Gives tests two ways to look at image files: outside tools run through the shell, whose printed
 * text png_dump turns into numbers, and direct handling of the chunk structure in memory.
 * chunks_to_file and file_to_chunks mirror each other, except that splitting drops the signature,
 * so a test can split a file, alter chunks and build it again with matching lengths and CRCs.
 */
#include "support/png_tools.h"

#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace pngtest {

const std::vector<uint8_t> kPngSignatureBytes = {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a};
const std::vector<uint8_t> kMngSignatureBytes = {0x8a, 0x4d, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a};

TempDir::TempDir() {
  char templ[] = "/tmp/vorn-pngtest-XXXXXX";
  // mkdtemp writes the chosen name over the X's, so the template must be a writable array.
  if (!mkdtemp(templ))
    throw std::runtime_error("mkdtemp failed");
  path_ = templ;
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload reports failure without throwing, which a destructor must not do; a
  // failed removal is ignored.
  std::filesystem::remove_all(path_, ec);
}

// A file that cannot be opened gives an empty vector, just like an empty file.
std::vector<uint8_t> read_file(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

void write_file(const std::string& path, const std::vector<uint8_t>& data) {
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
}

// status stays -1 when the shell cannot be started or ends by a signal; otherwise it is the exit
// code.
CommandResult run_command(const std::string& command, bool with_stderr) {
  CommandResult r;
  std::string cmd = command + (with_stderr ? " 2>&1" : "");
  FILE* p = popen(cmd.c_str(), "r");
  if (!p)
    return r;
  char buf[4096];
  size_t n;
  // Reads to end of file before pclose, since closing the pipe early could cut off a command that
  // is still writing.
  while ((n = fread(buf, 1, sizeof buf, p)) > 0)
    r.output.append(buf, n);
  int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

bool have_tool(const char* path) { return access(path, X_OK) == 0; }

bool have_pypng() {
  // -1 means not yet asked; the answer is then kept so Python is started at most once for it.
  static int cached = -1;
  if (cached < 0)
    cached = have_tool("/usr/bin/python3") &&
             run_command("/usr/bin/python3 -c 'import png' 2>/dev/null").status == 0;
  return cached == 1;
}

std::string png_tool_script() { return std::string(VORN_TEST_SRCDIR) + "/core/png/png_tool.py"; }

// Each output line is a key followed by numbers, and unknown keys are skipped. A failed command
// returns the default dump with ok false.
PngDump png_dump(const std::string& path) {
  PngDump d;
  CommandResult r = run_command("/usr/bin/python3 " + png_tool_script() + " dump '" + path + "'");
  if (r.status != 0)
    return d;
  std::istringstream in(r.output);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream ls(line);
    std::string key;
    ls >> key;
    if (key == "size") {
      ls >> d.width >> d.height;
    } else if (key == "depth") {
      ls >> d.depth;
    } else if (key == "planes") {
      ls >> d.planes;
    } else if (key == "palette") {
      int n, v;
      // The leading entry count is read just to step past it; otherwise it would land in
      // palette_rgba as a colour byte.
      ls >> n;
      while (ls >> v)
        d.palette_rgba.push_back(uint8_t(v));
    } else if (key == "transparent") {
      int v;
      while (ls >> v)
        d.transparent.push_back(v);
    } else if (key == "samples") {
      uint32_t v;
      while (ls >> v)
        d.samples.push_back(v);
    }
  }
  d.ok = d.width > 0;
  return d;
}

static void put_be32(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(uint8_t(v >> 24));
  out.push_back(uint8_t(v >> 16));
  out.push_back(uint8_t(v >> 8));
  out.push_back(uint8_t(v));
}

// The length counts the data alone, while the CRC covers type and data, which is why both are
// joined in body first. A chunk without data takes 12 bytes: length, type and CRC.
std::vector<uint8_t> chunks_to_file(const std::vector<uint8_t>& signature,
                                    const std::vector<RawChunk>& chunks) {
  std::vector<uint8_t> out = signature;
  for (const RawChunk& c : chunks) {
    put_be32(out, uint32_t(c.data.size()));
    std::vector<uint8_t> body(c.type.begin(), c.type.end());
    body.insert(body.end(), c.data.begin(), c.data.end());
    out.insert(out.end(), body.begin(), body.end());
    put_be32(out, uint32_t(crc32(0, body.data(), uInt(body.size()))));
  }
  return out;
}

// Starts after the signature without checking it. On false, chunks holds those read before the bad
// one.
bool file_to_chunks(const std::vector<uint8_t>& file, std::vector<RawChunk>* chunks) {
  chunks->clear();
  size_t at = 8;
  auto be32 = [&](size_t o) {
    return (uint32_t(file[o]) << 24) | (uint32_t(file[o + 1]) << 16) | (uint32_t(file[o + 2]) << 8) |
           file[o + 3];
  };
  while (at < file.size()) {
    if (file.size() - at < 12)
      return false;
    uint32_t len = be32(at);
    // Compares with what remains: with 20 bytes left, 12 are overhead and len may be at most 8.
    if (file.size() - at - 12 < len)
      return false;
    RawChunk c;
    c.type.assign(reinterpret_cast<const char*>(&file[at + 4]), 4);
    c.data.assign(file.begin() + long(at + 8), file.begin() + long(at + 8 + len));
    uint32_t crc = uint32_t(crc32(0, &file[at + 4], uInt(len + 4)));
    if (crc != be32(at + 8 + len))
      return false;
    chunks->push_back(std::move(c));
    at += 12 + len;
  }
  return true;
}

}  // namespace pngtest

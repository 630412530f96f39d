// Test helpers of the PNG, snapshot and sample tests: temporary directories,
// whole-file reads and writes, running the outside tools (pypng, pngcheck,
// ImageMagick) and parsing what they print.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pngtest {

// A directory under /tmp, removed with its contents at destruction.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

std::vector<uint8_t> read_file(const std::string& path);
void write_file(const std::string& path, const std::vector<uint8_t>& data);

// Runs a shell command; its standard output (standard error too when
// `with_stderr`) and exit status.
struct CommandResult {
  int status = -1;
  std::string output;
};
CommandResult run_command(const std::string& command, bool with_stderr = false);

// True when the program exists and is executable.
bool have_tool(const char* path);
// True when /usr/bin/python3 can import pypng.
bool have_pypng();

// The tests' pypng script, tests/core/png/png_tool.py.
std::string png_tool_script();

// What `png_tool.py dump` prints about a PNG file.
struct PngDump {
  bool ok = false;
  uint32_t width = 0, height = 0;
  int depth = 0, planes = 0;
  std::vector<uint8_t> palette_rgba;  // 4 bytes per entry, alpha 255 without tRNS
  std::vector<int> transparent;       // grey or RGB key; empty when none
  std::vector<uint32_t> samples;      // row-major, planes per pixel
};
PngDump png_dump(const std::string& path);

// Builds a PNG or MNG from raw chunks: `signature` then each chunk with its
// length and CRC-32 filled in.
struct RawChunk {
  std::string type;
  std::vector<uint8_t> data;
};
std::vector<uint8_t> chunks_to_file(const std::vector<uint8_t>& signature,
                                    const std::vector<RawChunk>& chunks);
// Splits a file into its chunks (after the 8-byte signature); false when
// a length runs past the end or a CRC is wrong.
bool file_to_chunks(const std::vector<uint8_t>& file, std::vector<RawChunk>* chunks);

extern const std::vector<uint8_t> kPngSignatureBytes;
extern const std::vector<uint8_t> kMngSignatureBytes;

}  // namespace pngtest

// Test helpers for ROM sets: temporary directories, ROM images with chosen
// CRC-32 values, zip archives written by Python's zipfile and by Info-ZIP
// zip, and capture of standard output and of the diagnostic log.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/log_capture.h"

namespace romtest {

using Bytes = std::vector<uint8_t>;

// A fresh directory under the system's temporary directory, removed with its
// contents when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(const std::string& rel) const { return path_ + "/" + rel; }
  // Writes a file (creating its directories).
  void write(const std::string& rel, const Bytes& data) const;
  void write_text(const std::string& rel, const std::string& text) const;
  void mkdir(const std::string& rel) const;

 private:
  std::string path_;
};

// A temporary directory made the current one, with the file layer's caches
// forgotten and, unless rompath is null, its paths set (no sample path); all
// undone at the end.
class Workspace {
 public:
  explicit Workspace(const char* rompath = "ROMS");
  ~Workspace();
  Workspace(const Workspace&) = delete;
  Workspace& operator=(const Workspace&) = delete;
  // Forgets the status cache and the cached archives and sets the paths again.
  void reset_file_layer() const;

  TempDir dir;

 private:
  std::string old_cwd_;
  std::string rompath_;
  bool set_paths_;
};

Bytes read_file(const std::string& path);
bool file_exists(const std::string& path);
void make_dirs(const std::string& path);

// n bytes of a fixed pseudo-random pattern.
Bytes pattern(size_t n, uint32_t seed);
uint32_t crc_of(const Bytes& data);
// The bytes of a loaded memory region (empty when it is not there).
Bytes region_bytes(int region);
// data with four bytes appended so that its CRC-32 becomes target.
Bytes forge_crc(Bytes data, uint32_t target);

struct ZipMember {
  std::string name;  // name inside the archive, may hold folders
  Bytes data;
  bool deflate = true;
};

// Whether the tools can be run; a reason for the skip message otherwise.
bool have_python_zipfile(std::string* why);
bool have_infozip(std::string* why);

// Writes an archive with Python's zipfile (stored or deflated members, an
// optional archive comment).  False when the tool failed.
bool python_zip(const std::string& zip_path, const std::vector<ZipMember>& members,
                const std::string& comment = "");
// Runs Info-ZIP zip in dir with the given options over the given files.
bool infozip(const std::string& zip_path, const std::string& dir, const std::vector<std::string>& files,
             const std::string& options = "-q -X");

// Central directory access of an archive held in memory, for making broken
// archives out of good ones.
struct ZipLayout {
  size_t ecd = 0;        // offset of the end-of-central-directory record
  size_t directory = 0;  // offset of the central directory
  std::vector<size_t> entries;  // offsets of the central directory entries
};
ZipLayout zip_layout(const Bytes& zip);
void put16(Bytes& b, size_t at, uint16_t v);
void put32(Bytes& b, size_t at, uint32_t v);
uint16_t get16(const Bytes& b, size_t at);
uint32_t get32(const Bytes& b, size_t at);

// Standard output of a call, and the log lines written meanwhile.
class OutputCapture {
 public:
  OutputCapture();
  ~OutputCapture();
  // Ends the capture of standard output and gives it (once).
  std::string stdout_text();
  const std::string& log_text() const { return log_.text(); }

 private:
  vorn_test::LogCapture log_;
  bool capturing_ = true;
};

}  // namespace romtest

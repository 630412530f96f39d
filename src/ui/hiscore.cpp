// High-score keeper: the game's block of "hiscore.dat", the watch for the
// game's own table, and the ".hi" file restored and saved around it.
#include "ui/hiscore.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "cpuintrf.h"
#include "osdepend.h"
#include "userfile.h"

namespace {

std::vector<HiscoreRange> ranges;
std::string game;
bool loaded = false;
bool keep_file = false;  // the file is there but could not be read: not saved over

constexpr uint32_t kCopyChunk = 256;

bool is_hex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

uint32_t hex_value(char c) {
  if (c >= '0' && c <= '9') return static_cast<uint32_t>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<uint32_t>(c - 'a' + 10);
  return static_cast<uint32_t>(c - 'A' + 10);
}

// One line of at most HISCORE_LINE_MAX characters, without its line end; the
// rest of a longer line is dropped.  False at the end of the file.
bool read_line(FakeFileHandle* file, char* line) {
  if (osd_file_gets(line, HISCORE_LINE_MAX + 1, file) == nullptr) return false;
  if (std::strchr(line, '\n') == nullptr) {
    char rest[HISCORE_LINE_MAX + 1];
    while (osd_file_gets(rest, sizeof rest, file) != nullptr && std::strchr(rest, '\n') == nullptr) {
    }
  }
  size_t n = std::strlen(line);
  while (n > 0 && (line[n - 1] == '\n' || line[n - 1] == '\r')) line[--n] = '\0';
  return true;
}

bool is_range_line(const char* line) {
  const char* colon = std::strchr(line, ':');
  return colon != nullptr && is_hex(colon[1]);
}

// cpu:address:length:first:last in hex; any non-hex character separates the
// fields, and fields missing at the end count 0.
HiscoreRange parse_range(const char* line) {
  uint32_t field[5] = {};
  const char* p = line;
  for (uint32_t& value : field) {
    uint64_t v = 0;
    for (; is_hex(*p); ++p) v = std::min<uint64_t>(v * 16 + hex_value(*p), 0xffffffffu);
    value = static_cast<uint32_t>(v);
    if (*p == '\0') break;
    ++p;
  }
  return HiscoreRange{static_cast<int>(std::min<uint32_t>(field[0], 0x7fffffff)), field[1], field[2], field[3],
                      field[4]};
}

// Why the machine cannot take the range, or null.
const char* range_fault(const HiscoreRange& r) {
  if (r.cpu >= cpu_count) return "no such CPU";
  if (r.length == 0) return "length 0";
  const uint64_t end = uint64_t(r.address) + r.length - 1;
  if (end > cpunum_address_mask(r.cpu)) return "ends beyond the CPU's address space";
  return nullptr;
}

bool name_line(const char* line, const char* name) {
  const size_t n = std::strlen(name);
  return n > 0 && std::strncmp(line, name, n) == 0 && line[n] == ':';
}

// Reads the game's block; false (list to be dropped) on a bad range.
bool read_block(FakeFileHandle* file, const char* name) {
  enum { BEFORE, IN_BLOCK, IN_RANGES } where = BEFORE;
  char line[HISCORE_LINE_MAX + 1];
  int number = 0;
  while (read_line(file, line)) {
    ++number;
    if (where == BEFORE) {
      if (name_line(line, name)) where = IN_BLOCK;
      continue;
    }
    if (!is_range_line(line)) {
      if (where == IN_RANGES) break;
      continue;  // further names of the block, comments
    }
    const HiscoreRange r = parse_range(line);
    if (const char* fault = range_fault(r)) {
      errorlog_printf("hiscore.dat line %d \"%s\" for %s: %s; no high scores for this game\n", number, line, name,
                      fault);
      return false;
    }
    ranges.push_back(r);
    where = IN_RANGES;
  }
  return true;
}

}  // namespace

void hiscore_open(const char* game_name) {
  ranges.clear();
  loaded = false;
  keep_file = false;
  game = game_name != nullptr ? game_name : "";
  FakeFileHandle* file = osd_fopen(nullptr, "hiscore.dat", HOSTFILE_HIGHSCORE_DB, 0);
  if (file == nullptr) return;
  try {
    if (!read_block(file, game.c_str())) ranges.clear();
  } catch (const std::bad_alloc&) {
    errorlog_printf("hiscore.dat: out of memory for the ranges of %s\n", game.c_str());
    ranges.clear();
  }
  osd_file_close(file);
}

void hiscore_arm() {
  loaded = false;
  for (const HiscoreRange& r : ranges) {
    cpunum_write_byte(r.cpu, r.address, static_cast<int>(~r.first & 0xff));
    cpunum_write_byte(r.cpu, r.address + r.length - 1, static_cast<int>(~r.last & 0xff));
  }
}

void hiscore_poll() {
  if (ranges.empty() || loaded) return;
  for (const HiscoreRange& r : ranges) {
    if (static_cast<uint32_t>(cpunum_read_byte(r.cpu, r.address)) != r.first) return;
    if (static_cast<uint32_t>(cpunum_read_byte(r.cpu, r.address + r.length - 1)) != r.last) return;
  }
  hiscore_load_file();
}

void hiscore_load_file() {
  loaded = true;
  FakeFileHandle* file = user_file_open_read(game.c_str(), nullptr, HOSTFILE_HIGHSCORE, &keep_file);
  if (file == nullptr) return;
  uint8_t chunk[kCopyChunk];
  for (const HiscoreRange& r : ranges) {
    for (uint32_t done = 0; done < r.length;) {
      const uint32_t want = std::min(kCopyChunk, r.length - done);
      const int64_t got = osd_file_read(file, chunk, want);
      for (int64_t i = 0; i < got; ++i)
        cpunum_write_byte(r.cpu, r.address + done + static_cast<uint32_t>(i), chunk[i]);
      done += static_cast<uint32_t>(std::max<int64_t>(got, 0));
      if (got < want) break;  // a short file leaves the rest as the game wrote it
    }
  }
  user_file_close_read(file, &keep_file);
}

void hiscore_close() {
  if (loaded && !keep_file) {
    const std::string shown = game + ".hi";
    if (FakeFileHandle* file = user_file_open_write(game.c_str(), nullptr, HOSTFILE_HIGHSCORE, shown.c_str())) {
      uint8_t chunk[kCopyChunk];
      for (const HiscoreRange& r : ranges) {
        for (uint32_t done = 0; done < r.length;) {
          const uint32_t n = std::min(kCopyChunk, r.length - done);
          for (uint32_t i = 0; i < n; ++i) chunk[i] = static_cast<uint8_t>(cpunum_read_byte(r.cpu, r.address + done + i));
          osd_file_write(file, chunk, n);
          done += n;
        }
      }
      if (!user_file_close_write(file, shown.c_str())) errorlog_printf("%s.hi: high scores not saved\n", game.c_str());
    }
  }
  loaded = false;
  keep_file = false;
  ranges.clear();
}

const std::vector<HiscoreRange>& hiscore_ranges() { return ranges; }

// The ROM loader: regions from a RomModule table, files found along the
// parent chain by name or CRC, chunks in their interleave and bit lane,
// post-processing in region order, and the report to the player.
#include "romload.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "driver.h"
#include "machine.h"
#include "osdepend.h"
#include "input.h"

// Asked by rom_load_report before each poll for a key; polling goes on while it returns nonzero,
// and null skips polling.
int (*rom_key_wait_ready)() = nullptr;
// Fallback when polling got no key: 1 cancels the load, 0 counts as a key press, other results as
// no input.
int (*rom_terminal_key_wait)() = nullptr;

namespace {

constexpr int kCtrlLeft = 95;  // standard key codes
constexpr int kKeyC = 2;
constexpr size_t kTransferSize = 65536;
// Without an erase flag, regions up to this size (4 MiB) are zeroed before loading; larger ones
// are left as allocated.
constexpr uint64_t kEraseLimit = 0x400000;
// Equal to REGION_MAX, so the header table in rom_load_table can be indexed by region number.
constexpr uint32_t kRegionTableSize = 0xa2;

// Must never become zero: the shifts and xors in rom_random_fill would then yield zero forever.
uint32_t random_state = 1;

// Lives for one rom_load_table call. The region fields are switched for each region, file is set
// only inside rom_load_file, and text collects the report lines until the end.
struct RomLoadState {
  int warnings = 0;
  int errors = 0;
  int opened = 0;
  int total = 0;
  FakeFileHandle* file = nullptr;
  uint8_t* region_base = nullptr;
  uint64_t region_length = 0;
  std::string text;
  std::vector<uint8_t> transfer;
};

// A fault of the built-in table: printed at once, and the load fails.
template <typename... Args>
bool definition_error(const char* format, Args... args) {
  fputs("Error in RomModule definition: ", stdout);
  if constexpr (sizeof...(args) == 0)
    fputs(format, stdout);
  else
    printf(format, args...);
  // The constant false lets callers that return bool report and fail in one statement.
  return false;
}

template <typename... Args>
void append(RomLoadState& st, const char* format, Args... args) {
  // The first call only measures; the line is then sized with room for the terminating zero, which
  // is dropped before appending.
  int n = snprintf(nullptr, 0, format, args...);
  if (n <= 0) return;
  std::string line(static_cast<size_t>(n) + 1, '\0');
  snprintf(line.data(), line.size(), format, args...);
  line.pop_back();
  st.text += line;
}

const RomModule* next_region_entry(const RomModule* e) {
  // Steps before testing, so a region header passed in is not returned as its own successor.
  do ++e;
  while (!rom_is_region(e) && !rom_is_end(e));
  return e;
}

FakeFileHandle* open_along_parents(const char* name) {
  // The game's own set comes first, then each ancestor; the first set that has the file wins.
  for (const GameRecord* rec = Machine->gamedrv; rec; rec = rec->parent) {
    if (!rec->name || !rec->name[0]) continue;
    if (FakeFileHandle* f = osd_fopen(rec->name, name, HOSTFILE_ROM, 0)) return f;
  }
  return nullptr;
}

FakeFileHandle* rom_open_file(RomLoadState& st, const RomModule* e) {
  ++st.opened;
  // Progress counts from 1. A nonzero answer skips the search, so the file is then reported as
  // missing.
  if (osd_rom_load_progress(e->name, st.opened, st.total)) return nullptr;
  if (FakeFileHandle* f = open_along_parents(e->name)) return f;
  char crc_text[9];
  // Second try, by checksum: 0x1a2b gives the name "00001a2b", always eight digits plus the
  // terminating zero.
  snprintf(crc_text, sizeof crc_text, "%08x", e->crc);
  return open_along_parents(crc_text);
}

// Reads one chunk into the region: the count read, or -1 for a table error.
int64_t rom_read_data(RomLoadState& st, const RomModule* chunk, const char* name) {
  const uint64_t length = rom_entry_length(chunk);
  const uint32_t flags = chunk->length;
  // The field holds the group size minus one, so 0 means single bytes and 1 means pairs.
  const uint64_t group = ((flags & ROM_GROUPMASK) >> 12) + 1;
  const uint64_t skip = (flags & ROM_SKIPMASK) >> 16;
  const bool reverse = (flags & ROM_REVERSE) != 0;
  uint32_t width = (flags & ROM_BITWIDTHMASK) >> 21;
  if (width == 0) width = 8;
  const uint32_t shift = (flags & ROM_BITSHIFTMASK) >> 24;
  // Marks the target bits this chunk owns: width 4 and shift 4 give 0xf0, the default width 8 with
  // shift 0 gives 0xff.
  const uint8_t mask = static_cast<uint8_t>(((1u << width) - 1) << shift);

  if (length % group != 0) {
    definition_error("%s length not an even multiple of group size\n", name);
    return -1;
  }
  const uint64_t groups = length / group;
  // No skip follows the last group. Four single bytes with skip 1 span 4 + 3 = 7 bytes, so a chunk
  // at offset 1 just fits a region of 8.
  const uint64_t span = groups == 0 ? 0 : groups * group + (groups - 1) * skip;
  if (chunk->offset + span > st.region_length) {
    definition_error("%s out of memory region space\n", name);
    return -1;
  }
  if (length == 0) {
    definition_error("%s has an invalid length\n", name);
    return -1;
  }

  uint8_t* dest = st.region_base + chunk->offset;
  // Whole bytes without gaps or swapping go straight to the region in one read. A short read
  // returns its smaller count, which callers do not treat as a table error.
  if (mask == 0xff && skip == 0 && (group == 1 || !reverse)) {
    if (!st.file) {
      rom_random_fill(dest, length);
      return static_cast<int64_t>(length);
    }
    return osd_file_read(st.file, dest, static_cast<int64_t>(length));
  }

  const uint64_t step = group + skip;
  // A whole number of groups, so no group is split between two reads: groups of 3 give pieces of
  // 65535 bytes.
  const uint64_t piece = (kTransferSize / group) * group;
  st.transfer.resize(kTransferSize);
  uint8_t* buffer = st.transfer.data();
  for (uint64_t left = length; left > 0;) {
    const uint64_t n = std::min(left, piece);
    if (st.file) {
      // Returns 0 rather than -1, so the load goes on; pieces stored earlier stay in the region.
      if (osd_file_read(st.file, buffer, static_cast<int64_t>(n)) < static_cast<int64_t>(n)) return 0;
    } else {
      rom_random_fill(buffer, n);
    }
    left -= n;
    for (uint64_t i = 0; i < n; i += group, dest += step) {
      const uint64_t count = std::min(group, n - i);
      for (uint64_t j = 0; j < count; ++j) {
        // Reversal works within a group: for pairs, the first file byte goes to dest[1] and the
        // second to dest[0].
        uint8_t& d = dest[reverse ? group - 1 - j : j];
        const uint8_t s = buffer[i + j];
        // Bits outside the mask survive, which lets several files share a byte. With mask 0xf0 and
        // shift 4, target 0xa5 and source 0x03 give 0x35.
        d = mask == 0xff ? s : static_cast<uint8_t>((d & ~mask) | ((s << shift) & mask));
      }
    }
  }
  return static_cast<int64_t>(length);
}

bool rom_copy_data(RomLoadState& st, const RomModule* e) {
  const uint64_t length = rom_entry_length(e);
  // A copy entry keeps its source region number in the top byte of length and its source offset in
  // crc.
  const int source = static_cast<int>(e->length >> 24);
  if (e->offset + length > st.region_length) return definition_error("COPY out of target memory region space\n");
  if (length == 0) return definition_error("COPY has an invalid length\n");
  // The source must have been loaded earlier in the table. Its bytes are still raw, as inversion
  // and byte swapping run after all regions are loaded.
  const uint8_t* src = mem_region_base(source);
  if (!src) return definition_error("COPY from an invalid region\n");
  // Widened to 64 bits so that a large offset plus length cannot wrap round and pass the check.
  if (static_cast<uint64_t>(e->crc) + length > mem_region_size(source))
    return definition_error("COPY out of source memory region space\n");
  // Source and target may be the same region and overlap, which memmove allows.
  std::memmove(st.region_base + e->offset, src + e->crc, length);
  return true;
}

void report_missing(RomLoadState& st, const RomModule* e) {
  // Only the last case counts as an error and fails the load. Optional files are tested first, so
  // one with a zero CRC is still reported as optional.
  if (rom_is_optional(e)) {
    append(st, "OPTIONAL %-12s NOT FOUND\n", e->name);
    ++st.warnings;
  } else if (e->crc == 0) {
    append(st, "%-12s NOT FOUND (NO GOOD DUMP KNOWN)\n", e->name);
    ++st.warnings;
  } else {
    append(st, "%-12s NOT FOUND\n", e->name);
    ++st.errors;
  }
}

void verify_file(RomLoadState& st, const RomModule* e, uint64_t expected_length) {
  const uint64_t found = static_cast<uint64_t>(osd_file_size(st.file));
  if (found != expected_length) {
    append(st, "%-12s WRONG LENGTH (expected: %08llx found: %08llx)\n", e->name,
           static_cast<unsigned long long>(expected_length), static_cast<unsigned long long>(found));
    ++st.warnings;
  }
  // A loose file longer than expected is not read whole, so its CRC-32 is
  // not known: the length line alone reports it.
  const uint32_t crc = osd_file_crc(st.file);
  if (osd_file_crc_known(st.file) && crc != e->crc) {
    // A zero CRC in the table means no good dump is known, and the complement of the computed
    // value marks a dump to be redone: computed 0x12345678 against listed 0xedcba987. All three
    // cases are only warnings.
    if (e->crc == 0)
      append(st, "%-12s NO GOOD DUMP KNOWN\n", e->name);
    else if (e->crc == ~crc)
      append(st, "%-12s ROM NEEDS REDUMP\n", e->name);
    else
      append(st, "%-12s WRONG CRC (expected: %08x found: %08x)\n", e->name, e->crc, crc);
    ++st.warnings;
  }
}

// One file group with its reloads; the entry after it, or null on a table error.
const RomModule* rom_load_file(RomLoadState& st, const RomModule* e, uint32_t& inherited) {
  // The length of the first pass (the load and its continues): a zip member
  // listed with another length is reported without being inflated, and of a
  // longer loose file no more than this is read.
  uint64_t first_pass = 0;
  for (const RomModule* c = e; c == e || c->kind == ROMENTRY_CONTINUE; ++c) first_pass += rom_entry_length(c);
  osd_rom_expect_length(first_pass);
  st.file = rom_open_file(st, e);
  // Replaces the announced length at once, so it does not carry over to the next open.
  osd_rom_expect_length(UINT64_MAX);
  // A missing file does not end the group: with file null, rom_read_data fills the chunks with
  // random bytes, and table errors are still found.
  if (!st.file) report_missing(st, e);
  const RomModule* start = e;
  const RomModule* next = e;
  // Each pass handles one load or reload together with the continues after it.
  for (bool first = true;; first = false) {
    uint64_t expected = 0;
    for (const RomModule* c = start; c == start || c->kind == ROMENTRY_CONTINUE; ++c) {
      // Worked on as a copy because the flags may be rewritten and the table is const.
      RomModule chunk = *c;
      // A chunk marked to inherit takes its layout flags from the last chunk that set its own,
      // even one in an earlier file of the same region.
      if (chunk.length & ROM_INHERITFLAGS)
        chunk.length = (chunk.length & ~ROM_INHERITEDMASK) | inherited;
      else
        inherited = chunk.length & ROM_INHERITEDMASK;
      expected += rom_entry_length(&chunk);
      if (rom_read_data(st, &chunk, e->name) < 0) {
        osd_file_close(st.file);
        st.file = nullptr;
        return nullptr;
      }
      next = c + 1;
    }
    // Reloads read the same file again, so checking them would repeat the warnings.
    if (first && st.file) verify_file(st, e, expected);
    // Back to the start, since a reload takes the file from its first byte.
    if (st.file) osd_file_seek(st.file, 0, SEEK_SET);
    if (next->kind != ROMENTRY_RELOAD) break;
    start = next;
  }
  osd_file_close(st.file);
  st.file = nullptr;
  return next;
}

bool rom_process_entries(RomLoadState& st, const RomModule* region) {
  // Starts afresh for each region, so flags are not inherited across a region header.
  uint32_t inherited = 0;
  const RomModule* e = region + 1;
  while (!rom_is_region(e) && !rom_is_end(e)) {
    switch (e->kind) {
      // rom_load_file consumes the continues and reloads that belong to a file, so meeting one
      // here means that no file came directly before it.
      case ROMENTRY_CONTINUE:
        return definition_error("ROM_CONTINUE not preceded by ROM_LOAD\n");
      case ROMENTRY_RELOAD:
        return definition_error("ROM_RELOAD not preceded by ROM_LOAD\n");
      case ROMENTRY_FILL: {
        const uint64_t length = rom_entry_length(e);
        if (e->offset + length > st.region_length) return definition_error("FILL out of memory region space\n");
        if (length == 0) return definition_error("FILL has an invalid length\n");
        // The fill value is the low byte of crc.
        std::memset(st.region_base + e->offset, static_cast<int>(e->crc & 0xff), length);
        ++e;
        break;
      }
      case ROMENTRY_COPY:
        if (!rom_copy_data(st, e)) return false;
        ++e;
        break;
      default:
        // Returns the entry after the whole group, so e is not advanced again here.
        e = rom_load_file(st, e, inherited);
        if (!e) return false;
        break;
    }
  }
  return true;
}

// Must run just once for each region: a second pass would undo both the inversion and the swap.
void region_post_process(const RomModule* header) {
  const int number = static_cast<int>(rom_region_number(header));
  uint8_t* base = mem_region_base(number);
  const uint64_t length = mem_region_size(number);
  if (!base) return;
  const uint32_t flags = rom_region_flags(header);
  // Unit size in bytes: a width field of 2 gives 4. For big-endian units of 2 bytes, 12 34 becomes
  // 34 12 on a little-endian host; an incomplete unit at the end stays as it is.
  uint64_t width = 1u << (flags & REGIONFLAG_WIDTH_MASK);
  bool little = (flags & REGIONFLAG_BIGENDIAN) == 0;
  // For a CPU's region the processor's bus width and byte order override the header flags, unless
  // its type number is 0.
  if (number >= REGION_CPU1 && number < REGION_CPU1 + MAX_CPU && Machine->drv) {
    const int type = cpu_type_number(Machine->drv->cpus[number - REGION_CPU1].cpu_type);
    if (type != 0) {
      width = static_cast<uint64_t>(cputype_databus_width(type)) / 8;
      little = cputype_endianess(type) == 0;
    }
  }
  if (flags & REGIONFLAG_INVERT)
    for (uint64_t i = 0; i < length; ++i) base[i] = static_cast<uint8_t>(~base[i]);
  // Big-endian units into host order (the host is little-endian).
  if (width > 1 && !little && std::endian::native == std::endian::little)
    for (uint64_t i = 0; i + width <= length; i += width) std::reverse(base + i, base + i + width);
}

int rom_load_report(RomLoadState& st) {
  osd_rom_load_progress(nullptr, st.opened, st.total);
  if (st.warnings || st.errors) {
    if (st.errors) {
      st.text += "ERROR: required files are missing, the game cannot be run.\n";
      // Also turns off the key wait below, so a failed load returns without asking for a key.
      startup_message_shown = 1;
    } else {
      st.text += "WARNING: the game might not run correctly.\n";
    }
    fputs(st.text.c_str(), stdout);
    if (!run_options.skip_warnings && !startup_message_shown) {
      printf("Press any key to continue\n");
      fflush(stdout);
      bool answered = false;
      while (rom_key_wait_ready && rom_key_wait_ready()) {
        const int code = code_poll_any();
        // Left Ctrl alone does not count as an answer, so the player can still complete Ctrl+C,
        // which is tested below.
        if (code != CODE_NONE && code != kCtrlLeft) {
          answered = true;
          break;
        }
      }
      if (!answered && rom_terminal_key_wait != nullptr) {
        const int key = rom_terminal_key_wait();
        if (key == 1) return 1;
        answered = key == 0;
      }
      if (!answered) errorlog_printf("ROM report: no keyboard input, going on without a key\n");
      if (code_down(kCtrlLeft) && code_down(kKeyC)) return 1;
    }
  }
  // Errors release every region and fail the load; warnings alone let it succeed.
  if (st.errors) {
    mem_region_free_all();
    return 1;
  }
  return 0;
}

}  // namespace

// Zero is replaced by 1 because the generator cannot leave a zero state.
void rom_random_seed(uint32_t seed) { random_state = seed ? seed : 1; }

void rom_random_fill(uint8_t* buffer, size_t length) {
  uint32_t x = random_state;
  for (size_t i = 0; i < length; ++i) {
    // One 32-bit xorshift step per byte, of which the top byte is used. State 1 becomes 0x2001,
    // then 0x42021, so the first byte is 0.
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    buffer[i] = static_cast<uint8_t>(x >> 24);
  }
  // Saved so the next fill continues the sequence; the same seed and order of fills give the same
  // bytes.
  random_state = x;
}

const RomModule* romlist_region_start(const GameRecord* game) { return game ? game->rom : nullptr; }

const RomModule* romlist_region_advance(const RomModule* region) {
  const RomModule* e = next_region_entry(region);
  return rom_is_end(e) ? nullptr : e;
}

// Works on a header because the advance starts looking at the entry after the one it is given.
const RomModule* romlist_file_start(const RomModule* region) { return romlist_file_advance(region); }

const RomModule* romlist_file_advance(const RomModule* file) {
  for (const RomModule* e = file + 1;; ++e) {
    // Stops at the region's edge; continues, reloads, fills and copies are passed over.
    if (rom_is_region(e) || rom_is_end(e)) return nullptr;
    if (rom_is_file(e)) return e;
  }
}

// A file entry is its own first chunk; other entries have no chunks, so their file length comes
// out as 0.
const RomModule* romlist_chunk_start(const RomModule* file) { return rom_is_file(file) ? file : nullptr; }

const RomModule* romlist_chunk_advance(const RomModule* chunk) {
  return chunk[1].kind == ROMENTRY_CONTINUE ? chunk + 1 : nullptr;
}

// Counts the load and its continues but not reloads: 0x8000 continued by 0x8000 gives 0x10000.
uint64_t romlist_file_length(const RomModule* file) {
  uint64_t length = 0;
  for (const RomModule* c = romlist_chunk_start(file); c; c = romlist_chunk_advance(c))
    length += rom_entry_length(c);
  return length;
}

int rom_load_table(const RomModule* table) {
  RomLoadState st;
  // A game without a ROM table counts as loaded.
  if (!table) return 0;
  const RomModule* headers[kRegionTableSize] = {};
  // Counted over the whole table, so files in sound regions skipped below are included.
  for (const RomModule* e = table; !rom_is_end(e); ++e)
    if (rom_is_file(e)) ++st.total;

  for (const RomModule* region = table; !rom_is_end(region); region = next_region_entry(region)) {
    if (!rom_is_region(region)) {
      printf("Error: missing ROM_REGION header\n");
      return 1;
    }
    const uint32_t flags = rom_region_flags(region);
    const uint32_t number = rom_region_number(region);
    // A skipped region gets no slot, so its files are not opened and lookups of its number find
    // nothing.
    if ((flags & REGIONFLAG_SOUNDONLY) && Machine->sample_rate == 0) continue;
    if (mem_region_alloc(static_cast<int>(number), rom_region_length(region), flags) != 0) {
      printf("Error: unable to allocate memory for region %d\n", static_cast<int>(number));
      return 1;
    }
    st.region_base = mem_region_base(static_cast<int>(number));
    st.region_length = mem_region_size(static_cast<int>(number));
    if (st.region_base) {
      // Clearing comes before loading because gaps between groups and bits outside a chunk's mask
      // keep what is already there.
      if (flags & REGIONFLAG_ERASE)
        std::memset(st.region_base, static_cast<int>(regionflag_erase_value(flags)), st.region_length);
      else if (st.region_length <= kEraseLimit)
        std::memset(st.region_base, 0, st.region_length);
    }
    if (!rom_process_entries(st, region)) return 1;
    // Kept for later, as the unit swap must wait until every copy entry has read its source.
    if (number < kRegionTableSize) headers[number] = region;
  }

  // Runs in order of region number, whatever the order in the table.
  for (uint32_t n = 0; n < kRegionTableSize; ++n)
    if (headers[n]) region_post_process(headers[n]);
  return rom_load_report(st);
}

int readroms() { return rom_load_table(Machine->gamedrv ? Machine->gamedrv->rom : nullptr); }

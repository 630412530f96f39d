// File access of the host layer: every file the system opens goes through
// osd_fopen and comes back as a FakeFileHandle, whether its bytes come from a
// plain stream, a file loaded whole into memory or an inflated zip member.
//
// Names are looked up as on DOS, without regard to case: the exact name
// first, then a case-insensitive match in the directory, for every directory
// and file component.  Only regular files are opened (a directory or a FIFO
// where a file is expected is not opened, and osd_last_open_problem names it).  Opening for writing creates a
// missing directory; NVRAM, high-score, cfg, save-state and memory-card files
// are written to a temporary file that replaces the old one only when it was
// written and closed without error.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

enum HostFileType : int {
  HOSTFILE_ROM = 1,
  HOSTFILE_SAMPLE = 2,
  HOSTFILE_NVRAM = 3,
  HOSTFILE_HIGHSCORE = 4,
  HOSTFILE_HIGHSCORE_DB = 5,
  HOSTFILE_CONFIG = 6,
  HOSTFILE_INPUTLOG = 7,
  HOSTFILE_STATE = 8,
  HOSTFILE_ARTWORK = 9,
  HOSTFILE_MEMCARD = 10,
  HOSTFILE_SCREENSHOT = 11,
  HOSTFILE_HISTORY = 12,
  HOSTFILE_CHEAT = 13,
  HOSTFILE_LANGUAGE = 14
};

// Kinds of FakeFileHandle.
constexpr int FH_PLAIN = 0;   // a stream, read and written through `file`
constexpr int FH_LOADED = 1;  // a file loaded whole into `data`
constexpr int FH_ZIPPED = 2;  // a zip member inflated into `data`

// One open file.  Memory images (FH_LOADED, FH_ZIPPED) are read-only.
struct FakeFileHandle {
  FILE* file = nullptr;
  std::vector<uint8_t> data;  // the memory image; its size is the image length
  uint64_t offset = 0;        // read position in the memory image
  int kind = FH_PLAIN;
  uint32_t crc = 0;           // CRC-32 of the memory image where the search sets it
  bool writing = false;       // the stream was opened for writing
  std::string final_path;     // with temp_path: the file the temporary replaces on close
  std::string temp_path;
  std::string source_path;    // a stream opened for reading: the file on disk
  bool listed_only = false;   // a zip member of an unexpected length, not inflated:
  uint64_t listed_length = 0; // its length and CRC-32 (crc) from the directory
  bool head_only = false;     // a loose ROM file longer than expected: data holds its
                              // first bytes, listed_length its length; CRC-32 unknown
  int error = 0;              // errno of the first read or write that failed
};

// The directory settings come from directory_settings (msdos/config.h).  When
// decompose_rom_sample_path has not been called by the time a ROM or sample
// is searched, its rompath and samplepath are split then.  An empty directory
// setting means the current directory.

// Splits both paths at ";" into the path lists (empty pieces give no entry)
// and, on the first call, creates the status cache (6 per ROM path entry + 6).
void decompose_rom_sample_path(const char* rompath, const char* samplepath);
const std::vector<std::string>& rompath_list();
const std::vector<std::string>& samplepath_list();

// Opens a file by type, set or game name and file name; null when nothing was
// found or opened.  For HOSTFILE_STATE, filename holds the position: empty or
// null for none, else one letter or digit, which goes into the name as
// "game-P.sta"; reading falls back to "game.sta" when the positioned file is
// absent.
FakeFileHandle* osd_fopen(const char* game, const char* filename, int type, int write);
int64_t osd_file_read(FakeFileHandle* file, void* buffer, int64_t length);
int64_t osd_file_write(FakeFileHandle* file, const void* buffer, int64_t length);
// Reads or writes 16-bit big-endian data: the bytes of every whole pair of
// the requested length are exchanged.
int64_t osd_file_read_swap(FakeFileHandle* file, void* buffer, int64_t length);
int64_t osd_file_write_swap(FakeFileHandle* file, void* buffer, int64_t length);
// Reads length bytes, storing byte i at buffer + i * step.
int64_t osd_file_read_scatter(FakeFileHandle* file, void* buffer, int64_t length, int step);
// Seeks are clamped into the file (a write stream may end beyond its size).
int osd_file_seek(FakeFileHandle* file, int64_t offset, int whence);
// Closes and frees the handle: 0, or -1 when written data did not reach the
// file (the old file then stays as it was; errno tells why, and
// osd_last_close_problem says it with the file's name).
int osd_file_close(FakeFileHandle* file);
int64_t osd_file_size(FakeFileHandle* file);
uint32_t osd_file_crc(FakeFileHandle* file);
// False when the file's CRC-32 was not computed (a ROM file longer than the
// loader expected, of which only the expected length was read).
bool osd_file_crc_known(FakeFileHandle* file);
// The errno of the first read or write on the handle that failed (end of
// file is no failure); 0 when none did.
int osd_file_error(FakeFileHandle* file);
// Streams only; memory images give -1, -1, null, 1 and -1.
int osd_file_getc(FakeFileHandle* file);
int osd_file_ungetc(int c, FakeFileHandle* file);
char* osd_file_gets(char* buffer, int size, FakeFileHandle* file);
int osd_file_eof(FakeFileHandle* file);
int64_t osd_file_tell(FakeFileHandle* file);

// Finds a set: the 1-based index of the first path entry (from the current
// search position) holding name, name.zip or name.zif; 0 when none.  A null
// name continues the last search after its last answer.
int osd_file_exists(const char* name, int type);
// Length and CRC-32 of one ROM file without keeping its data; inside a zip a
// non-zero *crc finds a member by CRC.  0 when found, -1 otherwise.
int osd_rom_checksum(const char* game, const char* filename, uint64_t* length, uint32_t* crc);
// The length the ROM loader expects of the ROM files it opens from now on
// (UINT64_MAX: any).  A zip member whose directory lists another length is
// not inflated: its handle has no data, and gives the listed length and
// CRC-32.  Of a loose file that is longer only that length is read: its
// handle gives the file's length, and its CRC-32 is not known.
void osd_rom_expect_length(uint64_t length);
// The loader's progress line; 1 when left Ctrl and C are held (stop loading).
int osd_rom_load_progress(const char* name, int current, int total);

// Opens an existing regular file for binary reading without blocking on
// FIFOs or devices; null when it is missing or not a regular file.
FILE* osd_open_regular_file(const char* path, bool text = false);

// Closes a stream opened for reading and renames its file to its name with
// the suffix added (an older file of that name is replaced): the new path,
// or "" when the file stays where it was.
std::string osd_file_close_set_aside(FakeFileHandle* file, const char* suffix);

// After an osd_fopen that gave null: "path: reason" when a file was found
// that could not be opened (permission, a directory, not a regular file) or
// a file could not be created, else "".
const std::string& osd_last_open_problem();
// After an osd_file_close that gave -1: "path: reason", followed by "; the
// old file is kept" when a file of that name was there and stays as it was.
const std::string& osd_last_close_problem();

// Opens path for writing, emptied (or appended to), creating it; only a
// regular file or a new one is opened, without blocking on a FIFO.  Null with
// "path: reason" in *problem otherwise.
FILE* osd_create_regular_file(const std::string& path, bool append, std::string* problem);

// Writes a whole file through a temporary file beside it that is renamed over
// the old one (whose permissions it keeps) only when every byte reached the
// disk.  0, or -1 with the reason in *error; the old file is then untouched.
int osd_write_file_replacing(const std::string& path, const std::string& bytes, std::string* error);

// Test hook: forgets the path lists, the status cache, the search state of
// osd_file_exists and the cached zip archives.
void fileio_reset();
int stat_cache_entry_count();

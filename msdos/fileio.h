// File access of the host layer: every file the system opens goes through
// osd_fopen and comes back as a FakeFileHandle.
#pragma once

#include <cstdint>

struct FakeFileHandle;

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

FakeFileHandle* osd_fopen(const char* game, const char* filename, int type, int write);
int osd_file_read(FakeFileHandle* file, void* buffer, int length);
int osd_file_write(FakeFileHandle* file, const void* buffer, int length);
int osd_file_seek(FakeFileHandle* file, int offset, int whence);
void osd_file_close(FakeFileHandle* file);
int osd_file_size(FakeFileHandle* file);
uint32_t osd_file_crc(FakeFileHandle* file);

// Splits the ROM and sample paths at ";" into the path lists.
void decompose_rom_sample_path(const char* rompath, const char* samplepath);

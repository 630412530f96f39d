// Stand-in for the file layer until it lands: plain files opened by the name
// given (the game name for the types without a file name), no search paths.
#include <cstdio>
#include <cstdint>
#include <new>
#include <string>

#include "osdepend.h"

// Opens, reads, writes, seeks and closes host files through C stdio, with one heap handle around
// each open stream. osd_fopen makes the handle and its caller owns it. osd_file_close closes the
// stream and deletes the handle, so the handle is dead afterwards. The calls in between take a
// null handle and answer with a fixed value.
struct FakeFileHandle {
  std::FILE* file;
};

FakeFileHandle* osd_fopen(const char* game, const char* filename, int type, int write) {
  if (type < HOSTFILE_ROM || type > HOSTFILE_LANGUAGE) return nullptr;
  std::string path = filename != nullptr && filename[0] != '\0' ? filename : (game != nullptr ? game : "");
  if (path.empty()) return nullptr;
  std::FILE* f = std::fopen(path.c_str(), write ? "wb" : "rb");
  if (f == nullptr) return nullptr;
  FakeFileHandle* h = new (std::nothrow) FakeFileHandle{f};
  // Without a handle nobody could close the stream later, so it is closed here before null is
  // returned.
  if (h == nullptr) std::fclose(f);
  return h;
}

int osd_file_read(FakeFileHandle* h, void* buffer, int length) {
  if (h == nullptr || length <= 0) return 0;
  return static_cast<int>(std::fread(buffer, 1, static_cast<size_t>(length), h->file));
}

int osd_file_write(FakeFileHandle* h, const void* buffer, int length) {
  if (h == nullptr || length <= 0) return 0;
  return static_cast<int>(std::fwrite(buffer, 1, static_cast<size_t>(length), h->file));
}

int osd_file_seek(FakeFileHandle* h, int offset, int whence) {
  if (h == nullptr) return -1;
  return std::fseek(h->file, offset, whence);
}

void osd_file_close(FakeFileHandle* h) {
  if (h == nullptr) return;
  std::fclose(h->file);
  delete h;
}

int osd_file_size(FakeFileHandle* h) {
  if (h == nullptr) return 0;
  // The position is saved and put back, so a size query between two reads does not disturb them.
  long pos = std::ftell(h->file);
  std::fseek(h->file, 0, SEEK_END);
  long size = std::ftell(h->file);
  std::fseek(h->file, pos, SEEK_SET);
  return static_cast<int>(size);
}

uint32_t osd_file_crc(FakeFileHandle*) { return 0; }

void decompose_rom_sample_path(const char*, const char*) {}

// Feeds arbitrary bytes to the zip reader as an archive file: opening, the
// directory walk, member reads and the two lookups of the file layer.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "unzip.h"

namespace {
std::string archive_path;
constexpr uint32_t kMaxMember = 1u << 20;
constexpr int kMaxEntries = 64;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The reader tells the player about every broken archive on standard output.
  if (!freopen("/dev/null", "w", stdout)) return 0;
  char name[] = "/tmp/vorn-fuzz-zip-XXXXXX";
  int fd = mkstemp(name);
  if (fd >= 0) close(fd);
  archive_path = name;
  std::atexit([] { unlink(archive_path.c_str()); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* f = fopen(archive_path.c_str(), "wb");
  if (!f) return 0;
  fwrite(data, 1, size, f);
  fclose(f);
  zip_cache_clear();

  if (ZipArchive* zip = zip_archive_open(archive_path.c_str())) {
    int n = 0;
    while (const ZipDirEntry* e = zip_dir_next(zip)) {
      if (++n > kMaxEntries) break;
      if (e->uncompressed_size <= kMaxMember) {
        std::vector<uint8_t> buffer(e->uncompressed_size);
        zip_read_member(zip, e, buffer.data());
      }
      if (e->compressed_size <= kMaxMember) {
        std::vector<uint8_t> raw(e->compressed_size);
        zip_read_member_raw(zip, e, raw.data());
      }
    }
    zip_archive_close(zip);
  }

  std::vector<uint8_t> out;
  load_zipped_file(archive_path.c_str(), "a.bin", out);
  uint64_t length = 0;
  uint32_t crc = 0x12345678;
  zip_member_length_crc(archive_path.c_str(), "b.bin", &length, &crc);
  zip_cache_clear();
  return 0;
}

// Zip archive reader: the end-of-central-directory record, the central
// directory, members by name or CRC-32, stored and deflated members, and a
// cache of the five most recently used archives.  Read only; single disk.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// One central directory entry (46 fixed bytes, then name, extra, comment).
struct ZipDirEntry {
  uint32_t signature = 0;
  uint16_t version_made_by = 0;
  uint8_t version_needed = 0;  // times 10: 20 = 2.0
  uint8_t os_needed = 0;       // host system of the version needed
  uint16_t flags = 0;
  uint16_t method = 0;
  uint16_t mod_time = 0;
  uint16_t mod_date = 0;
  uint32_t crc32 = 0;
  uint32_t compressed_size = 0;
  uint32_t uncompressed_size = 0;
  uint16_t name_length = 0;
  uint16_t extra_length = 0;
  uint16_t comment_length = 0;
  uint16_t disk_start = 0;
  uint16_t internal_attr = 0;
  uint32_t external_attr = 0;
  uint32_t local_header_offset = 0;
  std::string name;
};

// One open archive.  The file is open only while a member is being read.
struct ZipArchive {
  std::string path;
  FILE* fp = nullptr;
  uint64_t length = 0;
  std::vector<uint8_t> ecd;        // the record, from its signature to the end of the file
  std::vector<uint8_t> directory;  // the whole central directory
  uint64_t dir_pos = 0;            // read position in the directory
  ZipDirEntry entry;               // the entry last returned by zip_dir_next

  // The end-of-central-directory record, decoded.
  uint32_t ecd_signature = 0;
  uint16_t disk_number = 0;
  uint16_t dir_disk = 0;
  uint16_t entries_this_disk = 0;
  uint16_t total_entries = 0;
  uint32_t dir_size = 0;
  uint32_t dir_offset = 0;
  uint16_t comment_length = 0;
  const uint8_t* comment = nullptr;  // points into ecd
};

constexpr int ZIP_OK = 0;
constexpr int ZIP_ERROR_READ = -1;
constexpr int ZIP_ERROR_UNSUPPORTED = -2;
constexpr int ZIP_ERROR_CORRUPT = -3;

constexpr int ZIP_CACHE_SIZE = 5;

// Opens an archive and reads its directory; null on failure (reported).
ZipArchive* zip_archive_open(const char* path);
// The next directory entry, or null at the end or on a bad entry.
const ZipDirEntry* zip_dir_next(ZipArchive* zip);
void zip_archive_close(ZipArchive* zip);

// Cached archives, most recently used first; rewound on every hit.
ZipArchive* zip_cache_open(const char* path);
void zip_cache_drop(ZipArchive* zip);
// Also forgets which failures the player was told of (each archive's
// failure is printed once per step until then).
void zip_cache_clear();

// Reads an entry's data into a buffer of its uncompressed size.
// ZIP_OK, ZIP_ERROR_READ, ZIP_ERROR_UNSUPPORTED or ZIP_ERROR_CORRUPT.
int zip_read_member(ZipArchive* zip, const ZipDirEntry* entry, uint8_t* buffer);
// Copies an entry's stored bytes into a buffer of its compressed size.
int zip_read_member_raw(ZipArchive* zip, const ZipDirEntry* entry, uint8_t* buffer);

// Loads the member whose base name equals name (ignoring case), or whose
// non-zero CRC-32 in "%08x" form equals name, into data.  0 or -1.
int load_zipped_file(const char* path, const char* name, std::vector<uint8_t>& data);
// The same with the length the caller expects: a member of another length in
// the directory is not inflated; 1 then, with its listed length and CRC-32.
int load_zipped_file_expecting(const char* path, const char* name, uint64_t expected,
                               std::vector<uint8_t>& data, uint64_t* listed_length, uint32_t* listed_crc);
// Uncompressed length and CRC-32 of the member named name (ignoring case),
// else of the member whose CRC-32 equals a non-zero *crc.  0 or -1.
int zip_member_length_crc(const char* path, const char* name, uint64_t* length, uint32_t* crc);

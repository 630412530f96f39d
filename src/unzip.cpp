// Zip archive reader.  Numbers in the archive are little-endian and are put
// together byte by byte; every size taken from the archive is checked against
// the file before anything is allocated or read for it.
#include "unzip.h"

#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <new>
#include <set>
#include <utility>

#include "osdepend.h"

namespace {

constexpr const char* kFilesystemCorrupt = "Your filesystem seems to be corrupt, please check it";
constexpr const char* kZipCorrupt = "The zipfile seems to be corrupt, please check it";
constexpr const char* kZipUnsupported = "The format of this zipfile is not supported, please recompress it";

constexpr size_t kEcdFixed = 22;
constexpr size_t kDirFixed = 46;
constexpr size_t kLocalFixed = 30;
// Most archives have a short comment or none, so the search starts with a small tail of the file
// and is widened only if that fails.
constexpr uint64_t kEcdFirstWindow = 1024;
// The record sits within its own size plus the longest comment of the end.
constexpr uint64_t kEcdMaxWindow = kEcdFixed + 0xffff;
constexpr size_t kInflateChunk = 16384;
// Deflate cannot expand by more than about 1032:1.
constexpr uint64_t kDeflateMaxRatio = 1032;
// Keeps the ratio test from refusing very small members, where a fixed allowance matters more than
// the ratio.
constexpr uint64_t kDeflateSlack = 1024;

// Most recently used first. The cache owns these archives: a pointer from zip_cache_open is good
// until its archive is pushed out, dropped or cleared.
ZipArchive* cache[ZIP_CACHE_SIZE];

uint16_t get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// Each byte is widened before the shift; as a plain int, a top byte of 0x80 or more would be
// shifted into the sign bit.
uint32_t get32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// The failures the player has been told of: a set's files all ask for the
// same broken archive, and one message per archive and step is enough.
std::set<std::pair<std::string, std::string>> reported;

// The set accepts a pair of path and step only once, which limits the message to the player; the
// log gets a line each time.
void report(const std::string& path, const char* step, const char* player_text) {
  if (reported.emplace(path, step).second) printf("Error in zipfile %s\n%s\n", path.c_str(), player_text);
  errorlog_printf("Error in zipfile %s: %s\n", path.c_str(), step);
}

// Gives up only the file handle. The directory stays in memory and locate_data opens the file
// again when data is needed, so a cached archive need not hold a handle.
void close_file(ZipArchive* zip) {
  if (zip->fp) {
    fclose(zip->fp);
    zip->fp = nullptr;
  }
}

bool read_exact(FILE* fp, void* buffer, size_t n) { return fread(buffer, 1, n, fp) == n; }

// The casts matter because tolower is undefined for negative char values. After the loop at least
// one name has ended, and the last comparison is true only if both have.
bool same_name_ignoring_case(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b)))
      return false;
  }
  return *a == *b;
}

// "set/a.bin" gives "a.bin". The result points into the given string and is good only as long as
// that string is unchanged.
const char* base_name(const std::string& name) {
  size_t slash = name.rfind('/');
  return slash == std::string::npos ? name.c_str() : name.c_str() + slash + 1;
}

// Reads a growing tail of the file and keeps everything from the record's signature to the end of
// the file, so the archive comment is in the copy too.
bool find_ecd(ZipArchive* zip) {
  uint64_t window = std::min(kEcdFirstWindow, zip->length);
  std::vector<uint8_t> buf;
  for (;;) {
    buf.resize(window);
    if (fseeko(zip->fp, static_cast<off_t>(zip->length - window), SEEK_SET) != 0 ||
        !read_exact(zip->fp, buf.data(), window))
      return false;
    if (window >= kEcdFixed) {
      // Searches backwards from the last place where a full record of 22 bytes fits, which is 1002
      // in a window of 1024. The signature nearest the end wins, and the fixed fields can be read
      // without a further length check.
      for (uint64_t i = window - kEcdFixed + 1; i-- > 0;) {
        if (buf[i] == 0x50 && buf[i + 1] == 0x4b && buf[i + 2] == 0x05 && buf[i + 3] == 0x06) {
          zip->ecd.assign(buf.begin() + static_cast<ptrdiff_t>(i), buf.end());
          return true;
        }
      }
    }
    uint64_t limit = std::min(zip->length, kEcdMaxWindow);
    // The whole range where the record may lie has been searched. A file shorter than 22 bytes
    // also ends here, as its window can never hold a record.
    if (window >= limit) return false;
    // The window doubles from 1024 up to 65536, and the last step goes to 65557, or to the file's
    // length if that is less.
    window = std::min(window * 2, limit);
    errorlog_printf("Retry reading of zip ecd for %d bytes\n", static_cast<int>(window));
  }
}

// Positions the file at the member's data; the data offset or -1.
int64_t locate_data(ZipArchive* zip, const ZipDirEntry* entry) {
  // The handle may have been closed since the archive was put in the cache.
  if (!zip->fp) {
    zip->fp = osd_open_regular_file(zip->path.c_str(), false);
    if (!zip->fp) return -1;
  }
  if (fseeko(zip->fp, static_cast<off_t>(entry->local_header_offset), SEEK_SET) != 0) {
    report(zip->path, "Seeking to header", kZipCorrupt);
    return -1;
  }
  uint8_t header[kLocalFixed];
  if (!read_exact(zip->fp, header, kLocalFixed)) {
    report(zip->path, "Reading header", kZipCorrupt);
    return -1;
  }
  // The name and extra lengths come from the local header because its extra field may differ in
  // length from the one in the directory. A header at 100 with a name of 8 and no extra field puts
  // the data at 100 + 30 + 8 = 138.
  int64_t data = static_cast<int64_t>(entry->local_header_offset) + static_cast<int64_t>(kLocalFixed) +
                 get16(header + 26) + get16(header + 28);
  if (fseeko(zip->fp, static_cast<off_t>(data), SEEK_SET) != 0) {
    report(zip->path, "Seeking to compressed data", kZipCorrupt);
    return -1;
  }
  return data;
}

// Checks an entry as far as it can be without reading its data and leaves the
// file at its data.  ZIP_OK or the failure (reported).
int check_member(ZipArchive* zip, const ZipDirEntry* entry) {
  // A stored member is read by its compressed size into a buffer made for its uncompressed size,
  // so unequal sizes would overrun or underfill it.
  if (entry->method == 0) {
    if (entry->compressed_size != entry->uncompressed_size) {
      report(zip->path, "Wrong uncompressed size in store compression", kZipCorrupt);
      return ZIP_ERROR_CORRUPT;
    }
  } else if (entry->method == 8) {
    if (entry->version_needed > 20) {
      report(zip->path, "Version too new", kZipUnsupported);
      return ZIP_ERROR_UNSUPPORTED;
    }
    if (entry->os_needed != 0) {
      report(zip->path, "OS not supported", kZipUnsupported);
      return ZIP_ERROR_UNSUPPORTED;
    }
    if (entry->disk_start != zip->disk_number) {
      report(zip->path, "Cannot span disks", kZipUnsupported);
      return ZIP_ERROR_UNSUPPORTED;
    }
  } else {
    report(zip->path, "Compression method unsupported", kZipUnsupported);
    return ZIP_ERROR_UNSUPPORTED;
  }
  int64_t data = locate_data(zip, entry);
  if (data < 0) return ZIP_ERROR_READ;
  // The sum is made in 64 bits, so large 32-bit sizes cannot wrap round and pass.
  if (static_cast<uint64_t>(data) + entry->compressed_size > zip->length) {
    report(zip->path, "Reading compressed data", kZipCorrupt);
    return ZIP_ERROR_READ;
  }
  // Refuses a size that the data could not possibly expand to, which lets a caller check before
  // allocating. With 100 compressed bytes the limit is 100 * 1032 + 1024 = 104224.
  if (entry->method == 8 &&
      entry->uncompressed_size > entry->compressed_size * kDeflateMaxRatio + kDeflateSlack) {
    report(zip->path, "Inflating compressed data", kZipCorrupt);
    return ZIP_ERROR_CORRUPT;
  }
  return ZIP_OK;
}

// Raw deflate from the file position into exactly out_size bytes.
bool inflate_member(FILE* fp, uint32_t in_size, uint8_t* out, uint32_t out_size) {
  // The zeroed structure makes zlib use its own allocation functions.
  z_stream stream{};
  stream.next_out = out;
  stream.avail_out = out_size;
  // Negative window bits select raw deflate; zip members have no zlib header or checksum around
  // the data.
  int err = inflateInit2(&stream, -MAX_WBITS);
  if (err != Z_OK) {
    errorlog_printf("inflateInit error: %d\n", err);
    return false;
  }
  // One byte beyond the stream lets the inflater see its end.
  std::vector<uint8_t> in(kInflateChunk + 1, 0);
  uint32_t remaining = in_size;
  for (;;) {
    if (stream.avail_in == 0) {
      // The input, with the extra byte, is used up and the stream has not ended. Without this test
      // the loop would go on with nothing to feed it.
      if (remaining == 0) {
        errorlog_printf("inflate error: compressed size too small\n");
        inflateEnd(&stream);
        return false;
      }
      size_t n = std::min<size_t>(remaining, kInflateChunk);
      if (!read_exact(fp, in.data(), n)) {
        inflateEnd(&stream);
        return false;
      }
      remaining -= static_cast<uint32_t>(n);
      // Clears the byte after the data, which may be left over from a longer earlier chunk. It is
      // counted only with the last chunk: 20000 bytes go in as 16384 and then 3616 + 1.
      in[n] = 0;
      stream.next_in = in.data();
      stream.avail_in = static_cast<uInt>(n + (remaining == 0 ? 1 : 0));
    }
    err = inflate(&stream, Z_NO_FLUSH);
    if (err == Z_STREAM_END) {
      bool full = stream.avail_out == 0;
      err = inflateEnd(&stream);
      if (err != Z_OK) {
        errorlog_printf("inflateEnd error: %d\n", err);
        return false;
      }
      // Success needs the output filled exactly and all of the compressed size read from the file;
      // a stream that ends early on either count is an error.
      if (!full || remaining != 0) {
        errorlog_printf("zip size mismatch. %i\n", static_cast<int>(remaining));
        return false;
      }
      return true;
    }
    // A stream that wants to write more than out_size also ends here: zlib stops at avail_out and
    // reports Z_BUF_ERROR once it can make no progress.
    if (err != Z_OK) {
      errorlog_printf("inflate error: %d\n", err);
      inflateEnd(&stream);
      return false;
    }
  }
}

}  // namespace

// Opens the file, finds the end record, checks it and loads the whole central directory, so later
// listing needs no file access. The caller owns the result and must close it; on failure nothing
// stays open.
ZipArchive* zip_archive_open(const char* path) {
  auto* zip = new (std::nothrow) ZipArchive;
  if (!zip) return nullptr;
  zip->path = path;
  // The report has to come before the close, which deletes the path it prints.
  auto fail = [zip](const char* step, const char* text) -> ZipArchive* {
    report(zip->path, step, text);
    zip_archive_close(zip);
    return nullptr;
  };

  zip->fp = osd_open_regular_file(path, false);
  if (!zip->fp) {
    // What is wrong with the file, in the player's words.
    const int error = errno;
    // stat can change errno, so the reason for the failed open was saved before this.
    struct stat st;
    const std::string why = std::string("The zipfile cannot be opened: ") +
                            (stat(path, &st) == 0 && !S_ISREG(st.st_mode) ? "not a regular file" : strerror(error));
    return fail("Opening for reading", why.c_str());
  }
  if (fseeko(zip->fp, 0, SEEK_END) != 0) return fail("Seeking to end", kFilesystemCorrupt);
  off_t length = ftello(zip->fp);
  if (length < 0) return fail("Get file size", kFilesystemCorrupt);
  zip->length = static_cast<uint64_t>(length);
  if (zip->length == 0) return fail("Empty file", kZipCorrupt);

  if (!find_ecd(zip)) return fail("Reading ECD (end of central directory)", kZipCorrupt);
  const uint8_t* e = zip->ecd.data();
  zip->ecd_signature = get32(e);
  zip->disk_number = get16(e + 4);
  zip->dir_disk = get16(e + 6);
  zip->entries_this_disk = get16(e + 8);
  zip->total_entries = get16(e + 10);
  zip->dir_size = get32(e + 12);
  zip->dir_offset = get32(e + 16);
  zip->comment_length = get16(e + 20);
  // Points into the stored record, so ecd must not be resized or reassigned while the comment is
  // in use. The text has no terminator of its own; comment_length gives its stated length.
  zip->comment = e + kEcdFixed;

  // Only archives on a single disk are read. One without entries takes the same way out.
  if (zip->disk_number != zip->dir_disk || zip->entries_this_disk != zip->total_entries ||
      zip->total_entries == 0)
    return fail("Cannot span disks", kZipUnsupported);

  if (fseeko(zip->fp, static_cast<off_t>(zip->dir_offset), SEEK_SET) != 0)
    return fail("Seeking to central directory", kZipCorrupt);
  // Tested before the resize below, so a false directory size cannot ask for up to 4 GB; the sum
  // is in 64 bits and cannot wrap.
  if (static_cast<uint64_t>(zip->dir_offset) + zip->dir_size > zip->length)
    return fail("Reading central directory", kZipCorrupt);
  try {
    zip->directory.resize(zip->dir_size);
  } catch (const std::bad_alloc&) {
    zip_archive_close(zip);
    return nullptr;
  }
  if (!read_exact(zip->fp, zip->directory.data(), zip->dir_size))
    return fail("Reading central directory", kZipCorrupt);
  zip->dir_pos = 0;
  return zip;
}

// Decodes the entry at dir_pos into the archive's single entry structure, so each call overwrites
// what the former pointer shows. Null means the end of the directory as well as a broken entry;
// callers cannot tell the two apart.
const ZipDirEntry* zip_dir_next(ZipArchive* zip) {
  const uint64_t size = zip->directory.size();
  if (zip->dir_pos >= size) return nullptr;
  // The 46 fixed bytes must be present before the fields, including the name length, are read.
  if (zip->dir_pos + kDirFixed > size) {
    report(zip->path, "Invalid filename length in directory", kZipCorrupt);
    return nullptr;
  }
  const uint8_t* p = zip->directory.data() + zip->dir_pos;
  ZipDirEntry& d = zip->entry;
  d.signature = get32(p);
  d.version_made_by = get16(p + 4);
  d.version_needed = p[6];
  d.os_needed = p[7];
  d.flags = get16(p + 8);
  d.method = get16(p + 10);
  d.mod_time = get16(p + 12);
  d.mod_date = get16(p + 14);
  d.crc32 = get32(p + 16);
  d.compressed_size = get32(p + 20);
  d.uncompressed_size = get32(p + 24);
  d.name_length = get16(p + 28);
  d.extra_length = get16(p + 30);
  d.comment_length = get16(p + 32);
  d.disk_start = get16(p + 34);
  d.internal_attr = get16(p + 36);
  d.external_attr = get32(p + 38);
  d.local_header_offset = get32(p + 42);
  if (zip->dir_pos + kDirFixed + d.name_length > size) {
    report(zip->path, "Invalid filename length in directory", kZipCorrupt);
    return nullptr;
  }
  try {
    d.name.assign(reinterpret_cast<const char*>(p + kDirFixed), d.name_length);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  // A name with a NUL inside ends there, as a C text would.
  d.name.resize(strlen(d.name.c_str()));
  // Uses the recorded lengths, not the name after it was cut: a name field of 8 with no extra or
  // comment moves on by 54. Lengths that lead past the end just make the next call return null.
  zip->dir_pos += kDirFixed + d.name_length + d.extra_length + d.comment_length;
  return &d;
}

// Null is accepted, so unused cache slots can be passed as they are.
void zip_archive_close(ZipArchive* zip) {
  if (!zip) return;
  close_file(zip);
  delete zip;
}

// Paths are compared as text, so two spellings of one file are two archives. A hit is moved to the
// front and its directory position set back to the start; callers can list it from the beginning,
// but a listing already under way on the same archive is restarted.
ZipArchive* zip_cache_open(const char* path) {
  for (int i = 0; i < ZIP_CACHE_SIZE; ++i) {
    if (cache[i] && cache[i]->path == path) {
      ZipArchive* zip = cache[i];
      zip->dir_pos = 0;
      // For a hit in slot 2, slots 0 and 1 move to 1 and 2, and the freed first slot takes the
      // archive.
      std::memmove(cache + 1, cache, sizeof(cache[0]) * static_cast<size_t>(i));
      cache[0] = zip;
      return zip;
    }
  }
  ZipArchive* zip = zip_archive_open(path);
  if (!zip) return nullptr;
  // The last slot is the least recently used. It is closed only after the new archive has opened,
  // so a failed open pushes nothing out.
  zip_archive_close(cache[ZIP_CACHE_SIZE - 1]);
  std::memmove(cache + 1, cache, sizeof(cache[0]) * (ZIP_CACHE_SIZE - 1));
  cache[0] = zip;
  return zip;
}

// The slot is emptied before the archive is deleted, so the cache cannot hand out a dead pointer.
void zip_cache_drop(ZipArchive* zip) {
  for (auto& slot : cache)
    if (slot == zip) slot = nullptr;
  zip_archive_close(zip);
}

// Also forgets which failures were told, so the player sees them again if they recur.
void zip_cache_clear() {
  for (auto& slot : cache) {
    zip_archive_close(slot);
    slot = nullptr;
  }
  reported.clear();
}

// The buffer must hold the uncompressed size. check_member has to run first, since it also leaves
// the file at the member's data, from where both ways of reading start.
int zip_read_member(ZipArchive* zip, const ZipDirEntry* entry, uint8_t* buffer) {
  int err = check_member(zip, entry);
  if (err != ZIP_OK) return err;
  if (entry->method == 0) {
    if (!read_exact(zip->fp, buffer, entry->compressed_size)) {
      report(zip->path, "Reading compressed data", kZipCorrupt);
      return ZIP_ERROR_READ;
    }
    return ZIP_OK;
  }
  if (!inflate_member(zip->fp, entry->compressed_size, buffer, entry->uncompressed_size)) {
    report(zip->path, "Inflating compressed data", kZipCorrupt);
    return ZIP_ERROR_CORRUPT;
  }
  return ZIP_OK;
}

// Gives the bytes as they lie in the archive, without unpacking or looking at the method; the
// buffer must hold the compressed size.
int zip_read_member_raw(ZipArchive* zip, const ZipDirEntry* entry, uint8_t* buffer) {
  int64_t data = locate_data(zip, entry);
  if (data < 0) return ZIP_ERROR_READ;
  if (static_cast<uint64_t>(data) + entry->compressed_size > zip->length ||
      !read_exact(zip->fp, buffer, entry->compressed_size)) {
    report(zip->path, "Reading compressed data", kZipCorrupt);
    return ZIP_ERROR_READ;
  }
  return ZIP_OK;
}

// UINT64_MAX stands for any length, so the result for a wrong size cannot occur and the listed
// values are not needed.
int load_zipped_file(const char* path, const char* name, std::vector<uint8_t>& data) {
  uint64_t length;
  uint32_t crc;
  return load_zipped_file_expecting(path, name, UINT64_MAX, data, &length, &crc) == 0 ? 0 : -1;
}

// Returns 0 with the data loaded, 1 if the member found has another size than expected, and -1 on
// failure or no match. The listed length and CRC are set only with 1.
int load_zipped_file_expecting(const char* path, const char* name, uint64_t expected,
                               std::vector<uint8_t>& data, uint64_t* listed_length, uint32_t* listed_crc) {
  ZipArchive* zip = zip_cache_open(path);
  if (!zip) return -1;
  while (const ZipDirEntry* entry = zip_dir_next(zip)) {
    char crc_text[9];
    // Allows a member to be asked for by its CRC, written as eight lowercase digits: "0012abcd"
    // finds CRC 0x0012abcd whatever the member is called. A CRC of 0 is never matched this way.
    snprintf(crc_text, sizeof crc_text, "%08x", entry->crc32);
    bool match = same_name_ignoring_case(base_name(entry->name), name) ||
                 (entry->crc32 != 0 && strcmp(crc_text, name) == 0);
    if (!match) continue;
    // The first match decides; a later member that would have the right size is not looked for.
    if (expected != UINT64_MAX && entry->uncompressed_size != expected) {
      *listed_length = entry->uncompressed_size;
      *listed_crc = entry->crc32;
      close_file(zip);
      return 1;
    }
    // Done before the allocation so that the listed size has passed the plausibility tests.
    // zip_read_member repeats it, which also puts the file back at the data.
    if (check_member(zip, entry) != ZIP_OK) {
      // A failed archive leaves the cache altogether, so the next request reads it from disk
      // again.
      zip_cache_drop(zip);
      return -1;
    }
    try {
      data.assign(entry->uncompressed_size, 0);
    } catch (const std::bad_alloc&) {
      printf("load_zipped_file(): Unable to allocate %d bytes of RAM\n",
             static_cast<int>(entry->uncompressed_size));
      zip_cache_drop(zip);
      return -1;
    }
    if (zip_read_member(zip, entry, data.data()) != ZIP_OK) {
      // No partly filled data is left for the caller.
      data.clear();
      zip_cache_drop(zip);
      return -1;
    }
    close_file(zip);
    return 0;
  }
  close_file(zip);
  return -1;
}

// crc is read as well as written: the caller sets it to the CRC to look for, or to 0 for none. A
// match by name anywhere in the directory comes before one by CRC.
int zip_member_length_crc(const char* path, const char* name, uint64_t* length, uint32_t* crc) {
  ZipArchive* zip = zip_cache_open(path);
  if (!zip) return -1;
  while (const ZipDirEntry* entry = zip_dir_next(zip)) {
    if (same_name_ignoring_case(base_name(entry->name), name)) {
      *length = entry->uncompressed_size;
      *crc = entry->crc32;
      close_file(zip);
      return 0;
    }
  }
  close_file(zip);
  // Asking the cache again sets the directory back to its start for the second pass; the archive
  // is still in front, so it is not loaded anew.
  zip = zip_cache_open(path);
  if (!zip) return -1;
  if (*crc != 0) {
    while (const ZipDirEntry* entry = zip_dir_next(zip)) {
      if (entry->crc32 == *crc) {
        *length = entry->uncompressed_size;
        close_file(zip);
        return 0;
      }
    }
  }
  close_file(zip);
  return -1;
}

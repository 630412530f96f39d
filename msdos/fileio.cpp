// File access along the ROM and sample paths, the directory settings and zip
// archives, with DOS-style case-insensitive names and a move-to-front cache
// of file-status queries.
#include "fileio.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <new>

#include "config.h"
#include "machine.h"
#include "osdepend.h"
#include "unzip.h"
#include "src/input.h"

namespace {

constexpr int kCtrlLeft = 95;  // standard key codes
constexpr int kKeyC = 2;

// Directories in search order, split from the ";" lists by decompose_rom_sample_path.
std::vector<std::string> rom_paths;
std::vector<std::string> sample_paths;
bool paths_decomposed = false;

// Status cache, most recently used first.
struct StatCacheEntry {
  // The slots exist from the start; this tells a filled one from an empty one.
  bool used = false;
  std::string path;      // as asked
  int result = 0;        // 0 = exists
  struct stat st {};
  std::string resolved;  // the name found on disk
};
// Keeps its size once made. While it is empty, lookups go straight to the disk.
std::vector<StatCacheEntry> stat_cache;
bool stat_cache_made = false;

// Search state of osd_file_exists.
std::string exists_name;
// Index of the path where a call with a null name goes on searching.
size_t exists_next = 0;

std::string join(const std::string& dir, const std::string& name) {
  return (dir.empty() ? std::string(".") : dir) + "/" + name;
}

// Stops at the first end of either text; the final comparison holds only if both ended together.
bool equal_ignoring_case(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b)))
      return false;
  }
  return *a == *b;
}

// Splits path into its parent ("" for none, "/" for the root) and its last
// component; false when that component cannot name an entry.
bool split_path(const std::string& path, std::string& parent, std::string& base) {
  // "a/b/C.rom" gives "a/b" and "C.rom", "/x" gives "/" and "x", and a plain "x" has the parent
  // "".
  const size_t slash = path.find_last_of('/');
  base = slash == std::string::npos ? path : path.substr(slash + 1);
  parent = slash == std::string::npos ? "" : (slash == 0 ? "/" : path.substr(0, slash));
  return !(base.empty() || base == "." || base == "..");
}

// The two special parents avoid a leading "/" on a relative name and a doubled one under the root.
std::string child_path(const std::string& parent, const std::string& base) {
  if (parent.empty()) return base;
  return parent == "/" ? "/" + base : parent + "/" + base;
}

// The name on disk of path: the exact name when it exists, else each missing
// component matched ignoring case (the smallest of several matches, so the
// choice does not depend on directory order).
bool resolve_path(const std::string& path, std::string& out, struct stat& st) {
  // Works from the root down by recursion. For "roms/Game.zip" with "ROMS/game.zip" on disk, the
  // exact stat fails, the parent resolves to "ROMS" by listing ".", and listing "ROMS" then finds
  // "game.zip".
  if (path.empty()) return false;
  if (stat(path.c_str(), &st) == 0) {
    out = path;
    return true;
  }
  // Just a missing name or path component is worth a search; other errors, such as a denied
  // access, end it here.
  if (errno != ENOENT && errno != ENOTDIR) return false;
  std::string parent, base, dir;
  if (!split_path(path, parent, base)) return false;
  if (parent.empty() || parent == "/") {
    dir = parent;
  } else {
    struct stat dst;
    if (!resolve_path(parent, dir, dst) || !S_ISDIR(dst.st_mode)) return false;
  }
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return false;
  std::string best;
  while (dirent* e = readdir(d)) {
    if (equal_ignoring_case(e->d_name, base.c_str()) && (best.empty() || best > e->d_name))
      best = e->d_name;
  }
  closedir(d);
  if (best.empty()) return false;
  out = child_path(dir, best);
  // The entry found by listing still has to pass stat, which also fills st; a dangling link fails
  // here.
  return stat(out.c_str(), &st) == 0;
}

// Existence test through the cache: 0 when path exists (st and resolved then
// describe it), else non-zero.  Missing paths are cached too.
int stat_cache_lookup(const std::string& path, struct stat* st, std::string* resolved) {
  // Before decompose_rom_sample_path has made the cache there is no slot to use, so the disk is
  // asked directly.
  if (stat_cache.empty()) {
    struct stat s;
    std::string r;
    if (!resolve_path(path, r, s)) return -1;
    *st = s;
    *resolved = r;
    return 0;
  }
  for (size_t i = 0; i < stat_cache.size(); ++i) {
    if (stat_cache[i].used && stat_cache[i].path == path) {
      // Moves entry i to the front and shifts the ones before it back by one, which keeps the list
      // in order of use.
      std::rotate(stat_cache.begin(), stat_cache.begin() + static_cast<ptrdiff_t>(i),
                  stat_cache.begin() + static_cast<ptrdiff_t>(i) + 1);
      const StatCacheEntry& e = stat_cache.front();
      if (e.result == 0) {
        *st = e.st;
        *resolved = e.resolved;
      }
      return e.result;
    }
  }
  // The last slot, unused or least recently used, comes to the front and is overwritten: slots A B
  // C D become D A B C, and D takes the new path. A stored answer, a miss included, stays until it
  // is pushed out this way or fileio_reset runs.
  std::rotate(stat_cache.begin(), stat_cache.end() - 1, stat_cache.end());
  StatCacheEntry& e = stat_cache.front();
  e.used = true;
  e.path = path;
  e.result = resolve_path(path, e.resolved, e.st) ? 0 : -1;
  if (e.result == 0) {
    *st = e.st;
    *resolved = e.resolved;
  }
  return e.result;
}

// The optional outputs are set just when the path exists; on a miss they keep their old values.
bool exists(const std::string& path, std::string* resolved = nullptr, bool* is_dir = nullptr) {
  struct stat st;
  std::string r;
  if (stat_cache_lookup(path, &st, &r) != 0) return false;
  if (resolved) *resolved = r;
  if (is_dir) *is_dir = S_ISDIR(st.st_mode);
  return true;
}

// Splits the configured paths on first use; after an explicit call of decompose_rom_sample_path it
// does nothing.
void ensure_paths() {
  if (!paths_decomposed)
    decompose_rom_sample_path(directory_settings.rompath.c_str(), directory_settings.samplepath.c_str());
}

// Returns a reference to one static string that the next call overwrites, so the callers copy it.
const std::string& set_name_for(int type, const char* game) {
  static std::string name;
  if ((type == HOSTFILE_ROM || type == HOSTFILE_SAMPLE) && directory_settings.romdir_given)
    name = directory_settings.romdir;
  else
    name = game ? game : "";
  return name;
}

// Why the last osd_fopen found a file it could not open ("" when none).
std::string last_open_problem;
// Why the last osd_file_close that failed did not write its file.
std::string last_close_problem;

// Opens an existing regular file for reading, found ignoring case.
FILE* open_existing(const std::string& path, bool text = false) {
  // Goes to the disk, not through the status cache, so a file made a moment ago is found. A name
  // that does not exist leaves last_open_problem alone; that text is for files that are there but
  // cannot be opened.
  struct stat st;
  std::string real;
  if (!resolve_path(path, real, st)) return nullptr;
  if (!S_ISREG(st.st_mode)) {
    last_open_problem = real + ": " + (S_ISDIR(st.st_mode) ? strerror(EISDIR) : "not a regular file");
    return nullptr;
  }
  FILE* f = osd_open_regular_file(real.c_str(), text);
  if (f == nullptr) last_open_problem = real + ": " + strerror(errno);
  return f;
}

// Loads a file whole (data null: only its length and CRC-32).  0 or -1.
// A file longer than head_limit is not read whole: data gets its first
// head_limit bytes, *length its whole length, *crc is left alone and *head_only
// is set.
int file_load_whole(const std::string& path, std::vector<uint8_t>* data, uint64_t* length, uint32_t* crc,
                    uint64_t head_limit = UINT64_MAX, bool* head_only = nullptr) {
  // Loading and checksumming share this path so both judge a file alike: a short read or a failed
  // allocation gives -1. With head_limit 4096 and a file of 10000 bytes, data gets 4096 bytes,
  // *length is 10000 and *head_only is true.
  FILE* fp = open_existing(path);
  if (!fp) return -1;
  int result = -1;
  off_t size = -1;
  if (fseeko(fp, 0, SEEK_END) == 0) size = ftello(fp);
  if (size >= 0 && fseeko(fp, 0, SEEK_SET) == 0) {
    const uint64_t whole = static_cast<uint64_t>(size);
    // Without a data buffer the limit is ignored, because the caller then wants the CRC of the
    // whole file.
    const bool head = whole > head_limit && data != nullptr;
    const uint64_t n = head ? head_limit : whole;
    uLong sum = crc32(0, nullptr, 0);
    try {
      if (data) {
        data->assign(n, 0);
        if (fread(data->data(), 1, n, fp) == n) {
          // The CRC of a mere head would not describe the file, so none is computed. Pieces of 1
          // GiB keep the length within zlib's uInt.
          for (uint64_t done = 0; done < n && !head;) {
            uInt piece = static_cast<uInt>(std::min<uint64_t>(n - done, 1u << 30));
            sum = crc32(sum, data->data() + done, piece);
            done += piece;
          }
          result = 0;
        }
      } else {
        // For length and CRC alone the file passes through a 64 KB buffer and is not held in
        // memory.
        std::vector<uint8_t> chunk(1 << 16);
        uint64_t done = 0;
        while (done < n) {
          size_t want = static_cast<size_t>(std::min<uint64_t>(n - done, chunk.size()));
          if (fread(chunk.data(), 1, want, fp) != want) break;
          sum = crc32(sum, chunk.data(), static_cast<uInt>(want));
          done += want;
        }
        if (done == n) result = 0;
      }
    } catch (const std::bad_alloc&) {
      result = -1;
    }
    if (result == 0) {
      *length = whole;
      if (!head) *crc = static_cast<uint32_t>(sum);
      if (head_only) *head_only = head;
    } else if (data) {
      // A failed load leaves no half-filled data behind, so the handle can be tried on the next
      // place.
      data->clear();
    }
  }
  fclose(fp);
  return result;
}

uint32_t crc_of(const std::vector<uint8_t>& data) {
  uLong sum = crc32(0, nullptr, 0);
  for (size_t done = 0; done < data.size();) {
    uInt piece = static_cast<uInt>(std::min<size_t>(data.size() - done, 1u << 30));
    sum = crc32(sum, data.data() + done, piece);
    done += piece;
  }
  return static_cast<uint32_t>(sum);
}

// The length the ROM loader expects of the file it opens next; a zip member
// listed with another length is then not inflated, and of a longer loose
// file only that many bytes are read.
uint64_t expected_rom_length = UINT64_MAX;

// The handle then holds the bytes in memory and needs no open stream. listed_length is the length
// on disk even when data has just the head.
bool load_image(FakeFileHandle* h, const std::string& path) {
  uint64_t length = 0;
  uint32_t crc = 0;
  bool head_only = false;
  if (file_load_whole(path, &h->data, &length, &crc, expected_rom_length, &head_only) != 0) return false;
  h->kind = FH_LOADED;
  h->crc = crc;
  h->head_only = head_only;
  h->listed_length = length;
  return true;
}

// with_crc marks ROM-style loading: the expected length is applied and a CRC computed. Artwork and
// input logs pass false, so they are loaded at any length and their CRC is 0.
bool load_member(FakeFileHandle* h, const std::string& zip, const char* member, bool with_crc) {
  uint64_t listed_length = 0;
  uint32_t listed_crc = 0;
  const int r = load_zipped_file_expecting(zip.c_str(), member, with_crc ? expected_rom_length : UINT64_MAX,
                                           h->data, &listed_length, &listed_crc);
  if (r < 0) return false;
  h->kind = FH_ZIPPED;
  // The member was not inflated because its length differs from the expected one; length and CRC
  // come from the archive's listing and data is not to be used.
  if (r == 1) {
    h->listed_only = true;
    h->listed_length = listed_length;
    h->crc = listed_crc;
    return true;
  }
  h->crc = with_crc ? crc_of(h->data) : 0;
  return true;
}

bool open_stream(FakeFileHandle* h, const std::string& path, bool text = false) {
  h->file = open_existing(path, text);
  if (h->file == nullptr) return false;
  // The name found on disk is kept so that osd_file_close_set_aside can rename the file later.
  struct stat st;
  resolve_path(path, h->source_path, st);
  return true;
}

// A directory for writing: found ignoring case, or created with its parents.
bool directory_for_write(const std::string& dir, std::string& out) {
  struct stat st;
  if (resolve_path(dir, out, st)) {
    // Sets errno because the caller builds its message from it, and the successful lookup left no
    // fitting value there.
    if (!S_ISDIR(st.st_mode)) errno = ENOTDIR;
    return S_ISDIR(st.st_mode);
  }
  std::string parent, base, real_parent;
  if (!split_path(dir, parent, base)) return false;
  // Parents are made first, by recursion, and an existing one is reused in the case it has on
  // disk.
  if (parent.empty() || parent == "/")
    real_parent = parent;
  else if (!directory_for_write(parent, real_parent))
    return false;
  out = child_path(real_parent, base);
  // EEXIST is accepted, since the entry may have appeared after the lookup; the stat below then
  // makes sure that it is a directory.
  if (mkdir(out.c_str(), 0777) != 0 && errno != EEXIST) return false;
  return stat(out.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The umask can be read only by setting it, so it is put back at once. mkstemp makes files for the
// owner alone; with a umask of 022 this gives 0644, as a normal create would.
mode_t file_creation_mode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// Opens dir/name for writing, creating dir.  With `replace` the data goes to
// a temporary file that osd_file_close renames over the old one; `append`
// keeps the old contents.  An existing file of another case is reused.
// Copies a regular file's bytes to fd; a file that does not exist copies nothing.
bool copy_file_into(const std::string& path, int fd) {
  int in = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  // A missing source counts as success, so appending to a file that does not exist yet starts with
  // an empty one.
  if (in < 0) return errno == ENOENT;
  struct stat st;
  if (fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(in);
    errno = EINVAL;
    return false;
  }
  char buffer[65536];
  bool good = true;
  for (;;) {
    const ssize_t n = read(in, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      good = false;
      break;
    }
    // write may take fewer bytes than offered, so the rest is offered again. The break below
    // leaves this inner loop alone, which is why good is tested once more behind it.
    for (ssize_t done = 0; done < n;) {
      const ssize_t w = write(fd, buffer + done, size_t(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) {
        good = false;
        break;
      }
      done += w;
    }
    if (!good) break;
  }
  close(in);
  return good;
}

// Opens path for writing (emptied, or appending) when it is a regular file
// or missing: the descriptor, or -1 with "path: reason" in *problem.  A FIFO
// or device is refused without opening it, so that nothing blocks.
int open_regular_for_write(const std::string& path, bool append, std::string* problem) {
  struct stat st;
  // A missing file passes this test and is created by the open.
  if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    *problem = path + ": " + (S_ISDIR(st.st_mode) ? strerror(EISDIR) : "not a regular file");
    return -1;
  }
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | (append ? O_APPEND : O_TRUNC), 0666);
  if (fd < 0) {
    *problem = path + ": " + strerror(errno);
    return -1;
  }
  // Tests the opened descriptor too, because the name may have come to stand for something else
  // since the stat.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    *problem = path + ": not a regular file";
    return -1;
  }
  // O_NONBLOCK served the open alone; the writes that follow are to block as usual.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

bool open_write(FakeFileHandle* h, const std::string& dir, const std::string& name, bool replace,
                bool append = false, bool exact_name = false) {
  std::string real_dir;
  if (!directory_for_write(dir.empty() ? "." : dir, real_dir)) {
    last_open_problem = (dir.empty() ? std::string(".") : dir) + ": " + strerror(errno);
    return false;
  }
  std::string target = real_dir + "/" + name;
  struct stat st;
  std::string found;
  // With exact_name the case-insensitive match is skipped, so names that differ only in case stay
  // separate files.
  if (!exact_name && resolve_path(target, found, st)) target = found;
  int fd;
  if (replace) {
    // The temporary file lies beside the target, so the rename at close stays within one file
    // system.
    std::string temp = target + ".XXXXXX";
    // mkstemp writes the chosen name into its argument, so it needs a writable buffer with a
    // terminating zero.
    std::vector<char> buf(temp.begin(), temp.end());
    buf.push_back('\0');
    fd = mkstemp(buf.data());
    if (fd < 0) {
      last_open_problem = real_dir + ": " + strerror(errno);
      return false;
    }
    fchmod(fd, file_creation_mode());
    // An append goes to a copy of the old file, which the close puts in place.
    if (append && !copy_file_into(target, fd)) {
      last_open_problem = target + ": " + strerror(errno);
      close(fd);
      unlink(buf.data());
      return false;
    }
    // A temp_path that is not empty tells osd_file_close to sync and rename; osd_fopen uses it to
    // clean up after a failure.
    h->temp_path = buf.data();
    h->final_path = target;
  } else {
    // Without replace the target itself is opened, so unless appending its old contents are gone
    // from here on.
    fd = open_regular_for_write(target, append, &last_open_problem);
    if (fd < 0) return false;
    h->final_path = target;
  }
  h->file = fdopen(fd, append ? "a" : "wb");
  if (!h->file) {
    close(fd);
    if (replace) unlink(h->temp_path.c_str());
    // Cleared so that the clean-up in osd_fopen does not unlink the name a second time.
    h->temp_path.clear();
    h->final_path.clear();
    return false;
  }
  h->writing = true;
  return true;
}

// Tries D/name, D.zip/name and D.zif/name in order.  Writing uses the first
// of them whose directory exists, else creates D.
bool open_in_dir_forms(FakeFileHandle* h, const std::string& dir, const std::string& name, bool write,
                       bool replace, bool exact_name = false) {
  const std::string d = dir.empty() ? "." : dir;
  const std::string forms[3] = {d, d + ".zip", d + ".zif"};
  // If "HI" is missing but "HI.zip" exists as a directory, the file is written there, so that
  // later reads find it in the same place.
  if (write) {
    for (const auto& f : forms) {
      struct stat st;
      std::string real;
      if (resolve_path(f, real, st) && S_ISDIR(st.st_mode))
        return open_write(h, real, name, replace, false, exact_name);
    }
    return open_write(h, d, name, replace, false, exact_name);
  }
  for (const auto& f : forms) {
    // The directory may still match in any case; the file name itself must match exactly.
    if (exact_name) {
      std::string real_dir;
      struct stat st;
      if (!resolve_path(f, real_dir, st) || !S_ISDIR(st.st_mode)) continue;
      h->file = osd_open_regular_file((real_dir + "/" + name).c_str());
      if (h->file) return true;
    } else if (open_stream(h, join(f, name))) {
      return true;
    }
  }
  return false;
}

// Types 1 and 2: the set as a directory, as a zip, or as a directory named
// like a zip, along the path list.
bool open_in_sets(FakeFileHandle* h, const std::vector<std::string>& paths, const std::string& set,
                  const char* file, bool as_stream) {
  // Each path is tried in full before the next: first the set's directory, then its ".zip". A
  // directory that lacks the file does not end the search.
  for (const auto& p : paths) {
    std::string real;
    bool is_dir = false;
    if (exists(join(p, set), &real, &is_dir) && is_dir) {
      if (as_stream ? open_stream(h, join(real, file)) : load_image(h, join(real, file))) return true;
    }
    if (exists(join(p, set + ".zip"), &real, &is_dir)) {
      // A member of a real zip is unpacked into memory even when a stream was asked for, so
      // callers must cope with both kinds of handle.
      if (!is_dir) {
        if (load_member(h, real, file, true)) return true;
      } else if (as_stream ? open_stream(h, join(real, file)) : load_image(h, join(real, file))) {
        return true;
      }
    }
  }
  return false;
}

// Exactly one letter or digit, since it becomes part of the file name.
bool valid_state_position(const char* pos) {
  return pos[0] != '\0' && pos[1] == '\0' && std::isalnum(static_cast<unsigned char>(pos[0]));
}

// Unlisted numbers count as writable here, so osd_fopen checks the range of the type first.
bool writable_type(int type) {
  switch (type) {
    case HOSTFILE_ROM:
    case HOSTFILE_SAMPLE:
    case HOSTFILE_HIGHSCORE_DB:
    case HOSTFILE_ARTWORK:
    case HOSTFILE_HISTORY:
    case HOSTFILE_LANGUAGE:
      return false;
    default:
      return true;
  }
}

// Tries the loose file, then a zip named after the file, then the zip of the game.
bool open_artwork(FakeFileHandle* h, const std::string& game, const std::string& file) {
  const std::string& d = directory_settings.artwork_dir;
  if (open_in_dir_forms(h, d, file, false, false)) return true;
  // The zip named after the file: its extension replaced by ".zip".
  std::string joined = join(d, file);
  size_t dot = joined.find_last_of('.');
  size_t slash = joined.find_last_of('/');
  // A dot ahead of the last slash belongs to a directory: "art.d/pic" becomes "art.d/pic.zip",
  // while "ARTWORK/pic.png" becomes "ARTWORK/pic.zip".
  std::string zip = (dot == std::string::npos || (slash != std::string::npos && dot < slash))
                        ? joined + ".zip"
                        : joined.substr(0, dot) + ".zip";
  std::string real;
  bool is_dir = false;
  if (exists(zip, &real, &is_dir) && !is_dir && load_member(h, real, file.c_str(), false)) return true;
  if (exists(join(d, game + ".zip"), &real, &is_dir) && !is_dir &&
      load_member(h, real, file.c_str(), false))
    return true;
  return false;
}

// ROMs and samples are searched under set, which "-romdir" may replace. The other types use game
// or filename.
bool open_by_type(FakeFileHandle* h, int type, const std::string& set, const std::string& game,
                  const char* filename, bool write) {
  const std::string file = filename ? filename : "";
  switch (type) {
    case HOSTFILE_ROM:
      ensure_paths();
      // ROMs are loaded whole because their CRC is wanted; samples below are streamed where they
      // lie as loose files.
      return open_in_sets(h, rom_paths, set, file.c_str(), false);
    case HOSTFILE_SAMPLE:
      ensure_paths();
      return open_in_sets(h, sample_paths, set, file.c_str(), true);
    case HOSTFILE_NVRAM:
      return open_in_dir_forms(h, directory_settings.nvram_dir, game + ".nv", write, true);
    case HOSTFILE_HIGHSCORE:
      // Stops reading as well as writing when score files are not allowed.
      if (!hiscore_files_allowed()) return false;
      return open_in_dir_forms(h, directory_settings.hi_dir, game + ".hi", write, true);
    case HOSTFILE_CONFIG:
      return open_in_dir_forms(h, directory_settings.cfg_dir, game + ".cfg", write, true);
    case HOSTFILE_INPUTLOG: {
      // A name with a "/" in it is a path of its own, taken as given.
      if (game.find('/') != std::string::npos) {
        if (!write) return open_stream(h, game);
        const size_t slash = game.find_last_of('/');
        // For "/x.inp" the slash is at 0 and the directory must be "/", not the empty text, which
        // would mean the current directory.
        return open_write(h, slash == 0 ? "/" : game.substr(0, slash), game.substr(slash + 1), false, false, true);
      }
      if (open_in_dir_forms(h, directory_settings.inp_dir, game + ".inp", write, false)) return true;
      // Zips are a source for reading alone, so a failed write ends here.
      if (write) return false;
      std::string real;
      bool is_dir = false;
      return exists(join(directory_settings.inp_dir, game + ".zip"), &real, &is_dir) && !is_dir &&
             load_member(h, real, (game + ".inp").c_str(), false);
    }
    case HOSTFILE_STATE: {
      if (!file.empty() && !valid_state_position(file.c_str())) {
        errorlog_printf("osd_fopen: bad save state position \"%s\"\n", file.c_str());
        return false;
      }
      const std::string& d = directory_settings.sta_dir;
      if (file.empty()) return open_in_dir_forms(h, d, game + ".sta", write, true);
      // The exact name keeps the positions "a" and "A" in two files.
      if (open_in_dir_forms(h, d, game + "-" + file + ".sta", write, true, true)) return true;
      // Reading falls back to the state without a position; writing must not, or it would replace
      // that one.
      return !write && open_in_dir_forms(h, d, game + ".sta", false, false);
    }
    case HOSTFILE_ARTWORK:
      return open_artwork(h, game, file);
    case HOSTFILE_MEMCARD:
      if (write) return open_write(h, directory_settings.memcard_dir, file, true);
      return open_stream(h, join(directory_settings.memcard_dir, file));
    case HOSTFILE_SCREENSHOT:
      return open_write(h, directory_settings.snap_dir, file + ".png", false);
    case HOSTFILE_HIGHSCORE_DB:
    case HOSTFILE_HISTORY:
      // No directory setting applies here; the name is taken relative to the current directory.
      return open_stream(h, file);
    case HOSTFILE_CHEAT:
      // Appends to a copy that replaces the old file at close, so a failed write does not damage
      // the existing cheats.
      if (write) return open_write(h, directory_settings.cheat_dir, file, true, true);
      return open_stream(h, join(directory_settings.cheat_dir, file), true);
    case HOSTFILE_LANGUAGE: {
      std::string name = file + ".lng";
      bool ok = open_stream(h, name, true);
      errorlog_printf("fopen %s = %08x\n", name.c_str(),
                      static_cast<unsigned>(reinterpret_cast<uintptr_t>(h->file)));
      return ok;
    }
    default:
      return false;
  }
}

// True when the contents lie in data and offset is the position, false when the handle works
// through a stdio stream.
bool is_image(const FakeFileHandle* h) { return h->kind != FH_PLAIN; }

}  // namespace

// The caller owns the stream and closes it with fclose; on null, *problem holds the text to show.
FILE* osd_create_regular_file(const std::string& path, bool append, std::string* problem) {
  const int fd = open_regular_for_write(path, append, problem);
  if (fd < 0) return nullptr;
  FILE* fp = fdopen(fd, append ? "a" : "w");
  if (!fp) {
    *problem = path + ": " + strerror(errno);
    close(fd);
  }
  return fp;
}

FILE* osd_open_regular_file(const char* path, bool text) {
  // Opening a FIFO without a writer would block; O_NONBLOCK makes it return, and the fstat below
  // then refuses it.
  int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    // Set after the close, which may change errno itself.
    errno = EINVAL;
    return nullptr;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  FILE* fp = fdopen(fd, text ? "r" : "rb");
  if (!fp) close(fd);
  return fp;
}

std::string osd_file_close_set_aside(FakeFileHandle* f, const char* suffix) {
  // Copied first because osd_file_close deletes the handle.
  const std::string path = f->source_path;
  const bool plain = f->kind == FH_PLAIN && !f->writing;
  osd_file_close(f);
  // Just a stream opened for reading with a known name is renamed. "HI/x.hi" with the suffix
  // ".bad" becomes "HI/x.hi.bad"; in the other cases the handle is closed and "" returned.
  if (!plain || path.empty()) return "";
  const std::string to = path + suffix;
  return rename(path.c_str(), to.c_str()) == 0 ? to : "";
}

// Stays in force for later opens until it is set again; UINT64_MAX lifts the limit.
void osd_rom_expect_length(uint64_t length) { expected_rom_length = length; }

const std::string& osd_last_open_problem() { return last_open_problem; }

const std::string& osd_last_close_problem() { return last_close_problem; }

// Writes a complete new file beside the old one and renames it at the end, so a failure on the way
// leaves the old file as it was. The rename would replace a link itself, which is why
// config_file_use passes the resolved path.
int osd_write_file_replacing(const std::string& path, const std::string& bytes, std::string* error) {
  std::vector<char> temp(path.begin(), path.end());
  const char suffix[] = ".XXXXXX";
  // sizeof counts the terminating zero, which mkstemp needs.
  temp.insert(temp.end(), suffix, suffix + sizeof suffix);
  const int fd = mkstemp(temp.data());
  if (fd < 0) {
    *error = strerror(errno);
    return -1;
  }
  struct stat st;
  // The replacement takes over the old file's permission bits; a new file gets the usual ones.
  fchmod(fd, stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : file_creation_mode());
  int failure = 0;
  // Goes on after partial writes, and an interrupted write leaves failure at 0 and is tried again.
  for (size_t done = 0; done < bytes.size() && failure == 0;) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0)
      done += static_cast<size_t>(n);
    else if (n == 0)
      failure = ENOSPC;
    else if (errno != EINTR)
      failure = errno;
  }
  // The data must reach the disk before the rename, or a crash could leave the name on an
  // incomplete file.
  if (failure == 0 && fsync(fd) != 0) failure = errno;
  if (close(fd) != 0 && failure == 0) failure = errno;
  if (failure == 0 && rename(temp.data(), path.c_str()) != 0) failure = errno;
  if (failure != 0) {
    unlink(temp.data());
    *error = strerror(failure);
    return -1;
  }
  return 0;
}

void decompose_rom_sample_path(const char* rompath, const char* samplepath) {
  auto split = [](const char* text, std::vector<std::string>& list) {
    list.clear();
    std::string s = text ? text : "";
    size_t start = 0;
    // The bound includes s.size() so that the last part is handled like the others. ".;ROMS" gives
    // "." and "ROMS"; empty parts are dropped.
    while (start <= s.size()) {
      size_t end = s.find(';', start);
      if (end == std::string::npos) end = s.size();
      if (end > start) list.push_back(s.substr(start, end - start));
      start = end + 1;
    }
  };
  try {
    split(rompath, rom_paths);
    split(samplepath, sample_paths);
  } catch (const std::bad_alloc&) {
    errorlog_printf("decompose_rom_sample_path: failed to malloc!\n");
    raise(SIGABRT);
  }
  paths_decomposed = true;
  if (!stat_cache_made) {
    // Two ROM paths give 6 * 2 + 6 = 18 slots. A later call replaces the lists but keeps the
    // cache, whose entries hold whole paths and so stay usable.
    stat_cache.assign(6 * rom_paths.size() + 6, StatCacheEntry{});
    stat_cache_made = true;
  }
}

const std::vector<std::string>& rompath_list() { return rom_paths; }
const std::vector<std::string>& samplepath_list() { return sample_paths; }

// Returns a handle that the caller releases with osd_file_close, or null. A null game counts as
// the empty name.
FakeFileHandle* osd_fopen(const char* game, const char* filename, int type, int write) {
  auto* h = new (std::nothrow) FakeFileHandle;
  if (!h) {
    errorlog_printf("osd_fopen: failed to malloc FakeFileHandle!\n");
    return nullptr;
  }
  // Any text found afterwards belongs to this open.
  last_open_problem.clear();
  const std::string game_name = game ? game : "";
  const std::string set = set_name_for(type, game);
  bool ok = false;
  if (type < HOSTFILE_ROM || type > HOSTFILE_LANGUAGE) {
    errorlog_printf("osd_fopen(): unknown filetype %02x\n", type);
  } else if (write && !writable_type(type)) {
    errorlog_printf("osd_fopen: type %02x write not supported\n", type);
  } else if (!write && type == HOSTFILE_SCREENSHOT) {
    errorlog_printf("osd_fopen: type %02x read not supported\n", type);
  } else {
    try {
      ok = open_by_type(h, type, set, game_name, filename, write != 0);
    } catch (const std::bad_alloc&) {
      ok = false;
    }
  }
  // A failed attempt may have left a stream or a temporary file on the handle; both go before the
  // handle does.
  if (!ok) {
    if (h->file) fclose(h->file);
    if (!h->temp_path.empty()) unlink(h->temp_path.c_str());
    delete h;
    return nullptr;
  }
  return h;
}

int64_t osd_file_read(FakeFileHandle* f, void* buffer, int64_t length) {
  if (!f || length <= 0) return 0;
  if (f->kind == FH_PLAIN) {
    if (!f->file) return 0;
    const size_t got = fread(buffer, 1, static_cast<size_t>(length), f->file);
    // A short read at the end of the file is no error; one with ferror set is, and the first such
    // error is kept.
    if (got < static_cast<size_t>(length) && ferror(f->file) && f->error == 0) f->error = errno != 0 ? errno : EIO;
    return static_cast<int64_t>(got);
  }
  const uint64_t size = f->data.size();
  if (f->offset >= size) return 0;
  // With 10 bytes of data and the offset at 8, a request for 5 yields 2.
  const uint64_t n = std::min<uint64_t>(static_cast<uint64_t>(length), size - f->offset);
  std::memcpy(buffer, f->data.data() + f->offset, n);
  f->offset += n;
  return static_cast<int64_t>(n);
}

int64_t osd_file_write(FakeFileHandle* f, const void* buffer, int64_t length) {
  if (!f || length <= 0 || f->kind != FH_PLAIN || !f->file) return 0;
  // Cleared so that an old errno is not taken for the cause; if fwrite sets none, EIO is recorded.
  errno = 0;
  const size_t done = fwrite(buffer, 1, static_cast<size_t>(length), f->file);
  if (done < static_cast<size_t>(length) && f->error == 0) f->error = errno != 0 ? errno : EIO;
  return static_cast<int64_t>(done);
}

namespace {
void swap_pairs(void* buffer, int64_t length) {
  auto* p = static_cast<uint8_t*>(buffer);
  // The last byte of an odd length has no partner and stays in place.
  for (int64_t i = 0; i + 1 < length; i += 2) std::swap(p[i], p[i + 1]);
}
}  // namespace

int64_t osd_file_read_swap(FakeFileHandle* f, void* buffer, int64_t length) {
  int64_t n = osd_file_read(f, buffer, length);
  if (length > 0) swap_pairs(buffer, length);
  return n;
}

int64_t osd_file_write_swap(FakeFileHandle* f, void* buffer, int64_t length) {
  if (length <= 0) return 0;
  // Swaps in the caller's own buffer and swaps back after the write, so the buffer must be
  // writable but ends up unchanged.
  swap_pairs(buffer, length);
  int64_t n = osd_file_write(f, buffer, length);
  swap_pairs(buffer, length);
  return n;
}

// Byte i of the file goes to buffer[i * step], so a step of 2 fills 0, 2, 4 and leaves the bytes
// between alone. The buffer must reach to (length - 1) * step.
int64_t osd_file_read_scatter(FakeFileHandle* f, void* buffer, int64_t length, int step) {
  if (!f || length <= 0) return 0;
  auto* out = static_cast<uint8_t*>(buffer);
  if (f->kind == FH_PLAIN) {
    if (!f->file) return 0;
    uint8_t piece[4096];
    int64_t done = 0;
    while (done < length) {
      size_t want = static_cast<size_t>(std::min<int64_t>(length - done, sizeof piece));
      size_t got = fread(piece, 1, want, f->file);
      if (got == 0) break;
      for (size_t i = 0; i < got; ++i) out[(done + static_cast<int64_t>(i)) * step] = piece[i];
      done += static_cast<int64_t>(got);
    }
    return done;
  }
  const uint64_t size = f->data.size();
  if (f->offset >= size) return 0;
  const uint64_t n = std::min<uint64_t>(static_cast<uint64_t>(length), size - f->offset);
  for (uint64_t i = 0; i < n; ++i) out[static_cast<int64_t>(i) * step] = f->data[f->offset + i];
  f->offset += n;
  return static_cast<int64_t>(n);
}

int osd_file_seek(FakeFileHandle* f, int64_t offset, int whence) {
  if (!f) return -1;
  if (is_image(f)) {
    // Positions are limited to the bytes held in memory, which for a head are fewer than
    // osd_file_size reports.
    const int64_t size = static_cast<int64_t>(f->data.size());
    int64_t base;
    switch (whence) {
      case SEEK_SET: base = 0; break;
      case SEEK_CUR: base = static_cast<int64_t>(f->offset); break;
      case SEEK_END: base = size; break;
      default: return 0;
    }
    // Tested before adding, so the sum cannot overflow. With 100 bytes, SEEK_END and -120 give
    // -20, which the clamp turns into 0.
    int64_t target = offset > INT64_MAX - base ? INT64_MAX : base + offset;
    f->offset = static_cast<uint64_t>(std::clamp<int64_t>(target, 0, size));
    return 0;
  }
  if (!f->file) return -1;
  int64_t base;
  switch (whence) {
    case SEEK_SET: base = 0; break;
    case SEEK_CUR: base = ftello(f->file); break;
    case SEEK_END: base = osd_file_size(f); break;
    default: return -1;
  }
  if (base < 0) return -1;
  int64_t target = offset > INT64_MAX - base ? INT64_MAX : base + offset;
  target = std::max<int64_t>(target, 0);
  // Reading stops at the end of the file, while a handle for writing may be moved beyond it.
  if (!f->writing) target = std::min<int64_t>(target, osd_file_size(f));
  return fseeko(f->file, static_cast<off_t>(target), SEEK_SET);
}

int osd_file_close(FakeFileHandle* f) {
  if (!f) return 0;
  int result = 0;
  // The first failure of the writes, the flush, the sync, the close or the
  // rename; left in errno on return.
  int failure = 0;
  if (f->file) {
    // An earlier failed write counts even if the flush now succeeds, so incomplete data is not
    // renamed into place.
    if (f->writing) failure = f->error;
    auto check = [&failure](bool ok) {
      if (!ok && failure == 0) failure = errno != 0 ? errno : EIO;
    };
    errno = 0;
    check(fflush(f->file) == 0 && !ferror(f->file));
    // Synced before the rename, so that the final name does not get contents that are not yet on
    // the disk.
    if (!f->temp_path.empty() && failure == 0) check(fsync(fileno(f->file)) == 0);
    // Runs whatever failed before, since the stream has to be released in any case.
    check(fclose(f->file) == 0);
    if (!f->temp_path.empty()) {
      if (failure == 0) check(rename(f->temp_path.c_str(), f->final_path.c_str()) == 0);
      if (failure != 0) unlink(f->temp_path.c_str());
    }
    // Just handles for writing report a failure; closing one opened for reading returns 0.
    if (failure != 0 && f->writing) {
      struct stat st;
      // The old file survives if the data went to a temporary file and something was there to
      // replace.
      const bool old_kept = !f->temp_path.empty() && stat(f->final_path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
      last_close_problem = f->final_path + ": " + strerror(failure) + (old_kept ? "; the old file is kept" : "");
      errorlog_printf("osd_file_close: not written: %s\n", last_close_problem.c_str());
      result = -1;
    }
  }
  delete f;
  // Set last because the steps before, the delete among them, may change errno.
  if (result != 0) errno = failure;
  return result;
}

int64_t osd_file_size(FakeFileHandle* f) {
  if (!f) return 0;
  // These handles hold no data or just its head, so the recorded length is given instead of the
  // size of data.
  if (f->listed_only || f->head_only) return static_cast<int64_t>(std::min<uint64_t>(f->listed_length, INT64_MAX));
  if (is_image(f)) return static_cast<int64_t>(f->data.size());
  if (!f->file) return 0;
  off_t here = ftello(f->file);
  if (here < 0 || fseeko(f->file, 0, SEEK_END) != 0) return 0;
  off_t end = ftello(f->file);
  // The size is measured by seeking to the end, so the caller's position is put back.
  fseeko(f->file, here, SEEK_SET);
  return end < 0 ? 0 : static_cast<int64_t>(end);
}

uint32_t osd_file_crc(FakeFileHandle* f) { return f ? f->crc : 0; }

// A file of which just the head was loaded had no CRC computed.
bool osd_file_crc_known(FakeFileHandle* f) { return f != nullptr && !f->head_only; }

int osd_file_error(FakeFileHandle* f) { return f ? f->error : 0; }

// This and the calls below for characters, lines, end and position work on streams alone; a handle
// held in memory gives -1, null or, for the end test, 1.
int osd_file_getc(FakeFileHandle* f) {
  return f && f->kind == FH_PLAIN && f->file ? fgetc(f->file) : -1;
}

int osd_file_ungetc(int c, FakeFileHandle* f) {
  return f && f->kind == FH_PLAIN && f->file ? ungetc(c, f->file) : -1;
}

char* osd_file_gets(char* buffer, int size, FakeFileHandle* f) {
  if (!f || f->kind != FH_PLAIN || !f->file || size <= 0) return nullptr;
  return fgets(buffer, size, f->file);
}

int osd_file_eof(FakeFileHandle* f) {
  return f && f->kind == FH_PLAIN && f->file ? feof(f->file) : 1;
}

int64_t osd_file_tell(FakeFileHandle* f) {
  return f && f->kind == FH_PLAIN && f->file ? static_cast<int64_t>(ftello(f->file)) : -1;
}

int osd_file_exists(const char* name, int type) {
  // A name starts a new search, and null goes on behind the last hit. With the set in the first
  // and third paths, the calls return 1, then 3, then 0.
  if (name) {
    exists_name = name;
    exists_next = 0;
  }
  if (type == HOSTFILE_ROM || type == HOSTFILE_SAMPLE) {
    ensure_paths();
    const auto& paths = type == HOSTFILE_ROM ? rom_paths : sample_paths;
    for (size_t i = exists_next; i < paths.size(); ++i) {
      const std::string base = join(paths[i], exists_name);
      if (exists(base) || exists(base + ".zip") || exists(base + ".zif")) {
        exists_next = i + 1;
        return static_cast<int>(i + 1);
      }
    }
    exists_next = paths.size();
    return 0;
  }
  if (type == HOSTFILE_SCREENSHOT) {
    // Asks the disk and not the cache, so a screenshot written just before is seen.
    FILE* fp = open_existing(join(directory_settings.snap_dir, exists_name + ".png"));
    if (!fp) return 0;
    fclose(fp);
    return 1;
  }
  return 0;
}

// Finds length and CRC without keeping the contents: loose files are read through in pieces, zip
// members are looked up in their archive. 0 when found, -1 when no path has the file.
int osd_rom_checksum(const char* game, const char* filename, uint64_t* length, uint32_t* crc) {
  ensure_paths();
  const std::string set = set_name_for(HOSTFILE_ROM, game);
  const std::string file = filename ? filename : "";
  for (const auto& p : rom_paths) {
    std::string real;
    bool is_dir = false;
    if (exists(join(p, set), &real, &is_dir) && is_dir &&
        file_load_whole(join(real, file), nullptr, length, crc) == 0)
      return 0;
    if (exists(join(p, set + ".zip"), &real, &is_dir)) {
      if (!is_dir) {
        if (zip_member_length_crc(real.c_str(), file.c_str(), length, crc) == 0) return 0;
      } else if (file_load_whole(join(real, file), nullptr, length, crc) == 0) {
        return 0;
      }
    }
    if (exists(join(p, set + ".zif"), &real, &is_dir) && is_dir &&
        file_load_whole(join(real, file), nullptr, length, crc) == 0)
      return 0;
  }
  return -1;
}

// Each name ends in a carriage return, so the next one is written over it, and null blanks the
// line. The result is 1 while both keys of the break are held down.
int osd_rom_load_progress(const char* name, int /*current*/, int /*total*/) {
  if (name)
    printf("loading %-12s\r", name);
  else
    printf("%20s\r", "");
  // Without a newline the text could wait in the buffer of stdout.
  fflush(stdout);
  return code_down(kCtrlLeft) && code_down(kKeyC) ? 1 : 0;
}

// Goes back to the state before first use: the next search splits the directory settings again and
// makes a cache of the size that fits them.
void fileio_reset() {
  rom_paths.clear();
  sample_paths.clear();
  paths_decomposed = false;
  stat_cache.clear();
  stat_cache_made = false;
  exists_name.clear();
  exists_next = 0;
  zip_cache_clear();
}

int stat_cache_entry_count() { return static_cast<int>(stat_cache.size()); }

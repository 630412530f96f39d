/*
 * Keeps a registry of the memory items that make up a saved game and moves them to and from a
 * state file. Saving runs state_save_save_begin, state_save_gather for each tag, then
 * state_save_write_file. Loading runs state_save_load_check, which changes no item, then the
 * scatter functions for each tag, and ends with state_save_buffer_free. Between these steps
 * registry.buffer holds the whole file image, and a non-null registry.file marks it as ready; the
 * later steps do nothing useful without it. Gathering, scattering and the pre-save and post-load
 * functions touch only what was registered under the current tag.
 */
#include "state.h"

#include <zlib.h>

#include <bit>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "machine.h"
#include "osdepend.h"
#include "ui/ui_message.h"

namespace {

StateSaveRegistry registry;

// Adds one item under module, instance and name, stamped with the current tag. An instance out of
// range or a name already taken is logged and dropped, so the first registration stays. The tag is
// not part of the key: the same name under another tag is still a duplicate.
void register_entry(const char* module, int instance, const char* name, int type, void* data,
                    StateSaveResolver resolve, int param, int count) {
  if (instance < 0 || instance >= STATE_SAVE_INSTANCES) {
    errorlog_printf("Save state instance out of range (%s, %d, %s)\n", module, instance, name);
    return;
  }
  try {
    auto& list = registry.modules[module].instances[instance];
    if (list.count(name) != 0) {
      errorlog_printf("Duplicate save state registration entry (%s, %d, %s)\n", module, instance, name);
      return;
    }
    StateSaveEntry e;
    e.name = name;
    e.type = type;
    e.data = data;
    e.resolve = resolve;
    e.resolve_param = param;
    e.count = count;
    e.tag = registry.tag;
    list.emplace(e.name, std::move(e));
  } catch (const std::bad_alloc&) {
    errorlog_printf("malloc failed in ss_register_entry\n");
  }
}

void register_func(std::vector<StateSaveFunc>& list, StateSaveFunction func) {
  for (const StateSaveFunc& f : list) {
    // Unlike a duplicate item, a function registered twice under one tag ends the program. The
    // same function under two tags is accepted.
    if (f.func == func && f.tag == registry.tag) {
      errorlog_printf("Duplicate save state function (%d, 0x%x)\n", registry.tag,
                      static_cast<unsigned>(reinterpret_cast<uintptr_t>(func)));
      std::fflush(stdout);
      std::exit(1);
    }
  }
  try {
    // Inserting at the front makes run_functions call the newest first, so a function that must
    // run after another has to be registered before it.
    list.insert(list.begin(), StateSaveFunc{func, registry.tag});
  } catch (const std::bad_alloc&) {
    errorlog_printf("malloc failed in ss_register_func\n");
  }
}

// Reverses the bytes of each element in place; count is in elements, so two elements of size 4
// cover 8 bytes.
void swap_bytes(uint8_t* data, int count, int size) {
  for (int i = 0; i < count; i++, data += size)
    for (int a = 0, b = size - 1; a < b; a++, b--) std::swap(data[a], data[b]);
}

}  // namespace

int state_save_element_size(int type) {
  // Indexed by the type's number, so the order must match the enumeration. An unknown type gets
  // size 0 and takes no room in the file.
  static constexpr int sizes[SS_TYPE_COUNT] = {1, 1, 2, 2, 4, 4, 4, 8};
  return type >= 0 && type < SS_TYPE_COUNT ? sizes[type] : 0;
}

StateSaveRegistry& state_save_registry() { return registry; }

void state_save_add_u8(const char* module, int instance, const char* name, uint8_t* data, int count) {
  register_entry(module, instance, name, SS_UINT8, data, nullptr, 0, count);
}
void state_save_add_s8(const char* module, int instance, const char* name, int8_t* data, int count) {
  register_entry(module, instance, name, SS_INT8, data, nullptr, 0, count);
}
void state_save_add_u16(const char* module, int instance, const char* name, uint16_t* data, int count) {
  register_entry(module, instance, name, SS_UINT16, data, nullptr, 0, count);
}
void state_save_add_s16(const char* module, int instance, const char* name, int16_t* data, int count) {
  register_entry(module, instance, name, SS_INT16, data, nullptr, 0, count);
}
void state_save_add_u32(const char* module, int instance, const char* name, uint32_t* data, int count) {
  register_entry(module, instance, name, SS_UINT32, data, nullptr, 0, count);
}
void state_save_add_s32(const char* module, int instance, const char* name, int32_t* data, int count) {
  register_entry(module, instance, name, SS_INT32, data, nullptr, 0, count);
}
void state_save_add_int(const char* module, int instance, const char* name, int* data) {
  register_entry(module, instance, name, SS_INT, data, nullptr, 0, 1);
}
void state_save_add_double(const char* module, int instance, const char* name, double* data, int count) {
  register_entry(module, instance, name, SS_DOUBLE, data, nullptr, 0, count);
}

void state_save_add_resolved(const char* module, int instance, const char* name, StateSaveType type,
                             StateSaveResolver resolve, int param, int count) {
  // copy_item_out and copy_item_in move a single value for SS_INT, so a larger count would reserve
  // file bytes that nothing fills.
  if (type == SS_INT) count = 1;
  register_entry(module, instance, name, type, nullptr, resolve, param, count);
}

void state_save_presave_add(StateSaveFunction func) { register_func(registry.presave, func); }
void state_save_postload_add(StateSaveFunction func) { register_func(registry.postload, func); }

// Checks carry no tag and a repeated one is silently ignored, so a module may add its check on
// each start.
void state_save_check_add(StateSaveCheck check) {
  for (StateSaveCheck c : registry.checks)
    if (c == check) return;
  try {
    registry.checks.insert(registry.checks.begin(), check);
  } catch (const std::bad_alloc&) {
    errorlog_printf("malloc failed in state_save_check_add\n");
  }
}

// Lets a module skip its whole registration when it has already run under the current tag, since
// repeating it would end the program in register_func.
bool state_save_postload_registered(StateSaveFunction func) {
  for (const StateSaveFunc& f : registry.postload)
    if (f.func == func && f.tag == registry.tag) return true;
  return false;
}

void state_save_tag_set(int tag) { registry.tag = tag; }
int state_save_tag_get() { return registry.tag; }

// Drops the items, functions and checks, and with them the current tag and any file image still
// held.
void state_save_registry_clear() { registry = StateSaveRegistry{}; }

void state_save_reset_hook() {}

void state_save_swap16(uint8_t* data, int count) { swap_bytes(data, count, 2); }
void state_save_swap32(uint8_t* data, int count) { swap_bytes(data, count, 4); }
void state_save_swap64(uint8_t* data, int count) { swap_bytes(data, count, 8); }

// ---- state files ----------------------------------------------------------

namespace {

constexpr char kStateMagic[8] = {'V', 'O', 'R', 'N', 'S', 'A', 'V', 'E'};
constexpr bool kHostBigEndian = std::endian::native == std::endian::big;

// Calls f(entry) for every entry in file order.
template <class F>
void for_each_entry(F&& f) {
  // Goes by module, then instance, then name. The file offsets and the signature both depend on
  // this one order, so changing it makes existing state files unreadable.
  for (auto& [module, m] : registry.modules)
    for (auto& list : m.instances)
      for (auto& [name, e] : list) f(e);
}

int64_t entry_bytes(const StateSaveEntry& e) {
  // Widened before multiplying so that a large count cannot overflow; a negative count takes 0
  // bytes.
  return static_cast<int64_t>(state_save_element_size(e.type)) * (e.count > 0 ? e.count : 0);
}

// Gives every entry its file offset from the header on; the total length,
// or -1 when it does not fit the offsets of the format.
int64_t layout_entries() {
  int64_t offset = STATE_FILE_HEADER_SIZE;
  bool fits = true;
  for_each_entry([&](StateSaveEntry& e) {
    if (!fits) return;
    e.offset = static_cast<int>(offset);
    offset += entry_bytes(e);
    // The end of each item must fit in 31 bits, which also keeps the next item's offset within an
    // int. Once this fails the remaining entries keep old offsets, so none may be used after a -1.
    if (offset > INT32_MAX) fits = false;
  });
  return fits ? offset : -1;
}

void put_le32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; i++) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
uint32_t get_le32(const uint8_t* p) {
  // The top byte is widened first, because shifting a value of 0x80 or more by 24 as an int would
  // run into the sign bit.
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

int state_sample_rate() { return Machine != nullptr ? Machine->sample_rate : 0; }

void free_buffer() {
  // Swapping with an empty vector gives the memory back, which clear() need not do.
  std::vector<uint8_t>().swap(registry.buffer);
  std::vector<uint8_t>().swap(registry.kept);
  registry.file = nullptr;
}

// An item's bytes as the file holds them, from its data.
void copy_item_out(const StateSaveEntry& e, uint8_t* to) {
  const void* data = e.data_pointer();
  // An item without an address leaves its bytes in the buffer as they were, zero after the buffer
  // was made, and still takes its place in the layout.
  if (data == nullptr) return;
  // Written low byte first on any host, 0x12345678 as 78 56 34 12, which is why copy_item_in
  // ignores the swap flag for this type.
  if (e.type == SS_INT)
    put_le32(to, static_cast<uint32_t>(*static_cast<const int*>(data)));
  else
    std::memcpy(to, data, static_cast<size_t>(entry_bytes(e)));
}

// The file's bytes into an item's data; swapped: its elements in the other
// byte order (int items are little-endian either way).
void copy_item_in(const StateSaveEntry& e, const uint8_t* from, bool swapped) {
  void* data = e.data_pointer();
  if (data == nullptr) return;
  if (e.type == SS_INT) {
    *static_cast<int*>(data) = static_cast<int>(get_le32(from));
    return;
  }
  std::memcpy(data, from, static_cast<size_t>(entry_bytes(e)));
  if (!swapped) return;
  uint8_t* p = static_cast<uint8_t*>(data);
  switch (e.type) {
    case SS_INT16:
    case SS_UINT16:
      state_save_swap16(p, e.count);
      break;
    case SS_INT32:
    case SS_UINT32:
      state_save_swap32(p, e.count);
      break;
    case SS_DOUBLE:
      state_save_swap64(p, e.count);
      break;
    default:
      break;
  }
}

// Calls f(entry) for every entry of the current tag that lies within the
// buffer.
template <class F>
void for_each_loaded_entry(F&& f) {
  const int tag = registry.tag;
  const int64_t size = static_cast<int64_t>(registry.buffer.size());
  for_each_entry([&](const StateSaveEntry& e) {
    if (e.tag != tag) return;
    // An entry that the last layout did not place may have an offset outside the image; it is
    // skipped rather than copied.
    if (e.offset < STATE_FILE_HEADER_SIZE || e.offset + entry_bytes(e) > size) return;
    f(e);
  });
}

// A refusal: on the screen and on stderr.
void report_refusal(const char* message) {
  // Passed through "%s" because the message can quote a name read from a file, where a percent
  // sign would be taken as a format.
  ui_post_message("%s", message);
  std::fprintf(stderr, "%s\n", message);
  errorlog_printf("%s\n", message);
}

void run_functions(const std::vector<StateSaveFunc>& list, int tag) {
  for (const StateSaveFunc& f : list)
    if (f.tag == tag) f.func();
}

}  // namespace

// A CRC-32 over each item's module, instance, name, type and count. These fix the file layout, so
// equal signatures mean that the offsets agree. Tags and addresses stay out of it.
uint32_t state_save_signature() {
  std::vector<uint8_t> bytes;
  auto put_text = [&](const std::string& s) {
    bytes.insert(bytes.end(), s.begin(), s.end());
    // The closing zero keeps neighbouring texts apart: "ab", "c" and "a", "bc" would otherwise
    // give the same bytes.
    bytes.push_back(0);
  };
  for (auto& [module, m] : registry.modules) {
    put_text(module);
    for (int i = 0; i < STATE_SAVE_INSTANCES; i++) {
      bytes.push_back(static_cast<uint8_t>(i));
      for (auto& [name, e] : m.instances[i]) {
        put_text(name);
        bytes.push_back(static_cast<uint8_t>(e.type));
        uint8_t count[4];
        put_le32(count, static_cast<uint32_t>(e.count));
        bytes.insert(bytes.end(), count, count + 4);
      }
    }
  }
  return static_cast<uint32_t>(crc32(0, bytes.data(), static_cast<uInt>(bytes.size())));
}

// Fixes the offsets and makes a zeroed image. registry.file is set last, so after a failure
// state_save_gather does nothing and state_save_write_file reports ENOMEM. No item may be
// registered between this call and the gathering, as offsets and size are settled here.
void state_save_save_begin(FakeFileHandle* file) {
  free_buffer();
  if (file == nullptr) return;
  const int64_t size = layout_entries();
  if (size < 0) {
    errorlog_printf("state_save_save_begin: the items do not fit a state file\n");
    return;
  }
  try {
    registry.buffer.assign(static_cast<size_t>(size), 0);
  } catch (const std::bad_alloc&) {
    errorlog_printf("malloc failed in state_save_save_begin\n");
    return;
  }
  registry.file = file;
}

void state_save_gather() {
  if (registry.file == nullptr) return;
  const int tag = registry.tag;
  // Pre-save functions go first because they bring the items up to date; save_timers of the
  // YM2610, for one, fills its array only here.
  run_functions(registry.presave, tag);
  uint8_t* buffer = registry.buffer.data();
  for_each_entry([&](const StateSaveEntry& e) {
    if (e.tag == tag) copy_item_out(e, buffer + e.offset);
  });
}

// Fills in the header, writes the image in one go and frees it whatever the outcome. Returns 0, or
// -1 with errno set.
int state_save_write_file() {
  if (registry.file == nullptr) {
    free_buffer();
    errno = ENOMEM;  // the buffer could not be made
    return -1;
  }
  uint8_t* head = registry.buffer.data();
  std::memcpy(head, kStateMagic, sizeof kStateMagic);
  head[8] = STATE_FILE_VERSION;
  head[9] = static_cast<uint8_t>((state_sample_rate() == 0 ? STATE_FLAG_SOUND_OFF : 0) |
                                 (kHostBigEndian ? STATE_FLAG_SWAP : 0));
  // Ten zeroed bytes take at most nine characters, so a closing zero remains, which
  // state_save_load_check insists on.
  std::memset(head + 10, 0, 10);
  if (Machine != nullptr && Machine->gamedrv != nullptr)
    std::strncpy(reinterpret_cast<char*>(head + 10), Machine->gamedrv->name, 9);
  put_le32(head + 20, state_save_signature());
  // Cleared so that an older error is not reported for this write. A short write that sets no
  // errno becomes EIO.
  errno = 0;
  int result = 0;
  if (osd_file_write(registry.file, head, static_cast<int64_t>(registry.buffer.size())) !=
      static_cast<int64_t>(registry.buffer.size())) {
    const int error = errno != 0 ? errno : EIO;
    errorlog_printf("state_save_write_file: write failed\n");
    errno = error;
    result = -1;
  }
  // Freeing the buffers may change errno, so it is carried across.
  const int error = errno;
  free_buffer();
  errno = error;
  return result;
}

// Returns 0 with the image in memory, or 1 with registry.file null, which turns the scatter
// functions into no-ops. The tests run from the general to the particular, so the message names
// the first thing that differs.
int state_save_load_check(FakeFileHandle* file) {
  free_buffer();
  if (file == nullptr) return 1;
  const uint32_t signature = state_save_signature();
  int64_t size = osd_file_size(file);
  if (size < 0) size = 0;

  // The header first; the data only once the header fits the registry, and
  // only as much of it as the items take.
  uint8_t head[STATE_FILE_HEADER_SIZE] = {};
  // A file shorter than the header is read as far as it goes, so that it can still be refused by
  // its magic or version.
  const int64_t head_size = size < STATE_FILE_HEADER_SIZE ? size : STATE_FILE_HEADER_SIZE;
  osd_file_seek(file, 0, SEEK_SET);
  if (osd_file_read(file, head, head_size) != head_size) {
    errorlog_printf("state_save_load_check: read failed\n");
    return 1;
  }
  char text[128];  // the message buffer keeps 79 characters of it
  auto refuse = [&](const char* message) {
    report_refusal(message);
    return 1;
  };
  auto truncated = [&](long long expected) {
    std::snprintf(text, sizeof text, "Error: Save file is truncated (%lld bytes, %lld expected)",
                  static_cast<long long>(size), expected);
    return refuse(text);
  };
  if (size < 8 || std::memcmp(head, kStateMagic, sizeof kStateMagic) != 0)
    return refuse("Error: This is not a vorn save file");
  // Tested before the header's length, so a short file of another version is reported as such.
  // Byte 8 exists only if the size is above 8.
  if (size > 8 && head[8] != STATE_FILE_VERSION) {
    std::snprintf(text, sizeof text, "Error: Wrong version in save file (%d, 1 expected)", head[8]);
    return refuse(text);
  }
  if (size < STATE_FILE_HEADER_SIZE) return truncated(STATE_FILE_HEADER_SIZE);
  // A state of another game on the same board fits the items as well.
  if (Machine != nullptr && Machine->gamedrv != nullptr && Machine->gamedrv->name != nullptr) {
    // Room for the ten bytes of the name field and a zero; unprintable bytes are shown as question
    // marks.
    char saved[11] = {};
    for (int i = 0; i < 10 && head[10 + i] != 0; i++)
      saved[i] = head[10 + i] >= 0x20 && head[10 + i] < 0x7f ? static_cast<char>(head[10 + i]) : '?';
    // The comparison stops after ten characters, so a field without a closing zero could match the
    // start of a longer name; the second test refuses it.
    if (std::strncmp(reinterpret_cast<const char*>(head + 10), Machine->gamedrv->name, 10) != 0 ||
        std::memchr(head + 10, 0, 10) == nullptr) {
      std::snprintf(text, sizeof text, "Error: Save file is of another game (%s)", saved);
      return refuse(text);
    }
  }
  const uint32_t stored = get_le32(head + 20);
  if (stored != signature) {
    std::snprintf(text, sizeof text, "Error: Incompatible save file (signature %08x, expected %08x)", stored,
                  signature);
    return refuse(text);
  }
  const int64_t needed = layout_entries();
  if (needed < 0) {
    errorlog_printf("state_save_load_check: the items do not fit a state file\n");
    return 1;
  }
  // A longer file is accepted, and the bytes beyond the items are not read.
  if (size < needed) return truncated(needed);

  try {
    registry.buffer.assign(static_cast<size_t>(needed), 0);
    registry.kept.assign(static_cast<size_t>(needed), 0);  // room to put the items back
  } catch (const std::bad_alloc&) {
    errorlog_printf("malloc failed in state_save_load_check\n");
    free_buffer();
    return 1;
  }
  std::memcpy(registry.buffer.data(), head, STATE_FILE_HEADER_SIZE);
  const int64_t data_size = needed - STATE_FILE_HEADER_SIZE;
  // Reading goes on right behind the header, since the first read took exactly
  // STATE_FILE_HEADER_SIZE bytes.
  if (osd_file_read(file, registry.buffer.data() + STATE_FILE_HEADER_SIZE, data_size) != data_size) {
    errorlog_printf("state_save_load_check: read failed\n");
    free_buffer();
    return 1;
  }

  const bool sound_off = (head[9] & STATE_FLAG_SOUND_OFF) != 0;
  const int sample_rate = state_sample_rate();
  // A sound setting that differs only brings a warning; the load goes on.
  if (sound_off && sample_rate != 0)
    ui_post_message("Warning: Game was saved with sound off, but sound is on.  Result may be interesting.");
  else if (!sound_off && sample_rate == 0)
    ui_post_message("Warning: Game was saved with sound on, but sound is off.  Result may be interesting.");
  registry.file = file;
  return 0;
}

// Loads without a check. A caller that wants to refuse bad values runs the parts itself:
// state_save_scatter_items, state_save_check_loaded, then state_save_postload_run or
// state_save_restore_items.
void state_save_scatter() {
  state_save_scatter_items();
  state_save_postload_run();
}

void state_save_scatter_items() {
  if (registry.file == nullptr) return;
  // The flag marks big-endian data; int items are little-endian either way.
  const uint8_t* buffer = registry.buffer.data();
  // Swaps when file and host differ: a flagged file on a little-endian host gives true, on a
  // big-endian host false.
  const bool swap = ((buffer[9] & STATE_FLAG_SWAP) != 0) != kHostBigEndian;
  // Everything is kept before anything changes (two items may share memory).
  if (registry.kept.size() == registry.buffer.size())
    for_each_loaded_entry([&](const StateSaveEntry& e) { copy_item_out(e, registry.kept.data() + e.offset); });
  for_each_loaded_entry([&](const StateSaveEntry& e) { copy_item_in(e, buffer + e.offset, swap); });
}

// Looks at the values already scattered into the items and returns the first complaint, or null if
// there is none. It belongs before the post-load functions, which act on those values.
const char* state_save_check_loaded() {
  if (registry.file == nullptr) return nullptr;
  for (StateSaveCheck check : registry.checks)
    if (const char* problem = check()) return problem;
  return nullptr;
}

void state_save_postload_run() {
  if (registry.file == nullptr) return;
  run_functions(registry.postload, registry.tag);
}

// Undoes state_save_scatter_items, and needs the same current tag as that call. The kept bytes
// came from this host's memory, so they go back unswapped whatever the file's flag says.
void state_save_restore_items() {
  if (registry.file == nullptr || registry.kept.size() != registry.buffer.size()) return;
  for_each_loaded_entry([&](const StateSaveEntry& e) { copy_item_in(e, registry.kept.data() + e.offset, false); });
}

void state_save_report_refused(const char* reason) {
  char text[128];
  std::snprintf(text, sizeof text, "Error: Save file has values out of range (%s)", reason);
  report_refusal(text);
}

// Ends a load: the scatter functions leave both buffers and registry.file in place so that they
// can run again for another tag.
void state_save_buffer_free() { free_buffer(); }

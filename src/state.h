// Save-state registry: the parts of the emulation register their state items
// (module, instance 0-24, name) and their pre-save and post-load functions
// while the machine starts.  Laying the items out in a file, gathering and
// scattering them work on the registry below.
//
// A state file is a 24-byte StateFileHeader followed by the data of every
// item in registry order (modules by name, instances 0-24, entries by name),
// each element in the writer's byte order; int items are always 4 bytes
// little-endian.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

enum StateSaveType : int {
  SS_INT8 = 0,
  SS_UINT8 = 1,
  SS_INT16 = 2,
  SS_UINT16 = 3,
  SS_INT32 = 4,
  SS_UINT32 = 5,
  SS_INT = 6,     // one native int, 4 bytes little-endian in the file
  SS_DOUBLE = 7,
  SS_TYPE_COUNT = 8
};

constexpr int STATE_SAVE_INSTANCES = 25;

// Bytes per element in the file, by type.
int state_save_element_size(int type);

// Gives the data pointer of an item at gather or scatter time.
using StateSaveResolver = void* (*)(int param);

struct StateSaveEntry {
  std::string name;
  int type = 0;
  void* data = nullptr;                 // fixed data pointer, or
  StateSaveResolver resolve = nullptr;  // resolved with resolve_param when needed
  int resolve_param = 0;
  int count = 0;
  int tag = 0;
  int offset = 0;  // file offset, set when a save or load is laid out

  void* data_pointer() const { return resolve != nullptr ? resolve(resolve_param) : data; }
};

using StateSaveFunction = void (*)();

struct StateSaveFunc {
  StateSaveFunction func;
  int tag;
};

// std::string orders by unsigned bytes, as the file layout wants.
struct StateSaveModule {
  std::map<std::string, StateSaveEntry> instances[STATE_SAVE_INSTANCES];
};

struct FakeFileHandle;

// A check of loaded items: null when they hold what a running machine can
// hold, else what is out of range.
using StateSaveCheck = const char* (*)();

struct StateSaveRegistry {
  std::map<std::string, StateSaveModule> modules;
  std::vector<StateSaveFunc> presave;   // newest first
  std::vector<StateSaveFunc> postload;  // newest first
  std::vector<StateSaveCheck> checks;   // newest first
  int tag = 0;
  std::vector<uint8_t> buffer;  // save or load buffer of one request
  std::vector<uint8_t> kept;    // a load: what the scattered items held before, laid out as the file
  FakeFileHandle* file = nullptr;
};

StateSaveRegistry& state_save_registry();

void state_save_add_u8(const char* module, int instance, const char* name, uint8_t* data, int count);
void state_save_add_s8(const char* module, int instance, const char* name, int8_t* data, int count);
void state_save_add_u16(const char* module, int instance, const char* name, uint16_t* data, int count);
void state_save_add_s16(const char* module, int instance, const char* name, int16_t* data, int count);
void state_save_add_u32(const char* module, int instance, const char* name, uint32_t* data, int count);
void state_save_add_s32(const char* module, int instance, const char* name, int32_t* data, int count);
void state_save_add_int(const char* module, int instance, const char* name, int* data);
void state_save_add_double(const char* module, int instance, const char* name, double* data, int count);

// An item whose data pointer is resolve(param) at the moment a state is
// gathered or scattered (memory that may be re-pointed, such as banks).
void state_save_add_resolved(const char* module, int instance, const char* name, StateSaveType type,
                             StateSaveResolver resolve, int param, int count);

void state_save_presave_add(StateSaveFunction func);
void state_save_postload_add(StateSaveFunction func);
// Adds a check of loaded items (once: a check already there is not added
// again).  The checks run, newest first, when every tag's items of a load
// are in place and before any post-load function.
void state_save_check_add(StateSaveCheck check);
// True when func is on the post-load list with the current tag: a part that
// starts again before the registry is cleared registers nothing twice.
bool state_save_postload_registered(StateSaveFunction func);

void state_save_tag_set(int tag);
int state_save_tag_get();

// Frees every module, entry and function and clears tag, buffer and file.
void state_save_registry_clear();

// Does nothing; the machine reset calls it last.
void state_save_reset_hook();

// Byte swaps of elements in place.
void state_save_swap16(uint8_t* data, int count);
void state_save_swap32(uint8_t* data, int count);
void state_save_swap64(uint8_t* data, int count);

// ---- state files ----------------------------------------------------------

// The head of a state file, byte for byte as it stands in the file.
struct StateFileHeader {
  char magic[8];       // "VORNSAVE"
  uint8_t version;     // STATE_FILE_VERSION
  uint8_t flags;       // STATE_FLAG_*
  char name[10];       // the game's short name, zero-filled
  uint8_t signature[4];  // CRC-32 of the registry, little-endian
};
static_assert(sizeof(StateFileHeader) == 24);

constexpr int STATE_FILE_HEADER_SIZE = 24;
constexpr uint8_t STATE_FILE_VERSION = 1;
constexpr uint8_t STATE_FLAG_SOUND_OFF = 0x01;  // saved with a sample rate of 0
constexpr uint8_t STATE_FLAG_SWAP = 0x02;       // data in the other byte order

// CRC-32 over the module names, instance numbers, entry names, types and
// counts of the registry as it stands.
uint32_t state_save_signature();

// Save: lays the items out and allocates the buffer for the file (nothing
// is saved without a file); gather copies the items of the current tag in
// after running its pre-save functions; write puts the header in front,
// writes the buffer and frees it.
void state_save_save_begin(FakeFileHandle* file);
void state_save_gather();
// 0, or -1 when the state was not written whole (errno tells why).
int state_save_write_file();

// Load: reads the whole file and checks it against the registry and the
// running game; 0 when it may be loaded, 1 when it was refused (with an
// on-screen message and a line on stderr).  Scatter copies the items of the
// current tag out and runs its post-load functions; buffer_free ends the
// load.
int state_save_load_check(FakeFileHandle* file);
void state_save_scatter();
void state_save_buffer_free();

// A load in steps, so that a state is checked before anything of it is
// applied: scatter_items copies the current tag's items out, keeping what
// they held; once every tag's items are out, check_loaded runs the checks:
// null, and postload_run runs each tag's post-load functions, or the reason,
// and restore_items puts each tag's items back as they were (the machine
// goes on as before the load).
void state_save_scatter_items();
const char* state_save_check_loaded();
void state_save_postload_run();
void state_save_restore_items();
// Refuses a load whose items check_loaded found out of range: the message
// on the screen and on stderr.
void state_save_report_refused(const char* reason);

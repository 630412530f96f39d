#include "state.h"

#include <cstdio>
#include <cstdlib>
#include <new>
#include <utility>

#include "osdepend.h"

namespace {

StateSaveRegistry registry;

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
    if (f.func == func && f.tag == registry.tag) {
      errorlog_printf("Duplicate save state function (%d, 0x%x)\n", registry.tag,
                      static_cast<unsigned>(reinterpret_cast<uintptr_t>(func)));
      std::fflush(stdout);
      std::exit(1);
    }
  }
  try {
    list.insert(list.begin(), StateSaveFunc{func, registry.tag});
  } catch (const std::bad_alloc&) {
    errorlog_printf("malloc failed in ss_register_func\n");
  }
}

void swap_bytes(uint8_t* data, int count, int size) {
  for (int i = 0; i < count; i++, data += size)
    for (int a = 0, b = size - 1; a < b; a++, b--) std::swap(data[a], data[b]);
}

}  // namespace

int state_save_element_size(int type) {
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
  if (type == SS_INT) count = 1;
  register_entry(module, instance, name, type, nullptr, resolve, param, count);
}

void state_save_presave_add(StateSaveFunction func) { register_func(registry.presave, func); }
void state_save_postload_add(StateSaveFunction func) { register_func(registry.postload, func); }

void state_save_tag_set(int tag) { registry.tag = tag; }
int state_save_tag_get() { return registry.tag; }

void state_save_registry_clear() { registry = StateSaveRegistry{}; }

void state_save_reset_hook() {}

void state_save_swap16(uint8_t* data, int count) { swap_bytes(data, count, 2); }
void state_save_swap32(uint8_t* data, int count) { swap_bytes(data, count, 4); }
void state_save_swap64(uint8_t* data, int count) { swap_bytes(data, count, 8); }

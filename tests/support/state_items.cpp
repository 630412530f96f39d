/*
 * Moves save-state items between registry instances as raw bytes in memory. Taking gathers
 * matching modules into nested maps, and putting writes such maps back under any instance number.
 * Both go straight through each entry's data pointer and size an item as element size times count.
 */
#include "support/state_items.h"

#include <cstring>

#include "state.h"

namespace vorn_test {

namespace {
size_t item_bytes(const StateSaveEntry& e) {
  return static_cast<size_t>(state_save_element_size(e.type)) * static_cast<size_t>(e.count);
}
}  // namespace

StateItems state_items_take(const std::string& module_prefix, int instance) {
  StateItems out;
  for (auto& [module, m] : state_save_registry().modules) {
    // An empty prefix matches every module.
    if (module.compare(0, module_prefix.size(), module_prefix) != 0) continue;
    for (auto& [name, e] : m.instances[instance]) {
      const auto* p = static_cast<const uint8_t*>(e.data_pointer());
      out[module][name].assign(p, p + item_bytes(e));
    }
  }
  return out;
}

bool state_items_put(const StateItems& items, int instance) {
  auto& modules = state_save_registry().modules;
  for (auto& [module, entries] : items) {
    auto m = modules.find(module);
    if (m == modules.end()) return false;
    for (auto& [name, bytes] : entries) {
      auto e = m->second.instances[instance].find(name);
      // The size must match before the copy, or memcpy would overrun the item. Items already
      // written stay changed when this returns false.
      if (e == m->second.instances[instance].end() || item_bytes(e->second) != bytes.size()) return false;
      std::memcpy(e->second.data_pointer(), bytes.data(), bytes.size());
    }
  }
  return true;
}

}  // namespace vorn_test

// Copies save-state items between instances of the registry, as a save and a
// load into another machine would, without a state file.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace vorn_test {

// Module name -> entry name -> the item's bytes.
using StateItems = std::map<std::string, std::map<std::string, std::vector<uint8_t>>>;

// The bytes of every item of the given instance in modules whose name
// begins with module_prefix.
StateItems state_items_take(const std::string& module_prefix, int instance);

// Writes the bytes into the items of the same module and name under
// instance; returns false when an item is missing or differs in size.
bool state_items_put(const StateItems& items, int instance);

}  // namespace vorn_test

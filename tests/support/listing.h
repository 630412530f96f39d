// The -listinfo text of a list of games, as a string.
#pragma once

#include <string>

#include "driver.h"

namespace vorn_test {

std::string listinfo_text(const GameRecord* const* games);

}  // namespace vorn_test

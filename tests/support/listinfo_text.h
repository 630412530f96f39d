// The -listinfo text of a game list, as a string.
#pragma once

#include <string>

struct GameRecord;

namespace vorn_test {

std::string listinfo_text(const GameRecord* const* games);

}  // namespace vorn_test

// The game-name pattern match of the front-end lists.
#include <gtest/gtest.h>

#include "fronthlp.h"

namespace {

struct PatternCase {
  const char* pattern;
  const char* name;
  bool matches;
};

const PatternCase pattern_cases[] = {
    {"", "anything", true},           // an empty pattern is "*"
    {"*", "sf2", true},
    {"sf2*", "sf2", true},
    {"sf2*", "sf2ce", true},
    {"sf2*", "sfa", false},
    {"sf2?", "sf2", true},            // "?" also matches the end of the name
    {"sf2?", "sf2j", true},
    {"sf2?", "sf2ce", false},
    {"SF2CE", "sf2ce", true},         // case is ignored
    {"sf2", "sf2ce", false},
    {"sf2ce", "sf2", false},
    {"abcdefghij", "abcdefgh", true}, // only the first 8 characters count
    {"abcdefgh", "abcdefghzz", true},
    {"a?c", "abc", true},
    {"a?c", "abd", false},
    {"?", "a", true},
    {"?", "ab", false},
    {"*x", "abc", true},              // everything from the "*" on is "?"
};

TEST(fronthlp_PatternCompare, Table) {
  for (const PatternCase& c : pattern_cases) {
    EXPECT_EQ(pattern_compare(c.pattern, c.name) == 0, c.matches)
        << "pattern \"" << c.pattern << "\" name \"" << c.name << "\"";
  }
}

}  // namespace

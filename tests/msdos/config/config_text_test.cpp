// The in-memory vorn.cfg: the user's bytes come back unchanged, keys are read
// by the line rules, added keys land in their section, lines that cannot be
// read are counted and left alone.
#include <gtest/gtest.h>

#include <string>

#include "config_file.h"

namespace {

TEST(config_Text, UnchangedTextRoundTripsByteForByte) {
  const std::string cases[] = {
      "",
      "\n\n",
      "[config]\nscanlines = no",
      "; another comment\r\njust a line without equals\r\n[config]\r\nvsync=yes\r\n",
      "# hash comment\n  [ Config ]  \n\tkey\t=\tvalue with  spaces \t\n",
      std::string("\xfd\x88\x88\x88\x88\x88", 6),
      std::string("a = b\0c\n[x\n= no key\n\r\r\n", 23),
      "[one]\na = 1\n[two]\nb = 2\n[one]\nc = 3\n",
  };
  for (const std::string& bytes : cases) {
    ConfigText t;
    t.parse(bytes);
    EXPECT_EQ(t.serialize(), bytes);
    EXPECT_FALSE(t.changed());
  }
}

TEST(config_Text, KeysByTheLineRules) {
  ConfigText t;
  t.parse(
      "top = 1\n; key = comment\n# key = comment\nloose line\n[Config]\n  Vsync =  yes  \r\n"
      "empty =\nvsync = second\n[other]\nvsync = no\n[config]\nlate = 5\n");
  struct {
    const char* section;
    const char* key;
    const char* value;  // null: absent
  } cases[] = {
      {"", "top", "1"},          {"", "key", nullptr},         {"", "loose", nullptr},
      {"config", "vsync", "yes"}, {"CONFIG", "VSYNC", "yes"},  {"config", "empty", ""},
      {"other", "vsync", "no"},   {"config", "late", "5"},      {"config", "top", nullptr},
      {"nosuch", "vsync", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.section) + "/" + c.key);
    const auto v = t.find(c.section, c.key);
    if (c.value == nullptr) {
      EXPECT_FALSE(v.has_value());
    } else {
      ASSERT_TRUE(v.has_value());
      EXPECT_EQ(*v, c.value);
    }
  }
  EXPECT_EQ(t.unreadable_lines(), 1u);
  EXPECT_EQ(t.first_unreadable_line(), 4u);
}

TEST(config_Text, AddedKeysGoToTheirSection) {
  struct Case {
    std::string before;
    std::string after;
  } cases[] = {
      // empty file: top keys first, then new sections, a blank line between them
      {"", "emulate_three = no\n[directory]\ninp = INP\n\n[config]\nvsync = no\n"},
      // behind the section's last line that is not blank, in its first block
      {"; mine\n\n[config]\nscanlines = no\n\n; trailing note\n\n[directory]\nhi = HI\n[config]\nx = 1\n",
       "; mine\nemulate_three = no\n\n[config]\nscanlines = no\n\n; trailing note\nvsync = no\n\n"
       "[directory]\nhi = HI\ninp = INP\n[config]\nx = 1\n"},
      // CR LF files get CR LF lines; a last line without its end gets one
      {"[config]\r\nscanlines = no", "emulate_three = no\r\n[config]\r\nscanlines = no\r\nvsync = no\r\n\r\n"
                                     "[directory]\r\ninp = INP\r\n"},
  };
  for (const Case& c : cases) {
    ConfigText t;
    t.parse(c.before);
    t.set("directory", "inp", "INP");
    t.set("", "emulate_three", "no");
    t.set("config", "vsync", "no");
    EXPECT_TRUE(t.changed());
    EXPECT_EQ(t.serialize(), c.after) << c.before;
  }
}

TEST(config_Text, SettingAPresentKeyRewritesOnlyItsLine) {
  ConfigText t;
  t.parse("[config]\r\n  Beam=9999.0   \r\n; note\r\n");
  t.set("config", "beam", "9999.0");
  EXPECT_FALSE(t.changed());
  t.set("CONFIG", "BEAM", "1.000000");
  EXPECT_TRUE(t.changed());
  EXPECT_EQ(t.serialize(), "[config]\r\nBeam = 1.000000\r\n; note\r\n");
  EXPECT_EQ(*t.find("config", "beam"), "1.000000");
}

TEST(config_Text, UnreadableLinesAreCountedAndNotUsed) {
  struct Case {
    std::string bytes;
    size_t unreadable;
    bool vsync_read;
  } cases[] = {
      {"[config]\nvsync = yes\n", 0, true},
      {std::string("[config]\nvsync = y\0s\n", 21), 1, false},
      {"[config]\nvsync = \xc3\x28\n", 1, false},         // broken UTF-8
      {"[config]\nvsync = \xed\xa0\x80\n", 1, false},     // a surrogate
      {"[config]\nvsync = caf\xc3\xa9\n", 0, true},       // well-formed UTF-8
      {"[config\nvsync = yes\n", 1, false},               // keys under a broken header
      {"[config]\n= yes\nvsync = yes\n", 1, true},
      {"\x01\x02\n\x03\n[config]\nvsync = yes\n", 2, true},
  };
  for (const Case& c : cases) {
    ConfigText t;
    t.parse(c.bytes);
    EXPECT_EQ(t.unreadable_lines(), c.unreadable) << c.bytes;
    EXPECT_EQ(t.find("config", "vsync").has_value(), c.vsync_read) << c.bytes;
    EXPECT_EQ(t.serialize(), c.bytes);
  }
}

}  // namespace

// The documented option list against the program: every key the reader
// writes into a first vorn.cfg, with its default; the README's table row for
// row; the options the help names; the "/name" test of the front end.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "config.h"
#include "support/frontend_process.h"
#include "support/temp_dir.h"

namespace {

// Loads a file whole so the tests can compare its text with the option_docs table. One test turns
// a stored first-run configuration into a map of section, key and value, another rebuilds the
// README rows from the table, and a third runs the front end and looks up what its help prints. A
// file that cannot be opened reads as an empty string, so a wrong path shows up as missing entries
// instead of an error here.
std::string read_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

const char* kind_text(OptionKind k) {
  switch (k) {
    case OPTION_KIND_SWITCH: return "switch";
    case OPTION_KIND_INTEGER: return "integer";
    case OPTION_KIND_REAL: return "real";
    case OPTION_KIND_TEXT: return "text";
    case OPTION_KIND_COMMAND: return "command";
  }
  return "";
}

TEST(config_OptionList, FileOptionsAreTheKeysOfAFirstRunWithTheirDefaults) {
  // section -> key -> value, as the reader writes them on a first run
  std::map<std::string, std::map<std::string, std::string>> written;
  std::istringstream in(read_text(std::string(VORN_TEST_SRCDIR) + "/data/msdos/config/first_run.cfg"));
  std::string section;
  for (std::string line; std::getline(in, line);) {
    if (line.empty()) continue;
    if (line[0] == '[') {
      // Drops both brackets: "[config]" has 8 characters, so 6 are taken from position 1, which
      // gives "config".
      section = line.substr(1, line.size() - 2);
      continue;
    }
    const size_t eq = line.find(" = ");
    ASSERT_NE(eq, std::string::npos) << line;
    // The separator is three characters long. In "vsync = no" it is found at 5, so the value
    // starts at 8.
    written[section][line.substr(0, eq)] = line.substr(eq + 3);
  }
  ASSERT_FALSE(written.empty());
  std::map<std::string, std::map<std::string, std::string>> documented;
  for (size_t i = 0; i < option_doc_count; i++) {
    const OptionDoc& o = option_docs[i];
    // An entry with an empty section has no place in the file and is left out of the comparison.
    if (o.section[0] != '\0') documented[o.section][o.name] = o.def;
  }
  written[""].erase("emulate_three");  // the library's setting, no option
  // The indexing above creates the top section even when the file has none, and an empty leftover
  // would make the maps differ.
  if (written[""].empty()) written.erase("");
  EXPECT_EQ(documented, written);
}

TEST(config_OptionList, ReadmeTableIsTheList) {
  std::set<std::string> readme_rows;
  std::istringstream in(read_text(std::string(VORN_TEST_SRCDIR) + "/../README.md"));
  for (std::string line; std::getline(in, line);)
    if (line.rfind("| `-", 0) == 0) readme_rows.insert(line);
  std::set<std::string> rows;
  for (size_t i = 0; i < option_doc_count; i++) {
    const OptionDoc& o = option_docs[i];
    std::string row = "| `-" + std::string(o.name) + "` | ";
    if (o.short_name) row += "`-" + std::string(o.short_name) + "`";
    row += std::string(" | ") + kind_text(o.kind) + " | " + o.section + " | ";
    if (o.def[0] != '\0') row += "`" + std::string(o.def) + "`";
    row += std::string(" | ") + o.values + " | " + o.what + " |";
    rows.insert(row);
  }
  EXPECT_EQ(readme_rows, rows);
}

TEST(config_OptionList, HelpNamesDocumentedOptionsAndTheReadme) {
  vorn_test::TempDir dir;
  const ProcessResult r = run_process(VORN_FETEST_BINARY, {"-help"}, dir.path());
  EXPECT_EQ(r.exit_code, 0);
  const std::string readme = read_text(std::string(VORN_TEST_SRCDIR) + "/../README.md");
  size_t named = 0;
  for (size_t p = r.out.find(" -"); p != std::string::npos; p = r.out.find(" -", p + 1)) {
    const char next = p + 2 < r.out.size() ? r.out[p + 2] : ' ';
    // A hyphen standing alone in the help's prose is not an option.
    if (!std::isalnum(static_cast<unsigned char>(next)) && next != '?') continue;
    const size_t end = r.out.find_first_of(" \n", p + 1);
    const std::string option = r.out.substr(p + 1, end - p - 1);
    EXPECT_TRUE(is_option_name(option.c_str() + 1)) << option;
    // The pattern fits the name cell and the short name cell of a row alike, so either spelling
    // counts as documented.
    EXPECT_NE(readme.find("| `" + option + "` |"), std::string::npos) << option;
    named++;
  }
  // Without a minimum, help text that names nothing would pass the loop unchecked.
  EXPECT_GE(named, 2u);
  // The search starts before the final newline and so stops at the one that ends the line above.
  const size_t last = r.out.rfind('\n', r.out.size() - 2);
  EXPECT_EQ(r.out.substr(last + 1), "See README.md for a complete list of options.\n");
}

// Names match in either case, and the "no" prefix is taken for scanlines but not for samplerate or
// rompath. Sizes such as 640x480 count as options, while "x640" and directory names such as "home"
// do not.
TEST(config_OptionList, OptionNames) {
  const struct {
    const char* text;
    bool option;
  } cases[] = {
      {"list", true},       {"LISTFULL", true},  {"rompath", true},     {"sr", true},
      {"noscanlines", true}, {"autommx", true},  {"nosamplerate", false}, {"640x480", true},
      {"home", false},      {"tmp", false},      {"romdir", true},      {"norompath", false},
      {"224x288_h", true},  {"", false},         {"x640", false},       {"?", true},
  };
  for (const auto& c : cases) EXPECT_EQ(is_option_name(c.text), c.option) << c.text;
}

}  // namespace

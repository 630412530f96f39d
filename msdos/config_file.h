// "vorn.cfg" in memory: the user's lines kept byte for byte, the keys read
// from them, and the keys the program adds to their section.  Text of any
// bytes is read in one linear pass; lines that are not blank, a comment
// ("#" or ";"), a "[section]" or a "key = value" line, or that hold control
// bytes or broken UTF-8, are kept as they are and not used.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class ConfigText {
 public:
  // Replaces the contents with the lines of `bytes`.
  void parse(std::string_view bytes);
  // The value of a key (section "" is the part before the first section);
  // names compare without regard to case.  The first occurrence counts.
  std::optional<std::string> find(std::string_view section, std::string_view key) const;
  // Sets a key: an existing line gets the new value (its line end kept), a
  // missing key is added behind the last line of its section, or in a new
  // section at the end.
  void set(std::string_view section, std::string_view key, std::string_view value);
  // The file's bytes: the user's lines unchanged but for keys set to another
  // value, with the added keys in place.
  std::string serialize() const;
  bool changed() const { return changed_; }
  void mark_saved() { changed_ = false; }
  // Lines that could not be read, and the number (from 1) of the first.
  size_t unreadable_lines() const { return unreadable_; }
  size_t first_unreadable_line() const { return first_unreadable_; }

 private:
  struct Line {
    std::string text;  // without its line end
    std::string eol;   // "\n", "\r\n" or "" for a last line without one
    std::string key;   // as written, for key lines
    std::string value;
    bool is_key = false;
    bool blank = false;
  };
  struct Added {
    std::string key, value;
  };
  struct Section {
    std::string name;               // as first written
    size_t anchor = std::string::npos;  // line behind which added keys go
    bool in_file = false;
    std::vector<Added> added;
  };
  struct Ref {
    size_t section;
    bool added;
    size_t index;  // line index, or index into the section's added list
  };

  size_t section_index(std::string_view name, bool create);
  static std::string index_key(size_t section, std::string_view key);

  std::vector<Line> lines_;
  std::vector<Section> sections_;  // 0 is the part before the first section
  std::unordered_map<std::string, size_t> section_names_;
  std::unordered_map<std::string, Ref> keys_;
  std::string eol_ = "\n";
  size_t unreadable_ = 0;
  size_t first_unreadable_ = 0;
  bool changed_ = false;
};

// The program's configuration file.  config_file_use reads it (a missing file
// is an empty one) and says once on standard error what it could not use: a
// file that is no regular file or cannot be read is left alone for the run,
// unreadable lines are kept unused.  config_file_flush writes it back when a
// key was added or changed, through a temporary file renamed over the old
// one; a failed write keeps the old file and says so.  0, or -1 on failure.
void config_file_use(const char* path);
int config_file_flush();
// Drops the contents without writing (tests, and before another file).
void config_file_forget();
std::optional<std::string> config_value(const char* section, const char* key);
void config_set_value(const char* section, const char* key, const std::string& value);
// The contents as they would be written (tests and fuzzing).
const ConfigText& config_file_text();

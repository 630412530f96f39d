/*
 * Holds an INI-style text as its original lines plus lookup tables, so that writing it back
 * changes just the keys that were set. Parsing fills the lines, the sections and a key index;
 * lookups and updates go through that index, and serializing walks the lines again and slips the
 * added keys in behind them. One program-wide instance sits on top: config_file_use must load it
 * first, since that sets the path and the permission to write. After that config_value and
 * config_set_value work in memory, and config_file_flush saves the text if something changed.
 */
#include "config_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "fileio.h"

namespace {

// Folds ASCII letters alone, so the bytes of UTF-8 names pass through unchanged and the locale has
// no say.
std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// The result is a view into the argument's text and must not outlive it.
std::string_view trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) b++;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) e--;
  return s.substr(b, e - b);
}

// Text without control bytes (tab aside) and in well-formed UTF-8.
bool readable_text(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      if ((c < 0x20 && c != '\t') || c == 0x7f) return false;
      i++;
      continue;
    }
    size_t n;
    uint32_t cp;
    // 0xc0 and 0xc1 are left out because they could start nothing but overlong forms; that is why
    // the range test below has no case for n == 1.
    if (c >= 0xc2 && c <= 0xdf) {
      n = 1;
      cp = c & 0x1f;
    } else if (c >= 0xe0 && c <= 0xef) {
      n = 2;
      cp = c & 0x0f;
    } else if (c >= 0xf0 && c <= 0xf4) {
      n = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    // A sequence cut off by the end of the line is refused before its bytes are read: 0xe2 at
    // index 0 of a two-byte line gives 0 + 2 >= 2.
    if (i + n >= s.size()) return false;
    for (size_t k = 1; k <= n; k++) {
      const unsigned char t = static_cast<unsigned char>(s[i + k]);
      if ((t & 0xc0) != 0x80) return false;
      cp = (cp << 6) | (t & 0x3f);
    }
    // Refuses overlong forms, surrogates and values past 0x10ffff. The bytes e0 80 af decode to
    // 0x2f, which is below 0x800, and fail here.
    if ((n == 2 && (cp < 0x800 || (cp >= 0xd800 && cp <= 0xdfff))) || (n == 3 && (cp < 0x10000 || cp > 0x10ffff)))
      return false;
    i += n + 1;
  }
  return true;
}

bool ends_with_blank_line(const std::string& s) {
  if (s.empty()) return true;
  const size_t n = s.size();
  return (n >= 2 && s[n - 1] == '\n' && s[n - 2] == '\n') ||
         (n >= 3 && s.compare(n - 3, 3, "\n\r\n") == 0) || s == "\n" || s == "\r\n";
}

}  // namespace

// The number ends at the first newline, so section 1 with key "2x" and section 12 with key "x"
// stay apart. Section 3 and "Gamma" give "3\ngamma".
std::string ConfigText::index_key(size_t section, std::string_view key) {
  return std::to_string(section) + "\n" + lower(key);
}

// A header that comes again maps to the section's first index, so its keys join the earlier ones.
// Creating a section may move sections_ in memory, so references into it must be taken after the
// call.
size_t ConfigText::section_index(std::string_view name, bool create) {
  const std::string k = lower(name);
  auto it = section_names_.find(k);
  if (it != section_names_.end()) return it->second;
  if (!create) return std::string::npos;
  sections_.push_back(Section{std::string(name), std::string::npos, false, {}});
  section_names_.emplace(k, sections_.size() - 1);
  return sections_.size() - 1;
}

void ConfigText::parse(std::string_view bytes) {
  *this = ConfigText{};
  // Section 0 takes the keys ahead of the first header. Marking it as in the file keeps serialize
  // from treating it as a new section.
  sections_.push_back(Section{"", std::string::npos, true, {}});
  section_names_.emplace("", 0);
  bool eol_known = false;
  // Keys under a header that cannot be read belong to no section.
  constexpr size_t kNoSection = std::string::npos;
  size_t current = 0;
  bool first_block = true;
  size_t pos = 0;
  while (pos < bytes.size()) {
    size_t end = bytes.find('\n', pos);
    Line line;
    if (end == std::string_view::npos) {
      line.text = std::string(bytes.substr(pos));
      pos = bytes.size();
    } else {
      size_t text_end = end;
      if (text_end > pos && bytes[text_end - 1] == '\r') text_end--;
      line.text = std::string(bytes.substr(pos, text_end - pos));
      line.eol = std::string(bytes.substr(text_end, end + 1 - text_end));
      pos = end + 1;
      // The first line end met sets the style for the lines the program adds.
      if (!eol_known) {
        eol_ = line.eol;
        eol_known = true;
      }
    }
    const size_t number = lines_.size();
    const std::string_view t = trim(line.text);
    bool readable = readable_text(line.text);
    if (readable) {
      if (t.empty()) {
        line.blank = true;
      } else if (t[0] == '#' || t[0] == ';') {
        // comment
      } else if (t[0] == '[') {
        const size_t close = t.find(']');
        const std::string_view name = close == std::string_view::npos ? std::string_view() : trim(t.substr(1, close - 1));
        // A header needs its closing bracket, a name and nothing behind the bracket; "[a] x" is
        // kept as unreadable.
        if (close == std::string_view::npos || !trim(t.substr(close + 1)).empty() || name.empty()) {
          readable = false;
          current = kNoSection;
          first_block = false;
        } else {
          current = section_index(name, true);
          Section& s = sections_[current];
          // When a section's header comes again, its keys are indexed but its anchor stays in the
          // first block.
          first_block = !s.in_file;
          s.in_file = true;
        }
      } else {
        const size_t eq = t.find('=');
        const std::string_view key = eq == std::string_view::npos ? std::string_view() : trim(t.substr(0, eq));
        if (key.empty()) {
          readable = false;
        } else {
          line.is_key = true;
          line.key = std::string(key);
          // The value is everything behind the first "=": "a = b=c" gives "b=c", and a "#" in it
          // belongs to the value.
          line.value = std::string(trim(t.substr(eq + 1)));
          // emplace leaves an existing entry alone, which makes the first occurrence win.
          if (current != kNoSection) keys_.emplace(index_key(current, key), Ref{current, false, number});
        }
      }
    }
    if (!readable) {
      if (unreadable_ == 0) first_unreadable_ = number + 1;
      unreadable_++;
    }
    // Added keys go behind the section's last line that is not blank, in its
    // first block.
    if (!line.blank && current != kNoSection && first_block) sections_[current].anchor = number;
    lines_.push_back(std::move(line));
  }
  changed_ = false;
}

std::optional<std::string> ConfigText::find(std::string_view section, std::string_view key) const {
  auto s = section_names_.find(lower(section));
  if (s == section_names_.end()) return std::nullopt;
  auto it = keys_.find(index_key(s->second, key));
  if (it == keys_.end()) return std::nullopt;
  const Ref& r = it->second;
  return r.added ? sections_[r.section].added[r.index].value : lines_[r.index].value;
}

void ConfigText::set(std::string_view section, std::string_view key, std::string_view value) {
  // An object that was not parsed yet has no section 0; without this a named section would take
  // that index.
  if (sections_.empty()) parse("");
  const size_t s = section_index(section, true);
  const std::string k = index_key(s, key);
  auto it = keys_.find(k);
  if (it == keys_.end()) {
    sections_[s].added.push_back(Added{std::string(key), std::string(value)});
    keys_.emplace(k, Ref{s, true, sections_[s].added.size() - 1});
    changed_ = true;
    return;
  }
  const Ref& r = it->second;
  if (r.added) {
    Added& a = sections_[r.section].added[r.index];
    if (a.value != value) changed_ = true;
    a.value = std::string(value);
    return;
  }
  Line& line = lines_[r.index];
  // An equal value returns before the line is rebuilt, so the user's spacing survives.
  if (line.value == value) return;
  line.value = std::string(value);
  // The rebuilt line loses its old spacing: "gamma=1.0" set to 1.2 becomes "gamma = 1.2".
  line.text = line.key + " = " + line.value;
  changed_ = true;
}

std::string ConfigText::serialize() const {
  std::string out;
  auto emit_added = [&](const Section& s) {
    for (const Added& a : s.added) {
      // A last line without a line end gets one first, or the added key would be glued to it.
      if (!out.empty() && out.back() != '\n') out += eol_;
      out += a.key + " = " + a.value + eol_;
    }
  };
  // Without an anchor there is nothing but blank lines before the first header, so these keys go
  // to the very top.
  if (!sections_.empty() && sections_[0].anchor == std::string::npos) emit_added(sections_[0]);
  // Collects the sections anchored at each line, so that one pass over the lines places their
  // keys. A named section of the file has at least its header line as anchor.
  std::vector<std::vector<size_t>> behind(lines_.size());
  for (size_t i = 0; i < sections_.size(); i++)
    if (sections_[i].in_file && sections_[i].anchor != std::string::npos && !sections_[i].added.empty())
      behind[sections_[i].anchor].push_back(i);
  for (size_t i = 0; i < lines_.size(); i++) {
    out += lines_[i].text;
    out += lines_[i].eol;
    for (size_t s : behind[i]) emit_added(sections_[s]);
  }
  bool any = !lines_.empty();
  for (size_t i = 1; i < sections_.size(); i++) {
    const Section& s = sections_[i];
    if (s.in_file || s.added.empty()) continue;
    if (!out.empty() && out.back() != '\n') out += eol_;
    if (any && !ends_with_blank_line(out)) out += eol_;
    out += "[" + s.name + "]" + eol_;
    emit_added(s);
    any = true;
  }
  return out;
}

// ---- the program's file

namespace {

// While writable is false, values can still be set and read in memory, and config_file_flush
// leaves the disk alone.
struct ProgramConfig {
  ConfigText text;
  std::string path;      // the file written back; empty when none
  std::string shown;     // the name in messages
  bool writable = false;
  bool existed = false;  // there was a file to keep
};

ProgramConfig program_config;

}  // namespace

void config_file_forget() { program_config = ProgramConfig{}; }

void config_file_use(const char* path) {
  config_file_forget();
  ProgramConfig& c = program_config;
  c.shown = path;
  c.text.parse("");
  struct stat st;
  if (stat(path, &st) != 0) {
    // A missing file is created by the first flush that has changes. After another error a file
    // may well be there, so it is not written over.
    if (errno == ENOENT) {
      c.path = path;
      c.writable = true;
    } else {
      std::fprintf(stderr, "%s: %s; settings are not saved\n", path, std::strerror(errno));
    }
    return;
  }
  if (!S_ISREG(st.st_mode)) {
    std::fprintf(stderr, "%s: not a regular file; settings are neither read nor saved\n", path);
    return;
  }
  constexpr off_t kMaxSize = 64 << 20;
  if (st.st_size > kMaxSize) {
    std::fprintf(stderr, "%s: larger than %d MB; settings are neither read nor saved\n", path,
                 static_cast<int>(kMaxSize >> 20));
    return;
  }
  FILE* f = osd_open_regular_file(path);
  if (f == nullptr) {
    std::fprintf(stderr, "%s: %s; settings are neither read nor saved\n", path, std::strerror(errno));
    return;
  }
  std::string bytes;
  char buffer[65536];
  size_t n;
  // The size is tested again here because the file may have grown since the stat.
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0 && bytes.size() <= static_cast<size_t>(kMaxSize))
    bytes.append(buffer, n);
  const bool failed = std::ferror(f) != 0 || bytes.size() > static_cast<size_t>(kMaxSize);
  std::fclose(f);
  if (failed) {
    std::fprintf(stderr, "%s: cannot be read; settings are neither read nor saved\n", path);
    return;
  }
  c.text.parse(bytes);
  if (c.text.unreadable_lines() > 0) {
    std::fprintf(stderr, "%s: %zu line%s cannot be read (the first is line %zu); kept unchanged and not used\n",
                 path, c.text.unreadable_lines(), c.text.unreadable_lines() == 1 ? "" : "s",
                 c.text.first_unreadable_line());
  }
  // A link is followed, so that the file it names is replaced.
  char real[PATH_MAX];
  c.path = realpath(path, real) != nullptr ? std::string(real) : std::string(path);
  c.writable = true;
  c.existed = true;
}

int config_file_flush() {
  ProgramConfig& c = program_config;
  if (!c.writable || !c.text.changed()) return 0;
  std::string error;
  if (osd_write_file_replacing(c.path, c.text.serialize(), &error) != 0) {
    std::fprintf(stderr, "%s: cannot be saved (%s)%s\n", c.shown.c_str(), error.c_str(),
                 c.existed ? "; the old file is kept" : "");
    // Later flushes then return 0 at once, so the message is not repeated.
    c.writable = false;
    return -1;
  }
  c.text.mark_saved();
  return 0;
}

std::optional<std::string> config_value(const char* section, const char* key) {
  return program_config.text.find(section ? section : "", key);
}

void config_set_value(const char* section, const char* key, const std::string& value) {
  program_config.text.set(section ? section : "", key, value);
}

const ConfigText& config_file_text() { return program_config.text; }

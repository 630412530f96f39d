// Reader of the public single-instruction Z80 vectors (gzip JSON, one file
// per opcode sequence).
#pragma once

#include <zlib.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace z80test {

// Turns a gzip-compressed JSON vector file into Vector records in two stages: read_gzip inflates
// the whole file into a string, and parse_vectors walks that text with one JsonCursor, passing the
// same cursor to parse_state for the initial and final states. The cursor moves forward only, so
// the parsers must ask for tokens in the order the text holds them. Malformed JSON surfaces as
// std::runtime_error. The cursor keeps raw pointers into the text, so the text must outlive the
// parse, while the returned records own their data.
struct VectorState {
  // pc sp a b c d e f h l i r ei wz ix iy af_ bc_ de_ hl_ im p q iff1 iff2, by name
  std::vector<std::pair<std::string, long>> regs;
  std::vector<std::pair<uint32_t, unsigned>> ram;
  // Linear search that returns the first match. A missing name throws instead of reading as 0, so
  // an incomplete vector cannot pass for one with a zero register.
  long get(std::string_view name) const {
    for (auto& [k, v] : regs)
      if (k == name) return v;
    throw std::runtime_error("vector state has no field " + std::string(name));
  }
};

struct VectorPort {
  uint32_t port;
  unsigned value;
  char dir;  // 'r' or 'w'
};

struct Vector {
  std::string name;
  VectorState initial, final;
  size_t cycles = 0;
  std::vector<VectorPort> ports;
};

inline std::string read_gzip(const std::string& path) {
  gzFile f = gzopen(path.c_str(), "rb");
  if (!f) throw std::runtime_error("cannot open " + path);
  std::string out;
  char buf[1 << 16];
  int n;
  while ((n = gzread(f, buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
  // gzread gives 0 at the end and a negative value on error. The result is kept so that the file
  // is closed before the throw.
  bool bad = n < 0;
  gzclose(f);
  if (bad) throw std::runtime_error("broken gzip data in " + path);
  return out;
}

// A cursor over the JSON text; only the shapes the vector files use.
class JsonCursor {
 public:
  explicit JsonCursor(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

  void ws() {
    while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) p_++;
  }
  bool peek(char c) {
    ws();
    return p_ < end_ && *p_ == c;
  }
  // Moves past leading whitespace even when it returns false, because peek does.
  bool consume(char c) {
    if (!peek(c)) return false;
    p_++;
    return true;
  }
  void expect(char c) {
    if (!consume(c)) fail(std::string("expected '") + c + "'");
  }
  std::string string() {
    expect('"');
    std::string s;
    while (p_ < end_ && *p_ != '"') {
      // The character after a backslash is taken literally, so an escaped quote does not end the
      // string.
      if (*p_ == '\\') {
        if (++p_ >= end_) break;
      }
      s += *p_++;
    }
    if (p_ >= end_) fail("unterminated string");
    p_++;
    return s;
  }
  // Reads integers: 1.5 yields 1 and leaves the cursor on the dot, where the caller's next expect
  // fails.
  long number() {
    ws();
    bool neg = p_ < end_ && *p_ == '-';
    if (neg) p_++;
    if (p_ >= end_ || *p_ < '0' || *p_ > '9') fail("expected a number");
    long v = 0;
    while (p_ < end_ && *p_ >= '0' && *p_ <= '9') {
      v = v * 10 + (*p_++ - '0');
      if (v > 0xffffffffL) fail("number out of range");
    }
    return neg ? -v : v;
  }
  // Steps over one complete value, calling itself for members and elements, so [1,[2,3]] goes by
  // in a single call.
  void skip() {
    ws();
    if (p_ >= end_) fail("unexpected end");
    char c = *p_;
    if (c == '"') {
      string();
    } else if (c == '{' || c == '[') {
      char close = c == '{' ? '}' : ']';
      p_++;
      if (consume(close)) return;
      do {
        if (c == '{') {
          string();
          expect(':');
        }
        skip();
      } while (consume(','));
      expect(close);
    } else if (c == 'n' || c == 't' || c == 'f') {
      while (p_ < end_ && *p_ >= 'a' && *p_ <= 'z') p_++;
    } else {
      number();
    }
  }
  [[noreturn]] void fail(const std::string& what) {
    throw std::runtime_error("vector JSON: " + what);
  }

 private:
  // Stays at or below end_. A string_view need not end in a null byte, so p_ is compared with end_
  // before it is dereferenced.
  const char* p_;
  const char* end_;
};

// Keys other than "ram" must hold a plain number. An empty object gives an empty state, on which
// get throws for any name.
inline VectorState parse_state(JsonCursor& j) {
  VectorState st;
  j.expect('{');
  if (j.consume('}')) return st;
  do {
    std::string key = j.string();
    j.expect(':');
    if (key == "ram") {
      j.expect('[');
      if (!j.consume(']')) {
        do {
          j.expect('[');
          long a = j.number();
          j.expect(',');
          long v = j.number();
          j.expect(']');
          // Tested while still long, because the casts below would turn a negative number into a
          // large unsigned one. The address limit also lets run_one index its 64K RAM directly.
          if (a < 0 || a > 0xffff || v < 0 || v > 0xff) j.fail("ram entry out of range");
          st.ram.emplace_back(static_cast<uint32_t>(a), static_cast<unsigned>(v));
        } while (j.consume(','));
        j.expect(']');
      }
    } else {
      st.regs.emplace_back(key, j.number());
    }
  } while (j.consume(','));
  j.expect('}');
  return st;
}

// Keys may come in any order and unknown ones are skipped. An absent "cycles" or "ports" leaves 0
// or an empty list.
inline std::vector<Vector> parse_vectors(std::string_view text) {
  JsonCursor j(text);
  std::vector<Vector> out;
  j.expect('[');
  if (j.consume(']')) return out;
  do {
    Vector v;
    j.expect('{');
    do {
      std::string key = j.string();
      j.expect(':');
      if (key == "name") {
        v.name = j.string();
      } else if (key == "initial") {
        v.initial = parse_state(j);
      } else if (key == "final") {
        v.final = parse_state(j);
      } else if (key == "cycles") {
        j.expect('[');
        if (!j.consume(']')) {
          do {
            j.skip();
            v.cycles++;
          } while (j.consume(','));
          j.expect(']');
        }
      } else if (key == "ports") {
        j.expect('[');
        if (!j.consume(']')) {
          do {
            j.expect('[');
            long port = j.number();
            j.expect(',');
            long value = j.number();
            j.expect(',');
            std::string dir = j.string();
            j.expect(']');
            // Requiring exactly "r" or "w" makes dir[0] valid below and lets readers treat
            // anything but 'r' as a write.
            if (port < 0 || port > 0xffff || value < 0 || value > 0xff ||
                (dir != "r" && dir != "w"))
              j.fail("bad port entry");
            v.ports.push_back({static_cast<uint32_t>(port), static_cast<unsigned>(value), dir[0]});
          } while (j.consume(','));
          j.expect(']');
        }
      } else {
        j.skip();
      }
    } while (j.consume(','));
    j.expect('}');
    out.push_back(std::move(v));
  } while (j.consume(','));
  j.expect(']');
  return out;
}

}  // namespace z80test

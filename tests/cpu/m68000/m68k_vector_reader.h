// Reader of the public 68000 single-instruction vectors (a gzip'd binary,
// read in place), the listing of their files, and the test-parameter names;
// shared by the runners of both 68000-family cores.
#pragma once

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace m68kvec {

struct State {
  uint32_t d[8], a[7], usp, ssp, sr, pc;
  uint32_t prefetch[2];
  std::vector<std::pair<uint32_t, uint16_t>> ram;  // word address, word
};

struct Case {
  std::string name;
  State initial, final;
  uint32_t cycles = 0;
  bool address_error = false;  // a transaction of kind 4 or 5
  // The data of the bus reads, in order; a byte shows on its lane.
  struct Read {
    uint32_t address, data;
    bool upper, lower;
    uint32_t byte() const { return upper && !lower ? data >> 8 : data & 0xff; }
  };
  std::vector<Read> reads;
};

class Reader {
 public:
  // Reads a whole file; false (with a message in error) when it cannot.
  bool open(const std::string& path, std::string& error) {
    gzFile f = gzopen(path.c_str(), "rb");
    if (f == nullptr) {
      error = "cannot open " + path;
      return false;
    }
    uint8_t buf[1 << 16];
    int n;
    while ((n = gzread(f, buf, sizeof buf)) > 0) data_.insert(data_.end(), buf, buf + n);
    gzclose(f);
    pos_ = 0;
    uint32_t magic = 0;
    if (!u32(magic) || magic != 0x1A3F5D71 || !u32(count_)) {
      error = "bad header in " + path;
      return false;
    }
    return true;
  }
  uint32_t count() const { return count_; }

  bool next(Case& c) {
    uint32_t size, magic;
    if (!u32(size) || !u32(magic) || magic != 0xABC12367) return false;
    uint32_t nsize, nmagic, len;
    if (!u32(nsize) || !u32(nmagic) || nmagic != 0x89ABCDEF || !u32(len) || pos_ + len > data_.size()) return false;
    c.name.assign(reinterpret_cast<const char*>(&data_[pos_]), len);
    pos_ += len;
    if (!state(c.initial) || !state(c.final)) return false;
    uint32_t tsize, tmagic, ncount;
    if (!u32(tsize) || !u32(tmagic) || tmagic != 0x456789AB || !u32(c.cycles) || !u32(ncount)) return false;
    c.address_error = false;
    c.reads.clear();
    for (uint32_t i = 0; i < ncount; ++i) {
      if (pos_ + 5 > data_.size()) return false;
      const uint8_t kind = data_[pos_];
      pos_ += 5;
      if (kind == 0) continue;
      uint32_t fc, addr, data, uds, lds;
      if (!u32(fc) || !u32(addr) || !u32(data) || !u32(uds) || !u32(lds)) return false;
      if (kind == 4 || kind == 5) c.address_error = true;
      if (kind == 2 || kind == 3) c.reads.push_back({addr, data, uds != 0, lds != 0});
    }
    return true;
  }

 private:
  bool u32(uint32_t& v) {
    if (pos_ + 4 > data_.size()) return false;
    v = uint32_t(data_[pos_]) | uint32_t(data_[pos_ + 1]) << 8 | uint32_t(data_[pos_ + 2]) << 16 |
        uint32_t(data_[pos_ + 3]) << 24;
    pos_ += 4;
    return true;
  }
  bool state(State& s) {
    uint32_t size, magic;
    if (!u32(size) || !u32(magic) || magic != 0x01234567) return false;
    for (auto& r : s.d) if (!u32(r)) return false;
    for (auto& r : s.a) if (!u32(r)) return false;
    if (!u32(s.usp) || !u32(s.ssp) || !u32(s.sr) || !u32(s.pc)) return false;
    if (!u32(s.prefetch[0]) || !u32(s.prefetch[1])) return false;
    uint32_t n;
    if (!u32(n)) return false;
    s.ram.clear();
    for (uint32_t i = 0; i < n; ++i) {
      uint32_t a;
      if (!u32(a) || pos_ + 2 > data_.size()) return false;
      const uint16_t w = uint16_t(data_[pos_] | data_[pos_ + 1] << 8);
      pos_ += 2;
      s.ram.push_back({a, w});
    }
    return true;
  }

  std::vector<uint8_t> data_;
  size_t pos_ = 0;
  uint32_t count_ = 0;
};

// The vector files found in dir (names without ".json.bin.gz"), sorted.
inline std::vector<std::string> vector_files(const std::string& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  const std::string suffix = ".json.bin.gz";
  for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
    const std::string n = e.path().filename().string();
    if (n.size() > suffix.size() && n.compare(n.size() - suffix.size(), suffix.size(), suffix) == 0)
      names.push_back(n.substr(0, n.size() - suffix.size()));
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The files as test parameters; one empty name when the folder is missing.
inline std::vector<std::string> vector_params(const std::string& dir) {
  auto v = vector_files(dir);
  if (v.empty()) v.push_back("");
  return v;
}

inline const std::string& vector_dir() {
  static const std::string dir = std::string(VORN_TESTDATA_DIR) + "/m68000/v1";
  return dir;
}

inline std::string param_name(const ::testing::TestParamInfo<std::string>& p) {
  std::string n = p.param.empty() ? "missing" : p.param;
  for (char& ch : n)
    if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return n;
}

}  // namespace m68kvec

/*
 * Lays out ROM images in memory, cuts them into per-chip pieces and stores those as the files of a
 * set. Register objects fill one shared family list, which families() hands out to be run. Disk
 * errors are printed here and come back as false or empty data.
 */
#include "tools/synthset/synthset.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace synthset {

namespace {

std::vector<Family>& family_list() {
  // A local static is built on first use, so Register objects in other source files can add to it
  // whatever order their static constructors run in.
  static std::vector<Family> list;
  return list;
}

bool make_dir(const std::string& path) {
  // An existing folder counts as success, so a set can be written again; parents are not created.
  if (mkdir(path.c_str(), 0755) == 0 || errno == EEXIST) return true;
  std::fprintf(stderr, "synthset: cannot make %s: %s\n", path.c_str(), std::strerror(errno));
  return false;
}

bool write_file(const std::string& path, const Bytes& data) {
  const std::string tmp = path + ".tmp";
  FILE* f = std::fopen(tmp.c_str(), "wb");
  if (f == nullptr) {
    std::fprintf(stderr, "synthset: cannot write %s: %s\n", tmp.c_str(), std::strerror(errno));
    return false;
  }
  const bool written = std::fwrite(data.data(), 1, data.size(), f) == data.size();
  // Closing flushes buffered bytes, so a full disk may only show here.
  const bool closed = std::fclose(f) == 0;
  if (!written || !closed || std::rename(tmp.c_str(), path.c_str()) != 0) {
    std::fprintf(stderr, "synthset: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
    std::remove(tmp.c_str());
    return false;
  }
  return true;
}

}  // namespace

Register::Register(const char* name, FamilyFn make, FamilyFn busy) { family_list().push_back({name, make, busy}); }

const std::vector<Family>& families() { return family_list(); }

Bytes read_program(const Context& ctx, const std::string& name) {
  const std::string path = ctx.programs + "/" + name + ".bin";
  std::ifstream f(path, std::ios::binary);
  Bytes data((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  // A file that exists but is empty is reported the same way.
  if (data.empty()) std::fprintf(stderr, "synthset: cannot read the program %s\n", path.c_str());
  return data;
}

bool write_set(const Context& ctx, const std::string& set, const std::vector<File>& files) {
  const std::string dir = ctx.out + "/" + set;
  if (!make_dir(ctx.out) || !make_dir(dir)) return false;
  // Stops at the first failure; files already renamed into place stay.
  for (const File& file : files)
    if (!write_file(dir + "/" + file.name, file.data)) return false;
  return true;
}

Bytes take(const Bytes& image, size_t offset, size_t length, size_t group, size_t skip) {
  Bytes out;
  out.reserve(length);
  // With offset 1, length 2, group 1 and skip 1 this takes bytes 1 and 3.
  for (size_t at = offset; out.size() < length; at += skip)
    for (size_t i = 0; i < group && out.size() < length; i++, at++) out.push_back(at < image.size() ? image[at] : 0);
  return out;
}

Bytes swap_pairs(Bytes data) {
  // An odd last byte stays where it is.
  for (size_t i = 0; i + 1 < data.size(); i += 2) std::swap(data[i], data[i + 1]);
  return data;
}

Bytes join(std::initializer_list<Bytes> pieces) {
  Bytes out;
  for (const Bytes& p : pieces) out.insert(out.end(), p.begin(), p.end());
  return out;
}

void put(Bytes& image, size_t at, const Bytes& data) {
  // Only grows; a gap before `at` is filled with zeros.
  if (image.size() < at + data.size()) image.resize(at + data.size());
  std::copy(data.begin(), data.end(), image.begin() + std::ptrdiff_t(at));
}

void put_be16(Bytes& image, size_t at, uint16_t value) { put(image, at, {uint8_t(value >> 8), uint8_t(value)}); }

void put_be32(Bytes& image, size_t at, uint32_t value) {
  put(image, at, {uint8_t(value >> 24), uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value)});
}

size_t put_write_table(Bytes& image, size_t at, const std::vector<SceneWrite>& writes) {
  for (const SceneWrite& w : writes) {
    put_be16(image, at, w.frame);
    put_be32(image, at + 2, w.address);
    put_be16(image, at + 6, w.value);
    at += 8;
  }
  // Two entries from 0x100 put the mark at 0x110 and return 0x112.
  put_be16(image, at, 0xffff);
  return at + 2;
}

}  // namespace synthset

// The synthetic ROM sets: small programs and pictures of our own, split into
// the file names and lengths of real sets, so that a game runs end to end
// without the real ROMs.  Each board family has a source file that registers
// its sets; this header is the writer they share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "tools/synthset/scene_write.h"

namespace synthset {

using Bytes = std::vector<uint8_t>;

struct Context {
  std::string programs;  // folder of the assembled programs, <name>.bin
  std::string out;       // one folder per set below it
  bool busy = false;     // the busy scenes (same set names, a folder of their own)
};

// An assembled program of the build (programs/<name>.bin); empty with a
// message on standard error when it cannot be read.
Bytes read_program(const Context& ctx, const std::string& name);

// One file of a set.
struct File {
  std::string name;
  Bytes data;
};

// Writes out/<set>/<file> for every file, each through a temporary file and
// rename.  False with a message on standard error.
bool write_set(const Context& ctx, const std::string& set, const std::vector<File>& files);

// The bytes a ROM entry loads into a region, read back out of the region
// image: `length` bytes from `offset`, `group` bytes at a time with `skip`
// bytes left out after each group.  Bytes beyond the image read 0.
Bytes take(const Bytes& image, size_t offset, size_t length, size_t group = 1, size_t skip = 0);
// The two bytes of every 16-bit unit exchanged (a file that the loader
// stores with its byte pairs reversed).
Bytes swap_pairs(Bytes data);
// Concatenation of pieces (a file loaded in several parts).
Bytes join(std::initializer_list<Bytes> pieces);
// Stores a big-endian word or long into an image, growing it when needed.
void put_be16(Bytes& image, size_t at, uint16_t value);
void put_be32(Bytes& image, size_t at, uint32_t value);
// Copies data into image at `at`, growing it when needed.
void put(Bytes& image, size_t at, const Bytes& data);
// A write table (scene_write.h) into image from `at`, with its end mark;
// the offset after it.
size_t put_write_table(Bytes& image, size_t at, const std::vector<SceneWrite>& writes);

// A family of sets: writes its sets, false when one failed.
using FamilyFn = bool (*)(const Context& ctx);
struct Family {
  const char* name;
  FamilyFn make;
  FamilyFn busy;  // writes its busy scenes' sets (Context::busy set); null: none
};
// Registers a family (one static object per family source file).
struct Register {
  Register(const char* name, FamilyFn make, FamilyFn busy = nullptr);
};
const std::vector<Family>& families();

}  // namespace synthset

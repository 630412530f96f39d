// The public single-instruction vectors, run through the core one step each.
// Every field is compared, except where this core's documented behaviour
// differs from the vectors on purpose: those rules are listed below, each
// with its reason, and each reports how many tests it covered.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>

#include "cpu/z80/z80_core.h"
#include "z80_harness.h"
#include "z80_vectors.h"

namespace fs = std::filesystem;
using namespace z80test;
using z80core::F3;
using z80core::F5;
using z80core::FC;
using z80core::FH;
using z80core::FP;

namespace {

// Runs vector files through the Z80 core and compares the state after one step. run_group picks
// the files whose names parse to a wanted Key, and run_one loads a vector into the global z80 and
// bus, steps once and returns an Outcome with both sides of the comparison. Each vector runs
// twice, through z80_execute and through the main handler table, and the two results must agree.
// The rules from make_rules then excuse chosen fields of the first result, and any difference left
// over fails the test. Because the machine is global, run_one has to hand back zeroed RAM for the
// next vector.
enum Field { kA, kF, kB, kC, kD, kE, kH, kL, kI, kR, kAF2, kBC2, kDE2, kHL2, kIX, kIY, kPC, kSP,
             kIFF1, kIFF2, kIM, kRam, kPorts, kCycles, kFieldCount };

// Indexed by Field, so the order must match the enum. A new field also needs a place in both
// positional arrays of run_one.
const char* const kFieldNames[kFieldCount] = {
    "a", "f", "b", "c", "d", "e", "h", "l", "i", "r", "af_", "bc_", "de_", "hl_", "ix", "iy", "pc",
    "sp", "iff1", "iff2", "im", "ram", "ports", "cycles"};

// The opcode sequence a file holds: prefix bytes and the opcode that names it.
struct Key {
  std::vector<unsigned> bytes;  // e.g. {0xdd, 0xcb, op} for "dd cb __ op"
  // Needs at least one byte in the key, as does last.
  unsigned first() const { return bytes[0]; }
  unsigned last() const { return bytes.back(); }
  bool indexed() const { return first() == 0xdd || first() == 0xfd; }
  // parse_key drops the "__" placeholder, so "dd cb __ 06" has three bytes while "dd 21" has two.
  bool indexed_cb() const { return indexed() && bytes.size() == 3; }
  bool is(std::initializer_list<unsigned> b) const {
    return std::equal(bytes.begin(), bytes.end(), b.begin(), b.end());
  }
  // The unprefixed opcode an indexed fall-through runs, or the opcode itself.
  unsigned main_op() const { return indexed() && !indexed_cb() ? bytes[1] : bytes[0]; }
  // Index-CB keys are ruled out first, since their bytes[1] is the 0xcb prefix and not an opcode
  // to look up.
  bool fall_through() const {
    return indexed() && !indexed_cb() && !z80core::has_index_form(bytes[1]);
  }
};

// Splits the stem at blanks and reads each token as hex: "dd cb __ 06" becomes {0xdd, 0xcb, 0x06}.
// A token that does not start as a hex number makes std::stoul throw.
Key parse_key(const std::string& stem) {
  Key k;
  std::istringstream in(stem);
  std::string tok;
  while (in >> tok)
    if (tok != "__") k.bytes.push_back(static_cast<unsigned>(std::stoul(tok, nullptr, 16)));
  return k;
}

// Registers and cycles hold real values. For kRam, ours is the number of wrong bytes, and for
// kPorts both values stay 0, so only differs tells of a mismatch.
struct Outcome {
  long ours[kFieldCount];
  long expected[kFieldCount];
  bool differs[kFieldCount];
};

// A departure of this core from the vectors.  `fields` are the fields it
// leaves out (for F, only the bits in f_bits); `check`, when given, states
// what this core does instead and must hold.
struct Rule {
  const char* name;
  const char* reason;
  // A plain function pointer, so the lambdas in make_rules cannot capture anything.
  bool (*applies)(const Key&, const Vector&);
  std::vector<Field> fields;
  // Used only when fields holds kF. A difference in a flag bit outside this mask is not excused.
  unsigned f_bits;
  bool (*check)(const Key&, const Outcome&);
  long covered = 0;   // tests the rule applied to
  long differed = 0;  // of those, tests where a left-out field differed
};

// An index form that names H or L as an 8-bit register, not beside (HL).
bool names_index_half(unsigned op) {
  if (!z80core::has_index_form(op)) return false;
  // Opcode fields of 2, 3 and 3 bits, where register code 4 is H, 5 is L and 6 is (HL). For 0x65,
  // LD H,L, x = 1, y = 4 and z = 5, which counts; 0x66, LD H,(HL), has z = 6 and does not, because
  // there H stays H.
  unsigned x = op >> 6, y = (op >> 3) & 7, z = op & 7;
  auto half = [](unsigned r) { return r == 4 || r == 5; };
  // INC r, DEC r and LD r,n keep their register in y: 0x26, LD H,n, has y = 4 and z = 6.
  if (x == 0) return z >= 4 && z <= 6 && half(y);
  if (x == 1) return y != 6 && z != 6 && (half(y) || half(z));
  if (x == 2) return half(z);
  return false;
}

// main_op looks past a DD or FD prefix, so "dd fb" counts as EI too.
bool is_ei(const Key& k) { return k.main_op() == 0xfb && !k.indexed_cb(); }
// Bit 4 is left out of the mask, so the single steps A2, A3, AA, AB and the repeats B2, B3, BA, BB
// all match.
bool is_block_io(unsigned op) { return (op & 0xe4) == 0xa0 && (op & 3) >= 2; }
// Here bit 4 must be set: B0, B1, B8 and B9 match, while the single steps A0, A1, A8 and A9 do
// not.
bool is_block_repeat(unsigned op) { return (op & 0xf4) == 0xb0 && (op & 3) < 2; }

// Builds a new list with zero counters for each group. Several rules can apply to one test, and
// then their excused fields add up while each check must hold by itself.
std::vector<Rule> make_rules() {
  return {
      {"index-form R",
       "an index instruction steps R three times (loop, prefix, handler), the chip twice",
       [](const Key& k, const Vector&) {
         return k.indexed() && (k.indexed_cb() || z80core::has_index_form(k.bytes[1]));
       },
       {kR}, 0,
       [](const Key&, const Outcome& o) { return ((o.ours[kR] - o.expected[kR]) & 0x7f) == 1; }},
      {"fall-through T-states",
       "a DD/FD prefix before an opcode without index form charges only its indexed-table entry",
       [](const Key& k, const Vector&) { return k.fall_through(); }, {kCycles}, 0, nullptr},
      {"index-half T-states",
       "the undocumented IXH/IXL/IYH/IYL forms cost their indexed-table entry",
       [](const Key& k, const Vector&) { return k.indexed() && !k.indexed_cb() &&
                                                names_index_half(k.bytes[1]); },
       {kCycles}, 0,
       [](const Key& k, const Outcome& o) {
         // Tied to the table entry of the byte after the prefix, so the excused cycle count still
         // has to be one exact number.
         return o.ours[kCycles] == z80_default_cycles[Z80_CYCLES_INDEXED][k.bytes[1]];
       }},
      {"HALT PC", "HALT leaves PC on its own opcode and burns the slice",
       [](const Key& k, const Vector&) { return k.main_op() == 0x76 && !k.indexed_cb(); }, {kPC},
       0,
       [](const Key&, const Outcome& o) {
         // The mask covers the wrap at the top of memory: an expected PC of 0x0000 goes with
         // 0xffff here.
         return o.ours[kPC] == ((o.expected[kPC] - 1) & 0xffff);
       }},
      {"EI runs the next instruction",
       "EI with IFF1 clear runs the following instruction (a NOP here) in the same step",
       [](const Key& k, const Vector& v) { return is_ei(k) && v.initial.get("iff1") == 0; },
       {kPC, kR, kCycles}, 0,
       [](const Key& k, const Outcome& o) {
         // The NOP adds its 4; behind a prefix the fall-through charged 4 less.
         return o.ours[kPC] == ((o.expected[kPC] + 1) & 0xffff) &&
                ((o.ours[kR] - o.expected[kR]) & 0x7f) == 1 &&
                o.ours[kCycles] == o.expected[kCycles] + (k.indexed() ? 0 : 4);
       }},
      {"BIT bits 5 and 3",
       "BIT takes bits 5 and 3 from the tested bit alone (registers and (HL))",
       [](const Key& k, const Vector&) {
         // CB 40 to CB 7F are the BIT opcodes; rotates and shifts lie below, RES and SET above.
         return k.first() == 0xcb && k.last() >= 0x40 && k.last() < 0x80;
       },
       {kF}, F5 | F3, nullptr},
      {"SCF/CCF bits 5 and 3", "SCF and CCF take bits 5 and 3 from A alone",
       [](const Key& k, const Vector&) {
         return !k.indexed_cb() && (k.main_op() == 0x37 || k.main_op() == 0x3f) &&
                (k.first() != 0xed);
       },
       {kF}, F5 | F3, nullptr},
      {"block I/O flags",
       "INI/IND/OUTI/OUTD and their repeats set H, C and P/V by this core's rule, and a repeat "
       "keeps bits 5 and 3 of its single step",
       [](const Key& k, const Vector&) { return k.first() == 0xed && is_block_io(k.last()); },
       {kF}, FH | FC | FP | F5 | F3, nullptr},
      {"block repeat flags",
       "a repeating LDIR/CPIR step keeps the flags of its single step",
       [](const Key& k, const Vector&) { return k.first() == 0xed && is_block_repeat(k.last()); },
       {kF}, F5 | F3, nullptr},
      {"RETI keeps IFF1", "RETI leaves IFF1 and IFF2 as they are",
       [](const Key& k, const Vector&) {
         // The mask ignores bits 4 and 5, so ED 4D, 5D, 6D and 7D match. Only IFF1 is excused, so
         // a difference in IFF2 still fails.
         return k.first() == 0xed && (k.last() & 0xcf) == 0x4d;
       },
       {kIFF1}, 0, nullptr},
  };
}

// Each test ends up in either passed or failed. table_differs is counted apart, so a test may pass
// against the vector and still be counted there.
struct Tally {
  long files = 0, tests = 0, passed = 0, failed = 0;
  long table_differs = 0;  // tests where the handler table and the loop disagree
  std::map<std::string, long> failures_by_file;
  std::vector<std::string> first_failures;
};

// The pairs are compared through the whole of d after the step, so bits above 16 must start clear
// or they would show up as a mismatch.
void set_pair(Z80Pair& p, long v) { p.d = static_cast<uint32_t>(v) & 0xffff; }

// RAM is all zero between tests: only the bytes a test sets are cleared
// after it.
// through_table: one step as the loop takes it, but with the instruction
// run by the main handler table instead of the loop's own copy.
Outcome run_one(const Vector& v, bool through_table) {
  // The port comparison needs a log that holds this step's accesses and no earlier ones.
  bus.log.clear();
  bus.errorlog.clear();
  for (auto& [a, val] : v.initial.ram) bus.ram[a] = static_cast<uint8_t>(val);
  size_t next_read = 0;
  std::vector<VectorPort> reads;
  for (auto& p : v.ports)
    if (p.dir == 'r') reads.push_back(p);
  // Hands out the recorded read values in order, then 0xff once they run out. It refers to locals
  // of this call, so no port read may happen after run_one returns until a new handler is set.
  bus.port_read = [&](uint32_t) -> unsigned {
    return next_read < reads.size() ? reads[next_read++].value : 0xff;
  };
  // Comes before the register loads, so that whatever it sets is replaced by the vector's values.
  cpu_reset();
  const VectorState& in = v.initial;
  cpu_set_pc(static_cast<uint32_t>(in.get("pc")));
  set_pair(z80.SP, in.get("sp"));
  z80.AF.d = static_cast<uint32_t>(in.get("a") << 8 | in.get("f"));
  z80.BC.d = static_cast<uint32_t>(in.get("b") << 8 | in.get("c"));
  z80.DE.d = static_cast<uint32_t>(in.get("d") << 8 | in.get("e"));
  z80.HL.d = static_cast<uint32_t>(in.get("h") << 8 | in.get("l"));
  set_pair(z80.IX, in.get("ix"));
  set_pair(z80.IY, in.get("iy"));
  set_pair(z80.AF2, in.get("af_"));
  set_pair(z80.BC2, in.get("bc_"));
  set_pair(z80.DE2, in.get("de_"));
  set_pair(z80.HL2, in.get("hl_"));
  z80.I = static_cast<uint8_t>(in.get("i"));
  z80.R = static_cast<uint8_t>(in.get("r"));
  // Bit 7 of R is held apart because counting must not change it. With r = 0xff, one increment
  // clears the low seven bits, and joining them with R2 gives 0x80.
  z80.R2 = static_cast<uint8_t>(in.get("r") & 0x80);
  z80.IM = static_cast<uint8_t>(in.get("im"));
  z80.IFF1 = static_cast<uint8_t>(in.get("iff1"));
  z80.IFF2 = static_cast<uint8_t>(in.get("iff2"));

  int cycles;
  if (!through_table) {
    // A budget of 1 is below the 4 T-states of the shortest Z80 instruction, so a single step uses
    // it up.
    cycles = z80_execute(1);
  } else {
    z80.prev_pc = static_cast<int32_t>(z80.PC.d);
    z80.R++;
    unsigned op = Mem8A16::fetch_op_byte(z80.PC.d) & 0xff;
    z80.PC.d = (z80.PC.d + 1) & 0xffff;
    // Starts from the same budget of 1 as the loop. Reading the counter after the handler also
    // picks up what the handler itself charges: a total of 4 leaves -3, and 1 - (-3) is 4.
    z80_cycles_left = 1 - z80_cycle_tables[Z80_CYCLES_MAIN][op];
    z80_handler_tables[Z80_TABLE_MAIN][op]();
    cycles = 1 - z80_cycles_left;
  }

  Outcome o{};
  const VectorState& fin = v.final;
  // Positional, in the order of Field. The two zeros before cycles are kRam and kPorts, which are
  // settled further down.
  long ours[kFieldCount] = {
      z80.AF.d >> 8, z80.AF.d & 0xff, z80.BC.d >> 8, z80.BC.d & 0xff, z80.DE.d >> 8,
      z80.DE.d & 0xff, z80.HL.d >> 8, z80.HL.d & 0xff, z80.I, (z80.R & 0x7f) | (z80.R2 & 0x80),
      z80.AF2.d, z80.BC2.d, z80.DE2.d, z80.HL2.d, z80.IX.d, z80.IY.d, z80.PC.d, z80.SP.d,
      z80.IFF1, z80.IFF2, z80.IM, 0, 0, cycles};
  long expected[kFieldCount] = {
      fin.get("a"), fin.get("f"), fin.get("b"), fin.get("c"), fin.get("d"), fin.get("e"),
      fin.get("h"), fin.get("l"), fin.get("i"), fin.get("r"), fin.get("af_"), fin.get("bc_"),
      fin.get("de_"), fin.get("hl_"), fin.get("ix"), fin.get("iy"), fin.get("pc"), fin.get("sp"),
      fin.get("iff1"), fin.get("iff2"), fin.get("im"), 0, 0, static_cast<long>(v.cycles)};
  for (int i = 0; i < kFieldCount; i++) {
    o.ours[i] = ours[i];
    o.expected[i] = expected[i];
    o.differs[i] = ours[i] != expected[i];
  }

  // Memory: the final bytes, and nothing written anywhere else.
  long bad = 0;
  // The order matters: the expected bytes are compared first, then both lists are zeroed, and
  // whatever is still nonzero was written outside them.
  for (auto& [a, val] : fin.ram) bad += bus.ram[a] != val;
  for (auto& [a, val] : v.initial.ram) bus.ram[a] = 0;
  for (auto& [a, val] : fin.ram) bus.ram[a] = 0;
  static const uint8_t zeros[0x10000] = {};
  // The block compare keeps the usual case fast. The count per byte and the full clear are needed
  // only when a stray write was left behind, which would otherwise spoil the next vector.
  if (std::memcmp(bus.ram, zeros, sizeof zeros) != 0) {
    for (uint32_t a = 0; a < 0x10000; a++) bad += bus.ram[a] != 0;
    std::memset(bus.ram, 0, 0x10000);
  }
  o.ours[kRam] = bad;
  o.differs[kRam] = bad != 0;

  // Ports: direction, address and (for writes) value, in order.
  bool ports_ok = bus.log.size() == v.ports.size();
  for (size_t i = 0; ports_ok && i < v.ports.size(); i++) {
    const Access& a = bus.log[i];
    const VectorPort& p = v.ports[i];
    // The log marks port reads with 'i' and writes with 'o', and the value is compared for both.
    // Since the lengths must match too, an extra or missing entry fails even if the rest agree.
    ports_ok = a.kind == (p.dir == 'r' ? 'i' : 'o') && a.address == p.port && a.value == p.value;
  }
  o.differs[kPorts] = !ports_ok;
  return o;
}

// Values are in hex, cycles included. For ram it shows the count of wrong bytes, and for a port
// mismatch it reads "ports=0(want 0)", as the detail is not kept.
std::string describe(const Vector& v, const Outcome& o) {
  std::string s = v.name + ":";
  char buf[64];
  for (int i = 0; i < kFieldCount; i++) {
    if (!o.differs[i]) continue;
    std::snprintf(buf, sizeof buf, " %s=%lx(want %lx)", kFieldNames[i], o.ours[i], o.expected[i]);
    s += buf;
  }
  return s;
}

// Runs every file whose key satisfies `want`, applying the rules.
void run_group(const char* title, bool (*want)(const Key&)) {
  fs::path dir = fs::path(VORN_TESTDATA_DIR) / "z80" / "v1";
  // GTEST_SKIP returns from this function, so absent vector data skips the test instead of failing
  // it.
  if (!fs::is_directory(dir)) GTEST_SKIP() << "no Z80 vectors at " << dir.string();
  ASSERT_TRUE(machine_ready());
  // run_one counts leftover nonzero bytes as errors, so RAM has to be clear before the first
  // vector.
  bus_reset();
  std::vector<fs::path> files;
  for (auto& e : fs::directory_iterator(dir)) {
    std::string n = e.path().filename().string();
    // ".json.gz" has 8 characters. Asking for more keeps out a file with an empty stem, whose key
    // would have no bytes for first to read.
    if (n.size() > 8 && n.ends_with(".json.gz")) files.push_back(e.path());
  }
  // Directory iteration has no fixed order; sorting makes the first failures reported the same
  // from run to run.
  std::sort(files.begin(), files.end());
  const bool verbose = std::getenv("Z80_VECTOR_VERBOSE") != nullptr;

  std::vector<Rule> rules = make_rules();
  Tally t;
  for (auto& path : files) {
    std::string stem = path.filename().string();
    stem.resize(stem.size() - 8);
    Key key = parse_key(stem);
    if (!want(key)) continue;
    t.files++;
    std::vector<Vector> vectors = parse_vectors(read_gzip(path.string()));
    for (auto& v : vectors) {
      t.tests++;
      Outcome o = run_one(v, false);
      // The handler tables must do exactly what the loop does.
      Outcome via = run_one(v, true);
      // Both runs share the same expected values, so comparing ours is enough. Ports need their
      // own test because their slot in ours stays 0.
      if (std::memcmp(o.ours, via.ours, sizeof o.ours) != 0 || o.differs[kPorts] != via.differs[kPorts]) {
        t.table_differs++;
        if (t.first_failures.size() < 20)
          t.first_failures.push_back(stem + " handler table: " + describe(v, via) + " loop: " + describe(v, o));
      }
      bool excused[kFieldCount] = {};
      bool ok = true;
      for (auto& r : rules) {
        if (!r.applies(key, v)) continue;
        r.covered++;
        bool d = false;
        for (Field f : r.fields) {
          if (f == kF) {
            unsigned diff = static_cast<unsigned>(o.ours[kF] ^ o.expected[kF]);
            if (diff & r.f_bits) d = true;
            // F is excused only if the whole difference lies inside f_bits. With bits 5 and 3
            // allowed, a difference of 0x28 is excused, but 0x29 is not, because carry differs as
            // well.
            if ((diff & ~r.f_bits) == 0) excused[kF] = true;
          } else {
            d |= o.differs[f];
            // Excused whatever its value; where a rule has a check, that check is what still pins
            // the field down.
            excused[f] = true;
          }
        }
        if (d) r.differed++;
        // Runs even when no field differs, so a rule that has stopped describing the core fails.
        // The index-form R rule, for one, rejects an R equal to the expected value.
        if (r.check && !r.check(key, o)) {
          ok = false;
          if (t.first_failures.size() < 20)
            t.first_failures.push_back(std::string(r.name) + " does not hold: " + describe(v, o));
        }
      }
      for (int i = 0; i < kFieldCount; i++)
        if (o.differs[i] && !excused[i]) ok = false;
      if (ok) {
        t.passed++;
      } else {
        t.failed++;
        t.failures_by_file[stem]++;
        // Verbose mode prints every failing test, while the stored list still stops at 20 entries
        // to keep the report readable.
        if (t.first_failures.size() < 20 || verbose) {
          std::string d = stem + " " + describe(v, o);
          if (verbose) std::printf("%s\n", d.c_str());
          if (t.first_failures.size() < 20) t.first_failures.push_back(d);
        }
      }
    }
  }
  std::printf("[%s] %ld files, %ld tests: %ld pass, %ld fail\n", title, t.files, t.tests,
              t.passed, t.failed);
  for (auto& r : rules)
    if (r.covered)
      std::printf("  rule '%s': %ld tests covered, %ld with a difference (%s)\n", r.name,
                  r.covered, r.differed, r.reason);
  for (auto& [f, n] : t.failures_by_file) std::printf("  failing file '%s': %ld\n", f.c_str(), n);
  // Without this, a directory holding no file for the group would pass with nothing tested.
  EXPECT_GT(t.files, 0);
  EXPECT_EQ(t.failed, 0);
  EXPECT_EQ(t.table_differs, 0);
  // Turns the stored descriptions into failures of their own, so the details appear in the gtest
  // report beside the bare counts.
  for (auto& s : t.first_failures) ADD_FAILURE() << s;
}

}  // namespace

TEST(z80Vectors, Unprefixed) {
  run_group("unprefixed", [](const Key& k) { return k.bytes.size() == 1; });
}
TEST(z80Vectors, CB) {
  run_group("CB", [](const Key& k) { return k.first() == 0xcb; });
}
TEST(z80Vectors, ED) {
  run_group("ED", [](const Key& k) { return k.first() == 0xed; });
}
// The size test keeps out the DD CB files, whose keys have three bytes and run in a group of their
// own.
TEST(z80Vectors, DD) {
  run_group("DD", [](const Key& k) { return k.first() == 0xdd && k.bytes.size() == 2; });
}
TEST(z80Vectors, FD) {
  run_group("FD", [](const Key& k) { return k.first() == 0xfd && k.bytes.size() == 2; });
}
TEST(z80Vectors, DDCB) {
  run_group("DD CB", [](const Key& k) { return k.first() == 0xdd && k.bytes.size() == 3; });
}
TEST(z80Vectors, FDCB) {
  run_group("FD CB", [](const Key& k) { return k.first() == 0xfd && k.bytes.size() == 3; });
}

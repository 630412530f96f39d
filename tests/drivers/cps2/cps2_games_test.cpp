#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "driver.h"
#include "drivers/cps2/cps2.h"
#include "drivers/cps2/cps2_games.h"
#include "inptport.h"
#include "input.h"
#include "region.h"
#include "romload.h"

namespace {

std::vector<const GameRecord*> records(const GameRecord* const* list) {
  std::vector<const GameRecord*> out;
  for (int i = 0; list[i] != nullptr; i++) out.push_back(list[i]);
  return out;
}

const GameRecord* find_record(const std::string& name) {
  for (const GameRecord* const* list : {cps2_game_records, cps2_unlisted_records})
    for (int i = 0; list[i] != nullptr; i++)
      if (name == list[i]->name) return list[i];
  return nullptr;
}

// ---------------------------------------------------------------- ROM tables

struct Entry {
  uint32_t kind;
  const char* name;
  uint32_t offset;
  uint32_t length;  // unpacked
  uint32_t flags;   // load flags (file entries), region flags (regions)
  uint32_t crc;     // region number for regions
};

bool operator==(const Entry& a, const Entry& b) {
  const bool names = (a.name == nullptr && b.name == nullptr) ||
                     (a.name != nullptr && b.name != nullptr && std::strcmp(a.name, b.name) == 0);
  return a.kind == b.kind && names && a.offset == b.offset && a.length == b.length && a.flags == b.flags &&
         a.crc == b.crc;
}
void PrintTo(const Entry& e, std::ostream* os) {
  *os << "{kind " << e.kind << ", " << (e.name ? e.name : "-") << std::hex << ", offset 0x" << e.offset
      << ", length 0x" << e.length << ", flags 0x" << e.flags << ", 0x" << e.crc << "}";
}

std::vector<Entry> entries(const RomModule* t) {
  std::vector<Entry> out;
  for (;; t++) {
    if (rom_is_region(t)) {
      out.push_back({t->kind, nullptr, 0, rom_region_length(t), rom_region_flags(t), rom_region_number(t)});
    } else if (rom_is_end(t)) {
      out.push_back({t->kind, nullptr, 0, 0, 0, 0});
      return out;
    } else {
      out.push_back({t->kind, t->name, t->offset, static_cast<uint32_t>(rom_entry_length(t)),
                     t->length & ~ROM_LENGTH_MASK, t->crc});
    }
  }
}

constexpr uint32_t kSwap = ROM_GROUPWORD | ROM_REVERSE;
constexpr uint32_t kInterleave64 = ROM_GROUPWORD | ROM_SKIP(6);

Entry region(uint32_t length, uint32_t number, uint32_t flags = 0) {
  return {ROMENTRY_REGION, nullptr, 0, length, flags, number};
}
Entry file(const char* name, uint32_t offset, uint32_t length, uint32_t crc, uint32_t flags) {
  return {ROMENTRY_FILE, name, offset, length, flags, crc};
}

TEST(Cps2RomTables, Ssf2EntryForEntry) {
  const GameRecord* ssf2 = find_record("ssf2");
  ASSERT_NE(ssf2, nullptr);
  const std::vector<Entry> want = {
      region(0x400000, REGION_CPU1),
      file("ssfu.03a", 0x000000, 0x80000, 0x72f29c33, kSwap),
      file("ssfu.04a", 0x080000, 0x80000, 0x935cea44, kSwap),
      file("ssfu.05", 0x100000, 0x80000, 0xa0acb28a, kSwap),
      file("ssfu.06", 0x180000, 0x80000, 0x47413dcf, kSwap),
      file("ssfu.07", 0x200000, 0x80000, 0xe6066077, kSwap),
      region(0x400000, REGION_USER1, 0x5),
      file("ssfux.03a", 0x000000, 0x80000, 0xec278279, kSwap),
      file("ssfux.04a", 0x080000, 0x80000, 0x6194d896, kSwap),
      file("ssfux.05", 0x100000, 0x80000, 0xaa4e1a28, kSwap),
      file("ssfux.06", 0x180000, 0x80000, 0x4f8aadd6, kSwap),
      file("ssfux.07", 0x200000, 0x80000, 0x8ba4f6e8, kSwap),
      region(0xc00000, REGION_GFX1),
      file("ssf.13", 0x000000, 0x200000, 0xcf94d275, kInterleave64),
      file("ssf.15", 0x000002, 0x200000, 0x5eb703af, kInterleave64),
      file("ssf.17", 0x000004, 0x200000, 0xffa60e0f, kInterleave64),
      file("ssf.19", 0x000006, 0x200000, 0x34e825c5, kInterleave64),
      file("ssf.14", 0x800000, 0x100000, 0xb7cc32e7, kInterleave64),
      file("ssf.16", 0x800002, 0x100000, 0x8376ad18, kInterleave64),
      file("ssf.18", 0x800004, 0x100000, 0xf5b1b336, kInterleave64),
      file("ssf.20", 0x800006, 0x100000, 0x459d5c6b, kInterleave64),
      region(0x50000, REGION_CPU2),
      file("ssf.01", 0x00000, 0x8000, 0xeb247e8c, 0),
      {ROMENTRY_CONTINUE, nullptr, 0x10000, 0x18000, ROM_INHERITFLAGS, 0},
      region(0x400000, REGION_SOUND1),
      file("ssf.q01", 0x000000, 0x80000, 0xa6f9da5c, 0),
      file("ssf.q02", 0x080000, 0x80000, 0x8c66ae26, 0),
      file("ssf.q03", 0x100000, 0x80000, 0x695cc2ca, 0),
      file("ssf.q04", 0x180000, 0x80000, 0x9d9ebe32, 0),
      file("ssf.q05", 0x200000, 0x80000, 0x4770e7b7, 0),
      file("ssf.q06", 0x280000, 0x80000, 0x4e79c951, 0),
      file("ssf.q07", 0x300000, 0x80000, 0xcdd14313, 0),
      file("ssf.q08", 0x380000, 0x80000, 0x6f5a088c, 0),
      {ROMENTRY_END, nullptr, 0, 0, 0, 0},
  };
  EXPECT_EQ(entries(ssf2->rom), want);
}

// ---------------------------------------------------------------- input sets

struct PortView {
  std::vector<InputPortDef> bits;  // the 16 bit entries, bit 0 first
  std::vector<InputPortDef> codes;  // code extensions, in order
};

// Splits a definition list into its ports; fails the test on a malformed list.
std::vector<PortView> ports_of(const InputPortDef* defs) {
  std::vector<PortView> ports;
  for (int i = 0;; i++) {
    const uint32_t code = defs[i].type & IPT_TYPE_MASK;
    if (defs[i].type == IPT_CODE_EXTENSION) {
      EXPECT_FALSE(ports.empty());
      if (!ports.empty()) ports.back().codes.push_back(defs[i]);
    } else if (code == IPT_END) {
      return ports;
    } else if (code == PORT_START) {
      ports.emplace_back();
    } else {
      EXPECT_FALSE(ports.empty());
      if (!ports.empty()) ports.back().bits.push_back(defs[i]);
    }
    if (i > 200) {
      ADD_FAILURE() << "no end entry";
      return ports;
    }
  }
}

TEST(Cps2InputSets, SystemPortOfEverySet) {
  const Cps2InputSet* sets[] = {&input_ports_ssf2, &input_ports_ecofghtr, &input_ports_ddtod,
                                &input_ports_avsp, &input_ports_cybotsj,  &input_ports_19xx,
                                &input_ports_qndream, &input_ports_batcirj, &input_ports_gwingj};
  for (const Cps2InputSet* set : sets) {
    const std::vector<PortView> ports = ports_of(set->data());
    ASSERT_EQ(ports.size(), 3u);
    for (const PortView& p : ports) {
      ASSERT_EQ(p.bits.size(), 16u);
      for (int bit = 0; bit < 16; bit++) {
        EXPECT_EQ(p.bits[bit].mask, 1u << bit);
        EXPECT_EQ(p.bits[bit].default_value, 1u << bit) << "active low";
        EXPECT_NE(p.bits[bit].type & IPT_TYPE_MASK, IPT_DIPSWITCH_NAME);
      }
    }
    EXPECT_TRUE(ports[0].codes.empty());
    EXPECT_TRUE(ports[1].codes.empty());
    const PortView& sys = ports[2];
    EXPECT_EQ(sys.bits[0].type, 0x80000000u);
    EXPECT_EQ(sys.bits[1].type, 0x30u);
    ASSERT_NE(sys.bits[1].name, nullptr);
    EXPECT_STREQ(sys.bits[1].name, "Service Mode");
    ASSERT_EQ(sys.codes.size(), 1u);
    EXPECT_EQ(sys.codes[0].mask, 0x2fu);
    EXPECT_EQ(sys.codes[0].default_value, CODE_NONE);
    EXPECT_EQ(sys.bits[2].type, static_cast<uint32_t>(IPT_SERVICE1));
    EXPECT_EQ(sys.bits[2].name, IP_NAME_DEFAULT);
    // The code extension follows the service switch directly.
    const InputPortDef* d = set->data();
    int service = -1;
    for (int i = 0; i < CPS2_INPUT_ENTRIES; i++)
      if (d[i].type == IPT_SERVICE) service = i;
    ASSERT_GE(service, 0);
    EXPECT_EQ(d[service + 1].type, IPT_CODE_EXTENSION);
  }
}

// ---------------------------------------------------------------- lists

TEST(Cps2Lists, FamilyListFollowsCps1InGameList) {
  const std::vector<const GameRecord*> listed = records(cps2_game_records);
  ASSERT_FALSE(listed.empty());
  EXPECT_STREQ(listed.front()->name, "ssf2");
  const std::vector<const GameRecord*> all = records(game_list);
  const size_t cps1 = records(cps1_game_records).size();
  ASSERT_GE(all.size(), cps1 + listed.size());
  for (size_t i = 0; i < listed.size(); i++) EXPECT_EQ(all[cps1 + i], listed[i]) << i;
}

}  // namespace

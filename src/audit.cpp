// ROM audit of one game's set.
#include "audit.h"

#include <cinttypes>
#include <new>
#include <vector>

#include "driver.h"
#include "osdepend.h"
#include "romload.h"

namespace {

// Backs the pointer that romset_audit hands out. Each later audit that gets as far as refilling it
// invalidates earlier pointers, and romset_is_missing runs such audits for clones.
std::vector<RomAuditEntry> audit_table;
std::vector<SampleAuditEntry> sample_table;

// Found in the game's set or, failing that, in a parent's set.  Records
// without a short name are passed over, as the loader does.
bool find_in_chain(const GameRecord* rec, const char* name, uint64_t* length, uint32_t* crc) {
  for (const GameRecord* r = rec; r; r = r->parent) {
    if (!r->name || !r->name[0]) continue;
    // The nearest set wins: a file in the game's own set hides one of the same name in a parent's,
    // even if its checksum is wrong.
    if (osd_rom_checksum(r->name, name, length, crc) == 0) return true;
  }
  return false;
}

// Own ROMs (CRC not in the parent's table) and how many of them are present.
void count_own(const GameRecord* rec, int entries, int* own, int* present) {
  *own = 0;
  *present = 0;
  // Reads the shared audit_table, so it must follow romset_audit for the same record, with the
  // count that returned.
  for (int i = 0; i < entries; ++i) {
    const RomAuditEntry& e = audit_table[static_cast<size_t>(i)];
    if (romset_has_crc(rec->parent, e.expected_crc)) continue;
    ++*own;
    // Damaged ROMs count as present, and so do absent ones with no known dump, since those carry
    // AUD_NOT_AVAILABLE instead.
    if (e.status != AUD_ROM_NOT_FOUND) ++*present;
  }
}

}  // namespace

// A null record yields 0, so for a game without a parent every ROM counts as its own.
int romset_has_crc(const GameRecord* record, uint32_t crc) {
  if (!record) return 0;
  for (const RomModule* region = romlist_region_start(record); region; region = romlist_region_advance(region))
    for (const RomModule* f = romlist_file_start(region); f; f = romlist_file_advance(f))
      if (f->crc == crc) return 1;
  return 0;
}

// Returns the number of entries, -1 when the game has no ROM list, or 0 when no set is found or
// memory runs out. Callers should read the table only for a positive count.
int romset_audit(int game, const RomAuditEntry** table) {
  const GameRecord* rec = game_list[game];
  *table = audit_table.data();
  if (!rec->rom) return -1;
  // A clone may be audited from its parent's set alone, unless that parent is flagged as not a
  // game.
  if (!osd_file_exists(rec->name, HOSTFILE_ROM)) {
    const GameRecord* parent = rec->parent;
    if (!parent || (parent->flags & GAME_FLAG_NOT_A_GAME) || !osd_file_exists(parent->name, HOSTFILE_ROM))
      return 0;
  }
  try {
    audit_table.clear();
    for (const RomModule* region = romlist_region_start(rec); region; region = romlist_region_advance(region)) {
      for (const RomModule* f = romlist_file_start(region); f; f = romlist_file_advance(f)) {
        RomAuditEntry e;
        e.name = f->name;
        e.expected_crc = e.found_crc = f->crc;
        e.expected_length = static_cast<int64_t>(romlist_file_length(f));
        uint64_t length = 0;
        if (!find_in_chain(rec, f->name, &length, &e.found_crc)) {
          // An expected CRC of 0 marks a ROM with no known good dump, so its absence is not held
          // against the set.
          e.status = e.expected_crc ? AUD_ROM_NOT_FOUND : AUD_NOT_AVAILABLE;
        } else {
          e.found_length = static_cast<int64_t>(length);
          // Length is judged first, so a file of the wrong size never reaches the CRC tests. The
          // zero test precedes the complement test, or an expected 0 with a found 0xffffffff would
          // count as a redump case. The complement marks a known bad dump: expected 0x12345678,
          // found 0xedcba987.
          if (e.found_length != e.expected_length)
            e.status = AUD_LENGTH_MISMATCH;
          else if (e.found_crc == e.expected_crc)
            e.status = AUD_ROM_GOOD;
          else if (e.expected_crc == 0)
            e.status = AUD_ROM_NOT_GOOD;
          else if (e.found_crc == ~e.expected_crc)
            e.status = AUD_ROM_NEED_REDUMP;
          else
            e.status = AUD_BAD_CHECKSUM;
        }
        audit_table.push_back(std::move(e));
      }
    }
  } catch (const std::bad_alloc&) {
    // A partial table would pass for a complete audit, so it is dropped and the set reported as
    // not found.
    audit_table.clear();
    *table = nullptr;
    return 0;
  }
  *table = audit_table.data();
  return static_cast<int>(audit_table.size());
}

int romset_verify_print(int game, AuditPrintFn print) {
  const RomAuditEntry* table;
  const int count = romset_audit(game, &table);
  if (count == 0) return AUD_NOTFOUND;
  // No ROM list means there is nothing to be wrong.
  if (count < 0) return AUD_CORRECT;
  const GameRecord* rec = game_list[game];
  if (rec->parent) {
    int own, present;
    count_own(rec, count, &own, &present);
    // A clone with none of its own ROMs is reported as absent before any line is printed, even if
    // the ROMs it shares with its parent are fine.
    if (own > 0 && present == 0) return AUD_CLONE_NOTFOUND;
  }
  int summary = 0;
  for (int i = 0; i < count; ++i) {
    const RomAuditEntry& e = table[i];
    // Statuses are gathered as bits, so the verdict below does not depend on the order of the
    // ROMs.
    summary |= e.status;
    const char* g = rec->name;
    const char* n = e.name.c_str();
    switch (e.status) {
      case AUD_ROM_NEED_REDUMP:
        print("%-8s: %-12s %7" PRId64 " bytes ROM NEEDS REDUMP\n", g, n, e.expected_length);
        break;
      case AUD_ROM_NOT_FOUND:
        print("%-8s: %-12s %7" PRId64 " bytes %08x NOT FOUND\n", g, n, e.expected_length, e.expected_crc);
        break;
      case AUD_NOT_AVAILABLE:
        print("%-8s: %-12s %7" PRId64 " bytes NOT FOUND - NO GOOD DUMP KNOWN\n", g, n, e.expected_length);
        break;
      case AUD_BAD_CHECKSUM:
        print("%-8s: %-12s %7" PRId64 " bytes %08x INCORRECT CHECKSUM: %08x\n", g, n, e.expected_length,
              e.expected_crc, e.found_crc);
        break;
      case AUD_LENGTH_MISMATCH:
        print("%-8s: %-12s %7" PRId64 " bytes %08x INCORRECT LENGTH: %8" PRId64 "\n", g, n, e.expected_length,
              e.expected_crc, e.found_length);
        break;
      case AUD_ROM_NOT_GOOD:
        print("%-8s: %-12s %7" PRId64 " bytes NO GOOD DUMP KNOWN\n", g, n, e.expected_length);
        break;
      default:
        break;
    }
  }
  // The worse group is tested first: one missing ROM and one needing a redump give AUD_INCORRECT,
  // not AUD_BEST_AVAILABLE.
  if (summary & (AUD_ROM_NOT_FOUND | AUD_BAD_CHECKSUM | AUD_LENGTH_MISMATCH)) return AUD_INCORRECT;
  if (summary & (AUD_ROM_NEED_REDUMP | AUD_NOT_AVAILABLE | AUD_ROM_NOT_GOOD)) return AUD_BEST_AVAILABLE;
  return AUD_CORRECT;
}

int romset_is_missing(int game) {
  const GameRecord* rec = game_list[game];
  // Without a parent the set's existence decides, which spares reading any checksums.
  if (!rec->parent) return osd_file_exists(rec->name, HOSTFILE_ROM) ? 0 : 1;
  const RomAuditEntry* table;
  const int count = romset_audit(game, &table);
  if (count == 0) return 1;
  if (count < 0) return 0;
  int own, present;
  count_own(rec, count, &own, &present);
  // A clone whose ROMs all occur in its parent has own = 0 and is not missing.
  return own > 0 && present == 0 ? 1 : 0;
}

// Reports no samples for any game, so sample_set_verify_print returns 0 without printing.
int sample_set_audit(int /*game*/, const SampleAuditEntry** table) {
  sample_table.clear();
  *table = sample_table.data();
  return 0;
}

int sample_set_verify_print(int game, AuditPrintFn print) {
  const SampleAuditEntry* table;
  const int count = sample_set_audit(game, &table);
  if (count < 0) return 1;
  if (count == 0) return 0;
  for (int i = 0; i < count; ++i) print("%-8s: %s NOT FOUND\n", game_list[game]->name, table[i].name.c_str());
  return 2;
}

// ROM audit: every file of a game's ROM table looked up by name or CRC-32 in
// the game's set and its parents' sets, with a status per file and a verdict
// per set.  Nothing is loaded; the file layer gives lengths and CRCs.
#pragma once

#include <cstdint>
#include <string>

struct GameRecord;

// RomAuditStatus: single bits, so that statuses OR into a summary.
constexpr int AUD_ROM_GOOD = 1;
constexpr int AUD_ROM_NEED_REDUMP = 2;
constexpr int AUD_ROM_NOT_FOUND = 4;
constexpr int AUD_NOT_AVAILABLE = 8;  // not found, no good dump known
constexpr int AUD_BAD_CHECKSUM = 16;
constexpr int AUD_LENGTH_MISMATCH = 64;
constexpr int AUD_ROM_NOT_GOOD = 128;  // found, no good dump known

// Verdicts of romset_verify_print.
constexpr int AUD_CORRECT = 0;
constexpr int AUD_NOTFOUND = 1;
constexpr int AUD_INCORRECT = 2;
constexpr int AUD_CLONE_NOTFOUND = 3;
constexpr int AUD_BEST_AVAILABLE = 4;

struct RomAuditEntry {
  std::string name;
  int64_t expected_length = 0;
  int64_t found_length = 0;
  uint32_t expected_crc = 0;
  uint32_t found_crc = 0;
  int status = 0;
};

using AuditPrintFn = int (*)(const char* format, ...);

// Audits game (an index in game_list); *table is valid until the next audit.
// The number of entries, 0 when the set is absent, -1 without a ROM table.
int romset_audit(int game, const RomAuditEntry** table);
int romset_verify_print(int game, AuditPrintFn print);
int romset_is_missing(int game);
int romset_has_crc(const GameRecord* record, uint32_t crc);

// Sample sets: no game of this build has sample entries.
struct SampleAuditEntry {
  std::string name;
  int exists = 0;
};
int sample_set_audit(int game, const SampleAuditEntry** table);
int sample_set_verify_print(int game, AuditPrintFn print);

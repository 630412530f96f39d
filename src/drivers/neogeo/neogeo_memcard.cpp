// Neo-Geo backup RAM, memory card and NVRAM handler.
#include "drivers/neogeo/neogeo_memcard.h"

#include <cstdio>
#include <cstring>

#include "cpuintrf.h"
#include "osdepend.h"
#include "userfile.h"

// Serves the 68000's reads and writes of backup RAM and the memory card from two buffers in
// memory, and moves those buffers to and from files. At start neo_nvram fills the backup RAM and
// then loads the current card; at stop it writes both back. Card handlers touch only the buffer,
// so changes reach the card file when neo_memcard_save runs, from neo_nvram or an eject.
// neo_memcard_init must run before the starting neo_nvram, since it clears the buffer and picks
// the card to load.
uint8_t* neo_sram = nullptr;
int32_t neo_sram_locked = 0;
NeoMemcardState neo_memcard;

namespace {

// The card whose file is there but could not be read: it is never saved
// over (-1: none).
int kept_card = -1;

uint16_t* sram_words() { return reinterpret_cast<uint16_t*>(neo_sram); }
constexpr uint32_t kSramWords = NEO_SRAM_SIZE / 2;

struct CardName {
  char text[24];
};
CardName card_name(int n) {
  CardName name{};
  // Pads to three digits, so card 7 gives MEMCARD.007; 24 bytes hold the name for any int.
  std::snprintf(name.text, sizeof name.text, "MEMCARD.%03d", n);
  return name;
}

}  // namespace

uint16_t neo_sram_16_r(uint32_t offset, uint16_t) {
  if (neo_sram == nullptr || offset >= kSramWords) return 0xffff;
  return sram_words()[offset];
}

void neo_sram_16_w(uint32_t offset, uint16_t data, uint16_t mem_mask) {
  if (neo_sram_locked) {
    errorlog_printf("PC %06x: warning: write %02x to SRAM %04x while it was protected\n", activecpu_get_pc_byte(),
                    data, offset * 2);
    return;
  }
  if (neo_sram == nullptr || offset >= kSramWords) return;
  uint16_t& word = sram_words()[offset];
  // Set bits of mem_mask keep the old word. With mask 0xff00, data 0x0012 over 0xabcd leaves
  // 0xab12.
  word = static_cast<uint16_t>((word & mem_mask) | (data & ~mem_mask));
}

void neo_sram_lock_16_w(uint32_t, uint16_t, uint16_t) { neo_sram_locked = 1; }
void neo_sram_unlock_16_w(uint32_t, uint16_t, uint16_t) { neo_sram_locked = 0; }

uint16_t neo_memcard_16_r(uint32_t offset, uint16_t) {
  if (!neo_memcard.inserted || offset >= NEO_MEMCARD_SIZE) return 0xffff;
  // Each word offset holds one card byte, with the high byte reading as 0xff: a stored 0x5a reads
  // as 0xff5a.
  return static_cast<uint16_t>(0xff00 | neo_memcard.data[offset]);
}

void neo_memcard_16_w(uint32_t offset, uint16_t data, uint16_t mem_mask) {
  // The card sits on the low byte lane: only byte writes to odd addresses reach it.
  if ((mem_mask & 0xff00) == 0 || !neo_memcard.inserted || offset >= NEO_MEMCARD_SIZE) return;
  neo_memcard.data[offset] = static_cast<uint8_t>(data & 0xff);
}

int neo_memcard_load(int n) {
  const CardName name = card_name(n);
  bool keep = false;
  FakeFileHandle* f = user_file_open_read(nullptr, name.text, HOSTFILE_MEMCARD, &keep);
  if (f == nullptr) {
    if (keep) kept_card = n;
    return 0;
  }
  const int64_t got = osd_file_read(f, neo_memcard.data.data(), NEO_MEMCARD_SIZE);
  user_file_close_read(f, &keep);
  if (keep) {
    kept_card = n;
    return 0;
  }
  // A full or short read both count as working, so saving this card is allowed again.
  if (kept_card == n) kept_card = -1;
  if (got < static_cast<int64_t>(NEO_MEMCARD_SIZE))
    errorlog_printf("memory card %s holds %lld of %d bytes; the rest is kept\n", name.text,
                    static_cast<long long>(got < 0 ? 0 : got), static_cast<int>(NEO_MEMCARD_SIZE));
  return 1;
}

void neo_memcard_save() {
  if (neo_memcard.card_number == -1 || neo_memcard.card_number == kept_card) return;
  const CardName name = card_name(neo_memcard.card_number);
  FakeFileHandle* f = user_file_open_write(nullptr, name.text, HOSTFILE_MEMCARD, name.text);
  if (f == nullptr) return;
  osd_file_write(f, neo_memcard.data.data(), NEO_MEMCARD_SIZE);
  user_file_close_write(f, name.text);
}

void neo_memcard_eject() {
  if (neo_memcard.card_number == -1) return;
  // Must come before the clearing below: the save takes both the buffer and card_number, and would
  // otherwise write zeros or nothing.
  neo_memcard_save();
  neo_memcard.data.fill(0);
  neo_memcard.inserted = 0;
  neo_memcard.card_number = -1;
}

int neo_memcard_create(int n) {
  const CardName name = card_name(n);
  // An existing card is kept, whether it can be read or not.
  bool unreadable = false;
  // Opened only to learn whether the file exists; nothing is read from it.
  if (FakeFileHandle* existing = user_file_open_read(nullptr, name.text, HOSTFILE_MEMCARD, &unreadable)) {
    osd_file_close(existing);
    return 0;
  }
  if (unreadable) return 0;
  FakeFileHandle* f = user_file_open_write(nullptr, name.text, HOSTFILE_MEMCARD, name.text);
  if (f == nullptr) return 0;
  static const std::array<uint8_t, NEO_MEMCARD_SIZE> zeros{};
  osd_file_write(f, zeros.data(), NEO_MEMCARD_SIZE);
  // The new card is neither loaded nor selected here; the result follows the close.
  return user_file_close_write(f, name.text) ? 1 : 0;
}

void neo_memcard_init() {
  kept_card = -1;
  neo_memcard.data.fill(0);
  neo_memcard.inserted = 0;
  // Card 0 is selected though not inserted, so its data can be loaded while the 68000 still reads
  // 0xffff.
  neo_memcard.card_number = 0;
}

void neo_nvram(FakeFileHandle* file, int write) {
  if (write) {
    if (neo_sram != nullptr && file != nullptr) osd_file_write_swap(file, neo_sram, NEO_NVRAM_FILE_SIZE);
    neo_memcard_save();
    return;
  }
  if (neo_sram != nullptr) {
    if (file != nullptr) {
      const int64_t got = osd_file_read_swap(file, neo_sram, NEO_NVRAM_FILE_SIZE);
      if (got < static_cast<int64_t>(NEO_NVRAM_FILE_SIZE))
        errorlog_printf("NVRAM file holds %lld of %d bytes; the rest of the backup RAM is kept\n",
                        static_cast<long long>(got < 0 ? 0 : got), static_cast<int>(NEO_NVRAM_FILE_SIZE));
    } else {
      // Without a file all 64 KB are cleared, not just the 8 KB that the file covers.
      std::memset(neo_sram, 0, NEO_SRAM_SIZE);
    }
  }
  neo_memcard_load(neo_memcard.card_number);
}

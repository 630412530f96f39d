// The split of a whole-machine run by part, taken by sampling so that it
// costs the run almost nothing: a timer interrupts the run kSampleHz times a
// second and counts the sample for the part it lands in.  The part is the
// one of the function the program counter is in, when that function belongs
// to a sound chip or to the mixer (found by the source file or the name of
// the function in the program's own symbol table); otherwise the part the
// run last marked (a CPU's execute call, the screen update, the host frame
// update) or, outside them, scheduling and the rest.  Marking a part is two
// stores, no clock read.
#pragma once

#include <elf.h>
#include <signal.h>
#include <time.h>
#include <ucontext.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" inline void vorn_split_anchor() {}

namespace runsplit {

enum Part {
  kM68000,
  kZ80,
  kYm2151,
  kOkim6295,
  kQSound,
  kYm2610Fm,
  kSsg,
  kAdpcmA,
  kDeltaT,
  kMixing,
  kScreen,
  kHost,
  kScheduling,
  kParts
};
inline const char* const kPartNames[kParts] = {
    "68000_us",  "z80_us", "ym2151_us", "okim6295_us",      "qsound_us",         "ym2610_fm_us",      "ssg_us",
    "adpcma_us", "deltat_us", "mixing_us", "screen_update_us", "host_frame_blit_us", "scheduling_rest_us"};

constexpr int kSampleHz = 1000;  // a signal costs a few microseconds: about 0.6% at this rate

inline volatile sig_atomic_t marked = kScheduling;
inline volatile uint64_t samples[kParts];

// Runs f with part P marked, the outer mark restored after.
template <int P, typename F>
auto in_part(F&& f) {
  const sig_atomic_t outer = marked;
  marked = P;
  auto r = f();
  marked = outer;
  return r;
}

struct Range {
  uintptr_t lo, hi;
  int part;
};
inline std::vector<Range> code_parts;

// The sound part of a source file or function name; -1 for none.
inline int part_of_name(std::string name) {
  for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
  static const std::pair<const char*, int> keys[] = {
      {"ym2151", kYm2151}, {"okim6295", kOkim6295}, {"adpcma", kAdpcmA}, {"adpcm", kOkim6295},
      {"qsound", kQSound}, {"deltat", kDeltaT},     {"ay8910", kSsg},     {"ym2610", kYm2610Fm},
      {"fm_tables", kYm2610Fm}, {"mixer", kMixing}, {"sndmix", kMixing},  {"filter.cpp", kMixing},
      {"streams", kMixing},     {"sndstream", kMixing}};
  for (const auto& [key, part] : keys)
    if (name.find(key) != std::string::npos) return part;
  return -1;
}

// Reads the function symbols of the running program: a local one takes the
// part of the source file before it in the table, a global one that of its
// name.
inline void load_code_parts() {
  if (!code_parts.empty()) return;
  std::ifstream f("/proc/self/exe", std::ios::binary);
  const std::vector<char> image((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  if (image.size() < sizeof(Elf64_Ehdr)) return;
  Elf64_Ehdr eh;
  std::memcpy(&eh, image.data(), sizeof eh);
  if (std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0 || eh.e_ident[EI_CLASS] != ELFCLASS64) return;
  if (eh.e_shoff + size_t(eh.e_shnum) * sizeof(Elf64_Shdr) > image.size()) return;
  std::vector<Elf64_Shdr> sections(eh.e_shnum);
  std::memcpy(sections.data(), image.data() + eh.e_shoff, sections.size() * sizeof(Elf64_Shdr));
  for (const Elf64_Shdr& sh : sections) {
    if (sh.sh_type != SHT_SYMTAB || sh.sh_link >= sections.size()) continue;
    const Elf64_Shdr& strings = sections[sh.sh_link];
    if (sh.sh_offset + sh.sh_size > image.size() || strings.sh_offset + strings.sh_size > image.size()) return;
    const size_t count = sh.sh_size / sizeof(Elf64_Sym);
    auto name_of = [&](const Elf64_Sym& s) {
      return s.st_name < strings.sh_size ? std::string(image.data() + strings.sh_offset + s.st_name) : std::string();
    };
    uintptr_t base = 0;
    std::vector<Range> found;
    int file_part = -1;
    for (size_t i = 0; i < count; i++) {
      Elf64_Sym s;
      std::memcpy(&s, image.data() + sh.sh_offset + i * sizeof s, sizeof s);
      const int type = ELF64_ST_TYPE(s.st_info);
      if (type == STT_FILE) file_part = part_of_name(name_of(s));
      if (type != STT_FUNC || s.st_value == 0) continue;
      const std::string name = name_of(s);
      if (name == "vorn_split_anchor") base = reinterpret_cast<uintptr_t>(&vorn_split_anchor) - s.st_value;
      const int part = ELF64_ST_BIND(s.st_info) == STB_LOCAL ? file_part : part_of_name(name);
      if (part >= 0 && s.st_size > 0) found.push_back({uintptr_t(s.st_value), uintptr_t(s.st_value + s.st_size), part});
    }
    for (Range& r : found) {
      r.lo += base;
      r.hi += base;
    }
    std::sort(found.begin(), found.end(), [](const Range& a, const Range& b) { return a.lo < b.lo; });
    code_parts = std::move(found);
    return;
  }
}

inline int part_at(uintptr_t pc) {
  auto it = std::upper_bound(code_parts.begin(), code_parts.end(), pc,
                             [](uintptr_t v, const Range& r) { return v < r.lo; });
  if (it == code_parts.begin()) return -1;
  --it;
  return pc < it->hi ? it->part : -1;
}

inline void on_sample(int, siginfo_t*, void* context) {
  int part = -1;
#if defined(__x86_64__)
  part = part_at(uintptr_t(static_cast<ucontext_t*>(context)->uc_mcontext.gregs[REG_RIP]));
#else
  (void)context;
#endif
  samples[part >= 0 ? part : marked] = samples[part >= 0 ? part : marked] + 1;
}

// Samples while it lives.
class Sampler {
 public:
  Sampler() {
    load_code_parts();
    for (auto& s : samples) s = 0;
    struct sigaction sa {};
    sa.sa_sigaction = on_sample;
    sa.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGPROF, &sa, &old_);
    sigevent ev{};
    ev.sigev_notify = SIGEV_SIGNAL;
    ev.sigev_signo = SIGPROF;
    if (timer_create(CLOCK_MONOTONIC, &ev, &timer_) != 0) return;
    armed_ = true;
    const long period = 1000000000L / kSampleHz;
    const itimerspec every{{0, period}, {0, period}};
    timer_settime(timer_, 0, &every, nullptr);
  }
  ~Sampler() {
    if (armed_) timer_delete(timer_);
    sigaction(SIGPROF, &old_, nullptr);
  }
  Sampler(const Sampler&) = delete;
  Sampler& operator=(const Sampler&) = delete;

 private:
  timer_t timer_{};
  bool armed_ = false;
  struct sigaction old_ {};
};

}  // namespace runsplit

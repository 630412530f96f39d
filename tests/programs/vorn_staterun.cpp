// One half of a save-and-resume pair on a synthetic set, run as a process of
// its own so that nothing but the state file carries over between the halves.
//
//   vorn_staterun <game> save <N> <M> <outdir>
//     runs N frames, saves a state through the scheduler's save request
//     (<outdir>/start.sta), runs M more frames and saves again (<outdir>/end.sta);
//   vorn_staterun <game> load <state file> <M> <outdir>
//     loads the state through the load request after the first frame, runs
//     M frames and saves (<outdir>/end.sta).
//
// Both write the M frames that follow the saved (or loaded) point: every
// frame's snapshot as RGB bytes (<outdir>/frames.rgb) and the samples the
// host was handed (<outdir>/audio.pcm, 16-bit native order), and the layout
// of the state file, one item a line: offset, size, module/instance/name
// (<outdir>/items.txt).
//
// A save may be made "--later <microseconds>" after the end of frame N, from
// a timer of its own, so that the state holds a frame in progress.
//
// A load may name items (module/instance/name) to leave out with
// "--unsaved <item>": their data is scattered into a scratch buffer, so the
// machine keeps its fresh values as if the item were not registered; this
// shows which items a resume needs.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common.h"
#include "cpuexec.h"
#include "drivers/neogeo/neogeo_calendar.h"
#include "state.h"
#include "support/libpng_read.h"
#include "support/synthetic_sets.h"

namespace fs = std::filesystem;

namespace {

// The Neo-Geo calendar starts from one fixed local time, so that two runs
// saved at the same point agree.
bool fixed_local_time(std::tm* out) {
  *out = std::tm{};
  out->tm_year = 126;
  out->tm_mon = 11;
  out->tm_mday = 27;
  out->tm_hour = 12;
  out->tm_wday = 0;
  return true;
}

int usage() {
  std::fprintf(stderr,
               "usage: vorn_staterun <game> save <frames> <frames after> <outdir> [--later <microseconds>]\n"
               "       vorn_staterun <game> load <state file> <frames after> <outdir> [--unsaved <item>]...\n");
  return 2;
}

// Points the named item at scratch memory of its size; false when the
// registry has no such item.
bool leave_out(const std::string& item, std::vector<std::vector<uint8_t>>& scratch) {
  const size_t a = item.find('/'), b = item.find('/', a == std::string::npos ? a : a + 1);
  if (a == std::string::npos || b == std::string::npos) return false;
  auto& modules = state_save_registry().modules;
  const auto m = modules.find(item.substr(0, a));
  const int instance = std::atoi(item.substr(a + 1, b - a - 1).c_str());
  if (m == modules.end() || instance < 0 || instance >= STATE_SAVE_INSTANCES) return false;
  const auto e = m->second.instances[instance].find(item.substr(b + 1));
  if (e == m->second.instances[instance].end()) return false;
  scratch.emplace_back(size_t(state_save_element_size(e->second.type)) * size_t(e->second.count));
  e->second.data = scratch.back().data();
  e->second.resolve = nullptr;
  return true;
}

// The file layout of the registry as it stands: offset size module/instance/name.
std::string item_layout() {
  std::string out;
  int offset = STATE_FILE_HEADER_SIZE;
  for (const auto& [module, m] : state_save_registry().modules)
    for (int i = 0; i < STATE_SAVE_INSTANCES; i++)
      for (const auto& [name, e] : m.instances[i]) {
        const int size = state_save_element_size(e.type) * e.count;
        out += std::to_string(offset) + " " + std::to_string(size) + " " + module + "/" + std::to_string(i) + "/" +
               name + "\n";
        offset += size;
      }
  return out;
}

void request_save(int) { machine_request_state(STATE_REQUEST_SAVE, '1'); }

bool write_bytes(const fs::path& path, const void* data, size_t size) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(static_cast<const char*>(data), std::streamsize(size));
  return bool(f);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6) return usage();
  const std::string game = argv[1], mode = argv[2];
  const bool saving = mode == "save";
  if (!saving && mode != "load") return usage();
  std::vector<std::string> unsaved;
  int later_us = 0;
  for (int i = 6; i < argc; i += 2) {
    if (i + 1 >= argc) return usage();
    if (!saving && std::strcmp(argv[i], "--unsaved") == 0) {
      unsaved.emplace_back(argv[i + 1]);
    } else if (saving && std::strcmp(argv[i], "--later") == 0) {
      later_us = std::atoi(argv[i + 1]);
      if (later_us < 1 || later_us > 16000) return usage();  // within the next frame
    } else {
      return usage();
    }
  }
  const int after = std::atoi(argv[4]);
  const fs::path outdir = fs::absolute(argv[5]);
  const fs::path state_in = saving ? fs::path() : fs::absolute(argv[3]);
  // Frame at whose end the state is saved or loaded (1-based).
  const int at = saving ? std::atoi(argv[3]) : 1;
  if (at < 1 || after < 1 || at > 100000 || after > 100000) return usage();

  neo_calendar_local_time = fixed_local_time;
  vorn_test::SyntheticSetRun run(game.c_str());
  if (!run.available()) {
    std::fprintf(stderr, "%s\n", run.why().c_str());
    return 3;
  }
  // The host asks the same count every frame: its own carried fraction is
  // the platform's, not the machine's, and no state holds it.
  run.host.set_samples_per_frame(735);
  const fs::path sta = run.path("STA");
  fs::create_directories(sta);
  fs::create_directories(outdir);
  const fs::path slot1 = sta / (game + "-1.sta"), slot2 = sta / (game + "-2.sta");
  if (!saving) {
    std::error_code ec;
    fs::copy_file(state_in, slot1, fs::copy_options::overwrite_existing, ec);
    if (ec) {
      std::fprintf(stderr, "cannot copy %s: %s\n", argv[3], ec.message().c_str());
      return 3;
    }
  }

  std::vector<uint8_t> frames;
  size_t audio_from = 0, audio_to = 0;
  bool shots_ok = true;
  std::string layout;
  std::vector<std::vector<uint8_t>> scratch;
  bool setup_failed = false;
  int frame = 0;
  run.host.on_frame([&] {
    frame++;
    if (frame > at && frame <= at + after) {
      snapshot_save_next(run.host.last_bitmap());
      const vorn_test::RgbImage png = vorn_test::libpng_read_rgb(run.path("SNAP/" + game + ".png"));
      if (!png.error.empty()) shots_ok = false;
      frames.insert(frames.end(), png.rgb.begin(), png.rgb.end());
      fs::remove(run.path("SNAP/" + game + ".png"));
    }
    if (frame == at) {
      layout = item_layout();
      for (const std::string& item : unsaved)
        if (!leave_out(item, scratch)) {
          std::fprintf(stderr, "no state item %s\n", item.c_str());
          setup_failed = true;
        }
      if (later_us > 0) {
        if (timer_add_oneshot(later_us * 1e-6, 0, request_save) == nullptr) setup_failed = true;
      } else {
        machine_request_state(saving ? STATE_REQUEST_SAVE : STATE_REQUEST_LOAD, '1');
      }
      audio_from = run.host.samples().size();
    } else if (frame == at + after) {
      machine_request_state(STATE_REQUEST_SAVE, '2');
      audio_to = run.host.samples().size();
    }
  });
  const int result = run.run(at + after + 1);
  if (result != 0) {
    std::fprintf(stderr, "the run failed (%d):\n%s\n", result, run.out().c_str());
    return 1;
  }
  if (setup_failed) return 3;
  if (!shots_ok) {
    std::fprintf(stderr, "a snapshot could not be read\n");
    return 1;
  }
  const std::vector<int16_t>& samples = run.host.samples();
  if (!write_bytes(outdir / "frames.rgb", frames.data(), frames.size()) ||
      !write_bytes(outdir / "items.txt", layout.data(), layout.size()) ||
      !write_bytes(outdir / "audio.pcm", samples.data() + audio_from, (audio_to - audio_from) * sizeof(int16_t)))
    return 1;
  std::error_code ec;
  if (saving) fs::copy_file(slot1, outdir / "start.sta", fs::copy_options::overwrite_existing, ec);
  if (!ec) fs::copy_file(slot2, outdir / "end.sta", fs::copy_options::overwrite_existing, ec);
  if (ec) {
    std::fprintf(stderr, "no state file: %s\n", ec.message().c_str());
    return 1;
  }
  return 0;
}

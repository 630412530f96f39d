#include "main.h"

#include <allegro.h>

#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

#include "config.h"
#include "config_file.h"
#include "cpuintrf.h"
#include "driver.h"
#include "machine.h"
#include "osdepend.h"
#include "fileio.h"
#include "fronthlp.h"
#include "platform/x_display.h"
#include "romload.h"

// ---- diagnostic log

namespace {
std::FILE* errorlog;
void (*errorlog_hook)(const char*);
}  // namespace

void errorlog_printf(const char* format, ...) {
  if (errorlog == nullptr && errorlog_hook == nullptr) return;
  va_list args;
  if (errorlog != nullptr) {
    va_start(args, format);
    std::vfprintf(errorlog, format, args);
    va_end(args);
  }
  if (errorlog_hook != nullptr) {
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n >= 0) {
      std::vector<char> text(static_cast<size_t>(n) + 1);
      std::vsnprintf(text.data(), text.size(), format, args);
      errorlog_hook(text.data());
    }
    va_end(args);
  }
}

void errorlog_open() {
  errorlog_close();
  // A regular file only: a FIFO or device in its place would block or eat the log.
  std::string problem;
  errorlog = osd_create_regular_file("error.log", false, &problem);
  if (errorlog == nullptr) std::fprintf(stderr, "%s; nothing is logged\n", problem.c_str());
}

void errorlog_close() {
  if (errorlog != nullptr) std::fclose(errorlog);
  errorlog = nullptr;
}

void errorlog_flush() {
  if (errorlog != nullptr) std::fflush(errorlog);
}

bool errorlog_is_open() { return errorlog != nullptr; }

void errorlog_set_hook(void (*hook)(const char*)) { errorlog_hook = hook; }

// ---- host start and stop

namespace {
bool host_sound_started;
bool host_input_started;
}  // namespace

int osd_host_start() {
  if (osd_sound_init() != 0) return 1;
  host_sound_started = true;
  osd_input_init();
  host_input_started = true;
  return 0;
}

void osd_host_stop() {
  if (host_sound_started) osd_sound_close();
  host_sound_started = false;
  if (host_input_started) osd_input_close();
  host_input_started = false;
}

// ---- signals

volatile std::sig_atomic_t osd_quit_requested;

namespace {

volatile std::sig_atomic_t run_loop_active;
volatile std::sig_atomic_t session_started;  // the run loop was entered
volatile std::sig_atomic_t blocking_wait_depth;
volatile std::sig_atomic_t pending_signal;

// HUP (the terminal closed) ends the run as INT and TERM do.
constexpr int kFatalSignals[] = {SIGABRT, SIGFPE, SIGILL, SIGSEGV, SIGTERM, SIGINT, SIGQUIT, SIGHUP};

void reraise(int sig) {
  osd_terminal_restore();
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

// The CPUs' states on standard output through write(): the texts are
// formatted into static buffers, no stream or lock is touched.
void write_cpu_states() {
  for (int cpu = 0; cpu < cpu_count; cpu++) {
    const char* text = cpunum_dump_state(cpu);
    for (size_t n = std::strlen(text); n > 0;) {
      const ssize_t w = write(STDOUT_FILENO, text, n);
      if (w <= 0) break;
      text += w;
      n -= static_cast<size_t>(w);
    }
    if (write(STDOUT_FILENO, "\n", 1) < 0) break;
  }
}

void fatal_signal_handler(int sig) {
  if (sig == SIGINT || sig == SIGTERM || sig == SIGHUP) {
    // Inside the run loop the game ends at the next frame, so NVRAM, cfg and
    // high scores are saved; a second signal takes the immediate path.
    if (run_loop_active && blocking_wait_depth == 0 && pending_signal == 0) {
      pending_signal = sig;
      osd_quit_requested = 1;
      return;
    }
    // The immediate path does only what is safe in a handler: the main
    // thread may be inside the library or X holding their locks, so neither
    // is called (the window and the sound device go with the process).
    // Before the run loop there is nothing of the session to save.
    if (sig == SIGINT) write_cpu_states();
    reraise(sig);
    return;
  }
  // Crashes and QUIT: nothing that could fault again, straight to the default.
  reraise(sig);
}

}  // namespace

void install_fatal_signal_handlers() {
  for (int sig : kFatalSignals) std::signal(sig, fatal_signal_handler);
}

void (*osd_run_loop_enter_hook)();

void osd_run_loop_enter() {
  session_started = 1;
  run_loop_active = 1;
  if (osd_run_loop_enter_hook != nullptr) osd_run_loop_enter_hook();
}

void osd_run_loop_leave() {
  run_loop_active = 0;
  if (pending_signal == SIGINT) cpu_print_all_states();
}

void osd_blocking_wait_enter() { blocking_wait_depth = blocking_wait_depth + 1; }
void osd_blocking_wait_leave() {
  if (blocking_wait_depth > 0) blocking_wait_depth = blocking_wait_depth - 1;
}

int osd_pending_signal() { return pending_signal; }

// ---- the X server going away

namespace {

volatile std::sig_atomic_t x_lost;

constexpr char kXLostText[] = "Lost the connection to the X display.\n";

// Runs on whichever thread met the loss: flags, or the end at once.  Once
// the run loop was entered the game ends as on a signal, so NVRAM, memory
// card, cfg and high scores are saved; before it there is nothing to save.
void x_connection_lost() {
  if (!session_started) {
    if (write(STDERR_FILENO, kXLostText, sizeof kXLostText - 1) < 0) _exit(1);
    _exit(1);
  }
  x_lost = 1;
  osd_quit_requested = 1;
}

}  // namespace

void osd_raise_pending_signal() {
  const int sig = pending_signal;
  if (sig == 0) return;
  std::fflush(stdout);
  reraise(sig);
}

// ---- a key from the terminal

namespace {
termios terminal_saved;
volatile std::sig_atomic_t terminal_raw;
}  // namespace

void osd_terminal_restore() {
  if (terminal_raw) {
    tcsetattr(STDIN_FILENO, TCSANOW, &terminal_saved);
    terminal_raw = 0;
  }
}

int osd_terminal_key_wait() {
  if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &terminal_saved) != 0) return -1;
  // One byte as typed: no line editing, no echo, Ctrl+C as the byte 3.
  termios raw = terminal_saved;
  raw.c_lflag &= ~(ICANON | ECHO | ISIG | IEXTEN);
  raw.c_iflag &= ~(IXON | ICRNL);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  terminal_raw = 1;
  if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0) {
    terminal_raw = 0;
    return -1;
  }
  osd_blocking_wait_enter();
  unsigned char c = 0;
  ssize_t n;
  do n = read(STDIN_FILENO, &c, 1);
  while (n < 0 && errno == EINTR);
  osd_blocking_wait_leave();
  osd_terminal_restore();
  if (n != 1) return -1;
  return c == 3 ? 1 : 0;
}

// ---- game choice

int fuzzy_name_score(const char* typed, const char* description) {
  int score = 0;
  bool last_matched = true;
  const char* t = typed;
  const char* d = description;
  while (*t != '\0') {
    if (*d == '\0') {
      score += static_cast<int>(std::strlen(t));
      break;
    }
    const unsigned char tc = static_cast<unsigned char>(*t);
    const unsigned char dc = static_cast<unsigned char>(*d);
    const bool match = tc == dc || (tc >= 'a' && tc <= 'z' && dc == tc - 'a' + 'A') ||
                       (tc >= 'A' && tc <= 'Z' && dc == tc - 'A' + 'a');
    if (match) t++;
    if (match != last_matched) {
      if (last_matched) score++;
      last_matched = match;
    }
    d++;
  }
  return score;
}

int game_from_playback_header(const uint8_t* bytes, size_t n, bool* has_header) {
  if (n > 32) n = 32;
  const bool alnum = n > 0 && ((bytes[0] >= 'a' && bytes[0] <= 'z') || (bytes[0] >= 'A' && bytes[0] <= 'Z') ||
                               (bytes[0] >= '0' && bytes[0] <= '9'));
  *has_header = alnum;
  if (!alnum) return -1;
  size_t len = 0;
  while (len < n && bytes[len] != 0) len++;
  for (int i = 0; game_list[i] != nullptr; i++) {
    const char* name = game_list[i]->name;
    if (std::strlen(name) == len && std::memcmp(name, bytes, len) == 0) return i;
  }
  return -1;
}

int game_from_playback_file(FakeFileHandle* file) {
  uint8_t header[32] = {};
  const int64_t n = osd_file_read(file, header, sizeof header);
  bool has_header = false;
  const int game = game_from_playback_header(header, n > 0 ? static_cast<size_t>(n) : 0, &has_header);
  if (!has_header) osd_file_seek(file, 0, SEEK_SET);
  return game;
}

GameArgument split_game_argument(const std::string& argument) {
  GameArgument out;
  const size_t sep = argument.find_last_of("\\/");
  if (sep == std::string::npos) {
    out.name = argument;
  } else {
    out.directory = argument.substr(0, sep);
    out.name = argument.substr(sep + 1);
  }
  const size_t dot = out.name.rfind('.');
  if (dot != std::string::npos) out.name.erase(dot);
  return out;
}

int choose_game_by_name(const std::string& bare_name, bool* fuzzy) {
  *fuzzy = false;
  for (int i = 0; game_list[i] != nullptr; i++)
    if (strcasecmp(game_list[i]->name, bare_name.c_str()) == 0) return i;

  int best = 9999;
  int chosen = -1;
  for (int i = 0; game_list[i] != nullptr; i++) {
    const GameRecord* game = game_list[i];
    const int score = fuzzy_name_score(bare_name.c_str(), game->description != nullptr ? game->description : "");
    if (score < best) {
      best = score;
      chosen = i;
    } else if (score == best && game_has_real_parent(game) && (game->flags & GAME_FLAG_NOT_WORKING) == 0) {
      chosen = i;
    }
  }
  *fuzzy = chosen >= 0;
  return chosen;
}

// ---- the program

namespace {


void close_run_files() {
  config_file_flush();
  errorlog_close();
  FakeFileHandle** files[] = {&run_options.playback_file, &run_options.record_file, &run_options.language_file};
  for (FakeFileHandle** f : files) {
    if (*f != nullptr) osd_file_close(*f);
    *f = nullptr;
  }
}

// An input recording to play back (write 0) or to record; null, said on
// standard error, when it cannot be opened or created.
FakeFileHandle* open_recording(const char* name, int write) {
  FakeFileHandle* file = osd_fopen(name, nullptr, HOSTFILE_INPUTLOG, write);
  if (file == nullptr) {
    const std::string& problem = osd_last_open_problem();
    std::fprintf(stderr, write ? "Cannot record to %s: %s\n" : "Cannot play back %s: %s\n", name,
                 !problem.empty() ? problem.c_str() : write ? "the file cannot be created" : "no such recording");
  }
  return file;
}

// Whether the recording that name would be written to is the open playback
// file: the same file found the same way, or the same inode.
bool is_playback_file(const char* name) {
  const FakeFileHandle* playing = run_options.playback_file;
  if (playing == nullptr || playing->file == nullptr) return false;
  struct stat played;
  if (fstat(fileno(playing->file), &played) != 0) return false;
  FakeFileHandle* existing = osd_fopen(name, nullptr, HOSTFILE_INPUTLOG, 0);
  bool same = false;
  if (existing != nullptr && existing->file != nullptr) {
    struct stat st;
    same = fstat(fileno(existing->file), &st) == 0 && st.st_dev == played.st_dev && st.st_ino == played.st_ino;
  }
  if (existing != nullptr) osd_file_close(existing);
  return same;
}

}  // namespace

int vorn_main(int argc, char** argv) {
  run_options = RunOptions{};
  ignore_config_file = 0;
  errorlog_close();

  const char* playback_name = nullptr;
  for (int i = 1; i < argc; i++) {
    if (strcasecmp(argv[i], "-ignorecfg") == 0) {
      ignore_config_file = 1;
    } else if (strcasecmp(argv[i], "-log") == 0) {
      errorlog_open();
    } else if (strcasecmp(argv[i], "-playback") == 0) {
      if (i + 1 < argc) playback_name = argv[++i];
    }
  }

  // Without a console or display the autodetected system fails; the
  // configuration routines still need a system driver.
  if (install_allegro(SYSTEM_AUTODETECT, &errno, std::atexit) != 0) install_allegro(SYSTEM_NONE, &errno, std::atexit);
  install_fatal_signal_handlers();
  x_watch_library_connection(x_connection_lost, 10,
                             "Lost the connection to the X display; the game could not be saved.\n");
  rom_terminal_key_wait = osd_terminal_key_wait;
  // The library gets settings of the program's own only: vorn.cfg is read
  // and written by config_file, whatever bytes it holds.
  set_config_data("", 0);
  config_file_use("vorn.cfg");

  const int front = frontend_run(argc, argv);
  if (front != 1234) {
    close_run_files();
    return front;
  }

  if (osd_audio_library_init() != 0) {
    std::printf("Unable to initialize SEAL\n");
    close_run_files();
    return 1;
  }
  osd_timing_init();
  options_read_inp_dir(argc, argv);

  const char* record_name = nullptr;  // the last "-record" wins
  for (int i = 1; i + 1 < argc; i++)
    if (strcasecmp(argv[i], "-record") == 0) record_name = argv[++i];

  int game = -1;
  std::string playback_header;  // a header that names no listed game
  if (playback_name != nullptr) {
    run_options.playback_file = open_recording(playback_name, 0);
    if (run_options.playback_file == nullptr) {
      close_run_files();
      return 1;
    }
    // Opening for writing empties the file: never the one being played.
    if (record_name != nullptr && is_playback_file(record_name)) {
      std::fprintf(stderr, "Cannot record to %s: it is the recording being played back\n", record_name);
      close_run_files();
      return 1;
    }
    game = game_from_playback_file(run_options.playback_file);
    if (game < 0 && osd_file_tell(run_options.playback_file) > 0) {
      uint8_t header[33] = {};
      osd_file_seek(run_options.playback_file, 0, SEEK_SET);
      osd_file_read(run_options.playback_file, header, 32);
      for (const uint8_t* c = header; *c != 0; c++) playback_header += *c >= 0x20 && *c < 0x7f ? char(*c) : '?';
    }
    if (game >= 0) {
      std::printf("Playing back previously recorded game %s (%s) [press return]\n", game_list[game]->name,
                  game_list[game]->description);
      std::fflush(stdout);
      osd_blocking_wait_enter();
      std::getchar();
      osd_blocking_wait_leave();
    }
  }

  std::string rom_directory;
  if (game < 0) {
    // The values of value options (the playback file's name too) are never
    // the game's name.
    const int plain = first_plain_argument(argc, argv);
    const char* argument = plain < argc ? argv[plain] : "";
    if (run_options.playback_file != nullptr && argument[0] == '\0') {
      if (!playback_header.empty())
        std::fprintf(stderr, "%s: recorded with game \"%s\", which is not in the game list\n", playback_name,
                     playback_header.c_str());
      else
        std::fprintf(stderr, "%s: the recording names no game; give the game's name as well\n", playback_name);
      close_run_files();
      return 1;
    }
    const GameArgument split = split_game_argument(argument);
    rom_directory = split.directory;
    bool fuzzy = false;
    game = choose_game_by_name(split.name, &fuzzy);
    if (game < 0) {
      std::printf("Game \"%s\" not supported\n", argument);
      close_run_files();
      return 1;
    }
    if (fuzzy) std::printf("fuzzy name compare, running %s\n", game_list[game]->name);
  }

  options_parse(argc, argv, game, rom_directory.c_str());
  if (host_settings.soundcard == 0) {
    Machine->sample_rate = 0;
    run_options.samplerate = 0;
  }

  if (record_name != nullptr) {
    run_options.record_file = open_recording(record_name, 1);
    if (run_options.record_file == nullptr) {
      close_run_files();
      return 1;
    }
    char header[32] = {};
    std::strncpy(header, game_list[game]->name, sizeof header - 1);
    osd_file_write(run_options.record_file, header, sizeof header);
  }

  const int result = game_session_run(game);

  close_run_files();
  if (x_lost != 0) {
    std::fprintf(stderr, "Lost the connection to the X display: the game was ended and saved.\n");
    // The library's exit would call into X, whose lock may be held for good.
    std::fflush(nullptr);
    _exit(1);
  }
  osd_raise_pending_signal();
  return result;
}

// Options of a run: the record the core reads (run_options) and the option
// reader's entry points.
#pragma once

#include <cstdint>

struct FakeFileHandle;

struct RunOptions {
  FakeFileHandle* record_file;
  FakeFileHandle* playback_file;
  FakeFileHandle* language_file;
  int debugger_enabled;
  int cheat;
  int skip_warnings;
  int samplerate;
  int samples;
  int emulated_ym3812;
  int resamplefilter;
  int depth;
  int vector_width;
  int vector_height;
  int debugger_width;
  int debugger_height;
  int norotate;
  int ror;
  int rol;
  int flipx;
  int flipy;
  int beam;
  float flicker;
  int translucency;
  int antialias;
  int artwork;
  int start_state;  // save-state slot character to load at start, 0 = none
};

extern RunOptions run_options;

// Set by "-ignorecfg": the configuration file is neither read nor written.
extern int ignore_config_file;

// Host setting of the "soundcard" option: 0 = no sound.
extern int soundcard;

void options_read_inp_dir(int argc, char** argv);
void options_parse(int argc, char** argv, int game_index, const char* rom_directory);

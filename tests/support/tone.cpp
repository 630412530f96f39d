/*
 * Measures sound by passing samples to a Python script through a temporary file and parsing the
 * numbers it prints. The script runner gives an empty string when any step fails, and each
 * measurement turns output it can't parse into its own mark of failure: an empty list, a default
 * peak or -999.
 */
#include "support/tone.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

namespace vorn_test {

namespace {

// Runs the script on the samples (written little-endian to a temporary file)
// and returns its output.
std::string run_script(const std::string& mode, const std::vector<int16_t>& samples, const std::string& args_before,
                       const std::string& args_after) {
  char path[] = "/tmp/vorn_tone_XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) return "";
  std::string bytes;
  bytes.reserve(samples.size() * 2);
  for (int16_t s : samples) {
    // Low byte first whatever the host's byte order: 0x1234 becomes 0x34, 0x12.
    bytes += static_cast<char>(s & 0xff);
    bytes += static_cast<char>((s >> 8) & 0xff);
  }
  // A short write counts as a failure, so the script never measures a truncated file.
  const bool written = write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  close(fd);
  std::string out;
  if (written) {
    const std::string command = "/usr/bin/python3 " VORN_TEST_SRCDIR "/support/tone_analysis.py " + mode + " " +
                                args_before + " " + path + " " + args_after;
    if (FILE* p = popen(command.c_str(), "r")) {
      char buffer[256];
      while (std::fgets(buffer, sizeof buffer, p) != nullptr) out += buffer;
      // A failing exit status discards output already read, so partial results don't pass for a
      // measurement.
      if (pclose(p) != 0) out.clear();
    }
  }
  unlink(path);
  return out;
}

}  // namespace

std::vector<double> tone_levels_db(const std::vector<int16_t>& samples, int rate, const std::vector<double>& freqs) {
  std::string list;
  for (double f : freqs) list += std::to_string(f) + " ";
  std::istringstream in(run_script("level", samples, std::to_string(rate), list));
  std::vector<double> levels;
  double f, db;
  while (in >> f >> db) levels.push_back(db);
  // Levels are matched to freqs by position, so a missing one makes the whole list useless.
  if (levels.size() != freqs.size()) levels.clear();
  return levels;
}

TonePeak tone_peak(const std::vector<int16_t>& samples, int rate) {
  std::istringstream in(run_script("peak", samples, std::to_string(rate), ""));
  TonePeak p;
  if (!(in >> p.freq >> p.db)) p = TonePeak{};
  return p;
}

double tone_rms_db(const std::vector<int16_t>& samples) {
  std::istringstream in(run_script("rms", samples, "", ""));
  double db = -999;
  // A failed parse can store 0, which would look like a real level, so the mark is set again.
  if (!(in >> db)) db = -999;
  return db;
}

}  // namespace vorn_test

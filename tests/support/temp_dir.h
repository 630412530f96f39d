// Runs a test inside a fresh temporary directory (removed afterwards).
#pragma once

#include <string>

namespace vorn_test {

class TempDir {
 public:
  TempDir();  // creates the directory and makes it current
  ~TempDir();  // goes back and removes it with its files
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  // Writes a file below the directory.
  void write(const std::string& name, const std::string& bytes) const;
  std::string read(const std::string& name) const;
  bool exists(const std::string& name) const;

 private:
  std::string path_;
  std::string previous_;
};

}  // namespace vorn_test

// A text built piece by piece into a fixed buffer and cut at its size.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdio>

class UiTextBuffer {
 public:
  UiTextBuffer(char* buffer, size_t size) : buffer_(buffer), size_(size) { clear(); }

  void clear() {
    used_ = 0;
    if (size_ > 0) buffer_[0] = '\0';
  }
  // Appends printf-style; what does not fit is dropped.
  void add(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    if (used_ + 1 >= size_) return;
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buffer_ + used_, size_ - used_, format, args);
    va_end(args);
    if (n < 0) {
      buffer_[used_] = '\0';
      return;
    }
    used_ += static_cast<size_t>(n);
    if (used_ > size_ - 1) used_ = size_ - 1;
  }
  void text(const char* s) { add("%s", s); }

  const char* c_str() const { return buffer_; }
  size_t length() const { return used_; }

 private:
  char* buffer_;
  size_t size_;
  size_t used_ = 0;
};

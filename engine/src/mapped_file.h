#pragma once
// A file mapped read-only into memory: its bytes are read where they are touched, with no
// copy and no read call of our own (a font's glyphs, a sound file's headers).
#include <cstddef>
#include <string>
#include <string_view>

namespace eng {

class MappedFile {
 public:
  MappedFile() = default;
  /// Maps `path`; empty (bytes() is empty) when the file cannot be opened or mapped, or is
  /// empty or 2 GB or more.
  explicit MappedFile(const std::string& path);
  MappedFile(MappedFile&& o) noexcept;
  MappedFile& operator=(MappedFile&& o) noexcept;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  ~MappedFile();

  std::string_view bytes() const { return {static_cast<const char*>(data_), size_}; }
  bool mapped() const { return data_ != nullptr; }

 private:
  void release();
  void* data_ = nullptr;
  size_t size_ = 0;
};

}  // namespace eng

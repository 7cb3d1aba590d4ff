#pragma once
// Little-endian writers and a silent PCM WAV file for the audio tests.
#include <cstdint>
#include <string>

namespace testwav {

inline void put16(std::string& s, uint16_t v) {
  s += char(v & 0xff);
  s += char(v >> 8);
}
inline void put32(std::string& s, uint32_t v) {
  put16(s, uint16_t(v & 0xffff));
  put16(s, uint16_t(v >> 16));
}

/// A silent PCM WAV file of `frames` samples per channel, with an extra chunk before the
/// data as many editors write.
inline std::string wav(int rate, int channels, int bits, uint32_t frames) {
  uint32_t block = uint32_t(channels * bits / 8);
  std::string fmt, s;
  put16(fmt, 1);
  put16(fmt, uint16_t(channels));
  put32(fmt, uint32_t(rate));
  put32(fmt, uint32_t(rate) * block);
  put16(fmt, uint16_t(block));
  put16(fmt, uint16_t(bits));
  std::string data(frames * block, '\0');
  s = "RIFF";
  put32(s, uint32_t(4 + 8 + fmt.size() + 8 + 3 + 1 + 8 + data.size()));
  s += "WAVEfmt ";
  put32(s, uint32_t(fmt.size()));
  s += fmt;
  s += "LIST";
  put32(s, 3);
  s += "abc";
  s += '\0';  // odd chunk padded to even
  s += "data";
  put32(s, uint32_t(data.size()));
  s += data;
  return s;
}

}  // namespace testwav

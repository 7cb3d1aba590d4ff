#pragma once
// Reading a sound file's format and length without decoding it.
#include <cstdint>
#include <string>
#include <string_view>

namespace eng {

struct AudioFileInfo {
  int sampleRate = 0;
  int channels = 0;
  uint64_t frames = 0;  // samples per channel
};

/// Parses a RIFF WAVE file (any PCM or float format with a data chunk). Returns false and
/// fills `why` when it is not one.
bool readWavInfo(std::string_view bytes, AudioFileInfo& out, std::string& why);
/// Parses an Ogg Vorbis file: the identification header of the first page and the granule
/// position of the last page.
bool readOggInfo(std::string_view bytes, AudioFileInfo& out, std::string& why);

}  // namespace eng

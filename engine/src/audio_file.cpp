// Sound file headers: enough of WAV and Ogg Vorbis to know a clip's length.
#include <cstring>

#include "audio_internal.h"

namespace eng {
namespace {

uint32_t le32(const unsigned char* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t le16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }
uint64_t le64(const unsigned char* p) { return uint64_t(le32(p)) | uint64_t(le32(p + 4)) << 32; }

}  // namespace

bool readWavInfo(std::string_view bytes, AudioFileInfo& out, std::string& why) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t n = bytes.size();
  if (n < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0) {
    why = "not a RIFF WAVE file";
    return false;
  }
  bool haveFmt = false;
  int blockAlign = 0;
  size_t pos = 12;
  while (pos + 8 <= n) {
    const unsigned char* h = b + pos;
    uint64_t size = le32(h + 4);
    size_t body = pos + 8;
    if (std::memcmp(h, "fmt ", 4) == 0) {
      if (size < 16 || body + 16 > n) {
        why = "format chunk too short";
        return false;
      }
      out.channels = le16(b + body + 2);
      out.sampleRate = static_cast<int>(le32(b + body + 4));
      blockAlign = le16(b + body + 12);
      haveFmt = true;
    } else if (std::memcmp(h, "data", 4) == 0) {
      if (!haveFmt) {
        why = "data before the format chunk";
        return false;
      }
      if (out.channels <= 0 || out.sampleRate <= 0 || blockAlign <= 0) {
        why = "bad format (channels, rate or block size of 0)";
        return false;
      }
      // Writers that stream often leave the size unset; what is in the file is what plays.
      uint64_t avail = n - body;
      if (size > avail) size = avail;
      out.frames = size / static_cast<uint64_t>(blockAlign);
      return true;
    }
    pos = body + size + (size & 1);  // chunks are padded to even sizes
  }
  why = haveFmt ? "no data chunk" : "no format chunk";
  return false;
}

bool readOggInfo(std::string_view bytes, AudioFileInfo& out, std::string& why) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t n = bytes.size();
  if (n < 27 || std::memcmp(b, "OggS", 4) != 0) {
    why = "not an Ogg file";
    return false;
  }
  size_t segs = b[26];
  size_t packet = 27 + segs;
  if (packet + 16 > n) {
    why = "first Ogg page cut short";
    return false;
  }
  const unsigned char* id = b + packet;
  if (id[0] != 1 || std::memcmp(id + 1, "vorbis", 6) != 0) {
    why = "not an Ogg Vorbis stream";
    return false;
  }
  out.channels = id[11];
  out.sampleRate = static_cast<int>(le32(id + 12));
  if (out.channels <= 0 || out.sampleRate <= 0) {
    why = "bad Vorbis header (channels or rate of 0)";
    return false;
  }
  // The last page's granule position is the number of samples in the stream.
  for (size_t p = n - 27 + 1; p-- > 0;) {
    if (std::memcmp(b + p, "OggS", 4) != 0 || b[p + 4] != 0) continue;
    uint64_t granule = le64(b + p + 6);
    if (granule == ~uint64_t(0)) continue;  // a page where no packet ends
    out.frames = granule;
    return true;
  }
  why = "no Ogg page with a sample position";
  return false;
}

}  // namespace eng

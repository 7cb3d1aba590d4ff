/*
 * Turns commands and pointer, key and text input into a text script, kept in memory and also
 * written to a file when one is named. start resets the shared state and turns recording on,
 * command and capture append lines through emit, and finish closes the file. A failed write does
 * not stop the recording but makes finish return false.
 */
#include "engine/record.h"

#include <cstdio>

#include "engine/app.h"

namespace eng {
namespace {

struct RecordState {
  bool on = false;
  bool failed = false;  // a line did not reach the file
  std::FILE* out = nullptr;
  std::string lines;
};

RecordState& rs() {
  static RecordState s;
  return s;
}

void emit(const std::string& line) {
  auto& s = rs();
  s.lines += line;
  s.lines += '\n';
  // Flushed line by line, so a crash of the program keeps what was recorded before it.
  if (s.out && (std::fputs(line.c_str(), s.out) < 0 || std::fputc('\n', s.out) == EOF || std::fflush(s.out) != 0))
    s.failed = true;
}

// Nine significant digits read back as the very same float.
std::string num(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
  return buf;
}

}  // namespace

bool Recorder::start(const std::string& file, std::uint64_t seed) {
  auto& s = rs();
  if (s.out) std::fclose(s.out);
  // Must come after the fclose, as it drops the old file pointer; it also empties the previous
  // recording's text.
  s = RecordState{};
  if (!file.empty()) {
    s.out = std::fopen(file.c_str(), "w");
    if (!s.out) return false;
    const AppIdentity& id = appIdentity();
    if (std::fprintf(s.out, "# %s recording: replay with %s --headless --script %s\nseed %llu\n", id.title.c_str(),
                     id.name.c_str(), file.c_str(), static_cast<unsigned long long>(seed)) < 0 ||
        std::fflush(s.out) != 0)
      s.failed = true;
  }
  s.on = true;
  return true;
}

bool Recorder::active() { return rs().on; }

// The recorded text stays readable through inputText until the next start; the closing "at" line
// goes to the file only.
bool Recorder::finish(long lastFrame) {
  auto& s = rs();
  if (!s.on) return true;
  bool ok = !s.failed;
  if (s.out) {
    if (std::fprintf(s.out, "at %ld\n", lastFrame) < 0) ok = false;
    if (std::fclose(s.out) != 0) ok = false;
    s.out = nullptr;
  }
  s.on = false;
  s.failed = false;
  return ok;
}

const std::string& Recorder::inputText() { return rs().lines; }

void Recorder::command(long frame, const std::string& line) {
  if (!rs().on) return;
  emit("at " + std::to_string(frame));
  emit(line);
}

void Recorder::capture(long frame, const std::vector<PointerEvent>& pointer, const std::vector<std::string>& keys,
                       const std::string& text) {
  // A frame without input adds nothing. A pointer down at (3.5, 4) in frame 12 gives "at 12", then
  // "down 3.5 4".
  if (!rs().on || (pointer.empty() && keys.empty() && text.empty())) return;
  emit("at " + std::to_string(frame));
  static const char* kNames[] = {"down", "move", "up"};
  for (const auto& e : pointer) emit(std::string(kNames[e.type]) + " " + num(e.pos.x) + " " + num(e.pos.y));
  for (const auto& k : keys) emit("key " + k);
  if (!text.empty()) {
    // A script line holds no line break or '#', and `type` drops leading blanks.
    if (text.find_first_of("#\n\r") == std::string::npos && text.front() != ' ' && text.front() != '\t')
      emit("type " + text);
    else
      emit("# typed text that a script line cannot hold was left out here");
  }
}

}  // namespace eng

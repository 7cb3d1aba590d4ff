/*
 * Turns a played endless or daily game into script text and reads such text back into a Recording.
 * RecordingWriter gathers input lines in body_ from begin() on, and finish() puts the headings,
 * seed and game line before them. parseRecording() goes through the text once, line by line,
 * keeping the current frame and flags for what it has met. Writer and reader share the heading
 * constants and depend on the same line order, so a change to one side needs the matching change
 * in the other.
 */
#include "gameplay/endless_recording.h"

#include <cstdio>

#include "engine/app.h"
#include "engine/clock.h"
#include "engine/error.h"
#include "engine/number.h"
#include "framework/json_record.h"

namespace endless {
namespace {

// Nine significant digits read back as the very same float.
std::string num(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
  return buf;
}

// These begin with '#', so they are comments to a reader that skips such lines, while
// parseRecording() matches them by their exact text.
const char* kResultEndless = "# endless game: score ";
const char* kResultDaily = "# daily game: score ";
const char* kStart = "# start: coins ";

bool startsWith(const std::string& s, const std::string& head) { return s.compare(0, head.size(), head) == 0; }

// "N, turns M" after a result heading.
bool readResult(const std::string& rest, int& score, int& turns) {
  // The separator is 8 characters long, hence the + 8 below: in "1234, turns 56" the comma is at 4
  // and the turns start at 12.
  const size_t comma = rest.find(", turns ");
  if (comma == std::string::npos) return false;
  auto s = eng::parseNumber<int>(std::string_view(rest).substr(0, comma));
  auto t = eng::parseNumber<int>(std::string_view(rest).substr(comma + 8));
  if (!s || !t || *s < 0 || *t < 0) return false;
  score = *s;
  turns = *t;
  return true;
}

// The tool stock as it is saved: a JSON array of {"ID": n, "num": n}.
bool saneTools(const std::string& text) {
  // Text that does not parse throws and counts as refused; an empty array passes, since the loop
  // finds nothing to object to.
  try {
    const jsonrec::Json j = jsonrec::parse(text);
    if (!j.is_array()) return false;
    for (const auto& t : j)
      if (!t.is_object() || !t.contains("ID") || !t.contains("num") || !t["ID"].is_number_integer() ||
          !t["num"].is_number_integer())
        return false;
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// Splits at runs of spaces and tabs and never yields an empty word, so a blank line gives an empty
// list and w[0][0] is valid for any other.
std::vector<std::string> words(const std::string& line) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
    if (j > i) out.push_back(line.substr(i, j - i));
    i = j;
  }
  return out;
}

}  // namespace

void RecordingWriter::begin(const Run& run, long frame, const StartState& start) {
  active_ = true;
  run_ = run;
  start_ = start;
  startFrame_ = frame;
  // finish() writes the "at" line of the start frame itself, so input in that same frame must not
  // add another.
  lastAt_ = frame;
  body_.clear();
}

// Writes a frame line only when the frame changes. Callers must pass frames in rising order,
// because parseRecording() refuses one that goes back.
void RecordingWriter::at(long frame) {
  if (frame == lastAt_) return;
  body_ += "at " + std::to_string(frame) + "\n";
  lastAt_ = frame;
}

void RecordingWriter::input(long frame, const std::vector<eng::PointerEvent>& pointer,
                            const std::vector<std::string>& keys) {
  if (!active_ || (pointer.empty() && keys.empty())) return;
  at(frame);
  // Indexed by the event's type, so the order must follow the values of that enum.
  static const char* kNames[] = {"down", "move", "up"};
  for (const auto& e : pointer) body_ += std::string(kNames[e.type]) + " " + num(e.pos.x) + " " + num(e.pos.y) + "\n";
  // A line break in a name would split the line in two, and an empty name would give a key line
  // the reader refuses.
  for (const auto& k : keys)
    if (!k.empty() && k.find_first_of("#\n\r") == std::string::npos) body_ += "key " + k + "\n";
}

void RecordingWriter::panel(long frame, const std::string& path) {
  if (!active_) return;
  at(frame);
  body_ += "panel " + path + "\n";
}

std::string RecordingWriter::finish(long frame, int score, int turns) {
  const bool daily = run_.kind == Kind::Daily;
  const eng::AppIdentity& id = eng::appIdentity();
  std::string out = "# " + id.title + " recording: replay with " + id.name + " --headless --script FILE\n";
  out += std::string(daily ? kResultDaily : kResultEndless) + std::to_string(score) + ", turns " +
         std::to_string(turns) + "\n";
  out += kStart + std::to_string(start_.coins) + ", tools " + start_.tools + "\n";
  // The seed has to come before the first "at" and the game line after it; parseRecording()
  // rejects any other order.
  out += "seed " + std::to_string(run_.seed) + "\n";
  out += "at " + std::to_string(startFrame_) + "\n";
  out += daily ? "daily " + run_.date + "\n" : "mode endless " + std::to_string(run_.seed) + "\n";
  out += body_;
  // The last "at" marks the end of the game. If the last input fell in the final frame, as with
  // input and end both at 530, its line already says so.
  if (frame > lastAt_) out += "at " + std::to_string(frame) + "\n";
  active_ = false;
  body_.clear();
  return out;
}

void RecordingWriter::abandon() {
  active_ = false;
  body_.clear();
}

Recording parseRecording(const std::string& text) {
  Recording rec;
  bool haveResult = false, haveStart = false, haveMode = false, haveAt = false;
  long frame = 0;
  int lineNo = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Always throws despite its return type, so the code after a failed check can use the
    // optionals and positions it tested.
    auto fail = [&](const std::string& why) -> Recording {
      throw eng::Error("recording line " + std::to_string(lineNo) + ": " + why + ": " + line.substr(0, 80));
    };
    // Headings are tested before the '#' skip further down, which would otherwise drop them as
    // comments.
    if (startsWith(line, kResultEndless) || startsWith(line, kResultDaily)) {
      const std::string head = startsWith(line, kResultEndless) ? kResultEndless : kResultDaily;
      if (!readResult(line.substr(head.size()), rec.score, rec.turns)) fail("a result that is not two counts");
      haveResult = true;
      continue;
    }
    if (startsWith(line, kStart)) {
      const std::string rest = line.substr(std::string(kStart).size());
      const size_t comma = rest.find(", tools ");
      const auto coins = comma == std::string::npos ? std::nullopt : eng::parseNumber<int>(rest.substr(0, comma));
      if (!coins || *coins < 0) fail("a start without a count of coins");
      rec.start.coins = *coins;
      rec.start.tools = rest.substr(comma + 8);
      if (!saneTools(rec.start.tools)) fail("a tool stock that is not a list of {\"ID\", \"num\"}");
      haveStart = true;
      continue;
    }
    const std::vector<std::string> w = words(line);
    if (w.empty() || w[0][0] == '#') continue;
    const std::string& cmd = w[0];
    if (cmd == "seed") {
      // The number is only checked, not kept: the game's seed comes from the mode line, or is
      // worked out again from the daily date.
      if (w.size() != 2 || !eng::parseNumber<std::uint64_t>(w[1]) || haveAt) fail("a seed line out of place");
    } else if (cmd == "at") {
      const auto f = w.size() == 2 ? eng::parseNumber<long>(w[1]) : std::nullopt;
      if (!f || *f < 0) fail("a frame that is not a whole number");
      // The same frame twice is accepted; only a step back is an error.
      if (haveAt && *f < frame) fail("a frame before the one above it");
      frame = *f;
      haveAt = true;
    } else if (cmd == "mode" || cmd == "daily") {
      if (haveMode || !haveAt) fail("a second game, or a game before its frame");
      if (cmd == "mode") {
        const auto seed = w.size() == 3 && w[1] == "endless" ? eng::parseNumber<std::uint64_t>(w[2]) : std::nullopt;
        if (!seed) fail("a mode line other than \"mode endless SEED\"");
        rec.run = endlessFrom(*seed);
      } else {
        if (w.size() != 2) fail("a daily line without one date");
        try {
          rec.run = daily(eng::Clock::parseDate(w[1]), false);
        } catch (const std::exception& e) {
          // Rethrown through fail() so that a bad date is reported with its line number too.
          fail(e.what());
        }
      }
      rec.startFrame = frame;
      haveMode = true;
    } else if (cmd == "down" || cmd == "move" || cmd == "up") {
      if (!haveMode) fail("input before the game starts");
      const auto x = w.size() == 3 ? eng::parseNumber<float>(w[1]) : std::nullopt;
      const auto y = w.size() == 3 ? eng::parseNumber<float>(w[2]) : std::nullopt;
      if (!x || !y) fail("a pointer line without two numbers");
      RecordedStep s;
      s.frame = frame;
      s.kind = cmd == "down" ? RecordedStep::Down : cmd == "move" ? RecordedStep::Move : RecordedStep::Up;
      s.pos = {*x, *y};
      rec.steps.push_back(s);
    } else if (cmd == "key") {
      if (!haveMode) fail("input before the game starts");
      // Takes the rest of the line after "key" and one separator, not w[1], so a name with spaces
      // stays whole: "key Page Up" gives "Page Up".
      const size_t at = line.find("key") + 4;
      if (at >= line.size()) fail("a key line without a key");
      rec.steps.push_back({frame, RecordedStep::Key, {}, line.substr(at)});
    } else if (cmd == "panel") {
      if (!haveMode) fail("input before the game starts");
      if (w.size() != 2 || w[1] != kRecordedPanel) fail("a panel other than the pause panel");
      rec.steps.push_back({frame, RecordedStep::Panel, {}, w[1]});
    } else {
      fail("\"" + cmd + "\" is not a line of a recorded game");
    }
  }
  if (!haveMode) throw eng::Error("recording: no \"mode endless SEED\" or \"daily DATE\" line");
  if (!haveResult) throw eng::Error("recording: no result line (\"# endless game: score N, turns N\")");
  if (!haveStart) throw eng::Error("recording: no start line (\"# start: coins N, tools [...]\")");
  rec.endFrame = frame;
  // endlessFrom() marks its run as scored, so this is what keeps a watched endless game from
  // counting.
  rec.run.scored = false;
  return rec;
}

}  // namespace endless

/*
 * Writes events as one JSON object per line while a file is open, and does nothing otherwise. A
 * failed write does not stop the caller; it is remembered and reported by close().
 */
#include "engine/trace.h"

#include <cstdio>

#include "engine/time.h"

namespace eng {
namespace {
std::FILE* g_file = nullptr;
bool g_failed = false;  // a line of the open trace did not reach the file
}  // namespace

void Trace::open(const std::string& file) {
  close();
  g_file = std::fopen(file.c_str(), "w");
}

bool Trace::close() {
  bool ok = !g_failed;
  if (g_file && std::fclose(g_file) != 0) ok = false;
  g_file = nullptr;
  g_failed = false;
  return ok;
}

bool Trace::enabled() { return g_file != nullptr; }

void Trace::write(const std::string& kind, nlohmann::json fields) {
  if (!g_file) return;
  nlohmann::json line = nlohmann::json::object();
  line["frame"] = Time::frameCount();
  line["kind"] = kind;
  // Merged last, so a field called "frame" or "kind" replaces the standard one.
  if (fields.is_object())
    for (auto& [k, v] : fields.items()) line[k] = v;
  // Invalid UTF-8 is replaced; by default it would throw.
  std::string s = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  s += '\n';
  if (std::fwrite(s.data(), 1, s.size(), g_file) != s.size() || std::fflush(g_file) != 0) g_failed = true;
}

}  // namespace eng

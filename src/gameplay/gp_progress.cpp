#include "gameplay/gp_progress.h"

#include "engine/prefs.h"

namespace gp {
namespace {
int selected = 0;
int readInt(const char* key, int def) { return eng::Prefs::isOpen() ? eng::Prefs::get().getInt(key, def) : def; }
void writeInt(const char* key, int v) {
  if (eng::Prefs::isOpen()) eng::Prefs::get().setInt(key, v);
}
}  // namespace

int selectedLevel() { return selected; }
void setSelectedLevel(int level) {
  selected = level;
  if (readInt("index", 1) < level) writeInt("index", level);
}
int ballSkinIndex() { return readInt("useBallIndex", 0); }
void setBallSkinIndex(int index) { writeInt("useBallIndex", index); }
int lightIndex() { return readInt("curLight", 0); }

}  // namespace gp

namespace gp {
std::function<int()>& scoreProvider() {
  static std::function<int()> fn;
  return fn;
}
}  // namespace gp

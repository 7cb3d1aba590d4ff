#pragma once
// The level map's module: the record of the best stars reached in each level, kept in the
// persisted "levelNote" list, and the marked levels. The pass panel writes the record; the
// map reads it.
#include "framework/gdk_module.h"

class LevelSceneModule : public gdk_base_Imodule {
 public:
  /// The stars of the first entry for `level`; 0 when the list is absent, empty or has none.
  /// A stored list that is not valid JSON raises an Error naming the key.
  int GetLevelStars(int level) const;
  /// Sets `stars` on every entry for `level` (appends one when there is none) and writes the
  /// whole list back. A stored list that is not valid JSON raises an Error and is left as it is.
  void OnLevelStar(int level, int stars);
  /// True when `level` is one of the configuration's marked levels (splitLenArray).
  static bool isColorLevel(int level);
};

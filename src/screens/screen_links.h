#pragma once
// Opening another screen's template from a button. A screen that this build does not have
// yet is not an error: the button logs one line naming the template and does nothing else.
#include <string>

#include "engine/node.h"

namespace screens {

/// True when the template at `path` is part of this build. Otherwise writes the warning
/// "<who>: <path> is not in this build yet" to the engine log and returns false.
bool available(const std::string& path, const std::string& who);

/// Shows the panel `path` on the panel layer when it is available (see above); nullptr
/// otherwise.
eng::Node* showPanelIfBuilt(const std::string& path, const std::string& who);

/// Plays the click sound every button makes.
void click();
/// The banner ("0") and a delayed interstitial, as most screen changes request them.
void bannerAndInters();

}  // namespace screens

#pragma once
// Escape, the desktop's back key (and the device's back key on a phone), as a desktop player
// expects it: it closes the panel on top; with none, it pauses a level in play; elsewhere it
// goes back one screen; only on the lobby does it ask whether to quit.

namespace screens {

/// Answers the back key from now on, once a frame (the platform's own handling of the key is
/// replaced). Call once at start-up.
void installBackKey();

/// What one press of the back key does now: true when something answered it.
bool pressBack();

}  // namespace screens

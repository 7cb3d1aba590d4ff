#pragma once
// In the browser build the save lives in the browser's own storage: the store marks each
// committed transaction here, and the frame step (browser.cpp) then copies the data folder to
// that storage after the frame (and again after a copy that is under way, if one is).

namespace eng::browser {

/// Called by the store when a transaction commits.
void storeChanged();
/// True when a transaction committed since the last call.
bool takeStoreChanged();

}  // namespace eng::browser

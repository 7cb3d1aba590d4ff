#pragma once
// What a board tool does once it is paid for, whoever paid: a tool button or a watched video.

namespace hud {

/// Sends the tool's board event (tool 4 adds ten balls with its own sound) and its analytics
/// line; a tool id without a board effect does nothing.
void applyTool(int tool);

/// The button click sound.
void click();

}  // namespace hud

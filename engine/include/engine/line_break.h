#pragma once
// Where a wrapped text may break its lines. Latin words stay whole (a word wider than the whole
// line alone is cut by characters, a path after its last "/" that fits), Chinese and other CJK text may break between
// any two characters, and the punctuation rules of Chinese typesetting hold: no line starts with a closing mark ("，",
// "。", "、", "）", "》" ...) and none ends with an opening one ("（", "《", "“" ...); such a mark keeps its neighbour
// on its line. Line breaks already in the text stay.
#include <functional>
#include <string>
#include <vector>

namespace eng {

/// Whether a line may not start with `c` (closing punctuation, Chinese and ASCII).
bool noLineStart(char32_t c);
/// Whether a line may not end with `c` (opening punctuation).
bool noLineEnd(char32_t c);

/// The lines of `utf8` no wider than `width` as `measure` (the width of a piece of text) counts
/// it, by the rules above. A space where a line breaks is dropped.
std::vector<std::string> breakLines(const std::string& utf8, float width,
                                    const std::function<float(const std::string&)>& measure);

}  // namespace eng

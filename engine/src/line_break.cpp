#include "engine/line_break.h"

#include <string_view>

namespace eng {
namespace {

/// The code point starting at `s[i]`; `i` moves past it. A broken byte counts as itself.
char32_t next(const std::string& s, size_t& i) {
  const auto b = static_cast<unsigned char>(s[i]);
  int n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
  if (i + size_t(n) > s.size()) n = 1;
  char32_t c = n == 1 ? b : b & (0xFF >> (n + 1));
  for (int k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + size_t(k)]) & 0x3F);
  i += size_t(n);
  return c;
}

bool contains(std::u32string_view set, char32_t c) { return set.find(c) != std::u32string_view::npos; }

/// Characters that stand alone as a place to break: CJK ideographs, kana, Hangul, their
/// punctuation and the full-width forms.
bool breaksAround(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || c == 0x2014 || c == 0x2026 || c == 0x201C ||
         c == 0x201D || c == 0x2018 || c == 0x2019;
}

/// One piece that no break may split: a CJK character or a Latin word, with the marks glued to
/// it. `space` says a space stood before it.
struct Piece {
  std::string text;
  bool space = false;
};

}  // namespace

bool noLineStart(char32_t c) {
  return contains(U"，。、．：；？！）】》」』〕〉〗〙〛｝］”’…‥・〜ー々ぁぃぅぇぉっゃゅょァィゥェォッャュョ%),.:;?!]}",
                  c);
}

bool noLineEnd(char32_t c) { return contains(U"（【《「『〔〈〖〘〚｛［“‘([{", c); }

std::vector<std::string> breakLines(const std::string& utf8, float width,
                                    const std::function<float(const std::string&)>& measure) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    const size_t nl = utf8.find('\n', start);
    const std::string para = utf8.substr(start, nl == std::string::npos ? std::string::npos : nl - start);

    // The pieces of the paragraph.
    std::vector<Piece> pieces;
    bool space = false, glueNext = false;
    char32_t last = 0;
    for (size_t i = 0; i < para.size();) {
      const size_t at = i;
      const char32_t c = next(para, i);
      const std::string ch = para.substr(at, i - at);
      if (c == ' ' || c == '\t') {
        space = true;
        glueNext = false;
        last = c;
        continue;
      }
      const bool cjk = breaksAround(c);
      // Joins the piece before: a closing mark, a Latin letter after a Latin letter, anything
      // after an opening mark.
      const bool join =
          !pieces.empty() && !space && (glueNext || noLineStart(c) || (!cjk && last != 0 && !breaksAround(last)));
      if (join)
        pieces.back().text += ch;
      else
        pieces.push_back({ch, space && !pieces.empty()});
      glueNext = noLineEnd(c);
      space = false;
      last = c;
    }

    std::string line;
    auto flush = [&] {
      lines.push_back(line);
      line.clear();
    };
    for (const Piece& p : pieces) {
      const std::string joined = line.empty() ? p.text : line + (p.space ? " " : "") + p.text;
      if (line.empty() || measure(joined) <= width) {
        line = joined;
      } else {
        flush();
        line = p.text;
      }
      // A piece wider than a whole line alone is cut by characters; a path is cut after the
      // last "/" that fits, so its file name stays whole.
      while (measure(line) > width) {
        std::string head;
        size_t i = 0, cut = 0, afterSlash = 0;
        while (i < line.size()) {
          size_t j = i;
          const char32_t c = next(line, j);
          if (!head.empty() && measure(line.substr(0, j)) > width) break;
          head = line.substr(0, j);
          cut = i = j;
          if (c == '/' || c == '\\') afterSlash = j;
        }
        if (cut >= line.size()) break;
        if (afterSlash > 0 && afterSlash < cut) {
          cut = afterSlash;
          head = line.substr(0, cut);
        }
        lines.push_back(head);
        line = line.substr(cut);
      }
    }
    flush();
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return lines;
}

}  // namespace eng

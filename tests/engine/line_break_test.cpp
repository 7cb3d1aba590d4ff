// Line breaking: Latin words whole, CJK between characters, and the Chinese punctuation rules;
// then the shipped legal texts as the game's font wraps them at the legal panels' width.
#include "engine/line_break.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/render.h"

namespace {

/// A CJK character is two units wide, anything else one.
float units(const std::string& s) {
  float w = 0;
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    const size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : 4;
    w += n >= 3 ? 2 : 1;
    i += n;
  }
  return w;
}

/// The first code point of a line.
char32_t first(const std::string& s) {
  const auto b = static_cast<unsigned char>(s[0]);
  if (b < 0x80) return b;
  const int n = (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : 4;
  char32_t c = b & (0xFF >> (n + 1));
  for (int k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(s[size_t(k)]) & 0x3F);
  return c;
}

char32_t lastOf(const std::string& s) {
  size_t i = s.size() - 1;
  while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
  return first(s.substr(i));
}

TEST(LineBreak, CasesOfLatinAndChinese) {
  struct Case {
    const char* text;
    float width;
    std::vector<std::string> lines;
  } cases[] = {
      {"你好，世界", 4, {"你", "好，", "世界"}},                           // "，" keeps its neighbour
      {"好了。", 6, {"好了。"}},                                           // fits
      {"一二三。", 6, {"一二", "三。"}},                                   // no lone "。"
      {"请看（说明）吧", 6, {"请看", "（说", "明）吧"}},                   // "（" never ends a line
      {"use --data-dir DIR here", 12, {"use", "--data-dir", "DIR here"}},  // a word stays whole
      {"abcdefgh", 3, {"abc", "def", "gh"}},                               // too wide alone: cut
      // A path too wide for a line breaks after a "/", keeping the file name whole.
      {"已保存 /tmp/d/out/Level_31_cfg.json", 20, {"已保存", "/tmp/d/out/", "Level_31_cfg.json"}},
      {"/a/bcdefgh", 5, {"/a/", "bcdef", "gh"}},  // a name wider than the line is still cut
      {"运行 --data-dir 选项", 10, {"运行", "--data-dir", "选项"}},
      {"一\n\n二", 10, {"一", "", "二"}},  // line breaks of the text stay
      {"", 10, {""}},
  };
  for (const auto& c : cases) EXPECT_EQ(eng::breakLines(c.text, c.width, units), c.lines) << c.text;
}

TEST(LineBreak, TheLegalTextsStartNoLineWithAClosingMark) {
  const std::filesystem::path dir = std::filesystem::path(BV_TEST_DIR) / ".." / "assets" / "Resources";
  int texts = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    if (e.path().extension() != ".txt") continue;
    ++texts;
    std::ifstream in(e.path());
    std::stringstream all;
    all << in.rdbuf();
    eng::TextStyle style;
    style.fontSize = 24;
    // The legal panels draw their paragraphs 524 units wide; the first line as the title.
    for (const std::string& line : eng::wrapText(all.str(), style, 524)) {
      if (line.empty()) continue;
      EXPECT_FALSE(eng::noLineStart(first(line))) << e.path().filename() << ": \"" << line << "\"";
      EXPECT_FALSE(eng::noLineEnd(lastOf(line))) << e.path().filename() << ": \"" << line << "\"";
    }
  }
  EXPECT_GT(texts, 0);
}

}  // namespace

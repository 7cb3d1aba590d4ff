/*
 * Builds the resource path of each track and sound once, as a shared string constant, so that
 * callers name a field instead of spelling out a path. Two private helpers put the right folder in
 * front of a name. The table holds text only: it loads nothing and does not check that a resource
 * exists.
 */
#pragma once
// Resource paths of the game's music and sounds. Each field's value is the folder followed by
// the field's own name, except `fuhuo` ("openfuhuo") and `failed` ("guankafailed").
#include <string>

// The folders and helpers come before `public:` and are private by the class default, so other
// code can use the finished paths but not build new ones here. The fields are inline static, so
// all files that include this header share one copy of each string.
class AudioID {
  // A compile-time constant, so it is ready before any of the strings below are built at start-up.
  static constexpr const char* MUSIC_PATH = "Audios/Musics/";
  static constexpr const char* SOUND_PATH = "Audios/Sounds/";
  // music("start150") gives "Audios/Musics/start150"; no file extension is added.
  static std::string music(const char* name) { return std::string(MUSIC_PATH) + name; }
  // The same for the other folder: sound("hit") gives "Audios/Sounds/hit". Using the wrong helper
  // still compiles but yields a path in the wrong folder.
  static std::string sound(const char* name) { return std::string(SOUND_PATH) + name; }

 public:
  // ---- music (none is played by the game; the background music rides on MusicPlayer)
  inline static const std::string music_startandmenu = music("music_startandmenu");
  inline static const std::string start150 = music("start150");
  inline static const std::string start160 = music("start160");
  inline static const std::string start200 = music("start200");
  inline static const std::string starta = music("starta");
  inline static const std::string music_gameplay_01 = music("music_gameplay_01");
  inline static const std::string music_gameplay_02 = music("music_gameplay_02");
  inline static const std::string music_gameplay_03 = music("music_gameplay_03");
  inline static const std::string music_gameplay_04 = music("music_gameplay_04");

  // ---- sounds the game plays
  inline static const std::string click = sound("click");
  inline static const std::string daojuaddball = sound("daojuaddball");
  inline static const std::string starup = sound("starup");
  inline static const std::string skill_choose = sound("skill_choose");
  inline static const std::string skill_0 = sound("skill_0");
  inline static const std::string hit = sound("hit");
  inline static const std::string shexian = sound("shexian");
  // The argument, not the field name, decides the path: this is "Audios/Sounds/openfuhuo".
  // Renaming a field leaves its resource alone, while changing the text points it at another one.
  inline static const std::string fuhuo = sound("openfuhuo");
  inline static const std::string failed = sound("guankafailed");
  inline static const std::string dizhen = sound("dizhen");
  inline static const std::string danger = sound("danger");
  inline static const std::string bomb = sound("bomb");
  inline static const std::string balladdone = sound("balladdone");

  // ---- sounds kept in the table but not played
  inline static const std::string collect_coin = sound("collect_coin");
  // The numbers are zero-padded and part of the resource name, so a path put together from a
  // counter would need "01", not "1".
  inline static const std::string letter_select_01 = sound("letter_select_01");
  inline static const std::string letter_select_02 = sound("letter_select_02");
  inline static const std::string letter_select_03 = sound("letter_select_03");
  inline static const std::string letter_select_04 = sound("letter_select_04");
  inline static const std::string letter_select_05 = sound("letter_select_05");
  inline static const std::string letter_select_06 = sound("letter_select_06");
  inline static const std::string letter_select_07 = sound("letter_select_07");
  inline static const std::string letter_select_08 = sound("letter_select_08");
  // This set has one name without a number and then 01 to 07, while letter_select starts at 01 and
  // runs to 08. The same index therefore does not fit both sets at the upper end.
  inline static const std::string letter_deselect = sound("letter_deselect");
  inline static const std::string letter_deselect_01 = sound("letter_deselect_01");
  inline static const std::string letter_deselect_02 = sound("letter_deselect_02");
  inline static const std::string letter_deselect_03 = sound("letter_deselect_03");
  inline static const std::string letter_deselect_04 = sound("letter_deselect_04");
  inline static const std::string letter_deselect_05 = sound("letter_deselect_05");
  inline static const std::string letter_deselect_06 = sound("letter_deselect_06");
  inline static const std::string letter_deselect_07 = sound("letter_deselect_07");
  inline static const std::string word_already = sound("word_already");
  inline static const std::string word_valid = sound("word_valid");
  inline static const std::string word_fillin = sound("word_fillin");
  inline static const std::string word_coin = sound("word_coin");
  inline static const std::string word_invalid = sound("word_invalid");
  inline static const std::string skill_100 = sound("skill_100");
  inline static const std::string skill_200 = sound("skill_200");
  inline static const std::string skill_500 = sound("skill_500");
  inline static const std::string level_congrats = sound("level_congrats");
  inline static const std::string level_congrats2 = sound("level_congrats2");
  inline static const std::string score_count = sound("score_count");
  inline static const std::string level_nextbutton = sound("level_nextbutton");
  inline static const std::string book_01 = sound("book_01");
  inline static const std::string book_02 = sound("book_02");
  inline static const std::string book_03 = sound("book_03");
};

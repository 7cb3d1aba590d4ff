#pragma once
// The names of the game's cross-view events. Every value equals its field name; the comment
// after each gives the argument types its senders and receivers use (none when blank).
#include <string>

struct EventID {
  static inline const std::string UPDATA_COIN = "UPDATA_COIN";  // int
  static inline const std::string UPDATA_STAR = "UPDATA_STAR";  // int
  static inline const std::string UPDATA_RECORD = "UPDATA_RECORD";
  static inline const std::string SHOW_BONUSBOX_MOVE_COIN_ITEM = "SHOW_BONUSBOX_MOVE_COIN_ITEM";
  static inline const std::string RANDOM_HIDE_SELECT_LIST = "RANDOM_HIDE_SELECT_LIST";
  static inline const std::string SHOW_SELECT_ITEM_KEY = "SHOW_SELECT_ITEM_KEY";
  static inline const std::string SHOW_SELECT_LINE = "SHOW_SELECT_LINE";
  static inline const std::string SHOW_SELECT_ADD_VALUE = "SHOW_SELECT_ADD_VALUE";
  static inline const std::string SHOW_SELECT_REMOVE_VALUE = "SHOW_SELECT_REMOVE_VALUE";
  static inline const std::string HIDE_SELECT_VALUE = "HIDE_SELECT_VALUE";
  static inline const std::string OPEN_TRUE_ANSWER = "OPEN_TRUE_ANSWER";  // std::vector<std::string>, bool
  static inline const std::string OPEN_TRUE_OTHER_ANSWER = "OPEN_TRUE_OTHER_ANSWER";
  static inline const std::string OPEN_TRUE_OTHER_ANSWER_UPDATACONT = "OPEN_TRUE_OTHER_ANSWER_UPDATACONT";
  static inline const std::string OPEN_FALSE_ANSWER = "OPEN_FALSE_ANSWER";
  static inline const std::string SHOW_SELECT_MOVE_LINE = "SHOW_SELECT_MOVE_LINE";
  static inline const std::string HIDE_SELECT_LINE = "HIDE_SELECT_LINE";
  static inline const std::string PLAY_SHOW_DISPLAY_ITEM = "PLAY_SHOW_DISPLAY_ITEM";
  static inline const std::string SHOW_SELECT_COLUMN_BOX = "SHOW_SELECT_COLUMN_BOX";
  static inline const std::string HIDE_SELECT_COLUMN_BOX = "HIDE_SELECT_COLUMN_BOX";
  static inline const std::string SHOW_PLAY_END_CAIDAI = "SHOW_PLAY_END_CAIDAI";
  static inline const std::string SHOW_PLAY_MENU = "SHOW_PLAY_MENU";
  static inline const std::string SHOW_PLAY_SLIDER = "SHOW_PLAY_SLIDER";
  static inline const std::string SHOW_PLAY_RECORD = "SHOW_PLAY_RECORD";
  static inline const std::string HIDE_PLAY_MENU = "HIDE_PLAY_MENU";
  static inline const std::string SHOW_PLAY_DANGER = "SHOW_PLAY_DANGER";
  static inline const std::string HIDE_PLAY_DANGER = "HIDE_PLAY_DANGER";
  static inline const std::string CHOICE_GAME_BG = "CHOICE_GAME_BG";        // int
  static inline const std::string GAME_PLAY_START = "GAME_PLAY_START";      // int
  static inline const std::string GAME_CREATE_BALL = "GAME_CREATE_BALL";    // int
  static inline const std::string GAME_ADD_BALL = "GAME_ADD_BALL";          // int
  static inline const std::string GAME_LIT_ADD_BALL = "GAME_LIT_ADD_BALL";  // int
  static inline const std::string GAME_BALL_FORCE = "GAME_BALL_FORCE";      // eng::Vec2
  static inline const std::string GAME_SHOOP_START = "GAME_SHOOP_START";
  static inline const std::string GAME_SCORE_ADD = "GAME_SCORE_ADD";
  static inline const std::string GAME_SHOOT_MOVE = "GAME_SHOOT_MOVE";  // eng::Vec2
  static inline const std::string GAME_SHOOT_OUT = "GAME_SHOOT_OUT";
  static inline const std::string GAME_SHOOT_CANCLE = "GAME_SHOOT_CANCLE";
  static inline const std::string GAME_OVER_DAOJU = "GAME_OVER_DAOJU";
  static inline const std::string GAME_OVER_END = "GAME_OVER_END";
  static inline const std::string GAME_WIN = "GAME_WIN";
  static inline const std::string BALLCHANGE = "BALLCHANGE";
  static inline const std::string DOWNMENUE_LIMATE20 = "DOWNMENUE_LIMATE20";
  static inline const std::string DOWNMENUE_LIMATELINE = "DOWNMENUE_LIMATELINE";
  static inline const std::string DOWNMENUE_ADDIRON5 = "DOWNMENUE_ADDIRON5";
  static inline const std::string DOWNMENUE_ELIMATEEFF2 = "DOWNMENUE_ELIMATEEFF2";
  static inline const std::string FUHUO_BOMB3 = "FUHUO_BOMB3";
  static inline const std::string GAME_DAOJU_SHEXIAN = "GAME_DAOJU_SHEXIAN";  // EnemyData
  static inline const std::string GAME_ALLBALL_BACK = "GAME_ALLBALL_BACK";
  static inline const std::string GAME_QUICKBG = "GAME_QUICKBG";                  // int
  static inline const std::string GAME_BALL_NUM_CHANGE = "GAME_BALL_NUM_CHANGE";  // std::vector<int>
  static inline const std::string GAME_BALL_POS_CHANGE = "GAME_BALL_POS_CHANGE";  // eng::Vec2
};

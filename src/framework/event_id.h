#pragma once
// The game's cross-view events, in one list: the event center name of each (equal to its
// field name in EventID) and the handler type its senders and receivers use. The gameplay
// names them through gp::ev, the same list.
#include <span>
#include <string>

#define BV_EVENT_IDS(X)                               \
  X(UPDATA_COIN, "Callback<int>")                     \
  X(UPDATA_STAR, "Callback<int>")                     \
  X(UPDATA_RECORD, "Callback")                        \
  X(SHOW_BONUSBOX_MOVE_COIN_ITEM, "Callback")         \
  X(RANDOM_HIDE_SELECT_LIST, "Callback")              \
  X(SHOW_SELECT_ITEM_KEY, "Callback")                 \
  X(SHOW_SELECT_LINE, "Callback")                     \
  X(SHOW_SELECT_ADD_VALUE, "Callback")                \
  X(SHOW_SELECT_REMOVE_VALUE, "Callback")             \
  X(HIDE_SELECT_VALUE, "Callback")                    \
  X(OPEN_TRUE_ANSWER, "Callback<List<string>, bool>") \
  X(OPEN_TRUE_OTHER_ANSWER, "Callback")               \
  X(OPEN_TRUE_OTHER_ANSWER_UPDATACONT, "Callback")    \
  X(OPEN_FALSE_ANSWER, "Callback")                    \
  X(SHOW_SELECT_MOVE_LINE, "Callback")                \
  X(HIDE_SELECT_LINE, "Callback")                     \
  X(PLAY_SHOW_DISPLAY_ITEM, "Callback")               \
  X(SHOW_SELECT_COLUMN_BOX, "Callback")               \
  X(HIDE_SELECT_COLUMN_BOX, "Callback")               \
  X(SHOW_PLAY_END_CAIDAI, "Callback")                 \
  X(SHOW_PLAY_MENU, "Callback")                       \
  X(SHOW_PLAY_SLIDER, "Callback")                     \
  X(SHOW_PLAY_RECORD, "Callback")                     \
  X(HIDE_PLAY_MENU, "Callback")                       \
  X(SHOW_PLAY_DANGER, "Callback")                     \
  X(HIDE_PLAY_DANGER, "Callback")                     \
  X(CHOICE_GAME_BG, "Callback<int>")                  \
  X(GAME_PLAY_START, "Callback<int>")                 \
  X(GAME_CREATE_BALL, "Callback<int>")                \
  X(GAME_ADD_BALL, "Callback<int>")                   \
  X(GAME_LIT_ADD_BALL, "Callback<int>")               \
  X(GAME_BALL_FORCE, "Callback<Vec2>")                \
  X(GAME_SHOOP_START, "Callback")                     \
  X(GAME_SCORE_ADD, "Callback")                       \
  X(GAME_SHOOT_MOVE, "Callback<Vec2>")                \
  X(GAME_SHOOT_OUT, "Callback")                       \
  X(GAME_SHOOT_CANCLE, "Callback")                    \
  X(GAME_OVER_DAOJU, "Callback")                      \
  X(GAME_OVER_END, "Callback")                        \
  X(GAME_WIN, "Callback")                             \
  X(BALLCHANGE, "Callback")                           \
  X(DOWNMENUE_LIMATE20, "Callback")                   \
  X(DOWNMENUE_LIMATELINE, "Callback")                 \
  X(DOWNMENUE_ADDIRON5, "Callback")                   \
  X(DOWNMENUE_ELIMATEEFF2, "Callback")                \
  X(FUHUO_BOMB3, "Callback")                          \
  X(GAME_DAOJU_SHEXIAN, "Callback<EnemyData>")        \
  X(GAME_ALLBALL_BACK, "Callback")                    \
  X(GAME_QUICKBG, "Callback<int>")                    \
  X(GAME_BALL_NUM_CHANGE, "Callback<List<int>>")      \
  X(GAME_BALL_POS_CHANGE, "Callback<Vec2>")

struct EventID {
#define BV_EVENT_FIELD(field, handler) static inline const std::string field = #field;
  BV_EVENT_IDS(BV_EVENT_FIELD)
#undef BV_EVENT_FIELD

  /// One event of the list: its name and its handler type as the event center writes it
  /// ("Callback" for none, "Callback<int>", "Callback<List<string>, bool>").
  struct Entry {
    const char* name;
    const char* handler;
  };
  /// Every event of the list, in list order.
  static std::span<const Entry> all() {
    static constexpr Entry list[] = {
#define BV_EVENT_ENTRY(field, handler) {#field, handler},
        BV_EVENT_IDS(BV_EVENT_ENTRY)
#undef BV_EVENT_ENTRY
    };
    return list;
  }
};

#pragma once
// The player's stock of board tools, and the one table of what each reward id is.
//
// Reward ids share one space: 1 stars, 2 coins, 3 to 7 the five board tools. Everything that
// grants a reward (sign-in days, alerts, the developer panel) goes through OnGainTools, so
// stars and coins broadcast their new totals and tools land in the stored "toolsArray".
#include <optional>
#include <string>

#include "data/game_data.h"
#include "framework/gdk_module.h"

/// The tool ids of the tool-use analytics, sent as its second value.
struct ToolsID {
  /// The revive panel's clearing of the bottom rows.
  static inline const std::string TOOL_ELIMATE3LINE = "0";
  static inline const std::string TOOL_ELIMATE3ONE = "1";
  static inline const std::string TOOL_ADDBALL = "2";
  /// Never sent: no tool adds a line.
  static inline const std::string TOOL_ADDLINE = "3";
  static inline const std::string TOOL_EFFECT2 = "4";
  static inline const std::string TOOL_ADDIRON = "5";
  static inline const std::string TOOL_ELIMATEONELINE = "6";
};

/// What a reward id is: its icon, and for a board tool the event that asks the board for its
/// effect and its analytics id. Empty strings where an id has none.
struct RewardInfo {
  int id = 0;
  std::string icon;
  std::string boardEvent;
  std::string analyticsId;
  /// True for the tools whose button acts once per turn (6 and 7).
  bool oncePerTurn = false;
};

namespace rewards {
inline constexpr int kStars = 1;
inline constexpr int kCoins = 2;
inline constexpr int kFirstTool = 3;
inline constexpr int kLastTool = 7;
/// Ten extra balls: the one tool whose board event carries an argument (10).
inline constexpr int kAddBalls = 4;
inline constexpr int kExtraBalls = 10;
/// What a tool costs when the player has none in stock.
inline constexpr int kToolPrice = 100;

/// The table entry of a reward id; ids outside 1 to 7 give an entry with only `id` set.
RewardInfo info(int id);
/// The icon's resource path of a reward id, empty when it has none (stars, unknown ids).
inline std::string icon(int id) { return info(id).icon; }
}  // namespace rewards

class GameSceneModule : public gdk_base_Imodule {
 public:
  /// Revives taken since the level (re)started; the level start panel sets it back to 0.
  int revivesUsed = 0;
  /// The stored entry of a tool, or nothing when the stock is absent, empty or lacks it.
  /// A stored stock that is not the expected JSON raises an Error naming "toolsArray".
  std::optional<ToolsData> getToolsNum(int toolsID) const;
  /// Id 1 adds stars, id 2 coins (both broadcast the new total); any other id is a tool
  /// stock and gains `num`.
  void OnGainTools(int id, int num);
  /// Adds `td.num` (which may be negative) to the stock of `td.ID`, appending the tool when
  /// it is new; the stock is read and written whole. A stored stock that cannot be read
  /// raises an Error and is left as it was.
  void OnGainTools(const ToolsData& td);
  /// One of the tool used up: its stock drops by one.
  void OnUseTool(int id);
  /// The configuration's description of a tool (`daojulist`), or nothing.
  std::optional<SplitConfigItem> getToolsDes(int toolsID) const;
};

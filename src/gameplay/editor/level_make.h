#pragma once
// The level editor: a grid of cells painted with the mouse from a palette of every cell kind,
// saved as a level file into the data folder's "StreamingAssets/out/", played at once from the
// editor and brought back as it was.
//
// Palette buttons (ItemBtn) broadcast the button's cell on the editor's own event center
// gdk_EventManager: "CHOOSE" for bricks and items, "CHOOSETYPE" for the shape of coloured
// bricks, "CHOOSECOLOR" for their colour. chooseitem keeps the current choice; LevelMake
// builds the grid from its row and column markers, paints, loads and saves.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/image.h"
#include "engine/ui/input_field.h"
#include "framework/gdk_behaviour.h"
#include "framework/gdk_module.h"
#include "framework/text_table.h"
#include "gameplay/bricks.h"
#include "gameplay/level_data.h"

namespace editor {
/// A palette choice: the cell's family (0 empty, 1 brick, 2 item, 3 coloured brick), its
/// variant code and its count.
struct Item {
  int type = 0;
  int ID = 0;
  int num = 0;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Item, type, ID, num)

/// The editor's own event names.
inline const std::string CHOOSE = "CHOOSE";
inline const std::string CHOOSETYPE = "CHOOSETYPE";
inline const std::string CHOOSECOLOR = "CHOOSECOLOR";

/// A number typed into a field: whole, optional sign, surrounding spaces allowed. Nothing for
/// empty or anything else ("12a", "1e3", "").
std::optional<int> fieldNumber(const std::string& text);

/// The record entry shown in grid cell k: the first entry whose ID is k or, with the six-row
/// shift, whose ID + 66 is k (the loaded level drawn six rows lower, once: the bottom six rows
/// fall off). Null when none.
const DataItem* entryFor(const LevelData& data, int k, bool downSix);

/// The file a level of that number is saved to: <data folder>/StreamingAssets/out/Level_<n>_cfg.json.
std::string outFile(int level);

/// Writes `data` as compact JSON to `file` through a temporary file and a rename, so a crash
/// while saving never leaves half a level. Raises eng::Error naming the file.
void writeLevelFile(const LevelData& data, const std::string& file);
}  // namespace editor

/// A palette button: the cell it stands for.
class ItemBtn : public gdk_base_UI {
 public:
  int type = 0;
  int ID = 0;
  int num = 0;
  /// Broadcast a copy of this button's cell: "CHOOSE", "CHOOSETYPE", "CHOOSECOLOR".
  void OnClick();
  void OnClickType();
  void OnClickColor();

 private:
  editor::Item copy() const { return editor::Item{type, ID, num}; }
};

/// The palette's current choice and its preview.
class chooseitem : public gdk_base_UI {
 public:
  editor::Item item;
  eng::Image* image = nullptr;             ///< preview of the choice
  eng::SpritePtr defaultsp;                ///< an empty cell
  std::vector<eng::SpritePtr> sp;          ///< type 1 pictures by code
  std::vector<eng::SpritePtr> daojusp;     ///< type 2 pictures by code
  eng::InputField* intputField = nullptr;  ///< the count
  int colorType = 0;                       ///< the shape chosen for coloured bricks
  eng::SpritePtr curSp;
  eng::Text* openTip = nullptr;
  bool defaultOpen = true;
  /// Says what went wrong with the count field (set by the scene; may be empty).
  std::function<void(const std::string&)> report;

  void _OnAwake() override;
  void UnLoad() override;

  void OnChoose(editor::Item btn);
  void OnChooseType(editor::Item btn);
  void OnChooseColor(editor::Item btn);
  /// The count field was edited: the choice's count becomes its number.
  void OnChange();
  void OnOpenClick();
  editor::Item GetItem() const { return item; }
  eng::SpritePtr getCurSP() const { return curSp; }
  bool getOpen() const { return defaultOpen; }
  /// The picture of a cell: type 3 the coloured brick of colour code/5 and shape code%5, type 1
  /// sp[code], type 2 daojusp[code], anything else (and a missing picture) the empty cell.
  eng::SpritePtr getSprite(int code, int type) const;

 private:
  void takeCount();
  void setPreview(eng::SpritePtr s);
  bool listening_ = false;
};

/// The grid, its loading, painting and saving.
class LevelMake : public gdk_base_UI {
 public:
  eng::Node* level = nullptr;  ///< the cells live under it
  eng::Node* v = nullptr;      ///< column markers (world x)
  eng::Node* h = nullptr;      ///< row markers (world y)
  std::string item;            ///< the cell template
  std::vector<itemMake*> items;
  eng::Image* image = nullptr;  ///< preview of the last painted picture
  eng::InputField* intputFieldLevel = nullptr;
  eng::InputField* intputFieldStar1 = nullptr;
  eng::InputField* intputFieldStar2 = nullptr;
  eng::InputField* intputFieldStar3 = nullptr;
  eng::InputField* intputFieldLevelIn = nullptr;
  itemMake* selectItem = nullptr;
  chooseitem* curChoose = nullptr;
  std::optional<LevelData> loadLevelData;
  bool bPlaying = false;
  bool bDownSix = false;
  /// The line of messages under the grid (saving, loading, field errors); may be null.
  eng::Text* message = nullptr;
  /// Labels of the shift toggle and of the fields that are marked wrong.
  eng::Text* downSixLabel = nullptr;

  void OnStart() override;
  void OnUpdate() override;

  /// Loads the level of intputFieldLevelIn (when given) and builds or refreshes the grid.
  void onStart();
  void OnClickSave();
  void OnCleanSelect() {}
  void OnCleanAll() {}
  void OnDownSix();
  /// Plays the painted level in the game scene; the editor comes back with this grid.
  void OnPlay();
  /// Runs the level solver on the painted level in a separate headless game; the editor stays
  /// usable, the message line counts the seconds, and the verdict (won or not, turns, score,
  /// suggested star scores) replaces it when the solver reports.
  void OnVerify();
  bool verifying() const;
  void UnLoad() override;

  /// The painted level as a record, or nothing with a message naming the first field that
  /// does not hold what it should (the field is marked).
  std::optional<LevelData> record();
  /// Whether the game would play `rec` (a brick comes into view); otherwise says why: the
  /// entry `paintFirstId` for an empty grid, else that nothing comes into view.
  bool playable(const LevelData& rec, const char* paintFirstId);
  /// The grid cell whose square holds the world point, or null.
  itemMake* cellAt(eng::Vec2 world) const;
  /// Paints one cell with the palette's choice.
  void paint(itemMake* cell);
  void say(const std::string& text, bool error = false);
  /// The same with words of the text table: the message shows in the player's language (and
  /// follows a change), the log line is written in English.
  void say(const i18n::Words& words, bool error = false);

  /// The grid kept across a play-test: the editor shows it again when it comes back.
  static std::optional<LevelData>& keptGrid();
  /// The child of a field shown while the field is refused: a red backing under its text.
  static constexpr const char* kRefusedBacking = "Refused";

  /// The verdict of a solver report line ("solve {...}"), and the star scores it suggests:
  /// a third, three fifths and nine tenths of the solver's score. The message line shows it
  /// in the player's language; the log line and the LEVEL_VERIFIED event carry its English
  /// text ("winnable in 3 turns, solver score 1230; suggested stars 410 / 738 / 1107"), the
  /// same in every language, for scripts and tools.
  static i18n::Words verdict(const std::string& solveLine, std::vector<int>* suggestedStars = nullptr);

 private:
  struct Verify;
  std::shared_ptr<Verify> verify_;
  void pollVerify();
  void fill(itemMake* cell, const DataItem* entry);
  bool loadLevel(const std::string& text);
  void mark(eng::InputField* field, bool wrong);
};

/// Shows or hides the grid lines (the marker groups).
class LineMake : public gdk_base_UI {
 public:
  LevelMake* make = nullptr;
  void OnClick();
};

class LevelMakeScene : public gdk_base_scene {};

/// The editor's module: the play-test state between the editor and the game scene.
class LevelMakeSceneModule : public gdk_base_Imodule {
 public:
  /// Starts a play-test of `data` as level `n`: the game scene loads it, and the editor comes
  /// back as soon as any other scene would load.
  static void playTest(const LevelData& data, int n);
  static bool playTesting();
  /// Called on every scene load: sends the player back to the editor when a play-test ends.
  static void onSceneLoaded(const std::string& name);
};

#pragma once
// The props panel: the five board tools with their names and descriptions.
#include <string>
#include <vector>

#include "engine/image.h"
#include "framework/gdk_behaviour.h"
#include "framework/gdk_module.h"

/// A tool's name and description.
struct PropModel {
  std::string propName;
  std::string des;
};

class PropPanelModule : public gdk_base_Imodule {
 public:
  /// The tools the panel lists.
  static constexpr int kProps = 5;
  /// A tool's texts in Chinese (the text table's "prop.N.name" and "prop.N.des"), for index 0
  /// to 4; empty for any other index.
  static PropModel GetPropInfo_Chinese(int index);
  /// The same rows in English.
  static PropModel GetPropInfo(int index);
};

/// One row of the props panel.
class PropItem : public gdk_base_layer {
 public:
  eng::Text* textName = nullptr;
  eng::Text* textDes = nullptr;
  eng::Image* image = nullptr;
  /// Optional: what the tool costs when none is in stock.
  eng::Text* priceText = nullptr;
  /// Shows tool `index`'s picture, name and description (in the player's language) and price.
  void fill(const std::string& sprite, int index, int price);
};

/// The panel with one row per tool.
class PropPanel : public gdk_base_panel {
 public:
  eng::Node* scrollContent = nullptr;
  /// The template row: shown while the rows are made, hidden after.
  eng::Node* rowItemBox = nullptr;
  /// The template every row is a fresh copy of.
  static constexpr const char* kRowPath = "Prefabs/Items/PropItem";
  /// The five tools' pictures, one per row.
  std::vector<std::string> sp;
  void OnLoad() override;
  void OnCloseClick();
};

#pragma once
// The node pool: idle copies of frequent templates (bricks, break effects, balls) kept under
// the persistent node "[poolnode]" and handed out by pool name instead of being created and
// destroyed during play. A brick's pool name is its template path ("Prefabs/Type1/type_1_0").
#include <deque>
#include <map>
#include <set>
#include <string>
#include <unordered_map>

#include "engine/node.h"

/// Holds the persistent node "[poolnode]" under which idle pooled nodes wait.
class PoolPlayer {
 public:
  /// Created on first use; its node survives scene loads.
  static PoolPlayer& Instance();
  /// The "[poolnode]" node (made again if the world was reset).
  eng::Node* GetObj();

 private:
  PoolPlayer() = default;
  eng::NodeRef node_;
};

class EnemyPool {
 public:
  static EnemyPool& GetInstance();

  /// Makes `num` idle nodes named `objName` under `poolParent` ("[poolnode]" when null), from
  /// the template cached for `objName` — or, the first time, from resource path `pathName`,
  /// which is then cached under `objName`. Raises eng::Error for an unknown template path.
  void CreateObj(int num, const std::string& objName, const std::string& pathName, eng::Node* poolParent);
  /// The oldest idle node of `objName`, activated; or a fresh unparented copy of the cached (or
  /// `pathName`) template named `objName`. Idle entries whose node was destroyed are dropped.
  eng::NodePtr GetObj(const std::string& objName, const std::string& pathName);
  /// Deactivates `node`, moves it under "[poolnode]" and files it under its current name, so a
  /// node must keep its pool name while in use. Recycling a node that is already idle does nothing.
  void RecycleObj(eng::Node* node);
  /// Idle nodes filed under `objName` that still exist (0 for a name never used).
  int GetObjCount(const std::string& objName);

  /// Forgets every idle node and cached template path (tests).
  void clear();

 private:
  EnemyPool() = default;
  const std::string& templateFor(const std::string& objName, const std::string& pathName);
  void dropDead(std::deque<eng::NodeRef>& list);

  std::unordered_map<std::string, std::deque<eng::NodeRef>> idle_;
  std::set<eng::NodeRef, std::owner_less<eng::NodeRef>> idleSet_;
  std::unordered_map<std::string, std::string> templates_;
};

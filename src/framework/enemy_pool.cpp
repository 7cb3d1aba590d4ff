/*
 * Reuses nodes by pool name: CreateObj fills a name's queue ahead of time, GetObj takes from its
 * front or instantiates when nothing live is left, and RecycleObj puts a node back at the end. The
 * queues hold weak references, so a node destroyed elsewhere leaves a dead entry, dropped when
 * met. The idle set mirrors the queues and must change together with them.
 */
#include "framework/enemy_pool.h"

#include "engine/error.h"
#include "engine/process_state.h"
#include "engine/world.h"
#include "framework/gdk_game_manager.h"

PoolPlayer& PoolPlayer::Instance() {
  static PoolPlayer instance;
  instance.GetObj();
  return instance;
}

eng::Node* PoolPlayer::GetObj() {
  if (eng::Node* n = eng::lock(node_)) return n;
  eng::Node* n = eng::World::get().persistentRoot().createChild("[poolnode]");
  node_ = n->weak();
  return n;
}

EnemyPool& EnemyPool::GetInstance() {
  static EnemyPool instance;
  return instance;
}

const std::string& EnemyPool::templateFor(const std::string& objName, const std::string& pathName) {
  // The first path cached for a name wins; a later call with another path for that name still gets
  // the first.
  auto it = templates_.find(objName);
  if (it != templates_.end()) return it->second;
  if (!eng::World::get().hasTemplate(pathName))
    throw eng::Error("no template at resource path \"" + pathName + "\" for pool \"" + objName + "\"");
  return templates_.emplace(objName, pathName).first->second;
}

void EnemyPool::CreateObj(int num, const std::string& objName, const std::string& pathName, eng::Node* poolParent) {
  // Resolved before the queue is touched, so an unknown path throws without leaving an empty queue
  // behind.
  const std::string& path = templateFor(objName, pathName);
  if (!poolParent) poolParent = PoolPlayer::Instance().GetObj();
  auto& list = idle_[objName];
  for (int i = 0; i < num; ++i) {
    eng::NodePtr n = eng::World::get().instantiate(path);
    poolParent->addChild(n);
    n->setName(objName);
    n->setActive(false);
    list.push_back(n->weak());
    idleSet_.insert(n->weak());
  }
}

void EnemyPool::dropDead(std::deque<eng::NodeRef>& list) {
  for (auto it = list.begin(); it != list.end();) {
    if (eng::lock(*it)) {
      ++it;
    } else {
      // Goes first, since erasing the queue entry destroys the reference read here.
      idleSet_.erase(*it);
      it = list.erase(it);
    }
  }
}

eng::NodePtr EnemyPool::GetObj(const std::string& objName, const std::string& pathName) {
  if (auto it = idle_.find(objName); it != idle_.end()) {
    auto& list = it->second;
    while (!list.empty()) {
      eng::NodeRef ref = list.front();
      list.pop_front();
      // Without this, a later RecycleObj would take the node for idle and not file it again.
      idleSet_.erase(ref);
      if (eng::Node* n = eng::lock(ref)) {
        n->setActive(true);
        return n->shared_from_this();
      }
      // Something destroyed an idle node (it was left in a scene that unloaded).
      gdk_game_manager::log(i18n::tr("debug.said.poolEmpty"));
    }
  }
  eng::NodePtr n = eng::World::get().instantiate(templateFor(objName, pathName));
  n->setName(objName);
  return n;
}

void EnemyPool::RecycleObj(eng::Node* node) {
  if (!node || node->destroyed()) return;
  eng::NodeRef ref = node->weak();
  node->setActive(false);
  node->setParent(PoolPlayer::Instance().GetObj());
  // A second entry for one node would let GetObj hand it to two callers.
  if (idleSet_.count(ref)) return;
  idle_[node->name()].push_back(ref);
  idleSet_.insert(ref);
}

int EnemyPool::GetObjCount(const std::string& objName) {
  auto it = idle_.find(objName);
  if (it == idle_.end()) return 0;
  dropDead(it->second);
  return static_cast<int>(it->second.size());
}

void EnemyPool::clear() {
  idle_.clear();
  idleSet_.clear();
  templates_.clear();
}

namespace {
// Initialising this constant is what runs the registration.
const bool kProcessState = eng::ProcessState::add(
    {"pool", eng::ResetStage::Framework, eng::Lifetime::Process, [] { EnemyPool::GetInstance().clear(); }});
}  // namespace

/*
 * Hands template loads to the world and sprite loads to the engine's resources.
 */
#include "framework/gdk_load.h"

#include "engine/world.h"

eng::NodePtr gdk_load::loadPrefab(const std::string& path) { return eng::World::get().instantiate(path); }

eng::SpritePtr gdk_load::loadSprite(const std::string& path) { return eng::Resources::sprite(path); }

#pragma once
// The developer panel's templates: "Prefabs/Debugs/GameDebugLayer", its button row
// "Prefabs/Items/GameDebug/GameDebugItemPrefab" and the speed panel "Prefabs/TEST/debugTest".

/// Registers the three templates with the world.
void registerDebugTemplates();

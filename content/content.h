#pragma once
// Everything the game builds in code: scenes in build order, templates by resource path,
// script commands. Called once before the App runs.
namespace content {
void registerAll();
}

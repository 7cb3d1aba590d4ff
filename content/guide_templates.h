#pragma once
// The guide templates: the six guides and the picture bubble, under "Prefabs/Guides/".

/// Registers the seven templates with the world.
void registerGuideTemplates();

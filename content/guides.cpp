// The guides' templates (guide_templates.cpp).
#include "content.h"
#include "guide_templates.h"

namespace content {

void registerGuides() { registerGuideTemplates(); }

}  // namespace content

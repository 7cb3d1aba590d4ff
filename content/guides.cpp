// The guides' templates (built in src/tutorials so their tests can use them).
#include "content.h"
#include "tutorials/guide_templates.h"

namespace content {

void registerGuides() { registerGuideTemplates(); }

}  // namespace content

// The developer panel's templates (the --debug switch is read by the composition root).
#include "content.h"
#include "debug_templates.h"

namespace content {

void registerDebug() { registerDebugTemplates(); }

}  // namespace content

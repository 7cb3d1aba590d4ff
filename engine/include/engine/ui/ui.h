#pragma once
// Every UI widget header at once.
#include "engine/image.h"
#include "engine/ui/events.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/selectable.h"
#include "engine/ui/signal.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"

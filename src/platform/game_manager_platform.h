#pragma once
// GameManager's placement-advert and analytics entries are defined in
// game_manager_platform.cpp, beside the advertising service; this header brings in their
// declarations together with the analytics records they take.
#include "data/game_manager.h"
#include "platform/sdk_send_event_manager.h"

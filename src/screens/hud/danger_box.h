#pragma once
// The danger overlay's module. The overlay itself is a plain node that the HUD switchboard
// (GameCtolBox) shows while bricks stand close to the bottom; it carries no logic of its own.
#include "framework/gdk_module.h"

class DangerBoxModule : public gdk_base_Imodule {};

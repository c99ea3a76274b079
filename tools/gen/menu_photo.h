#pragma once

// The photograph of a flat-panel monitor on the main menu, painted as a
// shaded illustration by a small supersampling vector rasteriser.

#include "platform/image.h"

namespace gen::menu {

// 316 x 454 pixels; the monitor stands on white within x 11-306, y 11-440.
platform::Image draw_monitor_photo();

}

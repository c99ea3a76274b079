#pragma once

#include "platform/desktop.h"

// Starts the program on a desktop: the hand as the custom pointer, then the
// menu shown maximised as the start screen.
void start_program(platform::Desktop& desktop);

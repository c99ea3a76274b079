#pragma once

#include "platform/framebuffer.h"

#include <string>

namespace testing_support {

// Writes a frame as a PPM file into the build's test-frames folder, for a
// look after a failure; returns its path. Characters of the name that do
// not belong in a file name become '_'.
std::string save_frame_file(const platform::Framebuffer& frame, std::string name);

}

#pragma once

// Equal pictures kept in the corners and the middle of a screen, so that the
// user can compare the edges of the picture tube with its centre. The one in
// the top-left corner never moves and is not named here.

#include "platform/screen.h"

struct CornerPictures {
    platform::Picture& top_right;
    platform::Picture& bottom_left;
    platform::Picture& bottom_right;
    platform::Picture& centre;
};

// Places them on a screen of this size, hidden ones as well; each of the
// steps stands alone, so one that fails leaves the others to run.
void place_in_corners(const CornerPictures& pictures, platform::Twips width, platform::Twips height);

/*
 * Positions the four named corner pictures against a screen's width and height, as independent
 * steps. For example, a 3690-twip picture on a 7305-twip width gets left 3615.
 */
#include "screens/common/CornerLayout.h"

using namespace platform;

void place_in_corners(const CornerPictures& pictures, Twips width, Twips height)
{
    each_step({
        [&] { return pictures.top_right.set_top(0); },
        [&] { return pictures.top_right.set_left(width - pictures.top_right.width()); },
        [&] { return pictures.bottom_left.set_top(height - pictures.bottom_left.height()); },
        [&] { return pictures.bottom_left.set_left(0); },
        [&] { return pictures.bottom_right.set_top(height - pictures.bottom_right.height()); },
        [&] { return pictures.bottom_right.set_left(width - pictures.bottom_right.width()); },
        [&] { return pictures.centre.set_top(height / 2 - pictures.centre.height() / 2); },
        [&] { return pictures.centre.set_left(width / 2 - pictures.centre.width() / 2); },
    });
}

#pragma once

#include "platform/framebuffer.h"
#include "platform/image.h"

namespace platform {

class Screen;
class Control;

void fill_rect(const Framebuffer& target, const PixelRect& rect, std::uint32_t xrgb);
// Draws a rectangle's one-pixel outline inside it.
void outline_rect(const Framebuffer& target, const PixelRect& rect, std::uint32_t xrgb);
// Draws an image at its own size with its top-left at (x, y); alpha 0 leaves the pixel beneath.
void draw_image(const Framebuffer& target, const Image& image, int x, int y);
// Draws an image scaled to fill dest, each pixel the area average of what it covers.
void draw_image_stretched(const Framebuffer& target, const Image& image, const PixelRect& dest);
// A one-pixel solid line from (x1, y1) up to, but not including, (x2, y2).
void draw_line(const Framebuffer& target, int x1, int y1, int x2, int y2, std::uint32_t xrgb);

// The screen's background, then its visible controls from the last stored to the first.
void draw_screen(const Framebuffer& target, const Screen& screen);

}

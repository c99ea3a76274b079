#pragma once

#include "platform/framebuffer.h"

#include <X11/Xlib.h>

#include <functional>
#include <memory>

namespace platform {

// Shows frames on an X11 window a strip of rows at a time, through two
// shared-memory images used in turn, so the program never holds a whole
// display's worth of pixels: two strips of 256 rows cost 3.9 MB at 1920 x 1080
// instead of 8.3 MB, and 7.9 MB at 3840 x 2160 instead of 33 MB. Fewer, taller
// strips wait less on the server; 256 rows keep a colour change within 2 ms at
// 1920 x 1080 and 12 ms at 3840 x 2160.
class X11Strips {
public:
    // Null when the window's visual does not take 0x00RRGGBB pixels as they are.
    static std::unique_ptr<X11Strips> create(Display* display, Window window);
    ~X11Strips();
    X11Strips(const X11Strips&) = delete;
    X11Strips& operator=(const X11Strips&) = delete;

    void draw_frame(int width, int height, const std::function<void(const Framebuffer&)>& paint);

    static constexpr int k_rows = 256;

private:
    struct Strip;
    X11Strips(Display* display, Window window, Visual* visual, int depth);
    bool make_strips(int width);
    void free_strips();

    Display* m_display;
    Window m_window;
    Visual* m_visual;
    int m_depth;
    GC m_gc;
    int m_width = 0;
    bool m_use_shm = true;
    std::unique_ptr<Strip> m_strips[2];
};

}

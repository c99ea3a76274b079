#pragma once

#include "platform/framebuffer.h"
#include "platform/pixel_format.h"
#include "platform/update.h"

#include <X11/Xlib.h>

#include <functional>
#include <memory>
#include <vector>

namespace platform {

// Shows changes on an X11 window: plain areas as fills the server makes
// itself, and the drawn areas through a small pool of shared-memory buffers
// carved into pieces the size of each area (or a band of it). What the
// program holds for drawing is bounded by the pool, not by the display: a
// change larger than the pool waits for the server to finish with a buffer
// before it is drawn into again.
//
// A display that keeps its pixels other than as 0x00RRGGBB (16 bits, or 10
// bits a channel) gets each fill's colour as its own pixel value, and each
// drawn piece converted as it leaves: in place where its pixels are 4 bytes,
// else from a canvas of 0x00RRGGBB that the program draws into.
class X11Presenter {
public:
    // Null when the window's visual is not one the program can draw on.
    static std::unique_ptr<X11Presenter> create(Display* display, Window window);
    ~X11Presenter();
    X11Presenter(const X11Presenter&) = delete;
    X11Presenter& operator=(const X11Presenter&) = delete;

    // Sends every request of the update and flushes them together.
    void present(const Update& update, const std::function<void(const Framebuffer&)>& paint);

    // Together the buffers hold the largest change any screen makes (the menu
    // at start draws 864 KiB of pixels, Konvergence 833 KiB), so that every
    // change goes as one batch; only a larger one waits in the middle.
    static constexpr std::size_t k_buffer_bytes = 512 * 1024;
    static constexpr int k_buffers = 2;

private:
    struct Buffer;
    struct Piece {
        Buffer* buffer = nullptr;
        std::size_t offset = 0; // bytes into the buffer
        int rows = 0;
    };
    X11Presenter(Display* display, Window window, Visual* visual, int depth, PixelFormat format);
    bool make_buffers();
    bool attach_shared_buffers();
    void free_buffers();
    // Room for up to rows rows of width pixels in the buffer in use, or the next one once it is free.
    Piece take(int width, int rows);
    // Bytes from one row of an image width pixels wide to the next.
    std::size_t stride_of(int width) const;
    void put(const Piece& piece, int width, int x, int y);

    Display* m_display;
    Window m_window;
    Visual* m_visual;
    int m_depth;
    PixelFormat m_format;
    int m_bytes_per_pixel = 4; // in the buffers: 2 for 15 and 16 bits, 4 for 24, 30 and 32
    GC m_gc;
    bool m_use_shm = true;
    std::unique_ptr<Buffer> m_buffers[k_buffers];
    int m_current = 0;
    std::size_t m_used = 0; // bytes of the current buffer handed out
    std::vector<std::uint32_t> m_canvas; // where the program draws a piece of 2-byte pixels
};

}

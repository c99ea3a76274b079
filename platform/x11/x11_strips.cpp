/*
 * Draws whole frames into an X11 window as horizontal strips of k_rows rows, alternating between
 * two strip images as wide as the frame. create accepts only a 24- or 32-bit visual with red,
 * green and blue at 0xFF0000, 0xFF00 and 0xFF, so the 0x00RRGGBB pixels that paint writes go to
 * the server unconverted. Each strip's pixels live in shared memory when the server can attach it,
 * or otherwise in the strip's own vector, sent over the connection. After the first failed attach,
 * every later strip uses its vector. draw_frame rebuilds the strips when the width changes, and
 * before painting into a strip the server may still be reading, it waits with XSync.
 */
#include "platform/x11/x11_strips.h"

#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace platform {

struct X11Strips::Strip {
    XImage* image = nullptr;
    XShmSegmentInfo shm {};
    bool attached = false;
    bool in_flight = false; // the server may still be reading it
    std::vector<std::uint32_t> own; // the pixels when shared memory is not used
};

namespace {

// Set by note_attach_failure, which is installed only around one XShmAttach and its XSync, so an
// error from the attach is recorded here instead of reaching the previous handler.
bool g_attach_failed = false;

int note_attach_failure(Display*, XErrorEvent*)
{
    g_attach_failed = true;
    return 0;
}

}

std::unique_ptr<X11Strips> X11Strips::create(Display* display, Window window)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes))
        return nullptr;
    Visual* visual = attributes.visual;
    // Any other layout would need each pixel converted, which this class does not do.
    if ((attributes.depth != 24 && attributes.depth != 32) || visual->red_mask != 0xFF0000 || visual->green_mask != 0xFF00 || visual->blue_mask != 0xFF)
        return nullptr;
    auto strips = std::unique_ptr<X11Strips>(new X11Strips(display, window, visual, attributes.depth));
    strips->m_use_shm = XShmQueryExtension(display);
    // A window reporting no width still gets strips one pixel wide; draw_frame rebuilds them at
    // the width it is given.
    if (!strips->make_strips(attributes.width > 0 ? attributes.width : 1))
        return nullptr;
    return strips;
}

X11Strips::X11Strips(Display* display, Window window, Visual* visual, int depth)
    : m_display(display)
    , m_window(window)
    , m_visual(visual)
    , m_depth(depth)
    , m_gc(XCreateGC(display, window, 0, nullptr))
{
}

X11Strips::~X11Strips()
{
    free_strips();
    XFreeGC(m_display, m_gc);
}

void X11Strips::free_strips()
{
    bool attached = false;
    for (auto& strip : m_strips)
        attached = attached || (strip && strip->attached);
    if (attached)
        XSync(m_display, False);
    for (auto& strip : m_strips) {
        if (!strip)
            continue;
        if (strip->attached) {
            XShmDetach(m_display, &strip->shm);
            shmdt(strip->shm.shmaddr);
        }
        if (strip->image) {
            strip->image->data = nullptr;
            XDestroyImage(strip->image);
        }
        strip.reset();
    }
}

bool X11Strips::make_strips(int width)
{
    // Rebuilding for a new width first gives back the old images and segments.
    free_strips();
    m_width = width;
    for (auto& strip : m_strips) {
        strip = std::make_unique<Strip>();
        if (m_use_shm) {
            strip->image = XShmCreateImage(m_display, m_visual, static_cast<unsigned>(m_depth), ZPixmap, nullptr, &strip->shm, static_cast<unsigned>(width), k_rows);
            if (strip->image && strip->image->bits_per_pixel == 32) {
                // The segment is sized by the row length the image chose, times k_rows, so every
                // row the image expects lies inside it.
                strip->shm.shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(strip->image->bytes_per_line) * k_rows, IPC_CREAT | 0600);
                void* address = strip->shm.shmid >= 0 ? shmat(strip->shm.shmid, nullptr, 0) : reinterpret_cast<void*>(-1);
                if (address != reinterpret_cast<void*>(-1)) {
                    strip->shm.shmaddr = strip->image->data = static_cast<char*>(address);
                    strip->shm.readOnly = False;
                    // A server on another machine cannot attach our memory; that shows as an X error.
                    g_attach_failed = false;
                    auto previous = XSetErrorHandler(note_attach_failure);
                    XShmAttach(m_display, &strip->shm);
                    XSync(m_display, False);
                    XSetErrorHandler(previous);
                    // Marked for removal once both sides hold it, so it never outlives the program.
                    shmctl(strip->shm.shmid, IPC_RMID, nullptr);
                    // The segment is already marked for removal, so after a failed attach,
                    // detaching our side below is all that keeps it from lingering.
                    strip->attached = !g_attach_failed;
                    if (strip->attached)
                        continue;
                    shmdt(address);
                } else if (strip->shm.shmid >= 0) {
                    shmctl(strip->shm.shmid, IPC_RMID, nullptr);
                }
            }
            if (strip->image) {
                strip->image->data = nullptr;
                XDestroyImage(strip->image);
                strip->image = nullptr;
            }
            // Later strips skip shared memory, and this strip falls through to its own pixels.
            m_use_shm = false;
        }
        // Without shared memory the strip's pixels travel over the connection.
        strip->own.assign(static_cast<std::size_t>(width) * k_rows, 0);
        strip->image = XCreateImage(m_display, m_visual, static_cast<unsigned>(m_depth), ZPixmap, 0, reinterpret_cast<char*>(strip->own.data()), static_cast<unsigned>(width), k_rows, 32, width * 4);
        if (!strip->image || strip->image->bits_per_pixel != 32)
            return false;
    }
    return true;
}

void X11Strips::draw_frame(int width, int height, const std::function<void(const Framebuffer&)>& paint)
{
    if (width <= 0 || height <= 0)
        return;
    if (width != m_width && !make_strips(width))
        return;
    int index = 0;
    // With a height of 2 × k_rows + 5, strips 0, 1 and 0 are used, and the last one carries only 5
    // rows.
    for (int top = 0; top < height; top += k_rows, index ^= 1) {
        Strip& strip = *m_strips[index];
        if (strip.in_flight) {
            // The server reads strips in order: once it has answered, both are free again.
            XSync(m_display, False);
            m_strips[0]->in_flight = m_strips[1]->in_flight = false;
        }
        int rows = std::min(k_rows, height - top);
        // The stride comes from the image, so paint writes rows where the server reads them; top
        // places the strip within the frame.
        Framebuffer frame { reinterpret_cast<std::uint32_t*>(strip.image->data), width, rows, strip.image->bytes_per_line / 4, top };
        paint(frame);
        if (strip.attached) {
            // No completion event is asked for, so in_flight and an XSync are how the class knows
            // the strip is free again.
            XShmPutImage(m_display, m_window, m_gc, strip.image, 0, 0, 0, top, static_cast<unsigned>(width), static_cast<unsigned>(rows), False);
            strip.in_flight = true;
        } else {
            // XPutImage copies the pixels into the request, so this strip may be painted again at
            // once.
            XPutImage(m_display, m_window, m_gc, strip.image, 0, 0, 0, top, static_cast<unsigned>(width), static_cast<unsigned>(rows));
        }
    }
    XFlush(m_display);
}

}

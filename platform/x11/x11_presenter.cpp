#include "platform/x11/x11_presenter.h"

#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <bit>
#include <map>
#include <vector>

namespace platform {

struct X11Presenter::Buffer {
    XImage* image = nullptr;
    XShmSegmentInfo shm {};
    bool attached = false;
    // The request that last read from it: until the server has answered past
    // it, the buffer's pixels may still be on their way.
    unsigned long last_request = 0;
    std::vector<std::uint32_t> own; // the pixels when shared memory is not used
};

namespace {

bool g_attach_failed = false;

int note_attach_failure(Display*, XErrorEvent*)
{
    g_attach_failed = true;
    return 0;
}

constexpr int k_buffer_pixels = static_cast<int>(X11Presenter::k_buffer_bytes / 4);
// The most the canvas for 2-byte pixels holds at once.
constexpr std::size_t k_canvas_bytes = 256 * 1024;

// The sizes of pixel a buffer can hold: 2 bytes for 15 and 16 bits, 4 for 24, 30 and 32.
bool known_pixel_size(const XImage* image)
{
    return image && (image->bits_per_pixel == 16 || image->bits_per_pixel == 32);
}

}

std::unique_ptr<X11Presenter> X11Presenter::create(Display* display, Window window)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes))
        return nullptr;
    Visual* visual = attributes.visual;
    auto const format = PixelFormat::from_masks({ static_cast<std::uint32_t>(visual->red_mask), static_cast<std::uint32_t>(visual->green_mask),
        static_cast<std::uint32_t>(visual->blue_mask) });
    if (!format)
        return nullptr;
    auto presenter = std::unique_ptr<X11Presenter>(new X11Presenter(display, window, visual, attributes.depth, *format));
    presenter->m_use_shm = XShmQueryExtension(display);
    if (!presenter->make_buffers())
        return nullptr;
    return presenter;
}

X11Presenter::X11Presenter(Display* display, Window window, Visual* visual, int depth, PixelFormat format)
    : m_display(display)
    , m_window(window)
    , m_visual(visual)
    , m_depth(depth)
    , m_format(format)
    , m_gc(XCreateGC(display, window, 0, nullptr))
{
}

X11Presenter::~X11Presenter()
{
    free_buffers();
    XFreeGC(m_display, m_gc);
}

void X11Presenter::free_buffers()
{
    bool attached = false;
    for (auto& buffer : m_buffers)
        attached = attached || (buffer && buffer->attached);
    if (attached)
        XSync(m_display, False);
    for (auto& buffer : m_buffers) {
        if (!buffer)
            continue;
        if (buffer->attached) {
            XShmDetach(m_display, &buffer->shm);
            shmdt(buffer->shm.shmaddr);
        }
        if (buffer->image) {
            buffer->image->data = nullptr;
            XDestroyImage(buffer->image);
        }
        buffer.reset();
    }
}

bool X11Presenter::make_buffers()
{
    if (m_use_shm)
        m_use_shm = attach_shared_buffers();
    for (auto& buffer : m_buffers) {
        if (m_use_shm)
            break;
        // Without shared memory the pixels travel over the connection, copied
        // out as each request is made, so the buffer is free again at once.
        buffer = std::make_unique<Buffer>();
        buffer->own.assign(k_buffer_pixels, 0);
        buffer->image = XCreateImage(m_display, m_visual, static_cast<unsigned>(m_depth), ZPixmap, 0, reinterpret_cast<char*>(buffer->own.data()), k_buffer_pixels, 1, 32, 0);
        if (!known_pixel_size(buffer->image))
            return false;
        // The pixels are in this machine's byte order; Xlib reorders them for a server whose order differs.
        buffer->image->byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    }
    m_bytes_per_pixel = m_buffers[0]->image->bits_per_pixel / 8;
    return true;
}

bool X11Presenter::attach_shared_buffers()
{
    bool made = true;
    for (auto& buffer : m_buffers) {
        buffer = std::make_unique<Buffer>();
        buffer->shm.shmid = -1;
        buffer->image = XShmCreateImage(m_display, m_visual, static_cast<unsigned>(m_depth), ZPixmap, nullptr, &buffer->shm, k_buffer_pixels, 1);
        if (!known_pixel_size(buffer->image)) {
            made = false;
            break;
        }
        buffer->shm.shmid = shmget(IPC_PRIVATE, k_buffer_bytes, IPC_CREAT | 0600);
        void* address = buffer->shm.shmid >= 0 ? shmat(buffer->shm.shmid, nullptr, 0) : reinterpret_cast<void*>(-1);
        if (address == reinterpret_cast<void*>(-1)) {
            made = false;
            break;
        }
        buffer->shm.shmaddr = buffer->image->data = static_cast<char*>(address);
        buffer->shm.readOnly = False;
    }
    // A server on another machine cannot attach our memory; that shows as an
    // X error. All are attached before the one round trip that tells.
    g_attach_failed = false;
    auto previous = XSetErrorHandler(note_attach_failure);
    for (auto& buffer : m_buffers) {
        if (made && buffer && buffer->shm.shmaddr)
            XShmAttach(m_display, &buffer->shm);
    }
    XSync(m_display, False);
    made = made && !g_attach_failed;
    for (auto& buffer : m_buffers) {
        if (!buffer)
            continue;
        // Marked for removal once both sides hold it, so it never outlives the program.
        if (buffer->shm.shmid >= 0)
            shmctl(buffer->shm.shmid, IPC_RMID, nullptr);
        buffer->attached = made;
    }
    if (made) {
        XSetErrorHandler(previous);
        return true;
    }
    // Whatever did attach is let go again before the memory is.
    for (auto& buffer : m_buffers) {
        if (buffer && buffer->shm.shmaddr)
            XShmDetach(m_display, &buffer->shm);
    }
    XSync(m_display, False);
    XSetErrorHandler(previous);
    for (auto& buffer : m_buffers) {
        if (!buffer)
            continue;
        if (buffer->shm.shmaddr)
            shmdt(buffer->shm.shmaddr);
        if (buffer->image) {
            buffer->image->data = nullptr;
            XDestroyImage(buffer->image);
        }
        buffer.reset();
    }
    return false;
}

std::size_t X11Presenter::stride_of(int width) const
{
    // The server reads rows padded to whole 32-bit words, as images are sent.
    return (static_cast<std::size_t>(width) * static_cast<std::size_t>(m_bytes_per_pixel) + 3) / 4 * 4;
}

X11Presenter::Piece X11Presenter::take(int width, int rows)
{
    const std::size_t row_bytes = stride_of(width);
    if (m_used + row_bytes > k_buffer_bytes) {
        m_current = (m_current + 1) % k_buffers;
        m_used = 0;
        Buffer& next = *m_buffers[m_current];
        if (next.attached && LastKnownRequestProcessed(m_display) < next.last_request) {
            // The server may still be reading it: once it has answered, it has read every buffer.
            XSync(m_display, False);
        }
    }
    Piece piece { m_buffers[m_current].get(), m_used, std::min<int>(rows, static_cast<int>((k_buffer_bytes - m_used) / row_bytes)) };
    m_used += row_bytes * static_cast<std::size_t>(piece.rows);
    return piece;
}

void X11Presenter::put(const Piece& piece, int width, int x, int y)
{
    Buffer& buffer = *piece.buffer;
    XImage& image = *buffer.image;
    char* base = buffer.attached ? buffer.shm.shmaddr : reinterpret_cast<char*>(buffer.own.data());
    image.data = base + piece.offset;
    image.width = width;
    image.height = piece.rows;
    image.bytes_per_line = static_cast<int>(stride_of(width));
    if (buffer.attached) {
        buffer.last_request = NextRequest(m_display);
        // The completion event the server sends back moves the known request on, which frees the buffer.
        XShmPutImage(m_display, m_window, m_gc, &image, 0, 0, x, y, static_cast<unsigned>(width), static_cast<unsigned>(piece.rows), True);
    } else {
        XPutImage(m_display, m_window, m_gc, &image, 0, 0, x, y, static_cast<unsigned>(width), static_cast<unsigned>(piece.rows));
    }
}

void X11Presenter::present(const Update& update, const std::function<void(const Framebuffer&)>& paint)
{
    // Fills of one colour go in one request.
    std::map<std::uint32_t, std::vector<XRectangle>> fills;
    for (const Fill& fill : update.fills) {
        if (!fill.rect.empty())
            fills[fill.xrgb].push_back({ static_cast<short>(fill.rect.left), static_cast<short>(fill.rect.top), static_cast<unsigned short>(fill.rect.width()), static_cast<unsigned short>(fill.rect.height()) });
    }
    for (auto& [xrgb, rects] : fills) {
        XSetForeground(m_display, m_gc, m_format.pixel(xrgb));
        XFillRectangles(m_display, m_window, m_gc, rects.data(), static_cast<int>(rects.size()));
    }
    for (const PixelRect& rect : update.drawn) {
        // Columns beyond what a buffer's row holds go as areas of their own.
        for (int left = rect.left; left < rect.right; left += k_buffer_pixels) {
            int width = std::min(rect.right - left, k_buffer_pixels);
            // 2-byte pixels are drawn first into the canvas, whose bands stay within its own budget.
            const int band = m_bytes_per_pixel == 4 ? rect.bottom - rect.top : std::max(1, static_cast<int>(k_canvas_bytes / (static_cast<std::size_t>(width) * 4)));
            for (int top = rect.top; top < rect.bottom;) {
                Piece piece = take(width, std::min(band, rect.bottom - top));
                auto* pixels = reinterpret_cast<std::byte*>((piece.buffer->attached ? piece.buffer->shm.shmaddr : reinterpret_cast<char*>(piece.buffer->own.data())) + piece.offset);
                if (m_bytes_per_pixel == 4) {
                    Framebuffer const frame { reinterpret_cast<std::uint32_t*>(pixels), width, piece.rows, width, top, left };
                    paint(frame);
                    if (!m_format.keeps_xrgb())
                        m_format.convert(frame, frame.bounds(), { pixels, stride_of(width), left, top, 4 });
                } else {
                    // 2-byte pixels cannot be drawn in place.
                    m_canvas.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(piece.rows));
                    Framebuffer const frame { m_canvas.data(), width, piece.rows, width, top, left };
                    paint(frame);
                    m_format.convert(frame, frame.bounds(), { pixels, stride_of(width), left, top, 2 });
                }
                put(piece, width, left, top);
                top += piece.rows;
            }
        }
    }
    XFlush(m_display);
}

}

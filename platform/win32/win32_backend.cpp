#include "platform/win32/win32_backend.h"
#include "platform/win32/win32_shell.h"

#include "platform/render.h"

#include <windows.h>
#include <mmsystem.h>
#include <windowsx.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct Win32Backend::State {
    HWND owner = nullptr; // never shown
    HWND window = nullptr;
    Size size;
    // Filled by the window procedure, emptied by wait_event: the procedure
    // only notes what happened, as the layer's message box runs its own loop
    // through wait_event and must not be entered from inside a dispatch.
    std::deque<Event> events;
    // The last frame, kept so that the system's requests to paint are answered without the layer.
    std::vector<std::uint32_t> frame;
    Size frame_size;
    HCURSOR arrow = nullptr;
    HCURSOR custom = nullptr;
    Pointer pointer = Pointer::Arrow;
    HICON icon = nullptr;
    HICON small_icon = nullptr;
    bool icon_asked = false;
};

namespace {

constexpr wchar_t k_class_name[] = L"Lumetra";

void queue(Win32Backend::State& s, const Event& event) noexcept
{
    // Nothing may unwind through the system's frames: an event that cannot be
    // queued for want of memory is dropped.
    try {
        s.events.push_back(event);
    } catch (...) {
    }
}

std::wstring widen(const char* utf8)
{
    int length = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
    if (length <= 1)
        return {};
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8, -1, wide.data(), length);
    wide.resize(static_cast<std::size_t>(length - 1));
    return wide;
}

// One pixel of the frame must be one pixel of the display, whatever scale
// the user has set; otherwise the system would stretch every frame.
void become_dpi_aware()
{
    using SetContext = BOOL(WINAPI*)(DPI_AWARENESS_CONTEXT);
    if (HMODULE user32 = GetModuleHandleW(L"user32.dll")) {
        if (FARPROC found = GetProcAddress(user32, "SetProcessDpiAwarenessContext")) {
            // Through void(*)(), which stands for any function, as the
            // looked-up address has no type of its own.
            auto set_context = reinterpret_cast<SetContext>(reinterpret_cast<void (*)()>(found));
            // Refused when the manifest has already said the same.
            if (set_context(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2))
                return;
            if (GetLastError() == ERROR_ACCESS_DENIED)
                return;
        }
    }
    SetProcessDPIAware();
}

HCURSOR current_cursor(const Win32Backend::State& s)
{
    return s.pointer == Pointer::Custom && s.custom ? s.custom : s.arrow;
}

// Shows an area of the kept frame on the window.
void show_area(const Win32Backend::State& s, HDC dc, const PixelRect& requested)
{
    PixelRect area = intersect(requested, { 0, 0, s.frame_size.width, s.frame_size.height });
    if (area.empty())
        return;
    // The frame's 0x00RRGGBB is a 32-bit DIB's own layout; a negative height
    // says the top row comes first. The DIB handed over starts at the area's
    // first row and holds just its rows, so that the source is the DIB's full
    // height, which reads the same whichever corner the rows count from.
    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = s.frame_size.width;
    info.bmiHeader.biHeight = -area.height();
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    auto rows = static_cast<UINT>(area.height());
    const std::uint32_t* first_row = s.frame.data() + static_cast<std::size_t>(area.top) * static_cast<std::size_t>(s.frame_size.width);
    SetDIBitsToDevice(dc, area.left, area.top, static_cast<DWORD>(area.width()), rows, area.left, 0, 0, rows, first_row, &info, DIB_RGB_COLORS);
}

// Covers the primary monitor again, whose size may have changed.
void cover_primary_monitor(Win32Backend::State& s)
{
    Size size { GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN) };
    if (size.width <= 0 || size.height <= 0)
        return;
    SetWindowPos(s.window, HWND_TOPMOST, 0, 0, size.width, size.height, SWP_NOACTIVATE);
    if (size != s.size) {
        s.size = size;
        queue(s, { Event::Type::DisplayResized, size.width, size.height });
    }
}

// A colour icon or cursor from straight 0xAARRGGBB pixels: the colour bitmap
// carries the alpha, and the mask, which the system still asks for, marks
// the fully transparent pixels. Null when the system refuses.
HICON make_icon(const Image& image, bool is_icon, int hot_x, int hot_y)
{
    if (image.width <= 0 || image.height <= 0 || image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height))
        return nullptr;
    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = image.width;
    info.bmiHeader.biHeight = -image.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP colour = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!colour)
        return nullptr;
    std::memcpy(bits, image.pixels.data(), image.pixels.size() * sizeof(std::uint32_t));

    // One bit a pixel, the first pixel in the top bit, rows padded to 16 bits; a set bit is transparent.
    std::size_t row_bytes = static_cast<std::size_t>((image.width + 15) / 16 * 2);
    std::vector<BYTE> mask_bits(row_bytes * static_cast<std::size_t>(image.height), 0);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (alpha_of(image.at(x, y)) == 0)
                mask_bits[static_cast<std::size_t>(y) * row_bytes + static_cast<std::size_t>(x / 8)] |= static_cast<BYTE>(0x80 >> (x % 8));
        }
    }
    HBITMAP mask = CreateBitmap(image.width, image.height, 1, 1, mask_bits.data());
    if (!mask) {
        DeleteObject(colour);
        return nullptr;
    }

    ICONINFO icon_info {};
    icon_info.fIcon = is_icon ? TRUE : FALSE;
    icon_info.xHotspot = static_cast<DWORD>(hot_x);
    icon_info.yHotspot = static_cast<DWORD>(hot_y);
    icon_info.hbmMask = mask;
    icon_info.hbmColor = colour;
    HICON icon = CreateIconIndirect(&icon_info);
    // The icon holds copies of both.
    DeleteObject(mask);
    DeleteObject(colour);
    return icon;
}

// The answer to a message, or none where the system's default handling does.
std::optional<LRESULT> handle_message(Win32Backend::State& s, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_LBUTTONDOWN:
        // Held, so that the release comes to the window also outside it.
        SetCapture(s.window);
        queue(s, { Event::Type::MouseDown, GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam) });
        return 0;
    case WM_LBUTTONUP:
        ReleaseCapture();
        queue(s, { Event::Type::MouseUp, GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam) });
        return 0;
    case WM_MOUSEMOVE:
        queue(s, { Event::Type::MouseMove, GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam) });
        return 0;
    case WM_KEYDOWN: {
        Key key = wparam == VK_RETURN ? Key::Enter : Key::Other;
        queue(s, { Event::Type::KeyDown, 0, 0, key });
        return 0;
    }
    case WM_SYSCOMMAND:
        // Alt pressed alone would start a menu loop that holds this thread,
        // and with it every timer, until the next key; the window has no menu.
        if ((wparam & 0xFFF0) == SC_KEYMENU)
            return 0;
        break;
    case WM_CLOSE:
        // Alt+F4 and the system's close: what they mean is the layer's to
        // decide, so the window stays until the program ends.
        queue(s, { Event::Type::CloseCommand });
        return 0;
    case WM_DISPLAYCHANGE:
        cover_primary_monitor(s);
        return 0;
    case WM_SETTINGCHANGE:
        // A moved or resized taskbar may have pushed the window aside.
        if (wparam == SPI_SETWORKAREA)
            cover_primary_monitor(s);
        break;
    case WM_SETCURSOR:
        if (LOWORD(lparam) == HTCLIENT) {
            SetCursor(current_cursor(s));
            return TRUE;
        }
        break;
    case WM_ERASEBKGND:
        // Every pixel is ours to draw; no flash of a background first.
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(s.window, &paint);
        if (s.frame.empty())
            queue(s, { Event::Type::Exposed });
        else
            show_area(s, dc, { paint.rcPaint.left, paint.rcPaint.top, paint.rcPaint.right, paint.rcPaint.bottom });
        EndPaint(s.window, &paint);
        return 0;
    }
    case WM_DESTROY:
        // The back end lets go of the window before it destroys it, so this
        // is someone else ending it.
        queue(s, { Event::Type::BackendLost });
        return 0;
    default:
        break;
    }
    return std::nullopt;
}

LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    // The program's window brings the state along; its hidden owner has none.
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
        if (auto* created = static_cast<Win32Backend::State*>(create->lpCreateParams)) {
            created->window = window;
            SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
        }
    }
    if (auto* s = reinterpret_cast<Win32Backend::State*>(GetWindowLongPtrW(window, GWLP_USERDATA))) {
        if (std::optional<LRESULT> result = handle_message(*s, message, wparam, lparam))
            return *result;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

}

std::unique_ptr<Win32Backend> Win32Backend::open(const char* caption)
{
    become_dpi_aware();
    HINSTANCE instance = GetModuleHandleW(nullptr);
    auto state = std::make_unique<State>();
    state->arrow = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    state->size = { GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN) };
    if (state->size.width <= 0 || state->size.height <= 0) {
        std::fputs("lumetra: no display to show the program on (the primary monitor has no size)\n", stderr);
        return nullptr;
    }

    WNDCLASSEXW window_class {};
    window_class.cbSize = sizeof(window_class);
    window_class.lpfnWndProc = window_procedure;
    window_class.hInstance = instance;
    window_class.hCursor = state->arrow;
    window_class.lpszClassName = k_class_name;
    if (!RegisterClassExW(&window_class)) {
        std::fprintf(stderr, "lumetra: cannot register the window class (error %lu)\n", GetLastError());
        return nullptr;
    }

    // A window with an owner has no taskbar button. A tool window would have
    // none either, but Wine under a window manager does not give it the keys
    // when it appears. Topmost keeps the taskbar under the window.
    HWND owner = CreateWindowExW(0, k_class_name, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance, nullptr);
    if (!owner) {
        std::fprintf(stderr, "lumetra: cannot create the window's owner (error %lu)\n", GetLastError());
        UnregisterClassW(k_class_name, instance);
        return nullptr;
    }
    state->owner = owner;
    std::wstring title = widen(caption);
    HWND window = CreateWindowExW(WS_EX_TOPMOST, k_class_name, title.c_str(), WS_POPUP,
        0, 0, state->size.width, state->size.height, owner, nullptr, instance, state.get());
    if (!window) {
        std::fprintf(stderr, "lumetra: cannot create the window (error %lu)\n", GetLastError());
        DestroyWindow(owner);
        UnregisterClassW(k_class_name, instance);
        return nullptr;
    }

    // Waits otherwise end on the system's tick of about 16 ms, which timers
    // of a few milliseconds would miss by far.
    timeBeginPeriod(1);
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
    SetFocus(window);
    return std::unique_ptr<Win32Backend>(new Win32Backend(std::move(state)));
}

Win32Backend::Win32Backend(std::unique_ptr<State> state)
    : m_state(std::move(state))
{
}

Win32Backend::~Win32Backend()
{
    State& s = *m_state;
    SetWindowLongPtrW(s.window, GWLP_USERDATA, 0);
    DestroyWindow(s.window);
    DestroyWindow(s.owner);
    UnregisterClassW(k_class_name, GetModuleHandleW(nullptr));
    if (s.custom)
        DestroyCursor(s.custom);
    if (s.icon)
        DestroyIcon(s.icon);
    if (s.small_icon)
        DestroyIcon(s.small_icon);
    timeEndPeriod(1);
}

Size Win32Backend::display_size() const
{
    return m_state->size;
}

std::optional<Event> Win32Backend::wait_event(std::optional<Clock::time_point> deadline)
{
    State& s = *m_state;
    for (;;) {
        // Looking for a message also delivers the messages other threads and
        // programs send, whose events are queued even when no message is
        // returned; so the queue is read after the look, not only before.
        MSG message;
        while (s.events.empty() && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        if (!s.events.empty()) {
            Event event = s.events.front();
            s.events.pop_front();
            return event;
        }
        DWORD timeout = INFINITE;
        if (deadline) {
            auto left = *deadline - Clock::now();
            if (left <= Clock::duration::zero())
                return std::nullopt;
            // Rounded up, so the wait never ends before the deadline.
            auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(left).count();
            timeout = static_cast<DWORD>(std::min<long long>(milliseconds, INFINITE - 1));
        }
        if (MsgWaitForMultipleObjectsEx(0, nullptr, timeout, QS_ALLINPUT, MWMO_INPUTAVAILABLE) == WAIT_FAILED)
            return Event { Event::Type::BackendLost };
    }
}

void Win32Backend::present(const Update& update, const std::function<void(const Framebuffer&)>& paint)
{
    State& s = *m_state;
    Update whole;
    const Update* shown = &update;
    if (s.frame_size != s.size) {
        // The old frame goes first, so that two never coexist; the new one holds nothing yet.
        s.frame = {};
        s.frame.resize(static_cast<std::size_t>(s.size.width) * static_cast<std::size_t>(s.size.height));
        s.frame_size = s.size;
        whole.drawn.push_back({ 0, 0, s.size.width, s.size.height });
        shown = &whole;
    }
    const Framebuffer frame { s.frame.data(), s.frame_size.width, s.frame_size.height, s.frame_size.width, 0, 0 };
    HDC dc = GetDC(s.window);
    // The kept frame takes every change too, so that the system's requests to paint are answered from it.
    for (const Fill& fill : shown->fills) {
        PixelRect area = intersect(fill.rect, frame.bounds());
        if (area.empty())
            continue;
        fill_rect(frame, area, fill.xrgb);
        if (dc) {
            RECT rect { area.left, area.top, area.right, area.bottom };
            HBRUSH brush = CreateSolidBrush(RGB((fill.xrgb >> 16) & 0xFF, (fill.xrgb >> 8) & 0xFF, fill.xrgb & 0xFF));
            FillRect(dc, &rect, brush);
            DeleteObject(brush);
        }
        RECT shown_rect { area.left, area.top, area.right, area.bottom };
        ValidateRect(s.window, &shown_rect);
    }
    for (const PixelRect& drawn : shown->drawn) {
        PixelRect area = intersect(drawn, frame.bounds());
        if (area.empty())
            continue;
        paint(Framebuffer { frame.row(area.top) + area.left, area.width(), area.height(), frame.stride, area.top, area.left });
        if (dc)
            show_area(s, dc, area);
        // The area now shows the frame: a request to paint it that is still pending would only repeat it.
        RECT shown_rect { area.left, area.top, area.right, area.bottom };
        ValidateRect(s.window, &shown_rect);
    }
    if (dc)
        ReleaseDC(s.window, dc);
    GdiFlush();
}

void Win32Backend::set_pointer(Pointer pointer)
{
    State& s = *m_state;
    s.pointer = pointer;
    // The system asks again only when the mouse moves; the change shows now.
    SetCursor(current_cursor(s));
}

void Win32Backend::set_custom_cursor(const Cursor& cursor)
{
    State& s = *m_state;
    HICON created = make_icon(cursor.entry.image, false, cursor.hot_x, cursor.hot_y);
    if (!created) {
        std::fputs("lumetra: the system refused the program's cursor; the arrow shows in its place\n", stderr);
        return;
    }
    HCURSOR old = s.custom;
    s.custom = static_cast<HCURSOR>(created);
    // The new one shows before the old one, which may be showing, goes.
    set_pointer(s.pointer);
    if (old)
        DestroyCursor(old);
}

void Win32Backend::set_window_icon(std::span<const Image> sizes)
{
    State& s = *m_state;
    if (s.icon_asked || sizes.empty())
        return;
    s.icon_asked = true;
    s.icon = make_icon(sizes.front(), true, 0, 0);
    if (!s.icon) {
        std::fputs("lumetra: the system refused the program's icon; the window has none\n", stderr);
        return;
    }
    SendMessageW(s.window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(s.icon));
    // The small icon is the smallest drawing, simplified for its size; where
    // the system refuses it, it shrinks the large one instead.
    s.small_icon = sizes.size() > 1 ? make_icon(sizes.back(), true, 0, 0) : nullptr;
    SendMessageW(s.window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(s.small_icon ? s.small_icon : s.icon));
}

void Win32Backend::open_url(std::string_view address)
{
    open_with_shell(m_state->window, address);
}

void Win32Backend::end_program()
{
    // At once: the system takes the window away with the process.
    timeEndPeriod(1);
    std::fflush(nullptr);
    ExitProcess(0);
}

}

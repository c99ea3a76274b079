/* The floor the program is measured against: the least an X client can do
 * for the same work. It maps one window covering the display, fills it white
 * once the window is mapped, and fills it with the next plain colour on each
 * click, each time with one XFillRectangle and a flush. An exposed area is
 * filled again with the colour shown, as any client must.
 *
 * It asks the window manager for the same things the program asks for (no
 * decorations, full screen), so that both wait for the same handshake.
 * Works at any true-colour depth (16, 24, 30). Ends on SIGTERM.
 *
 * Usage: reference_client */

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>

/* The pixel value of 8-bit channels in a true-colour visual's channel mask. */
static unsigned long channel(unsigned value, unsigned long mask)
{
    int shift = 0, bits = 0;
    if (!mask)
        return 0;
    while (!((mask >> shift) & 1))
        ++shift;
    while ((mask >> (shift + bits)) & 1)
        ++bits;
    unsigned long scaled = bits >= 8 ? (unsigned long)value << (bits - 8) | (unsigned long)value >> (16 - bits) : (unsigned long)value >> (8 - bits);
    return (scaled << shift) & mask;
}

static unsigned long pixel_of(const Visual* visual, unsigned rgb)
{
    return channel(rgb >> 16 & 0xFF, visual->red_mask) | channel(rgb >> 8 & 0xFF, visual->green_mask) | channel(rgb & 0xFF, visual->blue_mask);
}

int main(void)
{
    /* White first, then these by turns, each click the next. */
    static const unsigned colours[] = { 0xFFFFFF, 0x000000, 0xFF0000, 0x00FF00, 0x0000FF };
    const int count = (int)(sizeof colours / sizeof colours[0]);
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fputs("reference_client: no X display\n", stderr);
        return 1;
    }
    int screen = DefaultScreen(display);
    Visual* visual = DefaultVisual(display, screen);
    unsigned width = (unsigned)DisplayWidth(display, screen);
    unsigned height = (unsigned)DisplayHeight(display, screen);

    XSetWindowAttributes attributes = { 0 };
    attributes.background_pixmap = None;
    attributes.event_mask = ExposureMask | ButtonPressMask | StructureNotifyMask;
    Window window = XCreateWindow(display, DefaultRootWindow(display), 0, 0, width, height, 0, CopyFromParent, InputOutput, CopyFromParent, CWBackPixmap | CWEventMask, &attributes);
    XStoreName(display, window, "reference");
    long motif[5] = { 2, 0, 0, 0, 0 };
    Atom motif_hints = XInternAtom(display, "_MOTIF_WM_HINTS", False);
    XChangeProperty(display, window, motif_hints, motif_hints, 32, PropModeReplace, (unsigned char*)motif, 5);
    Atom fullscreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_STATE", False), XA_ATOM, 32, PropModeReplace, (unsigned char*)&fullscreen, 1);
    GC gc = XCreateGC(display, window, 0, NULL);
    XMapRaised(display, window);
    XFlush(display);

    int shown = 0;
    for (;;) {
        XEvent e;
        XNextEvent(display, &e);
        if (e.type == MapNotify) {
            XSetForeground(display, gc, pixel_of(visual, colours[shown]));
            XFillRectangle(display, window, gc, 0, 0, width, height);
        } else if (e.type == ConfigureNotify) {
            width = (unsigned)e.xconfigure.width;
            height = (unsigned)e.xconfigure.height;
            continue;
        } else if (e.type == Expose) {
            XSetForeground(display, gc, pixel_of(visual, colours[shown]));
            XFillRectangle(display, window, gc, e.xexpose.x, e.xexpose.y, (unsigned)e.xexpose.width, (unsigned)e.xexpose.height);
        } else if (e.type == ButtonPress && e.xbutton.button == Button1) {
            shown = shown + 1 < count ? shown + 1 : 1;
            XSetForeground(display, gc, pixel_of(visual, colours[shown]));
            XFillRectangle(display, window, gc, 0, 0, width, height);
        } else {
            continue;
        }
        XFlush(display);
    }
}

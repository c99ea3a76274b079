/* Prints the pointer image the X server shows now, as a user sees it:
 * "WIDTHxHEIGHT HOTX,HOTY OPAQUE" where OPAQUE counts the pixels that are
 * not fully transparent. Usage: cursor_image   (on $DISPLAY) */

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <stdio.h>

int main(void)
{
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fputs("cursor_image: no display\n", stderr);
        return 1;
    }
    int event_base = 0, error_base = 0;
    if (!XFixesQueryExtension(display, &event_base, &error_base)) {
        fputs("cursor_image: the server has no XFIXES\n", stderr);
        return 1;
    }
    XFixesCursorImage* image = XFixesGetCursorImage(display);
    if (!image) {
        fputs("cursor_image: no pointer image\n", stderr);
        return 1;
    }
    int opaque = 0;
    for (int i = 0; i < image->width * image->height; ++i) {
        if ((image->pixels[i] >> 24) & 0xFF)
            ++opaque;
    }
    printf("%dx%d %d,%d %d\n", image->width, image->height, image->xhot, image->yhot, opaque);
    XFree(image);
    XCloseDisplay(display);
    return 0;
}

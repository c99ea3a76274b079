/* Covers an area of the display for a moment, as another window passing over
 * the program does: an override-redirect window of one colour is mapped over
 * the area, and once the server shows that colour there it is taken away
 * again, which leaves the windows beneath to draw the area afresh.
 *
 * Usage: cover X Y WIDTH HEIGHT RRGGBB   (on $DISPLAY). Exits 0 once the
 * window has shown and gone, 1 when it never showed within 5 s.
 */

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static double now_s(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

/* Whether the root window shows the colour at the area's four corners and centre. */
static int shows(Display* display, Window root, int x, int y, int width, int height, unsigned long rgb)
{
    int points[5][2] = { { x, y }, { x + width - 1, y }, { x, y + height - 1 }, { x + width - 1, y + height - 1 }, { x + width / 2, y + height / 2 } };
    for (int i = 0; i < 5; ++i) {
        XImage* image = XGetImage(display, root, points[i][0], points[i][1], 1, 1, AllPlanes, ZPixmap);
        if (!image)
            return 0;
        unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
        XDestroyImage(image);
        if (pixel != rgb)
            return 0;
    }
    return 1;
}

int main(int argc, char** argv)
{
    if (argc != 6) {
        fprintf(stderr, "usage: %s X Y WIDTH HEIGHT RRGGBB\n", argv[0]);
        return 2;
    }
    int x = atoi(argv[1]), y = atoi(argv[2]), width = atoi(argv[3]), height = atoi(argv[4]);
    unsigned long rgb = strtoul(argv[5], NULL, 16);
    Display* display = XOpenDisplay(NULL);
    if (!display || width <= 0 || height <= 0) {
        fprintf(stderr, "cover: no display, or an empty area\n");
        return 2;
    }
    Window root = DefaultRootWindow(display);
    XSetWindowAttributes attributes = { 0 };
    attributes.override_redirect = True;
    attributes.background_pixel = rgb; /* a 24-bit TrueColor display takes 0xRRGGBB as it is */
    Window cover = XCreateWindow(display, root, x, y, (unsigned)width, (unsigned)height, 0, CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(display, cover);
    XSync(display, False);
    double deadline = now_s() + 5;
    int shown = 0;
    while (!(shown = shows(display, root, x, y, width, height, rgb)) && now_s() < deadline) {
        struct timespec pause = { 0, 10 * 1000 * 1000 };
        nanosleep(&pause, NULL);
    }
    XDestroyWindow(display, cover);
    XSync(display, False);
    XCloseDisplay(display);
    if (!shown) {
        fprintf(stderr, "cover: the colour never showed over the area\n");
        return 1;
    }
    return 0;
}

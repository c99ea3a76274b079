/* Reads a window's pixels back from the X server as the values it holds.
 *
 *   window_pixels save WINDOW FILE
 *       writes the window's pixels as a binary PPM; its visual must have 8
 *       bits a channel.
 *   window_pixels expect WINDOW FILE TIMEOUT_MS
 *       waits until every pixel of the window holds the colour of the same
 *       pixel of FILE converted to the window's visual: the top bits of each
 *       channel where it has fewer than 8, the bits repeated where it has more
 *       (0xFF -> 0x3FF, 0x80 -> 0x202 at 10 bits). On timeout it prints how
 *       many pixels differ and the first of them, and fails. On a
 *       direct-colour visual the window's colormap must hold straight ramps.
 *
 * The conversion is written out here on its own, not taken from the program,
 * so that the program's is checked against it. */

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

struct channel {
    int shift;
    int bits;
};

static struct channel channel_of(unsigned long mask)
{
    struct channel c = { 0, 0 };
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++c.shift;
    }
    while (mask & 1) {
        mask >>= 1;
        ++c.bits;
    }
    return c;
}

static unsigned long widen(unsigned value, int bits)
{
    if (bits <= 8)
        return value >> (8 - bits);
    unsigned long out = 0;
    for (int filled = 0; filled < bits;) {
        int take = bits - filled < 8 ? bits - filled : 8;
        out = (out << take) | (value >> (8 - take));
        filled += take;
    }
    return out;
}

static long now_ms(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000L + t.tv_nsec / 1000000L;
}

static XImage* grab(Display* display, Window window, XWindowAttributes* attributes)
{
    if (!XGetWindowAttributes(display, window, attributes))
        return NULL;
    return XGetImage(display, window, 0, 0, (unsigned)attributes->width, (unsigned)attributes->height, AllPlanes, ZPixmap);
}

static int save(Display* display, Window window, const char* path)
{
    XWindowAttributes attributes;
    XImage* image = grab(display, window, &attributes);
    if (!image) {
        fputs("window_pixels: the window could not be read\n", stderr);
        return 1;
    }
    struct channel r = channel_of(attributes.visual->red_mask), g = channel_of(attributes.visual->green_mask),
                   b = channel_of(attributes.visual->blue_mask);
    if (r.bits != 8 || g.bits != 8 || b.bits != 8) {
        fputs("window_pixels: save needs a visual of 8 bits a channel\n", stderr);
        return 1;
    }
    FILE* out = fopen(path, "wb");
    if (!out)
        return 1;
    fprintf(out, "P6\n%d %d\n255\n", image->width, image->height);
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) {
            unsigned long p = XGetPixel(image, x, y);
            unsigned char rgb[3] = { (unsigned char)(p >> r.shift), (unsigned char)(p >> g.shift), (unsigned char)(p >> b.shift) };
            fwrite(rgb, 1, 3, out);
        }
    }
    fclose(out);
    XDestroyImage(image);
    return 0;
}

static unsigned char* read_ppm(const char* path, int* width, int* height)
{
    FILE* in = fopen(path, "rb");
    int maxval = 0;
    if (!in || fscanf(in, "P6 %d %d %d", width, height, &maxval) != 3 || maxval != 255 || fgetc(in) == EOF) {
        fprintf(stderr, "window_pixels: %s is not a PPM of 8 bits a channel\n", path);
        return NULL;
    }
    size_t size = (size_t)*width * (size_t)*height * 3;
    unsigned char* pixels = malloc(size);
    if (!pixels || fread(pixels, 1, size, in) != size) {
        fprintf(stderr, "window_pixels: %s is cut short\n", path);
        return NULL;
    }
    fclose(in);
    return pixels;
}

/* Direct colour looks each channel up in the window's colormap: the values
 * mean the colours above only where it holds straight ramps. */
static int check_ramps(Display* display, const XWindowAttributes* attributes)
{
    unsigned long masks[3] = { attributes->visual->red_mask, attributes->visual->green_mask, attributes->visual->blue_mask };
    for (int c = 0; c < 3; ++c) {
        struct channel channel = channel_of(masks[c]);
        unsigned long top = (1ul << channel.bits) - 1;
        for (unsigned long i = 0; i <= top; ++i) {
            XColor colour = { .pixel = i << channel.shift };
            XQueryColor(display, attributes->colormap, &colour);
            unsigned short seen = c == 0 ? colour.red : c == 1 ? colour.green : colour.blue;
            if (seen != (unsigned short)(i * 65535 / top)) {
                fprintf(stderr, "the colormap maps channel %d's value %lu to %u, not %lu\n", c, i, seen, i * 65535 / top);
                return 1;
            }
        }
    }
    return 0;
}

static int expect(Display* display, Window window, const char* path, long timeout_ms)
{
    int width = 0, height = 0;
    unsigned char* reference = read_ppm(path, &width, &height);
    if (!reference)
        return 1;
    long deadline = now_ms() + timeout_ms;
    for (;;) {
        XWindowAttributes attributes;
        XImage* image = grab(display, window, &attributes);
        if (!image) {
            fputs("window_pixels: the window could not be read\n", stderr);
            return 1;
        }
        if (image->width != width || image->height != height) {
            fprintf(stderr, "window_pixels: the window is %dx%d, the reference %dx%d\n", image->width, image->height, width, height);
            return 1;
        }
        if (attributes.visual->class == DirectColor && check_ramps(display, &attributes) != 0) {
            XDestroyImage(image);
            return 1;
        }
        unsigned long masks = attributes.visual->red_mask | attributes.visual->green_mask | attributes.visual->blue_mask;
        struct channel r = channel_of(attributes.visual->red_mask), g = channel_of(attributes.visual->green_mask),
                       b = channel_of(attributes.visual->blue_mask);
        long differing = 0;
        int first_x = -1, first_y = -1;
        unsigned long first_expected = 0, first_actual = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const unsigned char* rgb = reference + ((size_t)y * (size_t)width + (size_t)x) * 3;
                unsigned long expected = widen(rgb[0], r.bits) << r.shift | widen(rgb[1], g.bits) << g.shift | widen(rgb[2], b.bits) << b.shift;
                unsigned long actual = XGetPixel(image, x, y) & masks;
                if (actual != expected) {
                    if (differing++ == 0) {
                        first_x = x;
                        first_y = y;
                        first_expected = expected;
                        first_actual = actual;
                    }
                }
            }
        }
        XDestroyImage(image);
        if (differing == 0)
            return 0;
        if (now_ms() >= deadline) {
            fprintf(stderr, "%ld pixels differ at depth %d; the first at (%d,%d): expected 0x%lX (from %s), actual 0x%lX\n", differing,
                attributes.depth, first_x, first_y, first_expected, path, first_actual);
            return 1;
        }
        struct timespec pause = { 0, 20 * 1000 * 1000 };
        nanosleep(&pause, NULL);
    }
}

int main(int argc, char** argv)
{
    if (argc < 4 || (strcmp(argv[1], "save") != 0 && strcmp(argv[1], "expect") != 0) || (strcmp(argv[1], "expect") == 0 && argc < 5)) {
        fputs("usage: window_pixels save WINDOW FILE | expect WINDOW FILE TIMEOUT_MS\n", stderr);
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fputs("window_pixels: no display\n", stderr);
        return 1;
    }
    Window window = (Window)strtoul(argv[2], NULL, 0);
    int status = strcmp(argv[1], "save") == 0 ? save(display, window, argv[3]) : expect(display, window, argv[3], strtol(argv[4], NULL, 10));
    XCloseDisplay(display);
    return status;
}

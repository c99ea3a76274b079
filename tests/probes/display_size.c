/* Changes the size of a virtual X server's display, as a user does when they
 * pick another resolution: the one output is switched to a mode of the new
 * size and the screen is resized with it. Xvfb lists only the mode it starts
 * with and lets a display shrink, never grow past that start size, so the
 * mode is made here first.
 *
 * A mode made by a client lives only as long as that client's connection, and
 * Xvfb returns to its start size when it goes; the xrandr tool cannot help for
 * that reason. So once the new size is in place a child process keeps the
 * connection open until it is ended (the display then goes back to its start
 * size, a second change) or the server goes away.
 *
 * Usage: display_size WIDTHxHEIGHT   (on $DISPLAY). Prints the keeper's
 * process id and exits 0 once the server reports the new size.
 *        display_size --offer WIDTHxHEIGHT only adds the mode to the output,
 * for a program that switches to it itself.
 */

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static int server_gone(Display* display)
{
    (void)display;
    _exit(0);
}

static RRMode find_or_make_mode(Display* display, Window root, XRRScreenResources* resources, int width, int height)
{
    for (int i = 0; i < resources->nmode; ++i) {
        if ((int)resources->modes[i].width == width && (int)resources->modes[i].height == height)
            return resources->modes[i].id;
    }
    char name[32];
    snprintf(name, sizeof name, "%dx%d", width, height);
    XRRModeInfo info;
    memset(&info, 0, sizeof info);
    info.width = (unsigned)width;
    info.height = (unsigned)height;
    info.hTotal = (unsigned)width;
    info.vTotal = (unsigned)height;
    info.dotClock = (unsigned long)width * (unsigned long)height * 60ul;
    info.name = name;
    info.nameLength = (unsigned)strlen(name);
    return XRRCreateMode(display, root, &info);
}

/* Keeps the connection, and with it the modes made on it, in a child
 * process until the server goes; prints the child's process id. */
static int keep_connection(Display* display)
{
    fflush(stdout);
    pid_t keeper = fork();
    if (keeper < 0) {
        fprintf(stderr, "display_size: cannot keep the connection open\n");
        return 1;
    }
    if (keeper > 0) {
        /* The child holds the same connection; closing it here would end it. */
        printf("%d\n", (int)keeper);
        fflush(stdout);
        _exit(0);
    }
    /* Nothing further goes to the caller's output, so that a caller reading
     * it until its end is not kept waiting by the keeper. */
    freopen("/dev/null", "w", stdout);
    setsid();
    XSetIOErrorHandler(server_gone);
    XSelectInput(display, DefaultRootWindow(display), StructureNotifyMask);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event); /* ends the process when the server goes */
    }
}

int main(int argc, char** argv)
{
    int width = 0, height = 0;
    int offer_only = argc == 3 && strcmp(argv[1], "--offer") == 0;
    const char* size = argv[argc - 1];
    if (argc != 2 + offer_only || sscanf(size, "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0) {
        fprintf(stderr, "usage: %s [--offer] WIDTHxHEIGHT\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "display_size: no display\n");
        return 1;
    }
    Window root = DefaultRootWindow(display);
    XRRScreenResources* resources = XRRGetScreenResources(display, root);
    if (!resources || resources->noutput < 1 || resources->ncrtc < 1) {
        fprintf(stderr, "display_size: the display has no output to change\n");
        return 1;
    }
    RROutput output = resources->outputs[0];
    RRCrtc crtc = resources->crtcs[0];
    RRMode mode = find_or_make_mode(display, root, resources, width, height);
    XRRAddOutputMode(display, output, mode);
    if (offer_only) {
        XSync(display, False);
        XRRFreeScreenResources(resources);
        return keep_connection(display);
    }

    /* The output must fit the screen at every moment: a smaller mode goes
     * first when shrinking, a larger screen first when growing. */
    int current_width = DisplayWidth(display, DefaultScreen(display));
    int current_height = DisplayHeight(display, DefaultScreen(display));
    int mm_width = (int)(width * 25.4 / 96.0 + 0.5);
    int mm_height = (int)(height * 25.4 / 96.0 + 0.5);
    int growing = width > current_width || height > current_height;
    if (growing)
        XRRSetScreenSize(display, root, width > current_width ? width : current_width,
            height > current_height ? height : current_height, mm_width, mm_height);
    Status status = XRRSetCrtcConfig(display, resources, crtc, CurrentTime, 0, 0, mode, RR_Rotate_0, &output, 1);
    if (status != RRSetConfigSuccess) {
        fprintf(stderr, "display_size: the server refused the mode %dx%d\n", width, height);
        return 1;
    }
    XRRSetScreenSize(display, root, width, height, mm_width, mm_height);
    XSync(display, False);
    XRRFreeScreenResources(resources);

    /* A second connection sees what every other client sees. */
    Display* observer = XOpenDisplay(NULL);
    if (!observer)
        return 1;
    int now_width = DisplayWidth(observer, DefaultScreen(observer));
    int now_height = DisplayHeight(observer, DefaultScreen(observer));
    XCloseDisplay(observer);
    if (now_width != width || now_height != height) {
        fprintf(stderr, "display_size: the display is %dx%d, not %dx%d\n", now_width, now_height, width, height);
        return 1;
    }

    return keep_connection(display);
}

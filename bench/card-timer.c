/* An X client for bench/measure-program.sh: presses the space key (the focused 読込み button) and
 * prints the milliseconds from the key's release, which clicks the button, until the window's
 * image first changes: the load and the first card's paint, as the user sees them.
 *
 *   card-timer WINDOW_ID [TOP]
 *
 * Only the window's rows from TOP (default 150) down are compared: above them the clock line
 * changes every second.
 *
 * The key goes down first and the image is taken once the pressed button has settled, so that
 * the only change left after the release is the repaint that follows the load. */
#include <X11/keysym.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

/* libXtst's one call we need; its header package is not part of the build's packages. */
extern int XTestFakeKeyEvent(Display* display, unsigned int keycode, Bool isPress, unsigned long delay);

static double now_ms(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static int top = 150;

static XImage* grab(Display* display, Window window, int width, int height)
{
    return XGetImage(display, window, 0, top, (unsigned)width, (unsigned)(height - top), AllPlanes, ZPixmap);
}

static int same(const XImage* a, const XImage* b)
{
    return a->height == b->height && a->bytes_per_line == b->bytes_per_line
           && memcmp(a->data, b->data, (size_t)a->bytes_per_line * (size_t)a->height) == 0;
}

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        fprintf(stderr, "usage: card-timer WINDOW_ID [TOP]\n");
        return 2;
    }
    if (argc == 3)
        top = atoi(argv[2]);
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "card-timer: no display\n");
        return 1;
    }
    const Window window = (Window)strtoul(argv[1], NULL, 0);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) {
        fprintf(stderr, "card-timer: no window %s\n", argv[1]);
        return 1;
    }
    if (top < 0 || top >= attributes.height) {
        fprintf(stderr, "card-timer: TOP %d is outside the window\n", top);
        return 1;
    }
    const unsigned int space = XKeysymToKeycode(display, XK_space);

    XTestFakeKeyEvent(display, space, True, 0);
    XSync(display, False);
    usleep(500 * 1000);
    XImage* before = grab(display, window, attributes.width, attributes.height);

    const double start = now_ms();
    XTestFakeKeyEvent(display, space, False, 0);
    XSync(display, False);
    for (;;) {
        XImage* image = grab(display, window, attributes.width, attributes.height);
        const int unchanged = image && same(before, image);
        if (image)
            XDestroyImage(image);
        if (!unchanged)
            break;
        if (now_ms() - start > 60000) {
            fprintf(stderr, "card-timer: the window did not change within 60 s\n");
            return 1;
        }
    }
    printf("%.1f\n", now_ms() - start);
    XDestroyImage(before);
    XCloseDisplay(display);
    return 0;
}

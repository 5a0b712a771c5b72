#include "host/window/x_image_canvas.h"

#include <SDL.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <atomic>
#include <cstdlib>
#include <string>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

#include "host/window/x_library.h"

namespace host::window {

namespace {

// What the server said to the last request to attach a segment.
std::atomic<bool> attachRefused{false};

int noteRefusal(Display*, XErrorEvent*)
{
    attachRefused = true;
    return 0;
}

bool onThisMachine(Display* display)
{
    const std::string name = DisplayString(display);
    return name.starts_with(':') || name.starts_with("unix:");
}

}  // namespace

struct XImageCanvas::Parts {
    explicit Parts(SDL_Window* sdlWindow)
        : window(sdlWindow),
          x(sdlWindow)
    {
    }
    SDL_Window* window;
    XLibrary x;
    decltype(&XGetWindowAttributes) getWindowAttributes =
        x.function<decltype(XGetWindowAttributes)>("XGetWindowAttributes");
    decltype(&XCreateGC) createGc = x.function<decltype(XCreateGC)>("XCreateGC");
    decltype(&XFreeGC) freeGc = x.function<decltype(XFreeGC)>("XFreeGC");
    decltype(&XSync) sync = x.function<decltype(XSync)>("XSync");
    decltype(&XFlush) flush = x.function<decltype(XFlush)>("XFlush");
    decltype(&XSetErrorHandler) setErrorHandler = x.function<decltype(XSetErrorHandler)>("XSetErrorHandler");
    decltype(&XFillRectangle) fillRectangle = x.function<decltype(XFillRectangle)>("XFillRectangle");
    decltype(&XCreatePixmap) createPixmap = x.function<decltype(XCreatePixmap)>("XCreatePixmap");
    decltype(&XFreePixmap) freePixmap = x.function<decltype(XFreePixmap)>("XFreePixmap");
    decltype(&XCreateImage) createImage = x.function<decltype(XCreateImage)>("XCreateImage");
    decltype(&XPutImage) putImage = x.function<decltype(XPutImage)>("XPutImage");
    decltype(&XShmQueryExtension) shmQuery = x.function<decltype(XShmQueryExtension)>("XShmQueryExtension");
    decltype(&XShmCreateImage) shmCreateImage = x.function<decltype(XShmCreateImage)>("XShmCreateImage");
    decltype(&XShmAttach) shmAttach = x.function<decltype(XShmAttach)>("XShmAttach");
    decltype(&XShmDetach) shmDetach = x.function<decltype(XShmDetach)>("XShmDetach");
    decltype(&XShmPutImage) shmPutImage = x.function<decltype(XShmPutImage)>("XShmPutImage");

    bool plainCalls() const
    {
        return getWindowAttributes && createGc && freeGc && sync && flush && fillRectangle && createImage && putImage;
    }
    bool sharedCalls() const
    {
        return setErrorHandler && createPixmap && freePixmap && shmQuery && shmCreateImage && shmAttach && shmDetach &&
               shmPutImage;
    }

    Visual* visual = nullptr;
    int depth = 0;
    GC gc = nullptr;
    // Cleared for good once the server refuses a segment.
    bool shareable = false;
    XImage* image = nullptr;
    XShmSegmentInfo segment{};
    bool shared = false;
};

std::unique_ptr<XImageCanvas> XImageCanvas::open(SDL_Window* window)
{
    auto parts = std::make_unique<Parts>(window);
    Display* display = parts->x.display();
    if (!display || !parts->plainCalls()) return nullptr;
    XWindowAttributes attributes{};
    if (!parts->getWindowAttributes(display, parts->x.window(), &attributes)) return nullptr;
    const Visual* visual = attributes.visual;
    // SDL may give the window a DirectColor visual, with its colour map
    // straight through.
    const bool colourValues = visual && (visual->c_class == TrueColor || visual->c_class == DirectColor);
    if (!colourValues || visual->red_mask != 0xFF0000 || visual->green_mask != 0xFF00 || visual->blue_mask != 0xFF ||
        ImageByteOrder(display) != LSBFirst)
        return nullptr;
    parts->visual = attributes.visual;
    parts->depth = attributes.depth;
    parts->shareable = parts->sharedCalls() && onThisMachine(display) && parts->shmQuery(display);
    parts->gc = parts->createGc(display, parts->x.window(), 0, nullptr);
    if (!parts->gc) return nullptr;
    std::unique_ptr<XImageCanvas> canvas(new XImageCanvas(std::move(parts)));
    // Made now, for the server to map while the first frame is drawn.
    const auto made = canvas->pixels();
    if (!made.pixels) return nullptr;
    canvas->blacken(made.width, made.height);
    return canvas;
}

XImageCanvas::XImageCanvas(std::unique_ptr<Parts> parts)
    : parts_(std::move(parts))
{
}

XImageCanvas::~XImageCanvas()
{
    drop();
    parts_->freeGc(parts_->x.display(), parts_->gc);
}

bool XImageCanvas::fitsWindow(int& width, int& height) const
{
    SDL_GetWindowSize(parts_->window, &width, &height);
    return parts_->image && parts_->image->width == width && parts_->image->height == height;
}

CanvasPixels XImageCanvas::pixels()
{
    int width = 0, height = 0;
    if (!fitsWindow(width, height) && !make(width, height)) return {};
    const XImage* image = parts_->image;
    return {reinterpret_cast<std::uint32_t*>(image->data), image->width, image->height, image->bytes_per_line / 4};
}

bool XImageCanvas::make(int width, int height)
{
    drop();
    if (width <= 0 || height <= 0) return false;
    if (parts_->shareable && makeShared(width, height)) {
        mapOnServer();
        return true;
    }
    Display* display = parts_->x.display();
    // Freed by XDestroyImage, with free().
    void* data = std::calloc(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 4);
    if (!data) return false;
    XImage* image = parts_->createImage(display, parts_->visual, static_cast<unsigned>(parts_->depth), ZPixmap, 0,
                                        static_cast<char*>(data), static_cast<unsigned>(width),
                                        static_cast<unsigned>(height), 32, width * 4);
    if (!image) {
        std::free(data);
        return false;
    }
    if (image->bits_per_pixel != 32) {
        XDestroyImage(image);
        return false;
    }
    parts_->image = image;
    return true;
}

bool XImageCanvas::makeShared(int width, int height)
{
    Display* display = parts_->x.display();
    auto& segment = parts_->segment;
    XImage* image =
        parts_->shmCreateImage(display, parts_->visual, static_cast<unsigned>(parts_->depth), ZPixmap, nullptr,
                               &segment, static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (!image) return false;
    const auto size = static_cast<std::size_t>(image->bytes_per_line) * static_cast<std::size_t>(height);
    segment.shmid = image->bits_per_pixel == 32 ? ::shmget(IPC_PRIVATE, size, IPC_CREAT | 0600) : -1;
    bool attached = false;
    if (segment.shmid >= 0) {
        segment.shmaddr = static_cast<char*>(::shmat(segment.shmid, nullptr, 0));
        if (segment.shmaddr != reinterpret_cast<char*>(-1)) {
            image->data = segment.shmaddr;
            segment.readOnly = False;
            // Errors of earlier requests go to the handler they were meant for.
            parts_->sync(display, False);
            attachRefused = false;
            const auto before = parts_->setErrorHandler(noteRefusal);
            parts_->shmAttach(display, &segment);
            parts_->sync(display, False);
            parts_->setErrorHandler(before);
            attached = !attachRefused;
            if (!attached) ::shmdt(segment.shmaddr);
        }
        // The segment goes once both sides have let go of it.
        ::shmctl(segment.shmid, IPC_RMID, nullptr);
    }
    if (!attached) {
        // A server that refuses one segment refuses the next.
        if (segment.shmid >= 0) parts_->shareable = false;
        image->data = nullptr;
        XDestroyImage(image);
        return false;
    }
    parts_->image = image;
    parts_->shared = true;
    return true;
}

void XImageCanvas::mapOnServer()
{
    // Single columns of the image into a small pixmap, no more than a page
    // apart in memory: the server reads a pixel on every page of the
    // segment, and goes on with the next request when it has. Nothing of
    // it is shown.
    Display* display = parts_->x.display();
    XImage* image = parts_->image;
    const int apart = static_cast<int>(::sysconf(_SC_PAGESIZE)) / 4;
    const int columns = (image->width + apart - 1) / apart;
    const auto height = static_cast<unsigned>(image->height);
    const Pixmap pixmap =
        parts_->createPixmap(display, parts_->x.window(), static_cast<unsigned>(columns), height, parts_->depth);
    for (int column = 0; column < columns; ++column)
        parts_->shmPutImage(display, pixmap, parts_->gc, image, column * apart, 0, column, 0, 1, height, False);
    parts_->freePixmap(display, pixmap);
    parts_->flush(display);
}

void XImageCanvas::blacken(int width, int height)
{
    // Black, as a PC's screen is before its first picture, where the
    // window would show what was under it. The server writes the pages of
    // its own picture of the screen that the first frame goes to as it
    // does, and this far ahead of the frame that costs it no time.
    Display* display = parts_->x.display();
    parts_->fillRectangle(display, parts_->x.window(), parts_->gc, 0, 0, static_cast<unsigned>(width),
                          static_cast<unsigned>(height));
    parts_->flush(display);
}

void XImageCanvas::put(const Box& box)
{
    Display* display = parts_->x.display();
    const auto width = static_cast<unsigned>(box.width), height = static_cast<unsigned>(box.height);
    if (parts_->shared)
        parts_->shmPutImage(display, parts_->x.window(), parts_->gc, parts_->image, box.x, box.y, box.x, box.y, width,
                            height, False);
    else
        parts_->putImage(display, parts_->x.window(), parts_->gc, parts_->image, box.x, box.y, box.x, box.y, width,
                         height);
}

void XImageCanvas::show(const std::vector<Box>& drawn)
{
    if (!parts_->image) return;
    for (const auto& box : drawn) put(box);
    // Shared memory is not written again before the server has read it.
    parts_->sync(parts_->x.display(), False);
}

void XImageCanvas::showAll()
{
    if (!parts_->image) return;
    show({Box{0, 0, parts_->image->width, parts_->image->height}});
}

void XImageCanvas::forget()
{
    int width = 0, height = 0;
    if (!fitsWindow(width, height)) drop();
}

void XImageCanvas::drop()
{
    XImage* image = parts_->image;
    if (!image) return;
    if (parts_->shared) {
        parts_->shmDetach(parts_->x.display(), &parts_->segment);
        ::shmdt(parts_->segment.shmaddr);
        image->data = nullptr;
        parts_->shared = false;
    }
    XDestroyImage(image);
    parts_->image = nullptr;
}

}  // namespace host::window

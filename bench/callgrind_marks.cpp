// Preloaded into a program that runs under callgrind, so that its count of
// instructions is cut at two points the program reaches the same way every
// time: the request that maps its window, and the end of its first painted
// frame (the first flush of the connection after pixels went to the server).
// The frame ends the program at once, as nothing after it is measured.
// Only bench/instructions.sh loads it.
#include <dlfcn.h>
#include <unistd.h>
#include <valgrind/callgrind.h>
#include <xcb/xcb.h>

#include <cstdint>

namespace {

bool mapped = false;
bool drawn = false;

// From the library itself: it comes with the display plugin, out of reach
// of RTLD_NEXT. Looked up once, so that the lookups add little to the count.
void* Real(const char* library, const char* name)
{
    return dlsym(dlopen(library, RTLD_LAZY), name);
}

#define REAL_IN(library, name)                                                                   \
    ([] {                                                                                        \
        static auto* real = reinterpret_cast<decltype(&name)>(Real(library, #name));             \
        return real;                                                                             \
    }())
#define REAL(name) REAL_IN("libxcb.so.1", name)

void MarkMap()
{
    if (!mapped) {
        mapped = true;
        CALLGRIND_DUMP_STATS_AT("map request");
    }
}

} // namespace

extern "C" {

xcb_void_cookie_t xcb_shm_put_image(xcb_connection_t* c, xcb_drawable_t drawable, xcb_gcontext_t gc,
                                    std::uint16_t totalWidth, std::uint16_t totalHeight, std::uint16_t srcX,
                                    std::uint16_t srcY, std::uint16_t srcWidth, std::uint16_t srcHeight,
                                    std::int16_t dstX, std::int16_t dstY, std::uint8_t depth, std::uint8_t format,
                                    std::uint8_t sendEvent, std::uint32_t segment, std::uint32_t offset);

xcb_void_cookie_t xcb_map_window(xcb_connection_t* c, xcb_window_t window)
{
    MarkMap();
    return REAL(xcb_map_window)(c, window);
}

xcb_void_cookie_t xcb_map_window_checked(xcb_connection_t* c, xcb_window_t window)
{
    MarkMap();
    return REAL(xcb_map_window_checked)(c, window);
}

// The three ways a backing store reaches the window.
xcb_void_cookie_t xcb_put_image(xcb_connection_t* c, std::uint8_t format, xcb_drawable_t drawable,
                                xcb_gcontext_t gc, std::uint16_t width, std::uint16_t height, std::int16_t x,
                                std::int16_t y, std::uint8_t leftPad, std::uint8_t depth, std::uint32_t length,
                                const std::uint8_t* data)
{
    drawn = mapped;
    return REAL(xcb_put_image)(c, format, drawable, gc, width, height, x, y, leftPad, depth, length, data);
}

xcb_void_cookie_t xcb_copy_area(xcb_connection_t* c, xcb_drawable_t src, xcb_drawable_t dst, xcb_gcontext_t gc,
                                std::int16_t srcX, std::int16_t srcY, std::int16_t dstX, std::int16_t dstY,
                                std::uint16_t width, std::uint16_t height)
{
    drawn = mapped;
    return REAL(xcb_copy_area)(c, src, dst, gc, srcX, srcY, dstX, dstY, width, height);
}

xcb_void_cookie_t xcb_shm_put_image(xcb_connection_t* c, xcb_drawable_t drawable, xcb_gcontext_t gc,
                                    std::uint16_t totalWidth, std::uint16_t totalHeight, std::uint16_t srcX,
                                    std::uint16_t srcY, std::uint16_t srcWidth, std::uint16_t srcHeight,
                                    std::int16_t dstX, std::int16_t dstY, std::uint8_t depth, std::uint8_t format,
                                    std::uint8_t sendEvent, std::uint32_t segment, std::uint32_t offset)
{
    drawn = mapped;
    return REAL_IN("libxcb-shm.so.0", xcb_shm_put_image)(c, drawable, gc, totalWidth, totalHeight, srcX, srcY, srcWidth, srcHeight, dstX, dstY, depth,
                format, sendEvent, segment, offset);
}

int xcb_flush(xcb_connection_t* c)
{
    const int result = REAL(xcb_flush)(c);
    if (drawn) {
        CALLGRIND_DUMP_STATS_AT("first frame");
        _exit(0);
    }
    return result;
}

} // extern "C"

// Starts programs one after another on the X display and measures each from
// outside: the time from exec until its window is mapped, the time until the
// first drawing into that window (which the DAMAGE extension reports), and
// its resident memory (VmRSS) once it is up. Runs alternate between the
// programs; the medians are printed, and the ratios to the first program.
// Usage: startup_probe [--runs N] [--settle-ms M] BASELINE PROGRAM...
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// POSIX leaves this declaration to the program. RunOnce passes it to posix_spawn, so a measured
// program sees the same DISPLAY as the probe.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Waits for the server's reply. The 0 for only_if_exists has the server create a name it does not
// know yet, so XCB_ATOM_NONE comes back only when the request itself failed.
xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// Empty when the window has no such property, is already gone, or holds something other than a
// 32-bit number. Clients set this property themselves, so format and length are checked before the
// value is read.
std::optional<std::uint32_t> WindowPid(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t pidAtom)
{
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
    std::optional<std::uint32_t> pid;
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 4)
        pid = *static_cast<std::uint32_t*>(xcb_get_property_value(reply));
    std::free(reply);
    return pid;
}

// Whether the window, or a window inside it (a window manager's frame holds
// the client), belongs to the process.
bool BelongsTo(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t pidAtom, pid_t pid, int depth)
{
    // An empty optional compares unequal to every pid, so a window without the property never
    // matches here.
    if (WindowPid(connection, window, pidAtom) == static_cast<std::uint32_t>(pid))
        return true;
    // depth is the number of levels still to search below this window; 0 looks at the window
    // alone.
    if (depth == 0)
        return false;
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr);
    if (!tree)
        return false;
    bool found = false;
    // Points into the reply, so tree is freed only after the loop.
    const xcb_window_t* children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree) && !found; ++i)
        found = BelongsTo(connection, children[i], pidAtom, pid, depth - 1);
    std::free(tree);
    return found;
}

// Takes the number from a line such as "VmRSS:   51200 kB": strtol skips the blanks and stops at
// the unit, giving 51200. Returns -1 when the process or the line is not there.
long ResidentKiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

// The result of one run. Both times count from just before the program was spawned.
struct Sample {
    double mappedMs;
    double paintedMs;
    long rssKiB;
};

struct Display {
    xcb_connection_t* connection;
    xcb_atom_t pidAtom;
    std::uint8_t damageEvent; // the DamageNotify event code
};

// Every new top-level window is watched for drawing from its creation on, so
// that no first drawing can come before the watch.
void WatchDrawing(const Display& display, xcb_window_t window)
{
    // Nothing ever subtracts from this damage, so at the NON_EMPTY level a window reports once,
    // when its first drawing arrives, and stays quiet afterwards.
    xcb_damage_create(display.connection, xcb_generate_id(display.connection), window,
                      XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
    // Without the flush the request could wait in the client's buffer while the program already
    // draws.
    xcb_flush(display.connection);
}

// Spawns the program, reads X events until its window is both mapped and drawn, lets it settle,
// reads its memory and ends it. Returns nothing if the program cannot start, ends early or shows
// no window in time; a message has then been printed.
std::optional<Sample> RunOnce(const Display& display, const std::string& program, int settleMs)
{
    xcb_connection_t* connection = display.connection;
    // Drain what earlier runs left.
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection))
        std::free(event);

    // The program gets its own path as its only argument. The cast is there because posix_spawn
    // wants pointers to non-const char.
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    pid_t pid = 0;
    // Read before posix_spawn, so the cost of creating the process and of exec is part of both
    // times.
    const Clock::time_point start = Clock::now();
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
        std::fprintf(stderr, "startup_probe: cannot start %s\n", program.c_str());
        return std::nullopt;
    }
    // Set independently, each by its first matching event, so the loop does not depend on which
    // comes first.
    std::optional<double> mapped, painted;
    const int fd = xcb_get_file_descriptor(connection);
    while (!(mapped && painted) && Clock::now() - start < std::chrono::seconds(30)) {
        pollfd waiting{fd, POLLIN, 0};
        // The wait ends after 50 ms even without events, so that the time limit and a program that
        // has ended are noticed on a silent display.
        poll(&waiting, 1, 50);
        // Empties the whole queue before polling again: xcb may have read several events from the
        // socket at once, and poll would not wake for those already in memory.
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            // The time at which the probe reads the event, not a server time stamp, so it is on
            // the same clock as start.
            const Clock::time_point at = Clock::now();
            const double ms = std::chrono::duration<double, std::milli>(at - start).count();
            // The top bit only marks events sent by another client with SendEvent; without it the
            // type compares equal to the plain code.
            const std::uint8_t type = event->response_type & 0x7f;
            if (type == XCB_CREATE_NOTIFY) {
                WatchDrawing(display, reinterpret_cast<xcb_create_notify_event_t*>(event)->window);
            } else if (type == XCB_MAP_NOTIFY && !mapped) {
                const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
                // Under a window manager the window mapped on the root can be a frame, with the
                // client some levels inside it, so up to three levels below are searched.
                if (BelongsTo(connection, map->window, display.pidAtom, pid, 3))
                    mapped = ms;
            } else if (type == display.damageEvent && !painted) {
                // The program's own window, not the frame the window manager
                // draws around it.
                const auto* damage = reinterpret_cast<xcb_damage_notify_event_t*>(event);
                if (BelongsTo(connection, damage->drawable, display.pidAtom, pid, 0))
                    painted = ms;
            }
            std::free(event);
        }
        int status = 0;
        // WNOHANG returns at once with 0 while the program runs. Once it returns the pid the
        // process has been reaped, so this way out needs neither kill nor a second wait.
        if (waitpid(pid, &status, WNOHANG) == pid) {
            std::fprintf(stderr, "startup_probe: %s ended before its window was mapped and drawn\n",
                         program.c_str());
            return std::nullopt;
        }
    }
    std::optional<Sample> sample;
    if (mapped && painted) {
        // Start-up work may go on after the first frame; the pause lets memory settle before it is
        // read, and the program must still be running then.
        std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
        sample = Sample{*mapped, *painted, ResidentKiB(pid)};
    } else {
        std::fprintf(stderr, "startup_probe: no window of %s was mapped and drawn within 30 s\n",
                     program.c_str());
    }
    // Also reached after a timeout. Waiting for the end reaps the process and keeps this run from
    // overlapping the next one.
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    return sample;
}

// Takes a copy, since it sorts. The values 3, 1, 2 give 2; the values 4, 1, 3, 2 give (2 + 3) / 2
// = 2.5. The list must not be empty.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The program's folder and name, to tell two builds apart.
std::string Base(const std::string& path)
{
    // "/work/build/app" becomes "build/app", while "build/app" and "app" stay whole. A slash at
    // position 0 returns early, because slash - 1 would wrap round to the largest position.
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash == 0)
        return path;
    const std::size_t before = path.rfind('/', slash - 1);
    return before == std::string::npos ? path : path.substr(before + 1);
}

} // namespace

int main(int argc, char** argv)
{
    // At least 1 after parsing, even for text that atoi reads as 0, so Median gets a value for
    // each program.
    int runs = 11;
    int settleMs = 1000;
    std::vector<std::string> programs;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--settle-ms" && i + 1 < argc)
            settleMs = std::max(0, std::atoi(argv[++i]));
        else
            programs.push_back(arg);
    }
    // The first program is the baseline of the ratios, so one alone has nothing to be compared
    // with.
    if (programs.size() < 2) {
        std::fprintf(stderr, "usage: startup_probe [--runs N] [--settle-ms M] BASELINE PROGRAM...\n");
        return 2;
    }

    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    // xcb_connect returns a connection object even when it fails, so the error is asked for here
    // instead of testing for null.
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "startup_probe: cannot open the display\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    // On the root this mask reports the creation and mapping of top-level windows. Several clients
    // may select it at once, so it works beside a window manager.
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);
    // xcb owns this reply and keeps it with the connection; it must not be freed.
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_damage_id);
    if (!extension || !extension->present) {
        std::fprintf(stderr, "startup_probe: the display has no DAMAGE extension\n");
        return 1;
    }
    // DAMAGE expects a client to announce its version before it uses the extension. The answer
    // itself is not needed and is freed unread.
    std::free(xcb_damage_query_version_reply(
        connection, xcb_damage_query_version(connection, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
        nullptr));
    // The server assigns event codes to extensions when it starts, so the code is computed from
    // first_event and not fixed.
    const Display display{connection, Atom(connection, "_NET_WM_PID"),
                          static_cast<std::uint8_t>(extension->first_event + XCB_DAMAGE_NOTIFY)};

    // One list of samples for each program, at the same index as in programs.
    std::vector<std::vector<double>> mappedMs(programs.size()), paintedMs(programs.size()),
        rssKiB(programs.size());
    // One run of each to warm the caches, not counted.
    for (const std::string& program : programs)
        if (!RunOnce(display, program, 200))
            return 1;
    for (int run = 0; run < runs; ++run) {
        // The programs take turns within a run, so a slow drift of the machine's load falls on all
        // of them and not on one.
        for (std::size_t p = 0; p < programs.size(); ++p) {
            const std::optional<Sample> sample = RunOnce(display, programs[p], settleMs);
            if (!sample)
                return 1;
            mappedMs[p].push_back(sample->mappedMs);
            paintedMs[p].push_back(sample->paintedMs);
            rssKiB[p].push_back(static_cast<double>(sample->rssKiB));
            std::printf("run %2d  %-24s mapped after %7.1f ms, first frame after %7.1f ms, VmRSS %7.1f MiB\n",
                        run + 1, Base(programs[p]).c_str(), sample->mappedMs, sample->paintedMs,
                        sample->rssKiB / 1024.0);
        }
    }

    std::printf("\nmedians over %d runs (after one warm-up run each):\n", runs);
    std::printf("  %-24s %14s %16s %14s\n", "program", "mapped (ms)", "first frame (ms)", "VmRSS (MiB)");
    for (std::size_t p = 0; p < programs.size(); ++p)
        std::printf("  %-24s %14.1f %16.1f %14.1f\n", Base(programs[p]).c_str(), Median(mappedMs[p]),
                    Median(paintedMs[p]), Median(rssKiB[p]) / 1024.0);
    // Starts at 1, as program 0 is the divisor. Above 1 means slower or larger than the baseline:
    // 300 ms against 200 ms prints 1.50.
    for (std::size_t p = 1; p < programs.size(); ++p)
        std::printf("ratio %s / %s: time to map %.2f, time to first frame %.2f, memory %.2f\n",
                    Base(programs[p]).c_str(), Base(programs[0]).c_str(), Median(mappedMs[p]) / Median(mappedMs[0]),
                    Median(paintedMs[p]) / Median(paintedMs[0]), Median(rssKiB[p]) / Median(rssKiB[0]));
    xcb_disconnect(connection);
    return 0;
}

// Starts programs one after another on the X display and measures each from
// outside: the time from exec until its window is mapped, and its resident
// memory (VmRSS) once it is up. Runs alternate between the programs; the
// medians are printed, and the ratios to the first program.
// Usage: startup_probe [--runs N] [--settle-ms M] BASELINE PROGRAM...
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

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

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
    if (WindowPid(connection, window, pidAtom) == static_cast<std::uint32_t>(pid))
        return true;
    if (depth == 0)
        return false;
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr);
    if (!tree)
        return false;
    bool found = false;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree) && !found; ++i)
        found = BelongsTo(connection, children[i], pidAtom, pid, depth - 1);
    std::free(tree);
    return found;
}

long ResidentKiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

struct Sample {
    double mappedMs;
    long rssKiB;
};

std::optional<Sample> RunOnce(xcb_connection_t* connection, xcb_atom_t pidAtom, const std::string& program,
                              int settleMs)
{
    // Drain what earlier runs left.
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection))
        std::free(event);

    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    pid_t pid = 0;
    const Clock::time_point start = Clock::now();
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
        std::fprintf(stderr, "startup_probe: cannot start %s\n", program.c_str());
        return std::nullopt;
    }
    std::optional<double> mapped;
    const int fd = xcb_get_file_descriptor(connection);
    while (!mapped && Clock::now() - start < std::chrono::seconds(30)) {
        pollfd waiting{fd, POLLIN, 0};
        poll(&waiting, 1, 50);
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY && !mapped) {
                const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
                const Clock::time_point at = Clock::now();
                if (BelongsTo(connection, map->window, pidAtom, pid, 3))
                    mapped = std::chrono::duration<double, std::milli>(at - start).count();
            }
            std::free(event);
        }
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            std::fprintf(stderr, "startup_probe: %s ended before its window was mapped\n", program.c_str());
            return std::nullopt;
        }
    }
    std::optional<Sample> sample;
    if (mapped) {
        std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
        sample = Sample{*mapped, ResidentKiB(pid)};
    } else {
        std::fprintf(stderr, "startup_probe: no window of %s was mapped within 30 s\n", program.c_str());
    }
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    return sample;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::string Base(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

int main(int argc, char** argv)
{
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
    if (programs.size() < 2) {
        std::fprintf(stderr, "usage: startup_probe [--runs N] [--settle-ms M] BASELINE PROGRAM...\n");
        return 2;
    }

    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "startup_probe: cannot open the display\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);
    const xcb_atom_t pidAtom = Atom(connection, "_NET_WM_PID");

    std::vector<std::vector<double>> mappedMs(programs.size()), rssKiB(programs.size());
    // One run of each to warm the caches, not counted.
    for (const std::string& program : programs)
        if (!RunOnce(connection, pidAtom, program, 200))
            return 1;
    for (int run = 0; run < runs; ++run) {
        for (std::size_t p = 0; p < programs.size(); ++p) {
            const std::optional<Sample> sample = RunOnce(connection, pidAtom, programs[p], settleMs);
            if (!sample)
                return 1;
            mappedMs[p].push_back(sample->mappedMs);
            rssKiB[p].push_back(static_cast<double>(sample->rssKiB));
            std::printf("run %2d  %-16s mapped after %7.1f ms, VmRSS %7.1f MiB\n", run + 1,
                        Base(programs[p]).c_str(), sample->mappedMs, sample->rssKiB / 1024.0);
        }
    }

    std::printf("\nmedians over %d runs (after one warm-up run each):\n", runs);
    std::printf("  %-16s %14s %14s\n", "program", "mapped (ms)", "VmRSS (MiB)");
    for (std::size_t p = 0; p < programs.size(); ++p)
        std::printf("  %-16s %14.1f %14.1f\n", Base(programs[p]).c_str(), Median(mappedMs[p]),
                    Median(rssKiB[p]) / 1024.0);
    for (std::size_t p = 1; p < programs.size(); ++p)
        std::printf("ratio %s / %s: start-up %.2f, memory %.2f\n", Base(programs[p]).c_str(),
                    Base(programs[0]).c_str(), Median(mappedMs[p]) / Median(mappedMs[0]),
                    Median(rssKiB[p]) / Median(rssKiB[0]));
    xcb_disconnect(connection);
    return 0;
}

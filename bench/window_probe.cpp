// A program's window measured from outside, as the X server sees it: the
// time from the start to the first frame that shows more than one colour,
// resident memory and threads after it, processor time and context
// switches of all threads while it sits idle, and the time from a key sent
// through XTest to the first drawing it causes (the X server's damage
// report: the pixels are in the server, not merely sent). Used by
// bench/window.sh for tavodoc and for DOSBox in the same run; measures only.
//
//   tavodoc_bench_window_probe idle SECONDS -- COMMAND...         (0: the first frame and memory only)
//   tavodoc_bench_window_probe keys COUNT KEY KEY -- COMMAND...   (X key names, sent in turn)

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double millisSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Probe {
    Display* display = nullptr;
    int damageEvent = 0;
    Damage damage = 0;

    // The next damage report, or none within `millis`.
    bool nextDamage(XDamageNotifyEvent& report, int millis)
    {
        const auto until = Clock::now() + std::chrono::milliseconds(millis);
        for (;;) {
            while (XPending(display)) {
                XEvent event;
                XNextEvent(display, &event);
                if (event.type == damageEvent + XDamageNotify) {
                    report = *reinterpret_cast<XDamageNotifyEvent*>(&event);
                    return true;
                }
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
            if (left <= 0) return false;
            pollfd fd{ConnectionNumber(display), POLLIN, 0};
            ::poll(&fd, 1, static_cast<int>(left));
        }
    }
    void forgetDamage()
    {
        XDamageSubtract(display, damage, None, None);
        XSync(display, False);
        XEvent event;
        while (XCheckTypedEvent(display, damageEvent + XDamageNotify, &event)) {}
    }
    bool manyColours(const XRectangle& area)
    {
        if (area.width == 0 || area.height == 0) return false;
        XImage* image =
            XGetImage(display, DefaultRootWindow(display), area.x, area.y, area.width, area.height, AllPlanes, ZPixmap);
        if (!image) return false;
        const unsigned long first = XGetPixel(image, 0, 0);
        bool many = false;
        for (int y = 0; y < area.height && !many; ++y) {
            for (int x = 0; x < area.width && !many; ++x) many = XGetPixel(image, x, y) != first;
        }
        XDestroyImage(image);
        return many;
    }
    // The largest window mapped on the root: the program's, on a server
    // without a window manager that runs nothing else.
    Window programWindow(XRectangle& where)
    {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        Window found = 0;
        long largest = 0;
        XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
        for (unsigned k = 0; k < count; ++k) {
            XWindowAttributes attributes;
            if (!XGetWindowAttributes(display, children[k], &attributes) || attributes.map_state != IsViewable)
                continue;
            const long area = static_cast<long>(attributes.width) * attributes.height;
            if (area > largest) {
                largest = area;
                found = children[k];
                where = XRectangle{static_cast<short>(attributes.x), static_cast<short>(attributes.y),
                                   static_cast<unsigned short>(attributes.width),
                                   static_cast<unsigned short>(attributes.height)};
            }
        }
        if (children) XFree(children);
        return found;
    }
};

// Damage reports with the time each reached the probe, read on a thread
// and a connection of their own: looking at one report's colours keeps
// the probe's connection busy for a while (a large window's pixels come
// from the server), and the time of the next report must not wait for it.
class DamageClock {
public:
    DamageClock()
    {
        watch_.display = XOpenDisplay(nullptr);
        int error = 0;
        if (!watch_.display || !XDamageQueryExtension(watch_.display, &watch_.damageEvent, &error)) return;
        watch_.damage = XDamageCreate(watch_.display, DefaultRootWindow(watch_.display), XDamageReportRawRectangles);
        watch_.forgetDamage();
        reader_ = std::thread([this] {
            XDamageNotifyEvent report;
            while (!stop_) {
                if (!watch_.nextDamage(report, 50)) continue;
                const std::scoped_lock held(lock_);
                reports_.emplace_back(Clock::now(), report.area);
            }
        });
    }
    ~DamageClock()
    {
        stop_ = true;
        if (reader_.joinable()) reader_.join();
        if (watch_.display) XCloseDisplay(watch_.display);
    }
    DamageClock(const DamageClock&) = delete;
    DamageClock& operator=(const DamageClock&) = delete;

    bool running() const { return reader_.joinable(); }
    // The next report and when it came, or none within `millis`.
    bool next(Clock::time_point& at, XRectangle& area, int millis)
    {
        const auto until = Clock::now() + std::chrono::milliseconds(millis);
        do {
            {
                const std::scoped_lock held(lock_);
                if (taken_ < reports_.size()) {
                    std::tie(at, area) = reports_[taken_++];
                    return true;
                }
            }
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        } while (Clock::now() < until);
        return false;
    }

private:
    Probe watch_;
    std::thread reader_;
    std::atomic<bool> stop_{false};
    std::mutex lock_;
    std::vector<std::pair<Clock::time_point, XRectangle>> reports_;
    std::size_t taken_ = 0;
};

struct Threads {
    unsigned long long runNanos = 0, switches = 0;
    int count = 0;
};

Threads threadsOf(pid_t pid)
{
    Threads threads;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task/";
    std::error_code ignored;
    for (const auto& task : std::filesystem::directory_iterator(tasks, ignored)) {
        const std::string name = task.path().filename();
        std::ifstream sched(tasks + name + "/schedstat");
        unsigned long long run = 0, waited = 0, slices = 0;
        if (sched >> run >> waited >> slices) {
            threads.runNanos += run;
            ++threads.count;
        }
        std::ifstream status(tasks + name + "/status");
        std::string line;
        while (std::getline(status, line)) {
            unsigned long long n = 0;
            if (std::sscanf(line.c_str(), "voluntary_ctxt_switches: %llu", &n) == 1) threads.switches += n;
            if (std::sscanf(line.c_str(), "nonvoluntary_ctxt_switches: %llu", &n) == 1) threads.switches += n;
        }
    }
    return threads;
}

std::string field(const std::string& path, const std::string& name)
{
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(name, 0) == 0) {
            std::istringstream words(line.substr(name.size()));
            std::string value;
            words >> value;
            return value;
        }
    }
    return "?";
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    const auto dashes = std::find(args.begin(), args.end(), "--");
    if (args.empty() || dashes == args.end() || dashes + 1 == args.end()) {
        std::fprintf(stderr, "usage: %s idle SECONDS | keys COUNT KEY KEY -- COMMAND...\n", argv[0]);
        return 2;
    }
    const std::string mode = args[0];
    // The first frame's reports come on a second connection, read on a thread.
    XInitThreads();
    Probe probe;
    probe.display = XOpenDisplay(nullptr);
    int damageError = 0;
    if (!probe.display || !XDamageQueryExtension(probe.display, &probe.damageEvent, &damageError)) {
        std::fprintf(stderr, "needs an X server with the DAMAGE extension\n");
        return 2;
    }
    const Window root = DefaultRootWindow(probe.display);
    probe.damage = XDamageCreate(probe.display, root, XDamageReportRawRectangles);
    // The server reports the whole root as damaged as the watch starts:
    // read, it would have the server send the probe the whole screen while
    // the program starts and talks to it.
    probe.forgetDamage();
    const std::string name = dashes[1];

    auto frames = std::make_unique<DamageClock>();
    if (!frames->running()) {
        std::fprintf(stderr, "needs a second connection to the X server\n");
        return 2;
    }
    // Made before the fork: the child of a process with threads may not allocate.
    std::vector<char*> command;
    for (auto it = dashes + 1; it != args.end(); ++it) command.push_back(it->data());
    command.push_back(nullptr);
    const auto started = Clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        ::execvp(command[0], command.data());
        std::_Exit(127);
    }
    double firstFrame = -1;
    Clock::time_point at;
    XRectangle area{};
    while (frames->next(at, area, 10000)) {
        if (probe.manyColours(area)) {
            firstFrame = std::chrono::duration<double, std::milli>(at - started).count();
            break;
        }
    }
    frames.reset();
    if (firstFrame < 0) {
        std::fprintf(stderr, "%s: no frame within 10 s\n", name.c_str());
        ::kill(child, SIGKILL);
        return 1;
    }
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const std::string proc = "/proc/" + std::to_string(child);
    const auto settled = threadsOf(child);
    std::printf("%s: first frame %.1f ms; resident %s kB, Pss %s kB, %d threads\n", name.c_str(), firstFrame,
                field(proc + "/status", "VmRSS:").c_str(), field(proc + "/smaps_rollup", "Pss:").c_str(),
                settled.count);

    const int seconds = args.size() >= 2 ? std::atoi(args[1].c_str()) : 0;
    if (mode == "idle" && seconds > 0) {
        const auto before = threadsOf(child);
        const auto from = Clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        const auto after = threadsOf(child);
        const double wall = millisSince(from) * 1e6;
        std::printf("%s: idle over %d s: %.3f %% of a core, %.1f context switches a second\n", name.c_str(), seconds,
                    100.0 * static_cast<double>(after.runNanos - before.runNanos) / wall,
                    static_cast<double>(after.switches - before.switches) / seconds);
    } else if (mode == "keys" && args.size() >= 4) {
        const int count = std::atoi(args[1].c_str());
        const KeyCode codes[2] = {XKeysymToKeycode(probe.display, XStringToKeysym(args[2].c_str())),
                                  XKeysymToKeycode(probe.display, XStringToKeysym(args[3].c_str()))};
        XRectangle where{};
        const Window window = probe.programWindow(where);
        XTestFakeMotionEvent(probe.display, -1, where.x + where.width / 2, where.y + where.height / 2, 0);
        if (window) XSetInputFocus(probe.display, window, RevertToPointerRoot, CurrentTime);
        XDamageNotifyEvent report;
        XSync(probe.display, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        std::vector<double> samples;
        int lost = 0;
        for (int k = 0; k < count; ++k) {
            probe.forgetDamage();
            const KeyCode code = codes[k % 2];
            const auto sent = Clock::now();
            XTestFakeKeyEvent(probe.display, code, True, 0);
            XTestFakeKeyEvent(probe.display, code, False, 0);
            XFlush(probe.display);
            if (probe.nextDamage(report, 1000))
                samples.push_back(millisSince(sent));
            else
                ++lost;
            // Drawing that trails the first report belongs to this key.
            while (probe.nextDamage(report, 30)) {}
        }
        std::sort(samples.begin(), samples.end());
        if (!samples.empty()) {
            const auto at = [&samples](double q) {
                return samples[static_cast<std::size_t>(q * (samples.size() - 1))];
            };
            std::printf("%s: key to frame over %zu keys (%s, %s) through XTest: median %.2f ms, 95th percentile "
                        "%.2f ms%s\n",
                        name.c_str(), samples.size(), args[2].c_str(), args[3].c_str(), at(0.5), at(0.95),
                        lost ? (", " + std::to_string(lost) + " without a frame").c_str() : "");
        }
    }
    ::kill(child, SIGTERM);
    ::waitpid(child, nullptr, 0);
    XCloseDisplay(probe.display);
    return 0;
}

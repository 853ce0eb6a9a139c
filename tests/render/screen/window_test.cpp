// The desktop window (trafoc-window) on a virtual X server: keys typed into it reach the
// dialogue, and a screenshot of the window equals the PNG rendering of the same screen at the
// window's scale. Skipped where Xvfb, xdotool or xwd is missing.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "render/screen_render.h"
#include "support/rig.h"
#include "support/run_binary.h"
#include "support/worked_keys.h"

#ifdef TRAFOC_TEST_X11
#include <X11/Xlib.h>
#include <X11/keysym.h>
#endif

// POSIX leaves it to the program to declare this; environmentWith walks it up to its closing null
// pointer.
extern char** environ;

namespace trafoc {
namespace {

using namespace std::chrono_literals;

// The full path of the first executable of that name along PATH, or nothing. The path is needed
// because posix_spawn, unlike posix_spawnp, does not search PATH itself.
std::optional<std::string> findProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    // With "/a:/b" start takes the values 0 and 3, then 6, which is past the size 5 and ends the
    // loop.
    while (start <= folders.size()) {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        const std::string candidate = folders.substr(start, end - start) + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return std::nullopt;
}

// The environment of this process with the display set to `display` (and no Wayland), or
// with no display at all when `display` is empty.
std::vector<std::string> environmentWith(const std::string& display) {
    std::vector<std::string> variables;
    for (char** v = environ; *v != nullptr; ++v) {
        const std::string variable = *v;
        // An inherited DISPLAY must go, or the child would find two. WAYLAND_DISPLAY goes because
        // a window opened through Wayland would not be on the virtual X server. The '=' keeps
        // variables whose names merely begin alike.
        if (variable.starts_with("DISPLAY=") || variable.starts_with("WAYLAND_DISPLAY=")) continue;
        variables.push_back(variable);
    }
    if (!display.empty()) variables.push_back("DISPLAY=" + display);
    return variables;
}

// `passedFd`, when given, becomes the child's descriptor 3.
pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& environment,
            const char* errorFile = "/dev/null", int passedFd = -1) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The actions run in the order they are added, so the descriptor is copied before the standard
    // ones are replaced. The copy does not inherit close-on-exec, so descriptor 3 stays open in
    // the child although the pipe was made with O_CLOEXEC.
    if (passedFd >= 0) posix_spawn_file_actions_adddup2(&actions, passedFd, 3);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile,
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> argv;
    // The pointers borrow the strings of `args` and `environment`, which outlive the call;
    // posix_spawn does not write to them, it only asks for char*.
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const auto& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    pid_t pid = -1;
    // posix_spawn returns an error number instead of setting errno; callers see a failed start as
    // -1.
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Waits for a child to end (killing it after `limit`); its exit status, or -1.
int waitFor(pid_t pid, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    // waitpid with WNOHANG gives 0 as long as the child runs. Once it gives the pid the child is
    // reaped, and the pid must not be used again.
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(20ms);
    }
    // A child ended by a signal has no exit status and counts as -1, like one that ran out of
    // time.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs a helper program to its end; its standard output.
std::string runToEnd(const std::vector<std::string>& args, const std::string& display) {
    // A writable array, since mkstemp puts the real name in place of the X's.
    char pattern[] = "/tmp/window-test-out-XXXXXX";
    const int fd = ::mkstemp(pattern);
    ::close(fd);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // A file takes output of any length while waitFor waits for the end; a pipe that nobody reads
    // meanwhile would fill up with a screenshot and stall the child.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, pattern, O_WRONLY | O_TRUNC, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const auto environment = environmentWith(display);
    std::vector<char*> envp;
    for (const auto& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    pid_t pid = -1;
    std::string out;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
        // The exit status is not looked at: a helper that fails leaves little or no text, and the
        // callers judge by the text and try again where they need to.
        waitFor(pid, 20s);
        std::ifstream file(pattern, std::ios::binary);
        out.assign(std::istreambuf_iterator<char>(file), {});
    }
    posix_spawn_file_actions_destroy(&actions);
    ::unlink(pattern);
    return out;
}

// An XWD screenshot (ZPixmap, 24 or 32 bits a pixel) as an RGB image.
std::optional<ScreenImage> readXwd(const std::string& bytes) {
    // Header field number `field`: 32 bits, high byte first. Past the end of the bytes it gives 0,
    // so an empty screenshot has format 0 and is refused below.
    auto card = [&](std::size_t field) -> std::uint32_t {
        const std::size_t at = field * 4;
        if (at + 4 > bytes.size()) return 0;
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
        return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) |
               (std::uint32_t{p[2]} << 8) | p[3];
    };
    const std::uint32_t headerSize = card(0), format = card(2), width = card(4), height = card(5),
                        byteOrder = card(7), bitsPerPixel = card(11), bytesPerLine = card(12),
                        redMask = card(14), greenMask = card(15), blueMask = card(16),
                        colours = card(19);
    if (format != 2 || (bitsPerPixel != 32 && bitsPerPixel != 24) || width == 0) return {};
    // The pixels follow the header, whose size includes the window's name, and the colour table of
    // 12 bytes an entry.
    const std::size_t start = headerSize + static_cast<std::size_t>(colours) * 12;
    // Checked before a pixel is read, so a screenshot that was cut short gives nothing.
    if (bytes.size() < start + static_cast<std::size_t>(bytesPerLine) * height) return {};
    auto channel = [](std::uint32_t pixel, std::uint32_t mask) {
        // Without this the loop below would look for a set bit that is not there.
        if (mask == 0) return std::uint8_t{0};
        int shift = 0;
        while (((mask >> shift) & 1u) == 0) ++shift;
        // With the mask 0x00FF0000 the shift is 16, and the pixel 0x12345678 gives 0x34.
        return static_cast<std::uint8_t>((pixel & mask) >> shift);
    };
    ScreenImage image;
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.rgb.resize(static_cast<std::size_t>(width) * height * 3);
    const std::size_t pixelBytes = bitsPerPixel / 8;
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            // Rows are bytesPerLine apart, which may be more than the pixels fill.
            const auto* p = reinterpret_cast<const unsigned char*>(
                bytes.data() + start + static_cast<std::size_t>(y) * bytesPerLine + x * pixelBytes);
            std::uint32_t pixel = 0;
            for (std::size_t i = 0; i < pixelBytes; ++i) {
                // Order 0 has the low byte first: 78 56 34 12 makes 0x12345678. Otherwise the
                // first of four bytes is shifted by 24.
                const std::size_t shift = byteOrder == 0 ? i * 8 : (pixelBytes - 1 - i) * 8;
                pixel |= std::uint32_t{p[i]} << shift;
            }
            unsigned char* out = image.rgb.data() + (static_cast<std::size_t>(y) * width + x) * 3;
            out[0] = channel(pixel, redMask);
            out[1] = channel(pixel, greenMask);
            out[2] = channel(pixel, blueMask);
        }
    return image;
}

// Where a window shot differs from the screen image drawn at a whole scale in its middle with
// black around it; empty when it does not.
std::string differenceFromScaled(const ScreenImage& shot, const ScreenImage& screen) {
    const int scale = std::min(shot.width / screen.width, shot.height / screen.height);
    if (scale < 1) return "the window is smaller than the screen";
    const int left = (shot.width - screen.width * scale) / 2;
    const int top = (shot.height - screen.height * scale) / 2;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            const int sx = (x - left) / scale;
            const int sy = (y - top) / scale;
            const bool inside = x >= left && y >= top && sx < screen.width && sy < screen.height;
            const Rgb expected = inside ? screen.at(sx, sy) : Rgb{};
            const Rgb got = shot.at(x, y);
            if (got == expected) continue;
            char text[160];
            std::snprintf(text, sizeof text,
                          "window pixel %d,%d (scale %d): (%d,%d,%d), expected (%d,%d,%d)", x, y,
                          scale, got.red, got.green, got.blue, expected.red, expected.green,
                          expected.blue);
            return text;
        }
    return {};
}

#ifdef TRAFOC_TEST_X11
// Asks the window to close, as a desktop's close button does (WM_DELETE_WINDOW).
bool closeWindow(const std::string& display, const std::string& id) {
    ::Display* connection = XOpenDisplay(display.c_str());
    if (connection == nullptr) return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = static_cast<Window>(std::stoul(id));
    event.xclient.message_type = XInternAtom(connection, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(connection, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const Status sent = XSendEvent(connection, event.xclient.window, False, NoEventMask, &event);
    XFlush(connection);
    XCloseDisplay(connection);
    return sent != 0;
}

// Sends `count` presses and releases of the key "1" to the window at once, as a flood of
// typing that piled up while the program did not read.
bool floodWithKeys(const std::string& display, const std::string& id, int count) {
    ::Display* connection = XOpenDisplay(display.c_str());
    if (connection == nullptr) return false;
    XEvent event{};
    event.xkey.display = connection;
    event.xkey.window = static_cast<Window>(std::stoul(id));
    event.xkey.root = DefaultRootWindow(connection);
    event.xkey.same_screen = True;
    event.xkey.keycode = XKeysymToKeycode(connection, XK_1);
    for (int i = 0; i < count; ++i) {
        for (const int type : {KeyPress, KeyRelease}) {
            event.xkey.type = type;
            event.xkey.time = static_cast<Time>(i * 10 + (type == KeyRelease ? 5 : 0));
            XSendEvent(connection, event.xkey.window, True,
                       type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
        }
    }
    XSync(connection, False);
    XCloseDisplay(connection);
    return true;
}
#endif

// The screen image halved: each pixel the mean of four.
ScreenImage halved(const ScreenImage& screen) {
    ScreenImage half;
    half.width = screen.width / 2;
    half.height = screen.height / 2;
    const auto width = static_cast<std::size_t>(screen.width);
    const auto halfWidth = static_cast<std::size_t>(half.width);
    half.rgb.resize(halfWidth * static_cast<std::size_t>(half.height) * 3);
    for (std::size_t y = 0; y < static_cast<std::size_t>(half.height); ++y)
        for (std::size_t x = 0; x < halfWidth; ++x)
            for (std::size_t c = 0; c < 3; ++c) {
                int sum = 0;
                for (std::size_t dy = 0; dy < 2; ++dy)
                    for (std::size_t dx = 0; dx < 2; ++dx)
                        sum += screen.rgb[((2 * y + dy) * width + 2 * x + dx) * 3 + c];
                half.rgb[(y * halfWidth + x) * 3 + c] = static_cast<unsigned char>(sum / 4);
            }
    return half;
}

// The expected image: the same keys typed into a console inside this process, without a window.
ScreenImage screenAfter(std::string_view keys) {
    auto rig = test::makeRig();
    rig->type(keys);
    rig->runUntilKeysEnd();
    return renderScreen(rig->console.model());
}

class DesktopWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        binary = TRAFOC_WINDOW_BINARY;
        if (::access(binary.c_str(), X_OK) != 0) GTEST_SKIP() << "no " << binary;
        xvfb = findProgram("Xvfb");
        xdotool = findProgram("xdotool");
        xwd = findProgram("xwd");
        if (!xvfb || !xdotool || !xwd) GTEST_SKIP() << "Xvfb, xdotool or xwd is missing";
        // The server takes the first free display itself and tells its number on the pipe once
        // it listens: no two tests running side by side share one.
        int told[2];
        ASSERT_EQ(::pipe2(told, O_CLOEXEC), 0);
        server =
            spawn({*xvfb, "-displayfd", "3", "-screen", "0", "1400x1100x24", "-nolisten", "tcp"},
                  environmentWith(""), "/dev/null", told[1]);
        ::close(told[1]);
        ASSERT_GT(server, 0);
        std::string number;
        test::waitFor([&] {
            pollfd ready{told[0], POLLIN, 0};
            if (::poll(&ready, 1, 100) != 1) return false;
            char c = 0;
            // The parent has closed its writing end, so a server that ends gives end of file here
            // instead of an endless wait.
            if (::read(told[0], &c, 1) != 1) return true;  // the server ended
            if (c == '\n') return true;
            // The number comes digit by digit and ends with a newline: '1', '2', newline make the
            // display ":12".
            number += c;
            return false;
        });
        ::close(told[0]);
        ASSERT_FALSE(number.empty()) << "Xvfb did not start";
        display = ":" + number;
    }

    void TearDown() override {
        // TearDown also runs after a skip or a failed SetUp, when the pids are still -1; kill with
        // -1 would signal every process it may. The window goes before the server, while its
        // display still exists.
        if (window > 0) {
            ::kill(window, SIGTERM);
            waitFor(window, 5s);
        }
        if (server > 0) {
            ::kill(server, SIGTERM);
            waitFor(server, 5s);
        }
    }

    // The window's id once it shows. A sanitizer build starting beside others on a loaded
    // machine has been seen to take over 20 s to open its window.
    std::string windowId() {
        std::string id;
        test::waitFor(
            [&] {
                id = runToEnd({*xdotool, "search", "--name", "^trafoc$"}, display);
                if (const auto end = id.find('\n'); end != std::string::npos) id.resize(end);
                return !id.empty();
            },
            60s);
        return id;
    }

    // For a window that did not appear: whether the program still runs (and where it waits) or
    // how it ended.
    std::string programState() {
        int status = 0;
        const pid_t ended = ::waitpid(window, &status, WNOHANG);
        if (ended == window) {
            window = -1;
            return WIFEXITED(status)
                       ? "trafoc-window ended with status " + std::to_string(WEXITSTATUS(status))
                       : "trafoc-window ended by a signal";
        }
        return "trafoc-window still runs, waiting in \"" + test::waitChannel(window) + "\"";
    }

    // Takes screenshots until one equals the screen (or a few seconds passed); the difference.
    std::string settlesOn(const std::string& id, const ScreenImage& screen) {
        // This text stays if no screenshot could be read in any round.
        std::string difference = "no screenshot";
        for (int i = 0; i < 150; ++i) {  // up to 15 s on a loaded machine
            // The window draws at its own pace after a key, so a difference now may be gone in the
            // next round; only the last one is reported.
            const auto shot = readXwd(runToEnd({*xwd, "-id", id, "-silent"}, display));
            if (shot) {
                difference = differenceFromScaled(*shot, screen);
                if (difference.empty()) return {};
            }
            std::this_thread::sleep_for(100ms);
        }
        return difference;
    }

    // Types keys as the operator would: characters as text, '\r' as the RETURN key.
    void type(const std::string& id, const std::string& keys) {
        runToEnd({*xdotool, "windowfocus", "--sync", id}, display);
        std::string text;
        // Sends the characters gathered so far, so that they arrive before the RETURN that
        // follows: "\ra1\r" becomes Return, the text a1, Return.
        auto flush = [&] {
            if (!text.empty()) runToEnd({*xdotool, "type", "--delay", "20", text}, display);
            text.clear();
        };
        for (char ch : keys) {
            if (ch == '\r') {
                flush();
                runToEnd({*xdotool, "key", "Return"}, display);
            } else {
                text += ch;
            }
        }
        flush();
    }

    std::string binary;
    std::optional<std::string> xvfb, xdotool, xwd;
    std::string display;
    // -1 means that there is no process to end.
    pid_t server = -1;
    pid_t window = -1;
};

TEST_F(DesktopWindow, ShowsThePixelsOfTheRenderedScreens) {
    const test::TempDir dir;
    const std::string errors = dir.file("errors");
    window = spawn({binary, "--now", "1992-03-05 09:05:07", "--printer", "/dev/null"},
                   environmentWith(display), errors.c_str());
    ASSERT_GT(window, 0);
    const std::string id = windowId();
    ASSERT_FALSE(id.empty()) << "the window did not appear (" << programState()
                             << "): " << test::readFile(errors);

    // The text screen (640 x 400) at the window's scale between black borders, then the worked
    // design's results and the menu on the graphics screen, reached by typed keys.
    EXPECT_EQ(settlesOn(id, screenAfter("")), "") << "title";
    const std::string toResults = test::workedKeys("\r");
    type(id, toResults);
    EXPECT_EQ(settlesOn(id, screenAfter(toResults)), "") << "results";
    type(id, "\r");
    EXPECT_EQ(settlesOn(id, screenAfter(toResults + "\r")), "") << "menu";

    // Choice 5 ends the program with status 0.
    type(id, "5");
    EXPECT_EQ(waitFor(window, 20s), 0) << test::readFile(errors);
    window = -1;
}

#ifdef TRAFOC_TEST_X11
TEST_F(DesktopWindow, ClosingTheWindowEndsTheProgramWithStatus0) {
    window = spawn({binary, "--printer", "/dev/null"}, environmentWith(display));
    ASSERT_GT(window, 0);
    const std::string id = windowId();
    ASSERT_FALSE(id.empty()) << "the window did not appear (" << programState() << ")";
    EXPECT_EQ(settlesOn(id, screenAfter("")), "");  // open and drawn
    ASSERT_TRUE(closeWindow(display, id));
    EXPECT_EQ(waitFor(window, 20s), 0);
    window = -1;
}

// A window made smaller than the screen shows the whole screen scaled down, its proportions
// kept, in the middle between black bars; not the screen's top-left corner.
TEST_F(DesktopWindow, SmallerWindowShowsTheWholeScreenScaledDown) {
    window = spawn({binary, "--printer", "/dev/null"}, environmentWith(display));
    ASSERT_GT(window, 0);
    const std::string id = windowId();
    ASSERT_FALSE(id.empty()) << "the window did not appear (" << programState() << ")";
    EXPECT_EQ(settlesOn(id, screenAfter("")), "");
    runToEnd({*xdotool, "windowsize", "--sync", id, "320", "240"}, display);
    // The title screen (640 x 400) halved to 320 x 200, 20 rows of black above and below.
    const ScreenImage expected = halved(screenAfter(""));
    std::string difference = "no screenshot";
    for (int i = 0; i < 150 && !difference.empty(); ++i) {
        const auto shot = readXwd(runToEnd({*xwd, "-id", id, "-silent"}, display));
        if (shot && shot->width == 320 && shot->height == 240) {
            difference.clear();
            for (int y = 0; y < 240 && difference.empty(); ++y)
                for (int x = 0; x < 320 && difference.empty(); ++x) {
                    const bool inside = y >= 20 && y < 220;
                    const Rgb want = inside ? expected.at(x, y - 20) : Rgb{};
                    const Rgb got = shot->at(x, y);
                    if (std::abs(got.red - want.red) > 1 || std::abs(got.green - want.green) > 1 ||
                        std::abs(got.blue - want.blue) > 1)
                        difference = "pixel " + std::to_string(x) + "," + std::to_string(y);
                }
        }
        if (!difference.empty()) std::this_thread::sleep_for(100ms);
    }
    EXPECT_EQ(difference, "");
}

// SIGTERM ends the window even while a long backlog of keys waits to be read: before, the
// window went on reading them for minutes.
TEST_F(DesktopWindow, EndingSignalIsSeenBehindABacklogOfKeys) {
    window = spawn({binary, "--printer", "/dev/null"}, environmentWith(display));
    ASSERT_GT(window, 0);
    const std::string id = windowId();
    ASSERT_FALSE(id.empty()) << "the window did not appear (" << programState() << ")";
    EXPECT_EQ(settlesOn(id, screenAfter("")), "");
    // The keys pile up while the program is stopped, and it reads them once it goes on.
    ::kill(window, SIGSTOP);
    ASSERT_TRUE(floodWithKeys(display, id, 60000));
    ::kill(window, SIGCONT);
    std::this_thread::sleep_for(500ms);
    ::kill(window, SIGTERM);
    EXPECT_EQ(waitFor(window, 10s), 143);
    window = -1;
}

// The X server going away ends the dialogue as an ending signal does: one line of the window's
// own, then where the reports went, status 1.
TEST_F(DesktopWindow, DisplayGoingAwayEndsTheDialogueInOneLine) {
    const test::TempDir dir;
    const std::string errors = dir.file("errors");
    const std::string printer = dir.file("p.prn");
    window = spawn({binary, "--now", "1992-03-05 09:05:07", "--printer", printer},
                   environmentWith(display), errors.c_str());
    ASSERT_GT(window, 0);
    const std::string id = windowId();
    ASSERT_FALSE(id.empty()) << "the window did not appear (" << programState() << ")";
    type(id, "\ra1\r12\r1\r10\r1.2\r3.2\r\raa\r\r2\r");
    ASSERT_TRUE(test::waitFor([&] { return !test::readFile(printer).empty(); }))
        << test::readFile(errors);
    ::kill(server, SIGTERM);
    waitFor(server, 5s);
    server = -1;
    EXPECT_EQ(waitFor(window, 20s), 1);
    window = -1;
    // The program's two lines (a sanitizer build may add its statistics after them).
    const auto lines = test::splitLines(test::readFile(errors));
    ASSERT_GE(lines.size(), 2u) << test::readFile(errors);
    EXPECT_EQ(lines[0], "trafoc-window: the display " + display + " went away; the window is gone");
    EXPECT_EQ(lines[1], "trafoc: 1 report appended to " + printer);
    for (std::size_t i = 2; i < lines.size(); ++i) EXPECT_FALSE(lines[i].starts_with("trafoc"));
}
#endif

// Stands outside the fixture because it needs no X server: environmentWith("") removes the display
// even on a desktop.
TEST(DesktopWindowStart, WithoutADisplayIsOneLineAndStatus2) {
    const std::string binary = TRAFOC_WINDOW_BINARY;
    if (::access(binary.c_str(), X_OK) != 0) GTEST_SKIP() << "no " << binary;
    char errors[] = "/tmp/window-test-err-XXXXXX";
    ::close(::mkstemp(errors));
    const pid_t pid = spawn({binary}, environmentWith(""), errors);
    ASSERT_GT(pid, 0);
    EXPECT_EQ(waitFor(pid, 20s), 2);
    std::ifstream file(errors);
    const std::string message((std::istreambuf_iterator<char>(file)), {});
    ::unlink(errors);
    EXPECT_TRUE(message.starts_with("trafoc-window: no display")) << message;
    // Exactly one newline: a usage text or a second message after the first would fail.
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;

    // A start with other arguments ends with status 2 as well; its message goes to /dev/null and
    // is not compared.
    const pid_t wrong = spawn({binary, "--keys", "x"}, environmentWith(""));
    EXPECT_EQ(waitFor(wrong, 20s), 2);
}

}  // namespace
}  // namespace trafoc

/*
 * Gives window tests an X display by keeping the one in the environment or forking an Xvfb and
 * pointing DISPLAY at it. The child reports its display number through a pipe, and the outcome is
 * kept for the life of the process, so later calls start nothing. A server started here is stopped
 * by an exit handler.
 */
#include "desktop/display.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace zd::test {

namespace {

// Zero while no server of ours runs; set only once the child has reported its display number.
pid_t g_xvfb = 0;

void stop_xvfb() {
    if (g_xvfb > 0) {
        kill(g_xvfb, SIGTERM);
        waitpid(g_xvfb, nullptr, 0);
        g_xvfb = 0;
    }
}

// Tries the PATH entries in turn. For "/usr/bin:/bin" (13 characters) start goes 0, 9, 14, and 14
// ends the loop.
bool have_xvfb() {
    const char* path = std::getenv("PATH");
    std::string p = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= p.size()) {
        size_t end = p.find(':', start);
        if (end == std::string::npos) end = p.size();
        std::string candidate = p.substr(start, end - start) + "/Xvfb";
        if (access(candidate.c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

bool display_impossible() {
    const char* d = std::getenv("DISPLAY");
    return !(d && *d) && !have_xvfb();
}

std::string ensure_display() {
    static std::string result = [] {
        const char* d = std::getenv("DISPLAY");
        if (d && *d) return std::string();
        if (!have_xvfb()) return std::string("no DISPLAY and no Xvfb binary to start one");
        // Xvfb picks a free display itself and writes its number to the pipe, so parallel
        // test processes never share (and then kill) one server.
        int fds[2];
        if (pipe(fds) != 0) return std::string("no DISPLAY, and no pipe to start Xvfb");
        pid_t pid = fork();
        if (pid == 0) {
            // The server ends with the test process, even one that crashed, and keeps none of
            // its output pipes open.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            close(fds[0]);
            int null = open("/dev/null", O_RDWR);
            if (null >= 0) dup2(null, 0), dup2(null, 1), dup2(null, 2);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24",
                   "-nolisten", "tcp", static_cast<char*>(nullptr));
            // Reached only when exec fails; _exit keeps the forked copy from running the test
            // process's exit handlers.
            _exit(127);
        }
        // With the parent's write end closed, a child that dies gives end of file below instead of
        // a read that blocks forever.
        close(fds[1]);
        if (pid < 0) {
            close(fds[0]);
            return std::string("no DISPLAY, and Xvfb could not be started");
        }
        std::string number;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        // A child that reports 99 gives DISPLAY ":99"; no digits means it ended early, so it is
        // reaped below.
        if (!number.empty()) {
            g_xvfb = pid;
            std::atexit(stop_xvfb);
            setenv("DISPLAY", (":" + number).c_str(), 1);
            return std::string();
        }
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        return std::string("no DISPLAY, and Xvfb could not be started");
    }();
    return result;
}

}  // namespace zd::test

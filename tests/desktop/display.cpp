#include "desktop/display.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace zd::test {

namespace {

pid_t g_xvfb = 0;

void stop_xvfb() {
    if (g_xvfb > 0) {
        kill(g_xvfb, SIGTERM);
        waitpid(g_xvfb, nullptr, 0);
        g_xvfb = 0;
    }
}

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
        for (int n = 90; n < 400; ++n) {
            const std::string num = std::to_string(n);
            const std::string sock = std::string("/tmp/.X11-unix/X").append(num);
            const std::string lock = std::string("/tmp/.X").append(num).append("-lock");
            struct stat st {};
            if (stat(sock.c_str(), &st) == 0 || stat(lock.c_str(), &st) == 0) continue;
            const std::string display = std::string(":").append(num);
            pid_t pid = fork();
            if (pid == 0) {
                // The server ends with the test process, even one that crashed, and keeps
                // none of its output pipes open.
                prctl(PR_SET_PDEATHSIG, SIGTERM);
                int null = open("/dev/null", O_RDWR);
                if (null >= 0) dup2(null, 0), dup2(null, 1), dup2(null, 2);
                execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", "1280x720x24", "-nolisten",
                       "tcp", static_cast<char*>(nullptr));
                _exit(127);
            }
            if (pid < 0) break;
            for (int i = 0; i < 100; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                if (stat(sock.c_str(), &st) == 0) {
                    g_xvfb = pid;
                    std::atexit(stop_xvfb);
                    setenv("DISPLAY", display.c_str(), 1);
                    return std::string();
                }
                if (waitpid(pid, nullptr, WNOHANG) == pid) break;
            }
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        return std::string("no DISPLAY, and Xvfb could not be started");
    }();
    return result;
}

}  // namespace zd::test

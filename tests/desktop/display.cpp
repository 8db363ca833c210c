#include "desktop/display.h"

#include <signal.h>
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

std::string ensure_display() {
    static std::string result = [] {
        const char* d = std::getenv("DISPLAY");
        if (d && *d) return std::string();
        if (!have_xvfb()) return std::string("no DISPLAY and no Xvfb binary to start one");
        for (int n = 90; n < 110; ++n) {
            std::string sock = "/tmp/.X11-unix/X" + std::to_string(n);
            std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
            struct stat st {};
            if (stat(sock.c_str(), &st) == 0 || stat(lock.c_str(), &st) == 0) continue;
            std::string display = ":" + std::to_string(n);
            pid_t pid = fork();
            if (pid == 0) {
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

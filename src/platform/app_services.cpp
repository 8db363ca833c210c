#include "platform/app_services.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#else
#include <spawn.h>
#include <sys/wait.h>
#endif

#include <cstring>

#include "platform/log.h"

#ifndef __EMSCRIPTEN__
extern char** environ;
#endif

namespace zd {

namespace {
bool is_web_link(const std::string& url) {
    return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
}
}  // namespace

void AppServices::open_url(const std::string& url) {
    if (!is_web_link(url)) {
        report_error("refusing to open link '" + url + "': only http and https links are opened");
        return;
    }
    opened_.push_back(url);
    if (!open_links) return;
#ifdef __EMSCRIPTEN__
    // In the browser the page opens it in a new tab.
    // clang-format off
    EM_ASM({ if (typeof window !== "undefined") window.open(UTF8ToString($0), "_blank", "noopener"); },
           url.c_str());
    // clang-format on
#else
    std::string prog = "xdg-open";
    std::vector<char*> argv{prog.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, prog.c_str(), nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        report_error("could not open link '" + url + "': xdg-open: " + std::strerror(rc));
        return;
    }
    // xdg-open returns quickly once it has handed the link over; reap it.
    int status = 0;
    waitpid(pid, &status, 0);
#endif
}

}  // namespace zd

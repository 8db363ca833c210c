#include "platform/desktop/desktop_app.h"

#include "platform/log.h"

namespace zd {

int run_desktop(Engine&, const Options&) {
    report_error("the window frontend is not built yet; run with --headless");
    return 2;
}

}  // namespace zd

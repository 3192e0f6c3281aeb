#include "platform/win/HostChoice.h"

#include <cstdlib>
#include <cstring>

namespace qv {

namespace {

LiveHostFactory& Factory() {
    static LiveHostFactory factory = nullptr;
    return factory;
}

bool Named(const char* var) {
    const char* v = std::getenv(var);
    return v && *v;
}

}  // namespace

void SetLiveHostFactory(LiveHostFactory factory) { Factory() = factory; }

HostKind ChooseHost() {
    const char* wanted = std::getenv("QV_HOST");
    bool live = Named("DISPLAY") || Named("WAYLAND_DISPLAY");
    if (wanted && std::strcmp(wanted, "headless") == 0) live = false;
    if (wanted && std::strcmp(wanted, "live") == 0) live = true;
    if (live && Factory()) {
        if (std::unique_ptr<Host> host = Factory()()) {
            SetHost(std::move(host));
            return HostKind::Live;
        }
    }
    GetHost();  // the headless host, unless one was installed already
    return HostKind::Headless;
}

}  // namespace qv

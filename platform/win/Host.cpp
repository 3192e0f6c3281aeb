#include "platform/win/Host.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace qv {

namespace {

// Never destroyed, like the window manager: other threads post (an opener's watcher telling a
// late failure, a search worker) and so wake the host until the process is gone, also while it
// ends and the static objects are being destroyed.
std::unique_ptr<Host>& HostSlot() {
    static auto* host = new std::unique_ptr<Host>();
    return *host;
}

HostFactory& DefaultFactory() {
    static HostFactory factory = nullptr;
    return factory;
}

}  // namespace

void SetDefaultHostFactory(HostFactory factory) { DefaultFactory() = factory; }

Host& GetHost() {
    auto& slot = HostSlot();
    // A live host is chosen by the application when a display is there; without one, and in every
    // test, the process runs on the default host.
    if (!slot && DefaultFactory()) slot = DefaultFactory()();
    if (!slot) {
        std::fputs("no host: platform/host was not linked into this program\n", stderr);
        std::abort();
    }
    return *slot;
}

void SetHost(std::unique_ptr<Host> host) { HostSlot() = std::move(host); }

void Host::Sleep(DWORD ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace qv

#include "platform/win/HostChoice.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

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

namespace {

// The live host of a program that does not link it: the module beside the executable registers
// its factory as it loads. Missing or unloadable, the process stays headless.
//
// A program of ours may be started from elsewhere by another one (the update's program copy runs
// from the temporary folder, where no module of ours is, and where one found must not be
// trusted): it uses the module its starter hands down in its environment, and hands that entry
// no further.
constexpr const char* kLiveModuleVariable = "QV_LIVE_MODULE";

std::string& LoadedModule() {
    static std::string path;
    return path;
}

std::string ModuleBesideExecutable() {
    char exe[4096];
    const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return {};
    exe[n] = '\0';
    std::string path(exe);
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {};
    path.resize(slash + 1);
    return path + "qvlive.so";
}

void LoadLiveHostModule() {
    std::string path;
    if (const char* handed = std::getenv(kLiveModuleVariable); handed && handed[0] == '/') path = handed;
    else path = ModuleBesideExecutable();
    if (path.empty() || ::access(path.c_str(), R_OK) != 0) return;
    if (!::dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL)) {
        std::fprintf(stderr, "live host: %s\n", ::dlerror());
        return;
    }
    LoadedModule() = path;
}

}  // namespace

std::string LiveHostHandover() {
    return LoadedModule().empty() ? std::string() : std::string(kLiveModuleVariable) + "=" + LoadedModule();
}

HostKind ChooseHost() {
    const char* wanted = std::getenv("QV_HOST");
    bool live = Named("DISPLAY") || Named("WAYLAND_DISPLAY");
    if (wanted && std::strcmp(wanted, "headless") == 0) live = false;
    if (wanted && std::strcmp(wanted, "live") == 0) live = true;
    if (live && !Factory()) LoadLiveHostModule();
    ::unsetenv(kLiveModuleVariable);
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

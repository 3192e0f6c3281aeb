// The headless host is the process's host unless the program installs another (the live host on a
// display). Every program that links the hosts links this file: the library's link options name the
// anchor below, so the linker never leaves it out of a static link.
#include "platform/host/HeadlessHost.h"

extern "C" {
int qv_host_start_anchor = 0;
}

namespace qv {

namespace {

std::unique_ptr<Host> MakeHeadlessHost() { return std::make_unique<HeadlessHost>(); }

struct HostStart {
    HostStart() { SetDefaultHostFactory(&MakeHeadlessHost); }
};

const HostStart start;

}  // namespace

}  // namespace qv

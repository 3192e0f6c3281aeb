// Which host runs the process: the live host on a display, the headless host otherwise. The
// program never asks; AfxWinMain makes the choice once, before the application starts.
//
// QV_HOST=headless or QV_HOST=live overrides the choice (tests use it); without it the live host
// runs when $DISPLAY or $WAYLAND_DISPLAY names a display that can be opened.
#pragma once

#include "platform/win/Host.h"

#include <memory>
#include <string>

namespace qv {

// Made by the live host library when it is linked into an executable; null when the display
// cannot be opened.
using LiveHostFactory = std::unique_ptr<Host> (*)();
void SetLiveHostFactory(LiveHostFactory factory);

enum class HostKind { Headless, Live };

// Decides from the override and the environment, installs the host and says which runs.
HostKind ChooseHost();

// The environment entry ("NAME=value") with which a program of ours, started by this one from
// another folder, runs with the live host module this one loaded; empty when none was loaded.
std::string LiveHostHandover();

}  // namespace qv

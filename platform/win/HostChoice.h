// Which host runs the process: the live host on a display, the headless host otherwise. The
// program never asks; AfxWinMain makes the choice once, before the application starts.
//
// QV_HOST=headless or QV_HOST=live overrides the choice (tests use it); without it the live host
// runs when $DISPLAY or $WAYLAND_DISPLAY names a display that can be opened.
#pragma once

#include "platform/win/Host.h"

#include <memory>

namespace qv {

// Made by the live host library when it is linked into an executable; null when the display
// cannot be opened.
using LiveHostFactory = std::unique_ptr<Host> (*)();
void SetLiveHostFactory(LiveHostFactory factory);

enum class HostKind { Headless, Live };

// Decides from the override and the environment, installs the host and says which runs.
HostKind ChooseHost();

}  // namespace qv

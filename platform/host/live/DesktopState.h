// What the desktop (the window manager) holds about a native window, asked of the X server at
// the moment: GTK's own state flags follow later events, and a desktop may send the new size of a
// maximised window before it announces the state.
#pragma once

struct _GdkWindow;

namespace qv {

bool IsMaximizedOnDesktop(_GdkWindow* window);
// The frame the desktop draws around the window (_NET_FRAME_EXTENTS); false before it said.
bool DesktopFrameExtents(_GdkWindow* window, int* left, int* right, int* top, int* bottom);

}  // namespace qv

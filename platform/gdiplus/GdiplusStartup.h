// Starting and stopping our GDI+ subset. Nothing needs starting on Linux: the calls keep the
// program's start-up and shutdown shape and check their arguments as the program expects.
#pragma once

#include "platform/gdiplus/GdiplusTypes.h"

namespace Gdiplus {

enum DebugEventLevel { DebugEventLevelFatal, DebugEventLevelWarning };
using DebugEventProc = void (*)(DebugEventLevel level, char* message);

struct GdiplusStartupInput {
    GdiplusStartupInput(DebugEventProc debugEventCallback = nullptr, BOOL suppressBackgroundThread = FALSE,
                        BOOL suppressExternalCodecs = FALSE)
        : GdiplusVersion(1),
          DebugEventCallback(debugEventCallback),
          SuppressBackgroundThread(suppressBackgroundThread),
          SuppressExternalCodecs(suppressExternalCodecs)
    {
    }

    UINT GdiplusVersion;
    DebugEventProc DebugEventCallback;
    BOOL SuppressBackgroundThread;
    BOOL SuppressExternalCodecs;
};

// Filled only for a caller that suppresses the background thread; our subset has no such thread,
// so both hooks do nothing.
struct GdiplusStartupOutput {
    Status (*NotificationHook)(ULONG_PTR* token);
    void (*NotificationUnhook)(ULONG_PTR token);
};

// Gives a non-zero token for GdiplusShutdown. Version 1 is the only version.
Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output);
void GdiplusShutdown(ULONG_PTR token);

}  // namespace Gdiplus

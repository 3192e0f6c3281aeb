/*
 * Checks start-up arguments the way the program expects and hands out distinct non-zero tokens
 * from an atomic counter starting at 1. Nothing is started, so the hooks and shutdown do nothing.
 */
#include "platform/gdiplus/GdiplusStartup.h"

#include <atomic>

namespace Gdiplus {

namespace {

std::atomic<ULONG_PTR> g_nextToken{1};

Status NoHook(ULONG_PTR* token)
{
    if (token)
        *token = 0;
    return Ok;
}

void NoUnhook(ULONG_PTR) {}

}  // namespace

Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output)
{
    if (!token || !input)
        return InvalidParameter;
    if (input->GdiplusVersion != 1)
        return UnsupportedGdiplusVersion;
    // A caller that suppresses the background thread must receive the hooks.
    if (input->SuppressBackgroundThread && !output)
        return InvalidParameter;
    if (output) {
        output->NotificationHook = NoHook;
        output->NotificationUnhook = NoUnhook;
    }
    *token = g_nextToken++;
    return Ok;
}

void GdiplusShutdown(ULONG_PTR) {}

}  // namespace Gdiplus

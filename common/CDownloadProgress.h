// What a download shows while it runs: the calls the progress window answers (begin, range,
// one step per block, pumping the thread's messages), behind one small interface so that the
// HTTP helpers need not know the window. Start-up installs the factory that makes progress
// windows; until one is installed a download shows nothing.
#pragma once

#include "platform/base/CString.h"

#include <memory>

class CDownloadProgress {
public:
    virtual ~CDownloadProgress() = default;
    virtual BOOL BeginModal(const CString& title, BOOL smooth) = 0;
    virtual void SetRange(int lower, int upper, int step) = 0;
    virtual int StepIt() = 0;
    // Lets the thread handle its pending messages; Esc cancels when asked.
    virtual void PumpMessages(BOOL cancelOnEsc) = 0;
    // TRUE once the user has cancelled (the window is then hidden).
    virtual BOOL IsCancelled() const = 0;

    using Factory = std::unique_ptr<CDownloadProgress> (*)();
    static void SetFactory(Factory factory);
    // A new progress display from the installed factory (one that shows nothing without one).
    static std::unique_ptr<CDownloadProgress> Create();
};

// Fixture pieces of the network tests: a clean proxy environment, recorded message boxes, a
// program directory with the start-up globals pointing at it, a temporary folder of its own.
#pragma once

#include "common/CDownloadProgress.h"
#include "common/Globals.h"
#include "common/UserPrompt.h"
#include "platform/base/CString.h"
#include "platform/host/HeadlessHost.h"
#include "platform/net/WinInet.h"
#include "platform/win/WinApi.h"
#include "tests/support/TestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// A message box as the tests read it back.
struct PromptRequest {
    CString text;
    CString caption;
    PromptStyle style;
};

namespace nettest {

// Sets environment variables for a test and restores them afterwards. Every proxy variable is
// cleared at the start, so that the machine's settings never reach a test.
class ScopedEnvironment {
public:
    ScopedEnvironment() {
        for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "ftp_proxy", "FTP_PROXY",
                                 "all_proxy", "ALL_PROXY", "no_proxy", "NO_PROXY"})
            Unset(name);
    }
    ~ScopedEnvironment() {
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            if (it->second) ::setenv(it->first.c_str(), it->second->c_str(), 1);
            else ::unsetenv(it->first.c_str());
        }
    }
    void Set(const std::string& name, const std::string& value) {
        Save(name);
        ::setenv(name.c_str(), value.c_str(), 1);
    }
    void Unset(const std::string& name) {
        Save(name);
        ::unsetenv(name.c_str());
    }

private:
    void Save(const std::string& name) {
        const char* v = std::getenv(name.c_str());
        m_saved.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

// Answers every message box through the headless host's responder with the given answer (OK or
// Yes for TRUE, No for FALSE) and keeps what was asked.
class PromptRecorder {
public:
    explicit PromptRecorder(BOOL answer = TRUE) : m_answer(answer) {
        qv::Headless().ClearMessageBoxes();
        qv::Headless().SetMessageBoxResponder([this](const qv::MessageBoxRecord& r) {
            m_prompts.push_back(PromptRequest{r.text, r.caption, StyleOf(r.type)});
            if ((r.type & MB_TYPEMASK) == MB_YESNO) return m_answer ? IDYES : IDNO;
            return IDOK;
        });
    }
    ~PromptRecorder() { qv::Headless().SetMessageBoxResponder(nullptr); }
    void Answer(BOOL answer) { m_answer = answer; }
    const std::vector<PromptRequest>& Prompts() const { return m_prompts; }

private:
    static PromptStyle StyleOf(UINT type) {
        if ((type & MB_TYPEMASK) == MB_YESNO) return PromptStyle::YesNo;
        if ((type & MB_ICONMASK) == MB_ICONWARNING) return PromptStyle::Warning;
        return PromptStyle::Ok;
    }
    BOOL m_answer;
    std::vector<PromptRequest> m_prompts;
};

// Counts what a download shows.
struct ProgressLog {
    static ProgressLog& Get() {
        static ProgressLog log;
        return log;
    }
    std::vector<CString> titles;
    std::vector<std::pair<int, int>> ranges;
    int steps = 0;
    int pumps = 0;
};

class CRecordingProgress : public CDownloadProgress {
public:
    BOOL BeginModal(const CString& title, BOOL) override {
        ProgressLog::Get().titles.push_back(title);
        return TRUE;
    }
    void SetRange(int lower, int upper, int) override { ProgressLog::Get().ranges.emplace_back(lower, upper); }
    int StepIt() override { return ProgressLog::Get().steps++; }
    void PumpMessages(BOOL) override { ++ProgressLog::Get().pumps; }
    BOOL IsCancelled() const override { return FALSE; }
    static std::unique_ptr<CDownloadProgress> Make() { return std::make_unique<CRecordingProgress>(); }
};

class ScopedProgressLog {
public:
    ScopedProgressLog() {
        ProgressLog::Get() = ProgressLog();
        CDownloadProgress::SetFactory(&CRecordingProgress::Make);
    }
    ~ScopedProgressLog() { CDownloadProgress::SetFactory(nullptr); }
    ProgressLog& operator*() const { return ProgressLog::Get(); }
    ProgressLog* operator->() const { return &ProgressLog::Get(); }
};

// Short time limits for tests that wait for a silent server.
class ScopedTimeouts {
public:
    ScopedTimeouts(DWORD connectMs, DWORD stallMs, DWORD deadlineMs = qv::NetTimeouts().deadlineMs)
        : m_saved(qv::GetNetTimeouts()) {
        qv::SetNetTimeouts({connectMs, stallMs, deadlineMs});
    }
    ~ScopedTimeouts() { qv::SetNetTimeouts(m_saved); }

private:
    qv::NetTimeouts m_saved;
};

// A program directory (g_strAppDir, g_strUserIni) and a temporary folder ($TMPDIR) of the
// test's own; the start-up globals are restored afterwards.
class ProgramFixture {
public:
    ProgramFixture() : m_saved{g_strAppDir, g_strUserIni, g_strAppName, g_strVersion, g_strCountry, g_strLanguage, g_strUserID} {
        m_savedOnline = g_bOnline;
        std::filesystem::create_directories(ProgramDir());
        std::filesystem::create_directories(TempFolder());
        m_env.Set("TMPDIR", TempFolder().string());
        g_strAppDir = CString::FromUtf8(ProgramDir().string() + "/");
        g_strUserIni = g_strAppDir + u"Quarvelin.Ini";
        g_strAppName = g_strVersion = g_strCountry = g_strLanguage = g_strUserID = CString();
        g_bOnline = TRUE;
    }
    ~ProgramFixture() {
        g_strAppDir = m_saved[0];
        g_strUserIni = m_saved[1];
        g_strAppName = m_saved[2];
        g_strVersion = m_saved[3];
        g_strCountry = m_saved[4];
        g_strLanguage = m_saved[5];
        g_strUserID = m_saved[6];
        g_bOnline = m_savedOnline;
    }
    std::filesystem::path ProgramDir() const { return m_root / "program"; }
    std::filesystem::path TempFolder() const { return m_root / "tmp"; }
    std::filesystem::path Root() const { return m_root.path(); }
    ScopedEnvironment& Env() { return m_env; }

private:
    qvtest::TempDir m_root;
    ScopedEnvironment m_env;
    CString m_saved[7];
    BOOL m_savedOnline;
};

}  // namespace nettest

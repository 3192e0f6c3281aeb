// Hides a window for as long as the guard lives, and shows it again when the guard goes (if the
// window is still there).
#pragma once

class CWnd;

class CHideDlg {
public:
    explicit CHideDlg(CWnd* pWnd);
    virtual ~CHideDlg();
    CHideDlg(const CHideDlg&) = delete;
    CHideDlg& operator=(const CHideDlg&) = delete;

private:
    CWnd* m_pWnd = nullptr;
};

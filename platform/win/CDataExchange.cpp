/*
 * Moves values between a dialog's controls and its members, in the direction m_bSaveAndValidate
 * picks: controls to members with validation, or members to controls. Each DDX_ call goes through
 * PrepareCtrl, which records the control so that a later Fail or DDV_MaxChars acts on it. Fail
 * puts the focus back on that control and throws CUserException, which ends the exchange.
 */
#include "platform/win/CDataExchange.h"


#include "platform/win/CWinApp.h"
#include "platform/win/CWnd.h"
#include "platform/win/WindowHooks.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

HWND CDataExchange::PrepareCtrl(int id) {
    HWND h = ::GetDlgItem(m_pDlgWnd->m_hWnd, id);
    // Fail runs before the fields are updated, so focus returns to the previously prepared
    // control, if there is one.
    if (!h) Fail();
    m_hWndLastControl = h;
    m_bEditLastControl = FALSE;
    return h;
}

HWND CDataExchange::PrepareEditCtrl(int id) {
    HWND h = PrepareCtrl(id);
    m_bEditLastControl = TRUE;
    return h;
}

void CDataExchange::Fail() {
    if (m_bSaveAndValidate && m_hWndLastControl) {
        ::SetFocus(m_hWndLastControl);
        if (m_bEditLastControl && qv::GetEditExchange().selectAll) qv::GetEditExchange().selectAll(m_hWndLastControl);
    }
    throw CUserException();
}

namespace {

CString TextOf(HWND h) {
    CWnd* w = CWnd::FromHandle(h);
    CString s;
    if (w) w->GetWindowText(s);
    return s;
}

bool ParseLong(const CString& text, long long* out) {
    CString t(text);
    t.Trim();
    if (t.IsEmpty()) return false;
    std::string s = t.ToUtf8();
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(s.c_str(), &end, 10);
    // errno catches overflow, since strtoll clamps and sets ERANGE, and *end rejects trailing text
    // such as "12x". The ends were trimmed first, so " 42 " gives 42.
    if (errno || !end || *end) return false;
    *out = v;
    return true;
}

bool ParseDouble(const CString& text, double* out) {
    CString t(text);
    t.Trim();
    if (t.IsEmpty()) return false;
    std::string s = t.ToUtf8();
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    // strtod accepts text such as "inf" and "nan", and turns overflow into infinity; all of these
    // are refused here, as is trailing text.
    if (!end || *end || !std::isfinite(v)) return false;
    *out = v;
    return true;
}

template <class T>
void IntegerText(CDataExchange* dx, int id, T& value, long long lo, long long hi, bool isSigned) {
    HWND h = dx->PrepareEditCtrl(id);
    if (dx->m_bSaveAndValidate) {
        long long v = 0;
        // The range is checked on the 64-bit value before the cast, so for an int "3000000000" is
        // refused rather than wrapped, and for a UINT "-1" fails the lower bound of 0.
        if (!ParseLong(TextOf(h), &v) || v < lo || v > hi) {
            AfxMessageBox(isSigned ? u"请输入一个整数。" : u"请输入一个正整数。", MB_ICONEXCLAMATION);
            dx->Fail();
        }
        // Fail does not return, so this cast only ever sees a value within range.
        value = static_cast<T>(v);
    } else {
        CString s;
        if (isSigned) s.Format(u"%lld", static_cast<long long>(value));
        else s.Format(u"%llu", static_cast<unsigned long long>(value));
        ::SetWindowText(h, s);
    }
}

template <class T>
void FloatText(CDataExchange* dx, int id, T& value, int digits) {
    HWND h = dx->PrepareEditCtrl(id);
    if (dx->m_bSaveAndValidate) {
        double v = 0;
        if (!ParseDouble(TextOf(h), &v)) {
            AfxMessageBox(u"请输入一个数字。", MB_ICONEXCLAMATION);
            dx->Fail();
        }
        value = static_cast<T>(v);
    } else {
        CString s;
        // %.*g writes at most that many significant digits: with 6 for a float, 0.1f shows as 0.1
        // rather than its longer binary expansion.
        s.Format(u"%.*g", digits, static_cast<double>(value));
        ::SetWindowText(h, s);
    }
}

}  // namespace

void DDX_Text(CDataExchange* dx, int id, CString& value) {
    HWND h = dx->PrepareEditCtrl(id);
    if (dx->m_bSaveAndValidate) value = TextOf(h);
    else ::SetWindowText(h, value);
}

void DDX_Text(CDataExchange* dx, int id, int& value) { IntegerText(dx, id, value, INT32_MIN, INT32_MAX, true); }
// long is held to 32-bit limits even where long itself is wider.
void DDX_Text(CDataExchange* dx, int id, long& value) { IntegerText(dx, id, value, INT32_MIN, INT32_MAX, true); }
void DDX_Text(CDataExchange* dx, int id, UINT& value) { IntegerText(dx, id, value, 0, UINT32_MAX, false); }
void DDX_Text(CDataExchange* dx, int id, double& value) { FloatText(dx, id, value, 15); }
void DDX_Text(CDataExchange* dx, int id, float& value) { FloatText(dx, id, value, 6); }

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
    // A control that already has a window is left alone, so repeated exchanges subclass it only
    // the first time.
    if (control.m_hWnd) return;
    HWND h = dx->PrepareCtrl(id);
    if (!control.SubclassWindow(h)) dx->Fail();
}

void DDV_MaxChars(CDataExchange* dx, const CString& value, int maxChars) {
    // On save it checks the value already read. On load it limits the text of the control the
    // preceding DDX_ call prepared, and only if that was an edit control, so this call must come
    // right after that DDX_Text.
    if (dx->m_bSaveAndValidate && value.GetLength() > maxChars) {
        CString msg;
        msg.Format(u"输入的字符数不能超过 %d 个。", maxChars);
        AfxMessageBox(msg, MB_ICONEXCLAMATION);
        dx->Fail();
    } else if (!dx->m_bSaveAndValidate && dx->m_hWndLastControl && dx->m_bEditLastControl) {
        if (qv::GetEditExchange().limitText) qv::GetEditExchange().limitText(dx->m_hWndLastControl, maxChars);
    }
}

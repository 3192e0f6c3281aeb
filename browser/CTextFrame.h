// One news item of the ticker: its text, its link (empty when it has none) and its measured size.
#pragma once

#include "platform/base/CString.h"
#include "platform/base/Collections.h"

class CTextFrame {
public:
    CTextFrame() = default;
    CTextFrame(const CString& text, const CString& link) : m_strLink(link), m_strText(text) {}
    virtual ~CTextFrame() = default;

    // Size of the text in the ticker's bold font (0 until measured).
    int m_nWidth = 0;
    int m_nHeight = 0;
    CString m_strLink;
    CString m_strText;
    // Left edges of the item's running copies.
    CArray<int, int> m_positions;
};

/*
 * Serializes numbers and CString values to and from a CFile in little-endian form. When storing,
 * bytes collect in a buffer: Write empties it into the file once it reaches the buffer size, and
 * Flush or Close write out the rest. When loading, bytes are read straight from the file with no
 * buffer. Every fixed-size read goes through ReadExact, so a short file raises CArchiveException
 * endOfFile instead of leaving a value half filled. The archive never closes its CFile, so the
 * file must outlive it.
 */
#include "platform/sys/CArchive.h"

#include "platform/sys/CFile.h"

#include <algorithm>
#include <cstring>

CArchive::CArchive(CFile* file, UINT mode, int bufferSize)
    : m_file(file), m_mode(mode & load), m_bufferSize(static_cast<size_t>(std::max(bufferSize, 128))) {}

CArchive::~CArchive() {
    try {
        // Close flushes the buffered bytes, and CFile::Write may throw during that flush, hence
        // the catch.
        Close();
    } catch (...) {
        // A destructor may not throw; the caller who wants the failure closes first.
    }
}

void CArchive::Flush() {
    if (m_mode != store || !m_file || m_buffer.empty()) return;
    m_file->Write(m_buffer.data(), static_cast<UINT>(m_buffer.size()));
    m_buffer.clear();
}

void CArchive::Close() {
    if (m_closed) return;
    // The flag is set before Flush, so a Flush that throws is not tried again from the destructor.
    m_closed = true;
    Flush();
}

void CArchive::Write(const void* data, UINT count) {
    if (m_mode != store) throw CArchiveException(CArchiveException::readOnly);
    const BYTE* p = static_cast<const BYTE*>(data);
    m_buffer.insert(m_buffer.end(), p, p + count);
    // With the default 4096, bytes reach the file in blocks of at least 4096. A single Write
    // larger than that is passed on whole.
    if (m_buffer.size() >= m_bufferSize) Flush();
}

UINT CArchive::Read(void* data, UINT count) {
    if (m_mode != load) throw CArchiveException(CArchiveException::writeOnly);
    // A null file reads as empty, and ReadExact turns that into endOfFile.
    return m_file ? m_file->Read(data, count) : 0;
}

void CArchive::ReadExact(void* data, UINT count) {
    if (Read(data, count) != count) throw CArchiveException(CArchiveException::endOfFile);
}

CArchive& CArchive::operator<<(WORD v) {
    BYTE b[2] = {static_cast<BYTE>(v & 0xFF), static_cast<BYTE>(v >> 8)};
    Write(b, 2);
    return *this;
}

CArchive& CArchive::operator<<(DWORD v) {
    BYTE b[4] = {static_cast<BYTE>(v), static_cast<BYTE>(v >> 8), static_cast<BYTE>(v >> 16), static_cast<BYTE>(v >> 24)};
    Write(b, 4);
    return *this;
}

CArchive& CArchive::operator>>(BYTE& v) {
    ReadExact(&v, 1);
    return *this;
}

CArchive& CArchive::operator>>(WORD& v) {
    BYTE b[2];
    ReadExact(b, 2);
    v = static_cast<WORD>(b[0] | (b[1] << 8));
    return *this;
}

CArchive& CArchive::operator>>(DWORD& v) {
    BYTE b[4];
    ReadExact(b, 4);
    v = static_cast<DWORD>(b[0]) | (static_cast<DWORD>(b[1]) << 8) | (static_cast<DWORD>(b[2]) << 16) |
        (static_cast<DWORD>(b[3]) << 24);
    return *this;
}

CArchive& CArchive::operator>>(int& v) {
    DWORD d = 0;
    *this >> d;
    // The bits are taken as they are: 0xFFFFFFFF reads as -1.
    v = static_cast<int>(d);
    return *this;
}

// Length prefix: 0xFF and 0xFFFE mark Unicode; then one byte below 0xFF, or 0xFF and a word
// below 0xFFFF, or 0xFF, 0xFFFF and a double word.
CArchive& CArchive::operator<<(const CString& text) {
    const DWORD n = static_cast<DWORD>(text.GetLength());
    *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(0xFFFE);
    if (n < 0xFF) {
        *this << static_cast<BYTE>(n);
    } else if (n < 0xFFFE) {
        *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(n);
    } else {
        *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(0xFFFF) << n;
    }
    for (int i = 0; i < text.GetLength(); ++i) *this << static_cast<WORD>(text[i]);
    return *this;
}

CArchive& CArchive::operator>>(CString& text) {
    bool unicode = false;
    DWORD n = 0;
    // The first round may meet the Unicode marker, and the second must give the length. A marker
    // in the second round leads to a third round, which raises genericException.
    for (int rounds = 0;; ++rounds) {
        if (rounds > 1) throw CArchiveException(CArchiveException::genericException);
        BYTE b = 0;
        *this >> b;
        if (b < 0xFF) {
            n = b;
            break;
        }
        WORD w = 0;
        *this >> w;
        if (w == 0xFFFE) {
            unicode = true;
            continue;
        }
        if (w == 0xFFFF) *this >> n;
        else n = w;
        break;
    }
    // A length beyond what the file holds is a damaged file, not a reason to allocate gigabytes.
    if (m_file && n > m_file->GetLength()) throw CArchiveException(CArchiveException::endOfFile);
    std::u16string units;
    units.reserve(n);
    if (unicode) {
        for (DWORD i = 0; i < n; ++i) {
            WORD w = 0;
            *this >> w;
            units.push_back(static_cast<char16_t>(w));
        }
        text = CString(units.c_str());
    } else {
        // Without the marker, n bytes follow, one per character, and are handed to CString's
        // narrow-string constructor.
        std::string narrow(n, '\0');
        if (n) ReadExact(narrow.data(), n);
        text = CString(narrow.c_str());
    }
    return *this;
}

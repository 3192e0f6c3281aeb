/*
 * Puts text lines on top of CFile. Open reads and decodes the whole existing file before opening
 * it, so ReadString serves lines from memory and the file's encoding is known for later writes.
 * WriteString encodes each text in that encoding and passes it to CFile::Write.
 */
#include "platform/sys/CStdioFile.h"

#include "platform/sys/PathResolve.h"

CStdioFile::CStdioFile(LPCTSTR fileName, UINT openFlags) {
    CFileException error;
    if (!Open(fileName, openFlags, &error)) throw error;
}

BOOL CStdioFile::Open(LPCTSTR fileName, UINT openFlags, CFileException* error) {
    m_text.clear();
    m_readPos = 0;
    m_encoding = qv::TextEncoding::Utf8;
    // The encoding of the file as it is now, before a create may empty it.
    std::string before;
    // Read before CFile::Open, whose create would empty the file or put a new one in its place.
    const bool existed = fileName && qv::ReadFileBytes(qv::ResolvePath(fileName), before) && !before.empty();
    if (existed) m_text = qv::DecodeText(before, &m_encoding);
    if (!CFile::Open(fileName, openFlags, error)) {
        m_text.clear();
        return FALSE;
    }
    m_reading = (openFlags & 3) != modeWrite;
    const bool truncated = (openFlags & modeCreate) && !(openFlags & modeNoTruncate);
    if (truncated) m_text.clear();
    if (!m_reading) m_text.clear();
    // A truncating write to a UTF-16LE or BOM UTF-8 file starts again with the BOM, so the
    // rewritten file keeps its encoding.
    if (truncated && existed && (openFlags & 3) != modeRead &&
        (m_encoding == qv::TextEncoding::Utf16Le || m_encoding == qv::TextEncoding::Utf8Bom)) {
        const std::string bom = qv::EncodeText(u"", m_encoding, true);
        CFile::Write(bom.data(), static_cast<UINT>(bom.size()));
    }
    return TRUE;
}

void CStdioFile::Close() {
    m_text.clear();
    m_readPos = 0;
    CFile::Close();
}

BOOL CStdioFile::ReadString(CString& line) {
    if (!m_reading || m_readPos >= m_text.size()) return FALSE;
    size_t end = m_text.find(u'\n', m_readPos);
    if (end == std::u16string::npos) end = m_text.size();
    std::u16string text = m_text.substr(m_readPos, end - m_readPos);
    if (!text.empty() && text.back() == u'\r') text.pop_back();
    line = CString(std::move(text));
    // Example: "a\r\nb\n" gives "a", then "b", then FALSE; a final "\n" adds no empty line.
    m_readPos = end + 1;
    return TRUE;
}

void CStdioFile::WriteString(LPCTSTR text) {
    if (!text) return;
    // Encoded without a BOM, and no line break is added.
    const std::string bytes = qv::EncodeText(text, m_encoding, false);
    CFile::Write(bytes.data(), static_cast<UINT>(bytes.size()));
}

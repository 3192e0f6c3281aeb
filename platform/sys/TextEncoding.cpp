#include "platform/sys/TextEncoding.h"

#include "platform/base/CodePage.h"
#include "platform/sys/FileStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace qv {

TextEncoding DetectTextEncoding(std::string_view bytes) {
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xFE)
        return TextEncoding::Utf16Le;
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") return TextEncoding::Utf8Bom;
    return IsValidUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::Gbk;
}

std::u16string DecodeText(std::string_view bytes, TextEncoding* encoding) {
    const TextEncoding e = DetectTextEncoding(bytes);
    if (encoding) *encoding = e;
    switch (e) {
    case TextEncoding::Utf16Le: {
        std::u16string text;
        text.reserve(bytes.size() / 2);
        // An odd last byte is no character; it is dropped.
        for (size_t i = 2; i + 1 < bytes.size(); i += 2)
            text += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8));
        return text;
    }
    case TextEncoding::Utf8Bom: return Utf8ToUtf16(bytes.substr(3));
    case TextEncoding::Utf8: return Utf8ToUtf16(bytes);
    case TextEncoding::Gbk: return BytesToUtf16(bytes, CP_GBK);
    }
    return std::u16string();
}

std::string EncodeText(std::u16string_view text, TextEncoding encoding, bool withBom) {
    switch (encoding) {
    case TextEncoding::Utf16Le: {
        std::string bytes = withBom ? std::string("\xFF\xFE") : std::string();
        for (char16_t c : text) {
            bytes += static_cast<char>(c & 0xFF);
            bytes += static_cast<char>(c >> 8);
        }
        return bytes;
    }
    case TextEncoding::Utf8Bom: return (withBom ? std::string("\xEF\xBB\xBF") : std::string()) + Utf16ToUtf8(text);
    case TextEncoding::Utf8: return Utf16ToUtf8(text);
    case TextEncoding::Gbk: return Utf16ToBytes(text, CP_GBK);
    }
    return std::string();
}

bool ReadFileBytes(const std::string& nativePath, std::string& bytes) {
    bytes.clear();
    const int fd = ::open(nativePath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // One buffer of the file's size (and a byte more, to see its end), read into in place: no
    // growing copies and no second copy out of a stream. Files whose size is not known beforehand
    // (a pipe, /proc) grow the buffer as they are read.
    struct stat info {};
    std::size_t capacity = 4096;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
        capacity = static_cast<std::size_t>(info.st_size) + 1;
    bytes.resize(capacity);
    std::size_t used = 0;
    for (;;) {
        if (used == bytes.size()) bytes.resize(bytes.size() * 2);
        const ssize_t n = ::read(fd, bytes.data() + used, bytes.size() - used);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        used += static_cast<std::size_t>(n);
    }
    ::close(fd);
    bytes.resize(used);
    return true;
}

bool WriteFileBytes(const std::string& nativePath, std::string_view bytes) {
    return WriteFileAtomically(nativePath, bytes);
}

}  // namespace qv

// The encodings of the program's text files (ini files, text lists): read whatever they are
// written in, and written back the same way.
#pragma once

#include <string>
#include <string_view>

namespace qv {

enum class TextEncoding { Utf8, Utf8Bom, Utf16Le, Gbk };

// UTF-16LE with BOM, UTF-8 with BOM, valid UTF-8 without BOM (plain ASCII included), else GBK.
TextEncoding DetectTextEncoding(std::string_view bytes);
// The text of the bytes, BOM removed; encoding receives what was detected when not null.
std::u16string DecodeText(std::string_view bytes, TextEncoding* encoding = nullptr);
// The bytes of the text in the encoding; withBom puts the BOM of a BOM encoding first.
std::string EncodeText(std::u16string_view text, TextEncoding encoding, bool withBom = true);

// Whole-file helpers; a file that cannot be read reads as empty (false). A write replaces the
// file atomically (FileStore.h): on failure the old content stays.
bool ReadFileBytes(const std::string& nativePath, std::string& bytes);
bool WriteFileBytes(const std::string& nativePath, std::string_view bytes);

}  // namespace qv

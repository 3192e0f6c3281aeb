// Settings files: any file content, then one write, key deletion or section deletion. Nothing
// but what was written may change: every other key reads as before, the written key reads back
// as written, a refused write leaves the file's bytes alone, and what the parse cache answers
// after the write is what a fresh read of the file answers.
#include "platform/sys/LastError.h"
#include "platform/sys/Profile.h"
#include "tests/fuzz/FuzzSupport.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <filesystem>
#include <map>
#include <utility>
#include <vector>

namespace {

// Blank means the six ASCII white-space characters plus U+3000, the ideographic space; Trim strips
// exactly these, and the expected value of a write is built with the same set.
bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f' || c == 0x3000; }

// Both ends move inward past blanks until they meet, so an all-blank string gives an empty one.
std::u16string Trim(std::u16string s) {
    size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b])) ++b;
    while (e > b && IsBlank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

// Section and key names are compared after trimming and lowering each character, so " Key" and
// "key" fold alike; this decides which keys the write is allowed to touch.
std::u16string Fold(const std::u16string& s) {
    std::u16string f = Trim(s);
    for (auto& c : f) c = qv::ToLowerChar(c);
    return f;
}

// Splits a NUL-separated list, ended by an empty item, into its strings: u"a\0bc\0\0" gives {"a",
// "bc"}. The loop also stops at the buffer's end, so an unterminated list ends there.
std::vector<std::u16string> List(const std::vector<char16_t>& buffer) {
    std::vector<std::u16string> items;
    for (size_t i = 0; i < buffer.size() && buffer[i];) {
        std::u16string item(&buffer[i]);
        i += item.size() + 1;
        items.push_back(std::move(item));
    }
    return items;
}

constexpr DWORD kBuffer = 1 << 16;
// Default for an absent key, so that a missing key never compares equal to a key that holds an
// empty value.
const char16_t kMissing[] = u"\x01missing";

// The buffer starts zero-filled, so the returned string always ends at a NUL, even when the read
// writes nothing.
std::u16string Get(const CString& file, const std::u16string& section, const std::u16string& key) {
    std::vector<char16_t> buffer(kBuffer, 0);
    GetPrivateProfileStringW(section.c_str(), key.c_str(), kMissing, buffer.data(), kBuffer, file);
    return buffer.data();
}

using Snapshot = std::map<std::pair<std::u16string, std::u16string>, std::u16string>;

// Snapshot of every value: section names first, then each section's key names (asked for with a
// null key), then each value read on its own through Get.
Snapshot Read(const CString& file) {
    Snapshot all;
    std::vector<char16_t> names(kBuffer, 0);
    GetPrivateProfileSectionNamesW(names.data(), kBuffer, file);
    for (const auto& section : List(names)) {
        std::vector<char16_t> keys(kBuffer, 0);
        GetPrivateProfileStringW(section.c_str(), nullptr, nullptr, keys.data(), kBuffer, file);
        for (const auto& key : List(keys)) all[{section, key}] = Get(file, section, key);
    }
    return all;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    // Mode 0 writes a value, mode 1 deletes the key, and mode 2 deletes the whole section.
    const int mode = in.ConsumeIntegralInRange(0, 2);
    const std::u16string section = fuzz::Text(in.ConsumeRandomLengthString(40)).str();
    const std::u16string key = fuzz::Text(in.ConsumeRandomLengthString(40)).str();
    const std::u16string value = fuzz::Text(in.ConsumeRandomLengthString(80)).str();
    const std::string content = in.ConsumeRemainingBytesAsString();

    const auto dir = fuzz::FreshFolder();
    fuzz::WriteBytes(dir / "a.ini", content);
    const CString file = CString::FromUtf8((dir / "a.ini").string());
    const Snapshot before = Read(file);

    // Cleared first, so an error code left over from the reads above cannot pass the check on a
    // refused write.
    SetLastError(0);
    BOOL done = FALSE;
    if (mode == 0) done = WritePrivateProfileStringW(section.c_str(), key.c_str(), value.c_str(), file);
    if (mode == 1) done = WritePrivateProfileStringW(section.c_str(), key.c_str(), nullptr, file);
    if (mode == 2) done = WritePrivateProfileStringW(section.c_str(), nullptr, nullptr, file);
    const std::string after = fuzz::ReadBytes(dir / "a.ini");
    if (!done) {
        if (GetLastError() != ERROR_INVALID_PARAMETER) fuzz::Fail("a write failed for no reason");
        if (after != content) fuzz::Fail("a refused write changed the file");
        return 0;
    }
    // The cache's answers against a fresh read of the bytes on disk.
    fuzz::WriteBytes(dir / "fresh.ini", after);
    // A second file never read before, so its answers come from parsing the written bytes and not
    // from any cached parse.
    const CString fresh = CString::FromUtf8((dir / "fresh.ini").string());
    const Snapshot cached = Read(file);
    if (cached != Read(fresh)) fuzz::Fail("the cached file reads otherwise than the file on disk");

    for (const auto& [name, old] : before) {
        const bool sameSection = Fold(name.first) == Fold(section);
        const bool sameKey = sameSection && Fold(name.second) == Fold(key);
        // Skipped are the keys the operation targets: the whole section for a section deletion,
        // otherwise only the one key, both matched by folded name.
        if ((mode == 2 && sameSection) || (mode != 2 && sameKey)) continue;
        if (Get(file, name.first, name.second) != old) fuzz::Fail("a write changed another key");
    }
    if (mode == 0) {
        // A written value reads back trimmed, with one pair of matching outer quotes removed: "
        // 'x y' " reads as "x y", while "\"a'" keeps its quotes because its ends differ.
        std::u16string expected = Trim(value);
        if (expected.size() >= 2 && (expected[0] == u'"' || expected[0] == u'\'') && expected.back() == expected[0])
            expected = expected.substr(1, expected.size() - 2);
        if (Get(file, section, key) != expected || Get(fresh, section, key) != expected)
            fuzz::Fail("a written value does not read back");
    }
    return 0;
}

/*
 * Splits a path by peeling parts off one copy of it: a drive when the second character is a colon,
 * a folder up to and including the last separator, an extension from the last point of what is
 * left, and the rest as the name. Every part asked for is checked before any is written, so a
 * failed call never leaves a half-filled set.
 */
#include "platform/sys/SplitPath.h"

#include <cerrno>
#include <string>

namespace {

void Clear(LPWSTR part, size_t size) {
    if (part && size > 0) part[0] = 0;
}

}  // namespace

int _wsplitpath_s(LPCWSTR path, LPWSTR drive, size_t driveSize, LPWSTR dir, size_t dirSize, LPWSTR fname,
                  size_t fnameSize, LPWSTR ext, size_t extSize) {
    auto clearAll = [&] {
        Clear(drive, driveSize);
        Clear(dir, dirSize);
        Clear(fname, fnameSize);
        Clear(ext, extSize);
    };
    if (!path) {
        clearAll();
        return EINVAL;
    }
    std::u16string rest = path;
    std::u16string d, folder, name, extension;
    if (rest.size() >= 2 && rest[1] == u':') {
        d = rest.substr(0, 2);
        rest.erase(0, 2);
    }
    const size_t sep = rest.find_last_of(u"\\/");
    if (sep != std::u16string::npos) {
        folder = rest.substr(0, sep + 1);
        rest.erase(0, sep + 1);
    }
    // Only the last point counts: "file.tar.gz" gives name "file.tar" and extension ".gz", while
    // ".profile" gives an empty name.
    const size_t dot = rest.rfind(u'.');
    if (dot != std::u16string::npos) {
        extension = rest.substr(dot);
        rest.erase(dot);
    }
    name = rest;
    struct Part { LPWSTR buffer; size_t size; const std::u16string* text; };
    const Part parts[] = {{drive, driveSize, &d}, {dir, dirSize, &folder}, {fname, fnameSize, &name}, {ext, extSize, &extension}};
    for (const Part& p : parts) {
        if (!p.buffer) continue;
        if (p.text->size() + 1 > p.size) {
            clearAll();
            return ERANGE;
        }
    }
    for (const Part& p : parts) {
        if (!p.buffer) continue;
        std::copy(p.text->begin(), p.text->end(), p.buffer);
        p.buffer[p.text->size()] = 0;
    }
    return 0;
}

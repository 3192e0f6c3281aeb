/*
 * Serves string resources from a static table of id and text pairs, searched linearly.
 */
#include "res/StringTable.h"

#include "res/resource.h"

namespace {

struct StringEntry {
    UINT id;
    const char16_t* text;
};

const StringEntry kStrings[] = {
    {IDS_SAMPLE_GREETING, u"欢迎使用产品目录"},
};

}  // namespace

// On an unknown id it returns FALSE and leaves out untouched.
BOOL LoadStringResource(UINT id, CString& out) {
    for (const auto& e : kStrings) {
        if (e.id == id) {
            out = e.text;
            return TRUE;
        }
    }
    return FALSE;
}

/*
 * Builds a page font from a "face,height,bold" entry of the per-user settings file.
 */
#include "configurator/SettingFont.h"

#include "common/CIniFile.h"
#include "common/Globals.h"
#include "common/StringHelpers.h"
#include "configurator/engine/EngineHelpers.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/GdiDefs.h"

CFont* CreateSettingFont(const CString& key, const CString& defaultValue) {
    const CString value = CIniFile::GetString(u"Font", key, defaultValue, g_strUserIni);
    if (value.IsEmpty()) return nullptr;
    CStringArray parts;
    SplitString(&parts, value, u",");
    if (parts.GetSize() != 3) return nullptr;
    CFont* font = new CFont;
    // Any third part that is not zero makes the font bold: "Arial,14,2" gives height 14 and
    // FW_BOLD, "Arial,14,0" gives FW_NORMAL.
    const int weight = configurator::ToInt(parts[2]) ? FW_BOLD : FW_NORMAL;
    if (!font->CreateFont(configurator::ToInt(parts[1]), 0, 0, 0, weight, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, FF_SWISS, parts[0])) {
        // A font that could not be created is freed here, so the caller only ever owns a created
        // one.
        delete font;
        return nullptr;
    }
    return font;
}

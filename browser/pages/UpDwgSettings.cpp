#include "browser/pages/UpDwgSettings.h"

#include "common/CIniFile.h"
#include "common/Globals.h"
#include "platform/secret/SecretStore.h"

FtpUploadSettings ReadFtpUploadSettings() {
    const CString file = g_strAppDir + u"UpDwg.Ini";
    FtpUploadSettings s;
    s.server = CIniFile::GetString(u"UpDwg", u"FtpServer", u"", file);
    s.user = CIniFile::GetString(u"UpDwg", u"FtpUser", u"", file);
    s.server.Trim();
    return s;
}

FtpPasswordSource ReadFtpPassword(const FtpUploadSettings& settings, CString* password, CString* file) {
    password->Empty();
    const qv::SecretLookup found = qv::LookupPassword(
        "com.quarvelin.UpDwg",
        {{"service", "quarvelin-updwg"}, {"server", settings.server.ToUtf8()}, {"user", settings.user.ToUtf8()}},
        password);
    if (found == qv::SecretLookup::Found) return FtpPasswordSource::SecretService;

    *file = qv::UserSettingsFolder() + u"/UpDwg.Ini";
    switch (qv::GetFileAccess(*file)) {
    case qv::FileAccess::Missing: return FtpPasswordSource::None;
    case qv::FileAccess::Shared: return FtpPasswordSource::ExposedFile;
    case qv::FileAccess::OwnerOnly: break;
    }
    *password = CIniFile::GetString(u"UpDwg", u"FtpPassword", u"", *file);
    return password->IsEmpty() ? FtpPasswordSource::None : FtpPasswordSource::PrivateFile;
}

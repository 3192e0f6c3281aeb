/*
 * Reads the upload server, the user and the plain-FTP switch from the ini file in the program
 * folder, splitting an optional port off the server. The password comes first from the secret
 * service, then from the user's private ini file, which is refused when others can read it.
 */
#include "browser/pages/UpDwgSettings.h"

#include "common/CIniFile.h"
#include "common/Globals.h"
#include "platform/secret/SecretStore.h"

FtpUploadSettings ReadFtpUploadSettings() {
    const CString file = g_strAppDir + u"UpDwg.Ini";
    FtpUploadSettings s;
    s.server = CIniFile::GetString(u"UpDwg", u"FtpServer", u"", file);
    s.user = CIniFile::GetString(u"UpDwg", u"FtpUser", u"", file);
    s.plainAllowed = CIniFile::GetString(u"UpDwg", u"FtpPlain", u"", file).Trim() == u"1";
    s.server.Trim();
    s.host = s.server;
    const int colon = s.server.Find(u':');
    // Only a single colon splits host and port; a text with several colons stays whole as the
    // host. The digit loop stops at the first non-digit or once past 65535: "srv:2121" gives port
    // 2121, "srv:21x" gives port 21, and "srv:0" stays host "srv:0" on port 21.
    if (colon > 0 && s.server.Find(u':', colon + 1) < 0) {
        const CString digits = s.server.Mid(colon + 1);
        int port = 0;
        for (int i = 0; i < digits.GetLength() && digits[i] >= u'0' && digits[i] <= u'9' && port <= 65535; ++i)
            port = port * 10 + (digits[i] - u'0');
        if (!digits.IsEmpty() && port > 0 && port <= 65535) {
            s.host = s.server.Left(colon);
            s.port = port;
        }
    }
    return s;
}

FtpPasswordSource ReadFtpPassword(const FtpUploadSettings& settings, CString* password, CString* file) {
    // The password is cleared first, so None and ExposedFile always come back with it empty.
    password->Empty();
    const qv::SecretLookup found = qv::LookupPassword(
        "com.quarvelin.UpDwg",
        {{"service", "quarvelin-updwg"}, {"server", settings.host.ToUtf8()}, {"user", settings.user.ToUtf8()}},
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

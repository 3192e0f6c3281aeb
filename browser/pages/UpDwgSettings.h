// The settings of the drawing upload: the FTP server and user name, and the user's password.
// None has a built-in value.
//
// - Server and user: keys FtpServer and FtpUser of section UpDwg of g_strAppDir + "UpDwg.Ini",
//   beside the upload page's address (key web). The server is a host name or address, port 21;
//   "host:port" names another port.
// - Password: first the desktop's secret service, under the attributes service = "quarvelin-updwg",
//   server and user (stored for example with
//   `secret-tool store --label="Quarvelin FTP" service quarvelin-updwg server HOST user NAME`);
//   where no secret service answers or it has none, key FtpPassword of section UpDwg of the
//   user's private settings file UserSettingsFolder() + "/UpDwg.Ini", which is read only while
//   no one but its owner can read it.
#pragma once

#include "platform/base/CString.h"

struct FtpUploadSettings {
    CString server;  // as written in the settings, for the user's eyes
    CString host;
    int port = 21;
    CString user;
    // Key FtpPlain of section UpDwg, exactly "1": a server that refuses TLS is used in plain FTP
    // (the password travels unencrypted, and the question before the upload says so). Otherwise
    // such a server gets no user name or password and the upload fails.
    bool plainAllowed = false;
};

FtpUploadSettings ReadFtpUploadSettings();

enum class FtpPasswordSource {
    SecretService,
    PrivateFile,
    None,          // no password anywhere: the login goes without one
    ExposedFile,   // the private file can be read by others: not used
};

// The password for the server and user; file receives the private settings file's path.
FtpPasswordSource ReadFtpPassword(const FtpUploadSettings& settings, CString* password, CString* file);

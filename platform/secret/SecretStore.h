// Where the program keeps secrets of the user's: the desktop's secret service (through libsecret,
// when a session bus and a service are there), and settings files that only their owner may read.
// Secrets are never logged.
//
// Belongs to the user-interface thread (the lookup blocks until the service answers).
#pragma once

#include "platform/base/CString.h"

#include <string>
#include <utility>
#include <vector>

namespace qv {

enum class SecretLookup {
    Found,        // the password was stored under these attributes
    NotFound,     // the service answered: nothing stored
    Unavailable,  // no session bus or no secret service
};

// The password stored in the secret service under the schema name and the attributes (all text).
SecretLookup LookupPassword(const char* schema, const std::vector<std::pair<std::string, std::string>>& attributes,
                            CString* password);

// The user's own settings folder of the program: $XDG_CONFIG_HOME/quarvelin, else
// ~/.config/quarvelin (not created here).
CString UserSettingsFolder();

enum class FileAccess {
    Missing,    // no such file (or not a regular file)
    OwnerOnly,  // a regular file of the user's that neither group nor others may read or write
    Shared,     // readable or writable by others, or owned by someone else
};
FileAccess GetFileAccess(const CString& path);

}  // namespace qv

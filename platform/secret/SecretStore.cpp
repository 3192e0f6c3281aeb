/*
 * Platform helpers for secrets and settings: a password lookup through libsecret, loaded on first
 * use, the per-user settings folder under the XDG configuration directory, and a check of whether
 * a file is private to the current user. LookupPassword builds a one-off schema and attribute
 * table from the caller's name and value pairs, and it tells a failing service (Unavailable) apart
 * from no match (NotFound). Secret keeps the single load attempt, so a missing library is not
 * retried.
 */
#include "platform/secret/SecretStore.h"

#include "platform/sys/PathResolve.h"

#include "platform/base/LoadOnDemand.h"
#include <libsecret/secret.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace qv {

namespace {

// libsecret brings libgcrypt and libgpg-error, and only a connection with a stored password asks
// for it: it is loaded at the first lookup, not by every start.
struct SecretApi {
    decltype(&::secret_password_lookupv_sync) lookupv_sync = nullptr;
    decltype(&::secret_password_free) free = nullptr;
};

const SecretApi* LoadSecretLibrary() {
    void* library = OpenLibraryOnDemand(QV_SECRET_LIBRARY, "secret service library");
    if (!library) return nullptr;
    static SecretApi api;
    const bool all = BindSymbol(library, "secret_password_lookupv_sync", &api.lookupv_sync) &&
                     BindSymbol(library, "secret_password_free", &api.free);
    if (!all) {
        ReportLibraryFailure("secret service library");
        return nullptr;
    }
    return &api;  // stays loaded until the end
}

const SecretApi* Secret() {
    static const SecretApi* const loaded = LoadSecretLibrary();
    return loaded;
}

}  // namespace

SecretLookup LookupPassword(const char* schema, const std::vector<std::pair<std::string, std::string>>& attributes,
                            CString* password) {
    // Emptied first so that every result other than Found leaves the password empty.
    if (password) password->Empty();
    const SecretApi* secret = Secret();
    if (!secret) return SecretLookup::Unavailable;
    SecretSchema description{};
    description.name = schema;
    // Stored items are matched on their attributes alone, not on the schema name.
    description.flags = SECRET_SCHEMA_DONT_MATCH_NAME;
    // The schema holds 32 attribute slots; capping at 31 keeps the zeroed last slot as the list
    // end, and pairs beyond 31 are dropped from both the schema and the values.
    const size_t count = std::min<size_t>(attributes.size(), 31);
    for (size_t i = 0; i < count; ++i) {
        description.attributes[i].name = attributes[i].first.c_str();
        description.attributes[i].type = SECRET_SCHEMA_ATTRIBUTE_STRING;
    }
    // The table has no destroy functions: it borrows the strings in attributes, which outlive this
    // synchronous call.
    GHashTable* values = g_hash_table_new(g_str_hash, g_str_equal);
    for (size_t i = 0; i < count; ++i)
        g_hash_table_insert(values, const_cast<char*>(attributes[i].first.c_str()),
                            const_cast<char*>(attributes[i].second.c_str()));
    GError* error = nullptr;
    gchar* found = secret->lookupv_sync(&description, values, nullptr, &error);
    g_hash_table_unref(values);
    // Any error counts as Unavailable, even if a value came back with it.
    if (error) {
        g_error_free(error);
        if (found) secret->free(found);
        return SecretLookup::Unavailable;
    }
    if (!found) return SecretLookup::NotFound;
    if (password) *password = CString::FromUtf8(found);
    secret->free(found);  // wipes the copy it hands out
    return SecretLookup::Found;
}

CString UserSettingsFolder() {
    std::string base;
    // Empty variables count as unset. Example: with XDG_CONFIG_HOME unset and HOME=/home/a, the
    // folder is /home/a/.config/quarvelin.
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config) base = config;
    else if (const char* home = std::getenv("HOME"); home && *home) base = std::string(home) + "/.config";
    else return CString();
    return FromNativePath(base + "/quarvelin");
}

FileAccess GetFileAccess(const CString& path) {
    struct stat info {};
    // stat follows symbolic links; a missing path or anything but a regular file is Missing.
    if (::stat(ResolvePath(path).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return FileAccess::Missing;
    // Any group or other permission bit makes the file Shared, as does an owner other than the
    // current user; mode 0640 is Shared and 0600 is OwnerOnly.
    if (info.st_uid != ::getuid() || (info.st_mode & (S_IRWXG | S_IRWXO)) != 0) return FileAccess::Shared;
    return FileAccess::OwnerOnly;
}

}  // namespace qv

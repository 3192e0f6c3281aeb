// Whole files the program rewrites (settings files, text lists): a rewrite never leaves a file
// cut short, and a program installed in a folder its users cannot write keeps each user's
// settings in a per-user copy, the way Windows redirects such writes.
#pragma once

#include <string>
#include <string_view>

namespace qv {

// Writes bytes as a new file beside the target, flushes it to disk and renames it over the
// target; on any failure the target keeps its old content and errno tells why. The target's
// permissions are kept; a symbolic link is followed and its target replaced. Temporary files
// that earlier writes of the same file left behind in processes that died are removed.
bool WriteFileAtomically(const std::string& nativePath, std::string_view bytes);

// Writes all of bytes to the descriptor, again after an interrupted write; false with errno
// telling why (ENOSPC for a write that takes nothing).
bool WriteAll(int fd, std::string_view bytes);

// The folder whose files are redirected: the program file's folder unless set (tests, tools).
std::string ProgramFolder();
void SetProgramFolder(const std::string& nativeFolder);
// The per-user copy of a file under the program folder:
// $XDG_DATA_HOME (else ~/.local/share) + "/quarvelin/VirtualStore/" + the path below the
// program folder. Empty for files outside the program folder.
std::string PerUserCopyPath(const std::string& nativePath);
// Where a read of the file looks: its per-user copy when that exists, else the file itself.
std::string PreferredReadPath(const std::string& nativePath);
// Writes a whole settings file: into its per-user copy when that exists; else over the file
// itself (atomically); when that is refused for lack of permission (or a read-only file
// system) and the file lies under the program folder, into a new per-user copy.
bool WriteSettingsFile(const std::string& nativePath, std::string_view bytes);
// Removes the temporary files that writes of this settings file (or of its per-user copy) left
// behind in processes that died, as a write does; for callers that find nothing to write.
void SweepStaleTemporaries(const std::string& nativePath);
// How many times WriteSettingsFile ran in this process (tests count the writes of a start).
unsigned long SettingsFileWrites();

}  // namespace qv

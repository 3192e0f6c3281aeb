// Whether another program holds a file open for editing. Linux has no sharing modes: office
// programs mark an open document with a lock file beside it (".~lock.<name>#" for LibreOffice,
// "~$<name>" for Office), and others take an flock; any of these counts as held.
#pragma once

#include <string>

namespace qv::office {

bool FileHeldByAnotherProgram(const std::string& nativePath);

}  // namespace qv::office

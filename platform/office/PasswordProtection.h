// Whether a workbook or document file asks for a password before it can be opened: a legacy
// workbook (.xls, and the worksheets of the versions before it) or document (.doc) encrypted
// with a password to open, or an Office Open XML file encrypted into a compound file. Such a
// file is refused with that reason instead of being handed to the converter, which cannot read it.
#pragma once

#include <string>

namespace qv::office {

bool PasswordProtected(const std::string& nativePath);

// The reason a protected file is refused with (after "cannot open <file>: ").
inline constexpr const char* kPasswordProtected = "the file is protected by a password";

}  // namespace qv::office

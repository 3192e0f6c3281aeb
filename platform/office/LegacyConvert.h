// Legacy binary Office files (.xls, .xlt, .doc, .dot) are converted by LibreOffice running
// headless. Each conversion runs in a private folder of its own, with its own user profile
// (-env:UserInstallation), so conversions running at the same time never share a profile or a
// lock, under a time limit of ours after which the converter and its children are killed.
#pragma once

#include <string>

namespace qv::office {

// The converter program: $QV_SOFFICE when set, else "soffice" on the PATH or in LibreOffice's
// usual folders; empty when there is none.
std::string ConverterProgram();
bool ConverterAvailable();

// Seconds a conversion may take: $QV_OFFICE_CONVERT_SECONDS when set (1..3600), else 90.
int ConversionTimeLimit();

// Converts the file at source into the file at target (native paths). convertTo is the
// converter's "--convert-to" argument ("xlsx", "docx", "xlt:MS Excel 97 Vorlage/Template"...),
// outputExtension the extension the converter gives its output ("xlsx", "xlt"...). The target
// appears complete or not at all. False with a reason in error on any failure or time-out.
// The converter's profile has the locale given ("en-US" unless a caller needs another reading).
bool ConvertFile(const std::string& source, const std::string& convertTo, const std::string& outputExtension,
                 const std::string& target, std::string& error, const std::string& locale = "en-US");

// Lower-case extension of a native path, without the dot.
std::string ExtensionOf(const std::string& nativePath);

}  // namespace qv::office

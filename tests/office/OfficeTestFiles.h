// Small Office files made by the tests, and LibreOffice as the second reader of what we write.
#pragma once

#include "platform/base/CString.h"

#include <filesystem>
#include <string>
#include <vector>

namespace officetest {

// A path as the object models take it.
inline CString Native(const std::filesystem::path& p) { return CString::FromUtf8(p.string()); }

// A .docx (or, asTemplate, a .dotx) whose paragraphs are given as their runs' texts; a run
// starting with "*" is bold (the star is not written); one starting with "<" is the run's own
// markup ("<w:tab/>").
void WriteDocx(const std::filesystem::path& file, const std::vector<std::vector<std::string>>& paragraphs, bool asTemplate = false);

// A workbook package with the given worksheet XML (sheetData and after) and optional shared
// strings; for the bad-input tests.
void WriteRawWorkbook(const std::filesystem::path& file, const std::string& sheetBody, const std::vector<std::string>& shared = {});

// LibreOffice's CSV export of a workbook's first sheet, cells as shown, UTF-8; one row per line.
std::vector<std::vector<std::string>> LibreOfficeCsv(const std::filesystem::path& workbook);
// LibreOffice's plain-text export of a document.
std::string LibreOfficeText(const std::filesystem::path& document);
// Converts with LibreOffice into the format; the path of the result (empty on failure).
std::filesystem::path LibreOfficeConvert(const std::filesystem::path& source, const std::string& convertTo, const std::string& extension);

}  // namespace officetest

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

// A workbook whose first sheet is a chart sheet ("图表") drawn from its second, the worksheet
// "数据" (A1 "型号", B1 63), whose first row is its print title.
void WriteChartSheetWorkbook(const std::filesystem::path& file);

// An order-form template with what the workbook model does not hold itself: a hidden and a
// very hidden sheet, a hidden outline row, an outline column and the rest of the columns (C:XFC)
// hidden, a hidden defined name, workbook protection, calculation properties, an external
// reference, a pivot cache, a rich-text title (A1: "订货" bold, "单" red), a cell (B1) with a
// red border, a struck-through font and an indent, and one (B2) that shrinks to fit, is
// rotated and unlocked. A2 holds "%型号%", B1 and B2 are empty.
void WriteFormTemplate(const std::filesystem::path& file);

// LibreOffice's CSV export of a workbook's first sheet, cells as shown, UTF-8; one row per line.
// The locale is that of LibreOffice's profile.
std::vector<std::vector<std::string>> LibreOfficeCsv(const std::filesystem::path& workbook, const std::string& locale = "en-US");
// LibreOffice's plain-text export of a document.
std::string LibreOfficeText(const std::filesystem::path& document);
// Converts with LibreOffice into the format; the path of the result (empty on failure).
std::filesystem::path LibreOfficeConvert(const std::filesystem::path& source, const std::string& convertTo, const std::string& extension,
                                         const std::string& locale = "en-US");

}  // namespace officetest

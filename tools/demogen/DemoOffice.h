// The demo's Office files: the order-form templates its products name, written as Office Open XML
// sources (Templet\*.xltx, Templet\*.dotx) that the build turns into the legacy .xlt and .dot files
// (demotemplates, with LibreOffice), and the formatted selection-table workbook of the table page.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace demogen {

bool WriteOrderTemplateSources(const std::filesystem::path& programDir, std::string& error);

// rows[0] is the header; texts that read as numbers are written as numbers. UTF-8 texts.
bool WriteSelectionTable(const std::filesystem::path& file, const std::string& sheetName, const std::vector<std::vector<std::string>>& rows);

}  // namespace demogen

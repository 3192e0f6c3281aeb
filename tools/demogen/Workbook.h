// A small Excel workbook (OOXML, one worksheet of texts and numbers) for the table page of the demo.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace demogen {

// rows[0] is the header; a cell that reads as a number is written as a number. UTF-8 texts.
bool WriteWorkbook(const std::filesystem::path& file, const std::string& sheetName, const std::vector<std::vector<std::string>>& rows);

}  // namespace demogen

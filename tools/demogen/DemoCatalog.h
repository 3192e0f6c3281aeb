// The demo catalogue of an invented maker of low-voltage electrical equipment, in Chinese: the
// navigation tree with a node of every page type, products for every configurator with their
// values, rules, attachments and layouts, ETIM classes, and the pictures and documents they name.
#pragma once

#include <filesystem>
#include <string>

namespace demogen {

// Writes the database file and the files it names below programDir; false with a reason on failure.
bool WriteDemoCatalog(const std::filesystem::path& programDir, const std::filesystem::path& database, std::string& error);

// Writes the settings and text files of the program directory.
bool WriteSettingsFiles(const std::filesystem::path& programDir, std::string& error);

// A large invented catalogue for measuring the statements' speed (no pictures).
bool WriteSyntheticCatalog(const std::filesystem::path& database, std::string& error);

}  // namespace demogen

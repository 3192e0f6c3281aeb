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

// A large invented catalogue for measuring the statements' speed (no pictures): folders in whole
// roots of 5,001 (at least the number asked for; 100,020 by default) and 5,000 products.
bool WriteSyntheticCatalog(const std::filesystem::path& database, std::string& error, long long folders = 100020);

// Adds about count folders to a written demo catalogue, beneath one new top-level folder, so that
// the program can be timed on a catalogue of that size: families of 99 products each, showing the
// demo's own navigation pictures (every fourth family without one).
bool AddSyntheticFolders(const std::filesystem::path& database, long long count, std::string& error);

}  // namespace demogen

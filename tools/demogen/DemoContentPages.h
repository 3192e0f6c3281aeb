// The demo content of the search, document, picture and drawing-library pages: a search node with
// a start page that shows what can be searched, drawings in nested folders for the drawing-file
// worker, and a user drawing library.
#pragma once

#include "CatalogDb.h"

#include <filesystem>
#include <string>

namespace demogen {

// Adds the rows and writes the files below programDir; false with a reason on failure.
bool WriteContentPagesDemo(CatalogDb& db, const std::filesystem::path& programDir, std::string& error);

}  // namespace demogen

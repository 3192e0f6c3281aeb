// The ETIM classification of the demo catalogue: catalogue groups of part numbers, each part with
// its picture, and the ETIM types, features and values of every part.
#pragma once

#include <filesystem>
#include <string>

namespace demogen {

class CatalogDb;

// Writes ETIM_Resource and ETIM_Product into db and the parts' pictures below programDir; false
// with a reason when a picture could not be written.
bool WriteEtimCatalog(CatalogDb& db, const std::filesystem::path& programDir, std::string& error);

}  // namespace demogen

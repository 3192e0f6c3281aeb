// The pictures of the PLC rack page, drawn to the rack strip's geometry.
#pragma once

#include <filesystem>
#include <string>

namespace demogen {

// Writes Image/RackDefault.bmp, Image/Rack4/6/8.bmp, the slot pictures and the module fronts
// below programDir (replacing pictures of the same names); false with a reason on failure.
bool WriteRackPictures(const std::filesystem::path& programDir, std::string& error);

}  // namespace demogen

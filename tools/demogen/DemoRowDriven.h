// The demo catalogue's content for the tabbed and the match-table configurators: rules that reach
// across the tabs (what the QVM3 trip unit offers depends on the frame chosen in the body's tab),
// and rack pictures of the matched products drawn to the size of the rack's cells.
#pragma once

#include <filesystem>
#include <string>

namespace demogen {

class CatalogDb;

// Written after the products (it names their characteristics and values by their ids); false
// with a reason when a picture could not be written.
bool WriteRowDrivenDemo(CatalogDb& db, const std::filesystem::path& programDir, std::string& error);

}  // namespace demogen

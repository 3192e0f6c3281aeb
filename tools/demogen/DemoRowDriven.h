// The demo catalogue's rules that reach across the tabs of the tabbed configurator: what the
// QVM3 trip unit offers depends on the frame chosen in the body's tab.
#pragma once

namespace demogen {

class CatalogDb;

// Written after the products (it names their characteristics and values by their ids).
void WriteRowDrivenRules(CatalogDb& db);

}  // namespace demogen

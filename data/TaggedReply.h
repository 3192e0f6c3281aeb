// The reply of the remote query pages: "<ROOT>", then rows "<ROW R='0'>" ... "</ROW>" numbered
// from 0 without gaps, each holding fields "<name>value</name>", then "</ROOT>".
#pragma once

#include "data/CUIIValueTable.h"

// Appends the rows of a reply that begins with "<ROOT>" to the table and gives it the field names
// of the first row (none when there is no row). Values are taken as written, without entity
// decoding or trimming; a row after a gap in the numbering, and a field whose tags do not close,
// end the reading. Returns the table's row count.
int ParseTaggedRows(CString reply, CUIIValueTable& table);

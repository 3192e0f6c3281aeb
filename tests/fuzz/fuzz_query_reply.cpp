// The remote query reply: any text parses to a table whose rows are the numbered rows found, whose
// field names are those of the first row, and whose cells read back without error.
#include "data/TaggedReply.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const CString reply = u"<ROOT>" + fuzz::Text(std::string_view(reinterpret_cast<const char*>(data), size));
    CUIIValueTable table;
    const int rows = ParseTaggedRows(reply, table);
    if (rows != table.GetRowCount() || rows < 0) fuzz::Fail("the row count is not the table's");
    const int fields = static_cast<int>(table.GetFieldRecord().GetSize());
    if (rows == 0 && fields != 0) fuzz::Fail("field names without a row");
    if (rows > 0 && fields > table.GetRowRecord(0).GetSize()) fuzz::Fail("more field names than the first row has values");
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < fields; ++c) (void)table.GetValue(table.GetFieldRecord()[c], r);
    return 0;
}

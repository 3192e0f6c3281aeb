/*
 * Pins down CUIIValueRecord and CUIIValueTable through their public calls. Reads outside the table
 * return empty strings, writes outside it are refused or ignored, and row capacity follows a fixed
 * growth rule that copies, moves and removals keep. Items and Column turn arrays and columns into
 * std::vector so whole sequences compare in one EXPECT_EQ. MakeTable sets the field names first
 * and then adds each row as given, so short or empty rows stay short.
 */
#include "data/CUIIValueTable.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<CString> Items(const CStringArray& a) { return std::vector<CString>(a.begin(), a.end()); }

CUIIValueTable MakeTable(std::initializer_list<CString> fields, std::initializer_list<CStringArray> rows) {
    CUIIValueTable t;
    t.SetFieldNames(CStringArray(fields));
    for (const CStringArray& r : rows) t.AddRow(r);
    return t;
}

std::vector<CString> Column(const CUIIValueTable& t, int column) {
    std::vector<CString> out;
    for (int i = 0; i < t.GetRowCount(); ++i) out.push_back(t.GetValueAt(i, column));
    return out;
}

}  // namespace

TEST(CUIIValueRecord, EqualitySwapAndCopies) {
    CUIIValueRecord a(CStringArray{u"a", u"B"});
    CUIIValueRecord b = a;
    EXPECT_TRUE(a == b);
    b.SetAt(1, u"b");
    EXPECT_FALSE(a == b);
    EXPECT_FALSE(a == CUIIValueRecord(CStringArray{u"a"}));
    a.Swap(0, 1);
    EXPECT_EQ(Items(a), (std::vector<CString>{u"B", u"a"}));
    // Swapping with an index past the end or below zero changes nothing, so only the first swap
    // reorders.
    a.Swap(0, 2);
    a.Swap(-1, 0);
    EXPECT_EQ(Items(a), (std::vector<CString>{u"B", u"a"}));
    a = a;
    EXPECT_EQ(a.GetSize(), 2);
    CStringArray* base = new CUIIValueRecord(a);
    delete base;  // through the base's virtual destructor
}

TEST(CUIIValueTable, EmptyTableReadsEmpty) {
    CUIIValueTable t;
    EXPECT_EQ(t.GetRowCount(), 0);
    EXPECT_EQ(t.GetFieldCount(), 0);
    EXPECT_EQ(t.GetCapacity(), 0);
    // Unknown fields and negative indexes read as an empty string. Sorting or fetching a row of an
    // empty table does nothing and yields an empty record.
    EXPECT_EQ(t.GetValue(u"x", 0), u"");
    EXPECT_EQ(t.GetValueAt(-1, -1), u"");
    t.Sort(0, FALSE);
    EXPECT_EQ(t.GetRowCount(), 0);
    EXPECT_EQ(t.GetRowRecord(0).GetSize(), 0);
}

TEST(CUIIValueTable, FieldNameCaseOnlyForGetValue) {
    // Row 1 holds only one value, so it has no Name although the table has two fields.
    CUIIValueTable t = MakeTable({u"ID", u"Name"}, {{u"1", u"a"}, {u"2"}});
    EXPECT_EQ(t.GetValue(u"name", 0), u"a");
    EXPECT_EQ(t.GetValue(0, u"NAME"), u"a");
    EXPECT_EQ(t.GetValue(u"Name", 1), u"");  // the row holds no value there
    EXPECT_EQ(t.GetValue(u"Name", 5), u"");
    // SetValue needs the exact field case. It also refuses row 1, whose Name slot does not exist,
    // instead of lengthening that row.
    EXPECT_FALSE(t.SetValue(u"name", 0, u"x"));
    EXPECT_TRUE(t.SetValue(u"Name", 0, u"x"));
    EXPECT_FALSE(t.SetValue(u"Name", 1, u"x"));
    EXPECT_EQ(t.GetValueAt(0, 1), u"x");
    CStringArray out;
    // SelectWhere and LookupValue also match field names exactly. An unknown field makes
    // SelectWhere return -1 and LookupValue return an empty string.
    EXPECT_EQ(t.SelectWhere(out, u"name", u"ID", u"1"), -1);
    EXPECT_EQ(t.LookupValue(u"name", u"ID", u"1"), u"");
    EXPECT_EQ(t.LookupValue(u"Name", u"ID", u"1"), u"x");
    EXPECT_FALSE(t.SetValueAt(0, 2, u"y"));
    EXPECT_FALSE(t.SetValueAt(-1, 0, u"y"));
}

TEST(CUIIValueTable, RowsAreCopiesAndGetRowForms) {
    CUIIValueTable t = MakeTable({u"A"}, {{u"1"}, {u"2"}});
    CStringArray out{u"old", u"stuff"};
    // The reference form clears out on a bad index, while the pointer form below leaves kept
    // untouched. Either way the row is a copy, so editing out leaves the table as it was.
    t.GetRow(9, out);
    EXPECT_EQ(out.GetSize(), 0);
    t.GetRow(1, out);
    EXPECT_EQ(Items(out), (std::vector<CString>{u"2"}));
    out.SetAt(0, u"changed");
    EXPECT_EQ(t.GetValueAt(1, 0), u"2");
    CStringArray kept{u"keep"};
    t.GetRow(9, &kept);
    EXPECT_EQ(Items(kept), (std::vector<CString>{u"keep"}));
    t.GetRow(0, &kept);
    EXPECT_EQ(Items(kept), (std::vector<CString>{u"1"}));
}

TEST(CUIIValueTable, SetRowInsertRowRemoveRow) {
    CUIIValueTable t;
    // On an empty table, index 5 adds the row at 0. With three rows, the same index changes
    // nothing.
    t.SetRow(5, CStringArray{u"a"});
    EXPECT_EQ(t.GetRowCount(), 1);
    t.AddRow(CStringArray{u"b"});
    t.AddRow(CStringArray{u"c"});
    t.SetRow(5, CStringArray{u"z"});
    EXPECT_EQ(Column(t, 0), (std::vector<CString>{u"a", u"b", u"c"}));
    // SetRowAt only replaces existing rows, so index 3 of three rows fails.
    EXPECT_FALSE(t.SetRowAt(3, CStringArray{u"z"}));
    EXPECT_TRUE(t.SetRowAt(2, CStringArray{u"C"}));

    struct Case { int index; std::vector<CString> expected; };
    // InsertRow appends at or past the end, ignores -1 and otherwise shifts later rows down. Each
    // case starts from a fresh copy of a, b, C.
    const Case cases[] = {
        {3, {u"a", u"b", u"C", u"n"}},
        {7, {u"a", u"b", u"C", u"n"}},
        {-1, {u"a", u"b", u"C"}},
        {0, {u"n", u"a", u"b", u"C"}},
        {1, {u"a", u"n", u"b", u"C"}},
    };
    for (const Case& c : cases) {
        CUIIValueTable copy = t;
        copy.InsertRow(c.index, CStringArray{u"n"});
        EXPECT_EQ(Column(copy, 0), c.expected) << c.index;
    }
    // A null row pointer inserts nothing, so RemoveRow(1) removes b. Indexes 7 and -1 remove
    // nothing.
    t.InsertRow(1, static_cast<const CStringArray*>(nullptr));
    t.RemoveRow(1);
    t.RemoveRow(7);
    t.RemoveRow(-1);
    EXPECT_EQ(Column(t, 0), (std::vector<CString>{u"a", u"C"}));
    // AddNonEmptyRow skips an empty array, whereas AddRow stores it as a row with no values.
    // Neither RemoveRow nor RemoveAllRows gives capacity back.
    t.AddNonEmptyRow(CStringArray());
    EXPECT_EQ(t.GetRowCount(), 2);
    t.AddRow(CStringArray());
    EXPECT_EQ(t.GetRowCount(), 3);
    const int capacity = t.GetCapacity();
    t.RemoveAllRows();
    EXPECT_EQ(t.GetRowCount(), 0);
    EXPECT_EQ(t.GetCapacity(), capacity);
}

TEST(CUIIValueTable, CapacityGrowthRule) {
    CUIIValueTable t;
    std::vector<std::pair<int, int>> grownAt;  // (rows before the append, capacity after it)
    int last = 0;
    for (int i = 0; i < 8000; ++i) {
        t.AddRow(CStringArray{u"x"});
        if (t.GetCapacity() != last) {
            grownAt.emplace_back(i, t.GetCapacity());
            last = t.GetCapacity();
        }
    }
    // Capacity starts at 8 and doubles up to 4096. After that it grows in fixed steps of 3276, so
    // 4096 becomes 7372 and then 10648, and 8000 rows never need a third step.
    const std::vector<std::pair<int, int>> expected = {
        {0, 8}, {8, 16}, {16, 32}, {32, 64}, {64, 128}, {128, 256}, {256, 512}, {512, 1024},
        {1024, 2048}, {2048, 4096}, {4096, 7372}, {7372, 10648}};
    EXPECT_EQ(grownAt, expected);
    for (int i = 0; i < 100; ++i) t.RemoveRow(0);
    EXPECT_EQ(t.GetCapacity(), 10648);

    // Assignment reallocates only when the target is too small, and then to the exact count.
    CUIIValueTable small = MakeTable({u"A"}, {{u"1"}, {u"2"}, {u"3"}});
    CUIIValueTable target;
    target = small;
    // An empty target is sized to exactly the 3 copied rows.
    EXPECT_EQ(target.GetCapacity(), 3);
    CUIIValueTable big = t;
    // A copy-constructed table is sized to its 7900 rows (8000 appended, 100 removed), not to the
    // source's 10648.
    EXPECT_EQ(big.GetCapacity(), 7900);
    big = small;
    // Assigning 3 rows where 7900 fit keeps the larger buffer.
    EXPECT_EQ(big.GetCapacity(), 7900);
    EXPECT_EQ(big.GetRowCount(), 3);
    big = big;
    EXPECT_EQ(big.GetRowCount(), 3);
}

// Rows handed over by move keep their values and their place, and the growth rule reads the same
// as for copied rows; a moved-from table is empty and can be filled again.
TEST(CUIIValueTable, MovedRowsAndTables) {
    CUIIValueTable t;
    t.SetFieldNames(CStringArray{u"ID", u"Name"});
    for (int i = 0; i < 20; ++i) {
        CStringArray row{CString::FromUtf8(std::to_string(i)), u"n"};
        // Odd rows go in through AddRow and even rows through AddNonEmptyRow, both by move. Twenty
        // rows take capacity from 8 to 16 to 32, the same as copies would.
        if (i % 2) t.AddRow(std::move(row));
        else t.AddNonEmptyRow(std::move(row));
    }
    t.AddNonEmptyRow(CStringArray());
    EXPECT_EQ(t.GetRowCount(), 20);
    EXPECT_EQ(t.GetCapacity(), 32);
    EXPECT_EQ(t.GetValue(u"id", 13), u"13");

    CUIIValueRecord record(t.GetRowRecord(5));
    CUIIValueRecord moved(std::move(record));
    EXPECT_EQ(Items(moved), (std::vector<CString>{u"5", u"n"}));
    record = std::move(moved);
    EXPECT_EQ(Items(record), (std::vector<CString>{u"5", u"n"}));

    CUIIValueTable taken(std::move(t));
    EXPECT_EQ(taken.GetRowCount(), 20);
    EXPECT_EQ(taken.GetCapacity(), 32);
    EXPECT_EQ(taken.GetValueAt(19, 0), u"19");
    // The moved-from table has no rows and no capacity, and its next append starts again at 8.
    // Move assignment below carries the field names as well as the rows.
    EXPECT_EQ(t.GetRowCount(), 0);
    EXPECT_EQ(t.GetCapacity(), 0);
    t.AddRow(CStringArray{u"again"});
    EXPECT_EQ(t.GetValueAt(0, 0), u"again");
    EXPECT_EQ(t.GetCapacity(), 8);
    t = std::move(taken);
    EXPECT_EQ(t.GetRowCount(), 20);
    EXPECT_EQ(t.GetFieldCount(), 2);
}

TEST(CUIIValueTable, KeysAndConditions) {
    CUIIValueTable t = MakeTable({u"ID", u"Name", u"Group"},
                                 {{u"ABC", u"x", u"g1"}, {u"b", u"y", u"g2"}, {u"c", u"z", u"g1"}, {}});
    // ContainsKey trims the key and ignores case, so " abc " matches ABC. FindRowByKey compares
    // exactly and leaves found untouched when it misses.
    EXPECT_TRUE(t.ContainsKey(u" abc "));
    EXPECT_FALSE(t.ContainsKey(u"zz"));
    CStringArray found{u"untouched"};
    EXPECT_FALSE(t.FindRowByKey(u"abc", found));
    EXPECT_EQ(Items(found), (std::vector<CString>{u"untouched"}));
    EXPECT_TRUE(t.FindRowByKey(u"b", found));
    EXPECT_EQ(Items(found), (std::vector<CString>{u"b", u"y", u"g2"}));
    // The b row is replaced in place, so its Name becomes Y. d has no row yet, so it is appended
    // as the fifth row.
    t.SetRowByKey(u"b", CStringArray{u"b", u"Y", u"g2"});
    t.SetRowByKey(u"d", CStringArray{u"d", u"w", u"g3"});
    EXPECT_EQ(t.GetRowCount(), 5);
    EXPECT_EQ(t.GetValue(u"Name", 1), u"Y");

    CStringArray out{u"p", u"q"};
    // SelectWhere appends to what out already holds and returns the new size: p and q plus y gives
    // 3.
    EXPECT_EQ(t.SelectWhere(out, u"Name", u"Group", u"g2"), 3);
    CStringArray names;
    EXPECT_EQ(t.SelectWhere(names, u"Name", u"Group", u"g1"), 2);
    EXPECT_EQ(Items(names), (std::vector<CString>{u"x", u"z"}));
    // LookupValue returns the value from the first matching row, and an empty string when no row
    // matches.
    EXPECT_EQ(t.LookupValue(u"ID", u"Group", u"g1"), u"ABC");
    EXPECT_EQ(t.LookupValue(u"ID", u"Group", u"none"), u"");

    CUIIValueTable r = t;
    // Each row whose column 2 is g1 is replaced whole, and the count is returned. Column -1
    // matches nothing.
    EXPECT_EQ(r.ReplaceRowsWhere(CStringArray{u"R"}, 2, u"g1"), 2);
    EXPECT_EQ(r.ReplaceRowsWhere(CStringArray{u"R"}, -1, u"g1"), 0);
    EXPECT_EQ(Column(r, 0), (std::vector<CString>{u"R", u"b", u"R", u"", u"d"}));

    r = t;
    // Here the value comes first and the column second.
    r.RemoveRowsWhere(u"g1", 2);
    EXPECT_EQ(Column(r, 0), (std::vector<CString>{u"b", u"", u"d"}));  // the empty row stays

    r = t;
    // The empty fourth row gains no value.
    r.SetColumnValue(1, u"N");
    EXPECT_EQ(Column(r, 1), (std::vector<CString>{u"N", u"N", u"N", u"", u"N"}));
    // Only the two g1 rows, whose last value is g1, take K.
    r.SetColumnValueWhereLast(0, u"K", u"g1");
    EXPECT_EQ(Column(r, 0), (std::vector<CString>{u"K", u"b", u"K", u"", u"d"}));
}

TEST(CUIIValueTable, SortNaturalBothWays) {
    CUIIValueTable t = MakeTable({u"K", u"V"}, {{u"1", u"a10"}, {u"2", u"A2"}, {u"3", u"b1"}});
    // Order is natural and ignores case: A2 comes before a10 because 2 is less than 10, and both
    // come before b1.
    t.Sort(1, FALSE);
    EXPECT_EQ(Column(t, 1), (std::vector<CString>{u"A2", u"a10", u"b1"}));
    t.Sort(1, TRUE);
    EXPECT_EQ(Column(t, 1), (std::vector<CString>{u"b1", u"a10", u"A2"}));

    CUIIValueTable s = MakeTable({u"K", u"V"}, {{u"1", u"c"}, {u"2"}, {u"3", u"a"}, {u"4", u"b"}});
    // The row with no V stays at index 1, while the others sort by V (a, b, c) around it.
    s.Sort(1, FALSE);
    EXPECT_EQ(Column(s, 0), (std::vector<CString>{u"3", u"2", u"4", u"1"}));  // row 2 keeps its place
    s.Sort(-1, FALSE);
    EXPECT_EQ(Column(s, 0), (std::vector<CString>{u"3", u"2", u"4", u"1"}));
}

TEST(CUIIValueTable, MergeMoveColumnsAndMapRows) {
    CUIIValueTable target;
    target.SetFieldNames(CStringArray{u"ID"});
    target.AddRow(CStringArray{u"0"});
    CUIIValueTable other = MakeTable({u"Name", u"ID"}, {{u"a", u"1"}, {u"b", u"2"}});
    // Merge appends Name to the target's fields and copies rows by field name, so the other
    // table's 2, b lands as ID 2, Name b. The existing row 0 reads an empty Name.
    target.Merge(other);
    EXPECT_EQ(Items(target.GetFieldRecord()), (std::vector<CString>{u"ID", u"Name"}));
    EXPECT_EQ(target.GetRowCount(), 3);
    EXPECT_EQ(target.GetValue(u"Name", 0), u"");
    EXPECT_EQ(Items(target.GetRowRecord(2)), (std::vector<CString>{u"2", u"b"}));
    // Merging a table into itself doubles its rows once, from 3 to 6.
    target.Merge(target);
    EXPECT_EQ(target.GetRowCount(), 6);

    CUIIValueTable m = MakeTable({u"A", u"B", u"C"}, {{u"1", u"2", u"3"}});
    // x names no column and is passed over. C moves to the front, the rest keep their order, and
    // each row's values follow.
    m.MoveColumnsToFront(CStringArray{u"C", u"x", u"a"});
    EXPECT_EQ(Items(m.GetFieldRecord()), (std::vector<CString>{u"C", u"A", u"B"}));
    EXPECT_EQ(Items(m.GetRowRecord(0)), (std::vector<CString>{u"3", u"1", u"2"}));

    CUIIValueTable f = MakeTable({u"A"}, {{u"1"}});
    CMapStringToString map;
    map[u"B"] = u"b";
    map[u"A"] = u"a";
    map[u"C"] = u"c";
    // Map keys missing from the fields become new columns, and the row is filled by name. Row 0
    // reads an empty B.
    f.AddRowFromMap(map);
    EXPECT_EQ(Items(f.GetFieldRecord()), (std::vector<CString>{u"A", u"B", u"C"}));
    EXPECT_EQ(Items(f.GetRowRecord(1)), (std::vector<CString>{u"a", u"b", u"c"}));
    EXPECT_EQ(f.GetValue(u"B", 0), u"");
}

/*
 * Checks the MFC-style containers: arrays that grow when an index lies past the end, lists edited
 * through POSITION values, and a string map that iterates in insertion order and keeps a key's
 * place when its value is replaced.
 */
#include "platform/base/Collections.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

TEST(Collections, ArrayInsertBeyondEndGrows) {
    CStringArray a;
    a.Add(u"a");
    // Inserting at 3 into a one-element array fills indices 1 and 2 with empty strings, so the
    // size becomes 4.
    a.InsertAt(3, CString(u"d"));
    ASSERT_EQ(a.GetSize(), 4);
    EXPECT_EQ(a[1], u"");
    EXPECT_EQ(a[3], u"d");
    a.RemoveAt(1, 2);
    EXPECT_EQ(a.GetSize(), 2);
    // An index past the end is ignored and the size stays 2.
    a.RemoveAt(5);
    EXPECT_EQ(a.GetSize(), 2);
    CStringArray b;
    b.Add(u"x");
    // Append returns the index where the appended items start: b held one item, so 1, and three
    // items give an upper bound of 2.
    EXPECT_EQ(b.Append(a), 1);
    EXPECT_EQ(b.GetUpperBound(), 2);
}

TEST(Collections, ListPositions) {
    CStringList l;
    l.AddTail(u"b");
    l.AddHead(u"a");
    POSITION c = l.AddTail(u"c");
    l.InsertBefore(c, u"bc");
    CString joined;
    for (POSITION p = l.GetHeadPosition(); p;) joined += l.GetNext(p);
    EXPECT_EQ(joined, u"abbcc");
    l.RemoveAt(l.Find(u"bc"));
    EXPECT_EQ(l.GetCount(), 3);
    EXPECT_EQ(l.RemoveTail(), u"c");
    EXPECT_EQ(l.GetTail(), u"b");
}

TEST(Collections, MapIteratesInInsertionOrder) {
    CMapStringToString m;
    m.SetAt(u"z", u"1");
    m.SetAt(u"a", u"2");
    m[u"m"] = u"3";
    m.SetAt(u"z", u"9");
    m.RemoveKey(u"a");
    CString key, value, seen;
    for (POSITION p = m.GetStartPosition(); p;) {
        m.GetNextAssoc(p, key, value);
        seen += key + value;
    }
    EXPECT_EQ(seen, u"z9m3");
    EXPECT_TRUE(m.Lookup(u"m", value));
    EXPECT_FALSE(m.Lookup(u"M", value));  // keys are case-sensitive
    CMapStringToString copy = m;
    EXPECT_EQ(copy.GetCount(), 2);
}

/*
 * Reads the reply by searching "<ROW R='i'>" for i = 0, 1, 2 from where the previous row ended,
 * and each field as the text between "<name>" and "</name>", so a missing number ends the reading
 * even if later rows follow.
 */
#include "data/TaggedReply.h"

#include "common/StringHelpers.h"

int ParseTaggedRows(CString reply, CUIIValueTable& table) {
    StripLeading(reply, u"<ROOT>", TRUE);
    StripTrailing(reply, u"</ROOT>", TRUE);

    CStringArray fieldNames;
    int position = 0;
    for (int i = 0;; ++i) {
        CString rowTag;
        rowTag.Format(u"<ROW R='%d'>", i);
        const int tag = reply.Find(rowTag, position);
        if (tag < 0) break;
        const int start = tag + rowTag.GetLength();
        const int end = reply.Find(u"</ROW>", start);
        const CString row = end < 0 ? reply.Mid(start) : reply.Mid(start, end - start);
        // Without "</ROW>" the row runs to the reply's end and the next search finds nothing.
        position = end < 0 ? reply.GetLength() : end;

        CStringArray values;
        int p = 0;
        for (;;) {
            const int lt = row.Find(u'<', p);
            if (lt < 0) break;
            const int gt = row.Find(u'>', lt);
            if (gt < 0) break;
            const CString name = row.Mid(lt + 1, gt - lt - 1);
            const CString open = u"<" + name + u">";
            const CString close = u"</" + name + u">";
            const int o = row.Find(open, p);
            if (o < 0) break;
            const int valueStart = o + open.GetLength();
            const int c = row.Find(close, valueStart);
            if (c < 0) break;
            values.Add(row.Mid(valueStart, c - valueStart));
            // Only the first row names the fields; "<a>1</a><b>2</b>" gives values 1 and 2 and
            // names a and b.
            if (i == 0) fieldNames.Add(name);
            p = c + 1;
        }
        table.AddRow(values);
    }
    table.SetFieldNames(fieldNames);
    return table.GetRowCount();
}

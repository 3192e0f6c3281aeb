// Text output: DrawText with its flags, TextOut, extents and metrics, laid out by pango in the
// selected font. A line is as tall as the font's cell (tmHeight), as GDI stacks lines.
#include "platform/gdi/GdiApi.h"
#include "platform/gdi/GdiInternal.h"

#include <pango/pangocairo.h>

#include <algorithm>

using qv::DCOf;
using qv::DeviceContext;
using qv::FontFace;

namespace {

// Owns one PangoLayout and unrefs it at scope exit, so the early returns in DrawText and TextLine
// don't leak it.
struct LayoutPtr {
    PangoLayout* p = nullptr;
    ~LayoutPtr() {
        if (p) g_object_unref(p);
    }
};

// Without a selected font, or with a font that has no face, the stock SYSTEM_FONT face is used, so
// the callers below always get a face.
std::shared_ptr<FontFace> FaceOf(DeviceContext* dc) {
    qv::GdiObject* f = dc->state.font;
    if (f && f->face) return f->face;
    return qv::ObjectOf(GetStockObject(SYSTEM_FONT))->face;
}

// underlineAt: the UTF-16 index of the mnemonic character to underline, or -1.
PangoLayout* MakeLayout(const FontFace& face, const CString& text, int underlineAt) {
    // The caller owns the returned layout and wraps it in LayoutPtr.
    PangoLayout* layout = pango_layout_new(qv::SharedPangoContext());
    std::string utf8 = text.ToUtf8();
    pango_layout_set_text(layout, utf8.c_str(), static_cast<int>(utf8.size()));
    pango_layout_set_font_description(layout, face.Description());
    PangoAttrList* attrs = pango_attr_list_new();
    if (face.Underline()) pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    if (face.StrikeOut()) pango_attr_list_insert(attrs, pango_attr_strikethrough_new(TRUE));
    // Pango attributes use UTF-8 byte offsets, so the UTF-16 mnemonic index is converted by
    // measuring UTF-8 prefixes. For "Größe" with underlineAt 2, Left(2) "Gr" gives byte 2 and
    // Left(3) "Grö" gives byte 4, covering the two-byte ö.
    if (underlineAt >= 0 && underlineAt < text.GetLength()) {
        PangoAttribute* u = pango_attr_underline_new(PANGO_UNDERLINE_SINGLE);
        u->start_index = static_cast<guint>(text.Left(underlineAt).ToUtf8().size());
        u->end_index = static_cast<guint>(text.Left(underlineAt + 1).ToUtf8().size());
        pango_attr_list_insert(attrs, u);
    }
    // The layout keeps its own reference to the list, so this function's reference is dropped
    // right after.
    pango_layout_set_attributes(layout, attrs);
    pango_attr_list_unref(attrs);
    return layout;
}

// Uses the logical extents, which include the advance, so centring and right alignment match the
// spacing of the drawn text.
int LineWidth(PangoLayoutLine* line) {
    PangoRectangle logical;
    pango_layout_line_get_pixel_extents(line, nullptr, &logical);
    return logical.width;
}

void SetColor(cairo_t* cr, COLORREF c) {
    cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}

// Takes the '&' mnemonics out: "&&" is a literal ampersand, "&x" underlines x.
CString StripPrefix(const CString& in, int* underlineAt) {
    // For "Save &As && Exit" this gives "Save As & Exit" with underlineAt 5. A lone '&' at the end
    // is dropped, and if there are several "&x", the last one wins.
    CString out;
    *underlineAt = -1;
    for (int i = 0; i < in.GetLength(); ++i) {
        char16_t c = in[i];
        if (c == u'&') {
            if (i + 1 < in.GetLength()) {
                ++i;
                if (in[i] != u'&') *underlineAt = out.GetLength();
                out += in[i];
            }
            continue;
        }
        out += c;
    }
    return out;
}

}  // namespace

// The DRAWTEXTPARAMS margins and tab settings are ignored.
int DrawTextEx(HDC h, LPTSTR text, int count, RECT* rect, UINT format, DRAWTEXTPARAMS*) {
    return DrawText(h, text, count, rect, format);
}

int DrawText(HDC h, LPCTSTR text, int count, RECT* rect, UINT format) {
    DeviceContext* dc = DCOf(h);
    if (!dc || !text || !rect) return 0;
    // A negative count means the text is null-terminated.
    CString s = count < 0 ? CString(text) : CString(text, count);
    int underlineAt = -1;
    if (!(format & DT_NOPREFIX)) {
        s = StripPrefix(s, &underlineAt);
        // With DT_HIDEPREFIX the ampersands are still removed, but nothing is underlined.
        if (format & DT_HIDEPREFIX) underlineAt = -1;
    }
    const bool single = (format & DT_SINGLELINE) != 0;
    if (single) {
        s.Remove(u'\r');
        s.Remove(u'\n');
    } else {
        // "\r\n" is replaced before a lone '\r', otherwise a CRLF would become two line breaks.
        s.Replace(u"\r\n", u"\n");
        s.Replace(u'\r', u'\n');
    }
    auto face = FaceOf(dc);
    const TEXTMETRIC& tm = face->Metrics();
    // For example, tmHeight 16 with external leading 2 gives 18 pixels per line under
    // DT_EXTERNALLEADING.
    const int lineHeight = tm.tmHeight + ((format & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
    CRect r(*rect);
    const int width = std::max(0, r.Width());

    LayoutPtr layout{MakeLayout(*face, s, underlineAt)};
    if (single) pango_layout_set_single_paragraph_mode(layout.p, TRUE);
    if ((format & DT_WORDBREAK) && !single) {
        // Pango widths are in PANGO_SCALE units; the width is at least one pixel, so a zero or
        // negative rectangle still wraps, one word per line.
        pango_layout_set_width(layout.p, std::max(1, width) * PANGO_SCALE);
        // DT_EDITCONTROL lets a word longer than the line be broken between characters.
        pango_layout_set_wrap(layout.p, (format & DT_EDITCONTROL) ? PANGO_WRAP_WORD_CHAR : PANGO_WRAP_WORD);
    }
    // Ellipsis applies only when drawing, so DT_CALCRECT measures the full text.
    if (!(format & DT_CALCRECT) && (format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS))) {
        pango_layout_set_width(layout.p, std::max(1, width) * PANGO_SCALE);
        pango_layout_set_ellipsize(layout.p, (format & DT_PATH_ELLIPSIS) ? PANGO_ELLIPSIZE_MIDDLE : PANGO_ELLIPSIZE_END);
        if ((format & DT_WORDBREAK) && !single) {
            // A negative pango height is a line count: a rectangle 50 high with 16-pixel lines
            // allows 3 lines, and the last one shown is ellipsized.
            int lines = std::max(1, r.Height() / std::max(1, lineHeight));
            pango_layout_set_height(layout.p, -lines);
        } else {
            pango_layout_set_height(layout.p, -1);
        }
    }

    // An empty string counts as one line, so drawing it returns one lineHeight, while the width
    // and drawing loops skip it.
    int nLines = pango_layout_get_line_count(layout.p);
    if (s.IsEmpty()) nLines = single ? 1 : 1;
    int maxWidth = 0;
    for (int i = 0; i < nLines && !s.IsEmpty(); ++i)
        maxWidth = std::max(maxWidth, LineWidth(pango_layout_get_line_readonly(layout.p, i)));
    // The height is stacked from lineHeight, not from pango's own line heights, so 3 lines of 18
    // give 54.
    const int textHeight = nLines * lineHeight;

    // DT_CALCRECT only moves right and bottom to the widest line and the total height; left and
    // top stay, and empty text collapses the rectangle and returns 0.
    if (format & DT_CALCRECT) {
        if (s.IsEmpty()) {
            rect->right = rect->left;
            rect->bottom = rect->top;
            return 0;
        }
        if (!(format & DT_WORDBREAK) || single || maxWidth > width) rect->right = rect->left + maxWidth;
        else rect->right = rect->left + maxWidth;
        rect->bottom = rect->top + textHeight;
        return textHeight;
    }

    int y = r.top;
    // Vertical placement applies to single lines only: a rectangle 40 high with 16-pixel lines
    // puts the line at top + 12.
    if (single && (format & DT_VCENTER)) y = r.top + (r.Height() - lineHeight) / 2;
    else if (single && (format & DT_BOTTOM)) y = r.bottom - lineHeight;

    cairo_t* cr = dc->Begin();
    // Without a drawing context the height is still returned and nothing is drawn.
    if (!cr) return textHeight;
    CRect dr = dc->ToDevice(r);
    if (!(format & DT_NOCLIP)) {
        cairo_rectangle(cr, dr.left, dr.top, dr.Width(), dr.Height());
        cairo_clip(cr);
    }
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
    for (int i = 0; i < nLines && !s.IsEmpty(); ++i) {
        PangoLayoutLine* line = pango_layout_get_line_readonly(layout.p, i);
        int w = LineWidth(line);
        int x = r.left;
        // A 40-pixel line in a 100-pixel rectangle starts at left + 30; with DT_RIGHT it ends at
        // right.
        if (format & DT_CENTER) x = r.left + (width - w) / 2;
        else if (format & DT_RIGHT) x = r.right - w;
        CPoint d = dc->ToDevice(x, y + i * lineHeight);
        // In OPAQUE mode only each line's own box of w by lineHeight is filled, not the whole
        // rectangle.
        if (dc->state.bkMode == OPAQUE) {
            SetColor(cr, dc->state.bkColor);
            cairo_rectangle(cr, d.x, d.y, w, lineHeight);
            cairo_fill(cr);
        }
        SetColor(cr, dc->state.textColor);
        // pango_cairo_show_layout_line draws from the baseline, so the pen goes to the line top
        // plus tmAscent.
        cairo_move_to(cr, d.x, d.y + tm.tmAscent);
        pango_cairo_show_layout_line(cr, line);
    }
    dc->End();
    int result = textHeight;
    // For a vertically placed single line, the result is the distance from the rectangle top to
    // the line's bottom: 12 + 16 = 28 in the example above.
    if (single && (format & (DT_VCENTER | DT_BOTTOM))) result = y - r.top + lineHeight;
    return result;
}

namespace {

// Shared by TextOut and ExtTextOut: places one line at (x, y) according to the DC's text
// alignment, then paints the optional opaque box, the background and the text.
BOOL TextLine(HDC h, int x, int y, const CString& s, const RECT* opaqueRect, const RECT* clipRect) {
    DeviceContext* dc = DCOf(h);
    if (!dc) return FALSE;
    auto face = FaceOf(dc);
    const TEXTMETRIC& tm = face->Metrics();
    LayoutPtr layout{MakeLayout(*face, s, -1)};
    pango_layout_set_single_paragraph_mode(layout.p, TRUE);
    PangoLayoutLine* line = pango_layout_get_line_readonly(layout.p, 0);
    int w = line ? LineWidth(line) : 0;
    UINT align = dc->state.textAlign;
    // TA_UPDATECP takes the start from the current position and ignores the x and y passed in.
    if (align & TA_UPDATECP) {
        x = dc->state.position.x;
        y = dc->state.position.y;
    }
    int left = x;
    // TA_CENTER shares the TA_RIGHT bit, and TA_BASELINE shares TA_BOTTOM, so the combined flags
    // are tested whole before the single bits.
    if ((align & TA_CENTER) == TA_CENTER) left = x - w / 2;
    else if (align & TA_RIGHT) left = x - w;
    int top = y;
    if ((align & TA_BASELINE) == TA_BASELINE) top = y - tm.tmAscent;
    else if (align & TA_BOTTOM) top = y - tm.tmHeight;
    // The current position moves by the text width, leftward for right alignment. This happens
    // before Begin, so it moves even when nothing is drawn.
    if (align & TA_UPDATECP) dc->state.position.x = ((align & TA_RIGHT) && !((align & TA_CENTER) == TA_CENTER)) ? x - w : x + w;

    cairo_t* cr = dc->Begin();
    if (!cr) return FALSE;
    // The clip is set first, so the opaque rectangle is clipped too.
    if (clipRect) {
        CRect c = dc->ToDevice(*clipRect);
        cairo_rectangle(cr, c.left, c.top, c.Width(), c.Height());
        cairo_clip(cr);
    }
    if (opaqueRect) {
        CRect o = dc->ToDevice(*opaqueRect);
        SetColor(cr, dc->state.bkColor);
        cairo_rectangle(cr, o.left, o.top, o.Width(), o.Height());
        cairo_fill(cr);
    }
    CPoint d = dc->ToDevice(left, top);
    // The background behind the text is filled only when no opaque rectangle was painted already.
    if (dc->state.bkMode == OPAQUE && !opaqueRect) {
        SetColor(cr, dc->state.bkColor);
        cairo_rectangle(cr, d.x, d.y, w, tm.tmHeight);
        cairo_fill(cr);
    }
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
    if (line && !s.IsEmpty()) {
        SetColor(cr, dc->state.textColor);
        cairo_move_to(cr, d.x, d.y + tm.tmAscent);
        pango_cairo_show_layout_line(cr, line);
    }
    dc->End();
    return TRUE;
}

}  // namespace

BOOL TextOut(HDC h, int x, int y, LPCTSTR text, int count) {
    if (!text) return FALSE;
    return TextLine(h, x, y, count < 0 ? CString(text) : CString(text, count), nullptr, nullptr);
}

BOOL ExtTextOut(HDC h, int x, int y, UINT options, const RECT* rect, LPCTSTR text, UINT count, const INT*) {
    // The count is unsigned, so there is no null-terminated form. Null text gives an empty string,
    // which still paints the opaque rectangle. One rectangle serves both flags, and the spacing
    // array is ignored.
    CString s = text ? CString(text, static_cast<int>(count)) : CString();
    return TextLine(h, x, y, s, (options & ETO_OPAQUE) ? rect : nullptr, (options & ETO_CLIPPED) ? rect : nullptr);
}

BOOL GetTextExtentPoint32(HDC h, LPCTSTR text, int count, SIZE* size) {
    DeviceContext* dc = DCOf(h);
    if (!dc || !size) return FALSE;
    auto face = FaceOf(dc);
    CString s = !text ? CString() : count < 0 ? CString(text) : CString(text, count);
    int w = 0;
    if (!s.IsEmpty()) {
        LayoutPtr layout{MakeLayout(*face, s, -1)};
        pango_layout_set_single_paragraph_mode(layout.p, TRUE);
        w = LineWidth(pango_layout_get_line_readonly(layout.p, 0));
    }
    size->cx = w;
    // The height is the font cell height even for empty or null text, whose width is 0.
    size->cy = face->Metrics().tmHeight;
    return TRUE;
}

// dx[i] gets the x where character i ends; both units of a surrogate pair get the same value. fit
// counts the units ending within maxExtent, and a negative maxExtent lets all of them fit.
BOOL GetTextExtentExPoint(HDC h, LPCTSTR text, int count, int maxExtent, int* fit, int* dx, SIZE* size) {
    DeviceContext* dc = DCOf(h);
    if (!dc || !text) return FALSE;
    CString s = count < 0 ? CString(text) : CString(text, count);
    auto face = FaceOf(dc);
    LayoutPtr layout{MakeLayout(*face, s, -1)};
    pango_layout_set_single_paragraph_mode(layout.p, TRUE);
    std::string utf8 = s.ToUtf8();
    int fitted = 0;
    int width = 0;
    // UTF-16 index to UTF-8 byte offset, unit by unit.
    size_t byte = 0;
    for (int i = 0; i < s.GetLength(); ++i) {
        char16_t c = s[i];
        bool lead = c >= 0xD800 && c <= 0xDBFF && i + 1 < s.GetLength();
        int units = lead ? 2 : 1;
        // The byte offset advances by re-encoding each character: for "aé" it is 1 after 'a' and 3
        // after 'é'.
        byte += CString(s.Mid(i, units)).ToUtf8().size();
        int x = 0;
        // With trailing FALSE, this gives the leading edge of the character at the byte offset,
        // which is where the previous one ends.
        pango_layout_index_to_line_x(layout.p, static_cast<int>(byte), FALSE, nullptr, &x);
        x = PANGO_PIXELS(x);
        // Past the last character there is no next character to measure, so the layout's full
        // logical width is used.
        if (byte >= utf8.size()) {
            PangoRectangle logical;
            pango_layout_get_pixel_extents(layout.p, nullptr, &logical);
            x = logical.width;
        }
        for (int k = 0; k < units; ++k) {
            if (dx) dx[i + k] = x;
            if (maxExtent < 0 || x <= maxExtent) fitted = i + k + 1;
        }
        width = x;
        // Skips the trailing unit of a surrogate pair, which was handled with its lead.
        i += units - 1;
    }
    if (fit) *fit = fitted;
    if (size) {
        size->cx = width;
        size->cy = face->Metrics().tmHeight;
    }
    return TRUE;
}

// Copies the metrics of the selected font, or of the system font when none is selected.
BOOL GetTextMetrics(HDC h, TEXTMETRIC* tm) {
    DeviceContext* dc = DCOf(h);
    if (!dc || !tm) return FALSE;
    *tm = FaceOf(dc)->Metrics();
    return TRUE;
}

// Returns the face name's length without its terminator. At most count - 1 characters are copied,
// always followed by a terminator, and 0 is returned when no font is selected.
int GetTextFace(HDC h, int count, LPTSTR face) {
    DeviceContext* dc = DCOf(h);
    if (!dc || !dc->state.font) return 0;
    const TCHAR* name = dc->state.font->logFont.lfFaceName;
    int n = 0;
    while (name[n] && n < LF_FACESIZE) ++n;
    if (face && count > 0) {
        int k = std::min(n, count - 1);
        std::copy(name, name + k, face);
        face[k] = 0;
    }
    return n;
}

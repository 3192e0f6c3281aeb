// Fonts: Windows face names resolved through fontconfig by pango, sized the way GDI sizes them
// (a negative height is the character height in pixels, a positive one the cell height).
#include "platform/gdi/GdiInternal.h"

#include <pango/pangocairo.h>

#include <cmath>
#include <map>
#include <tuple>

namespace qv {

namespace {

struct FaceAlias {
    const char16_t* windowsFace;
    const char* families;
    // The cell of the Windows face, per pixel of character height, where the stand-in's differs:
    // line heights and dialog units then come out as on Windows. Zero: the stand-in's own.
    double ascent = 0;
    double descent = 0;
};

// Ming-style faces go to AR PL UMing, Hei-style and the dialog sans faces to WenQuanYi Zen Hei, the
// Western core faces to the Liberation faces that share their metrics. A Latin face keeps a CJK
// fallback so that Chinese text in, say, Arial is still drawn.
const FaceAlias kAliases[] = {
    {u"宋体", "AR PL UMing CN,WenQuanYi Zen Hei", 0.859, 0.141},
    {u"simsun", "AR PL UMing CN,WenQuanYi Zen Hei", 0.859, 0.141},
    {u"新宋体", "AR PL UMing CN,WenQuanYi Zen Hei", 0.859, 0.141},
    {u"nsimsun", "AR PL UMing CN,WenQuanYi Zen Hei", 0.859, 0.141},
    {u"仿宋", "AR PL UMing CN,WenQuanYi Zen Hei", 0.859, 0.141},
    {u"仿宋_gb2312", "AR PL UMing CN,WenQuanYi Zen Hei", 0.859, 0.141},
    {u"fangsong", "AR PL UMing CN,WenQuanYi Zen Hei", 0.859, 0.141},
    {u"楷体", "AR PL UMing CN,WenQuanYi Zen Hei", 0.859, 0.141},
    {u"楷体_gb2312", "AR PL UMing CN,WenQuanYi Zen Hei", 0.859, 0.141},
    {u"kaiti", "AR PL UMing CN,WenQuanYi Zen Hei", 0.859, 0.141},
    {u"黑体", "WenQuanYi Zen Hei", 0.859, 0.141},
    {u"simhei", "WenQuanYi Zen Hei", 0.859, 0.141},
    {u"微软雅黑", "WenQuanYi Zen Hei", 1.056, 0.264},
    {u"microsoft yahei", "WenQuanYi Zen Hei", 1.056, 0.264},
    {u"幼圆", "WenQuanYi Zen Hei"},
    {u"ms shell dlg", "Liberation Sans,WenQuanYi Zen Hei"},
    {u"ms shell dlg 2", "Liberation Sans,WenQuanYi Zen Hei"},
    {u"ms sans serif", "Liberation Sans,WenQuanYi Zen Hei"},
    {u"tahoma", "Liberation Sans,WenQuanYi Zen Hei"},
    {u"verdana", "Liberation Sans,WenQuanYi Zen Hei"},
    {u"segoe ui", "Liberation Sans,WenQuanYi Zen Hei"},
    {u"system", "WenQuanYi Zen Hei"},
    {u"arial", "Liberation Sans,WenQuanYi Zen Hei"},
    {u"helvetica", "Liberation Sans,WenQuanYi Zen Hei"},
    {u"arial narrow", "Liberation Sans Narrow,WenQuanYi Zen Hei"},
    {u"times new roman", "Liberation Serif,AR PL UMing CN"},
    {u"courier new", "Liberation Mono,WenQuanYi Zen Hei"},
    {u"courier", "Liberation Mono,WenQuanYi Zen Hei"},
};

// The face used when a LOGFONT names none: the Chinese system's GUI face.
constexpr const char* kDefaultFamilies = "AR PL UMing CN,WenQuanYi Zen Hei";

const FaceAlias* AliasFor(const CString& face) {
    CString key(face);
    key.Trim();
    if (key.IsEmpty()) key = u"宋体";  // no face: the Chinese system's GUI face
    key.MakeLower();
    for (const auto& a : kAliases)
        if (key == a.windowsFace) return &a;
    return nullptr;
}

}  // namespace

std::string FamilyListFor(const CString& face) {
    if (const FaceAlias* a = AliasFor(face)) return a->families;
    // A face we do not know: asked for by name, with a CJK fallback behind it.
    return face.ToUtf8() + "," + kDefaultFamilies;
}

namespace {

PangoContext* MakeSharedContext() {
    PangoFontMap* map = pango_cairo_font_map_new();
    PangoContext* ctx = pango_font_map_create_context(map);
    g_object_unref(map);
    pango_cairo_context_set_resolution(ctx, 96.0);
    cairo_font_options_t* options = cairo_font_options_create();
    // Whole-pixel advances keep text extents integral, as GDI's are.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(ctx, options);
    cairo_font_options_destroy(options);
    pango_context_set_language(ctx, pango_language_from_string("zh-cn"));
    return ctx;
}

}  // namespace

_PangoContext* SharedPangoContext() {
    static PangoContext* context = MakeSharedContext();
    return context;
}

namespace {

PangoFontDescription* MakeDescription(const std::string& families, double pixels, const LOGFONT& lf) {
    PangoFontDescription* d = pango_font_description_new();
    pango_font_description_set_family(d, families.c_str());
    pango_font_description_set_absolute_size(d, pixels * PANGO_SCALE);
    int weight = lf.lfWeight == 0 ? FW_NORMAL : static_cast<int>(lf.lfWeight);
    pango_font_description_set_weight(d, static_cast<PangoWeight>(weight));
    pango_font_description_set_style(d, lf.lfItalic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    return d;
}

void CellMetrics(PangoContext* ctx, PangoFontDescription* d, int* ascent, int* descent, int* avgWidth, int* maxWidth) {
    // The metrics of the first face of the list that is there: the fallback faces behind it serve
    // only for characters it lacks, and must not make the cell taller, as GDI's font linking does not.
    PangoFont* font = pango_context_load_font(ctx, d);
    PangoFontMetrics* m = font ? pango_font_get_metrics(font, pango_language_from_string("zh-cn"))
                               : pango_context_get_metrics(ctx, d, nullptr);
    if (font) g_object_unref(font);
    *ascent = static_cast<int>(std::ceil(pango_font_metrics_get_ascent(m) / double(PANGO_SCALE)));
    *descent = static_cast<int>(std::ceil(pango_font_metrics_get_descent(m) / double(PANGO_SCALE)));
    *avgWidth = static_cast<int>(std::lround(pango_font_metrics_get_approximate_char_width(m) / double(PANGO_SCALE)));
    *maxWidth = static_cast<int>(std::lround(pango_font_metrics_get_approximate_digit_width(m) / double(PANGO_SCALE)));
    pango_font_metrics_unref(m);
}

}  // namespace

FontFace::FontFace(const LOGFONT& lf) {
    std::string families = FamilyListFor(CString(lf.lfFaceName));
    const FaceAlias* alias = AliasFor(CString(lf.lfFaceName));
    const bool windowsCell = alias && alias->ascent > 0;
    double em = 12.0;  // a zero height asks for the default size
    if (lf.lfHeight < 0) {
        em = -static_cast<double>(lf.lfHeight);
    } else if (lf.lfHeight > 0 && windowsCell) {
        em = lf.lfHeight / (alias->ascent + alias->descent);
    } else if (lf.lfHeight > 0) {
        // A cell height: find the character height whose ascent plus descent fill the cell.
        PangoFontDescription* probe = MakeDescription(families, 100.0, lf);
        int a, dsc, aw, mw;
        CellMetrics(SharedPangoContext(), probe, &a, &dsc, &aw, &mw);
        pango_font_description_free(probe);
        em = (a + dsc) > 0 ? lf.lfHeight * 100.0 / (a + dsc) : lf.lfHeight;
    }
    if (em < 1) em = 1;
    m_desc = MakeDescription(families, em, lf);
    int ascent, descent, avg, maxw;
    CellMetrics(SharedPangoContext(), m_desc, &ascent, &descent, &avg, &maxw);
    if (windowsCell) {
        ascent = static_cast<int>(std::lround(em * alias->ascent));
        descent = static_cast<int>(std::lround(em * (alias->ascent + alias->descent))) - ascent;
    }
    m_tm.tmAscent = ascent;
    m_tm.tmDescent = descent;
    m_tm.tmHeight = ascent + descent;
    m_tm.tmInternalLeading = std::max(0, m_tm.tmHeight - static_cast<int>(std::lround(em)));
    m_tm.tmExternalLeading = 0;
    m_tm.tmAveCharWidth = avg;
    m_tm.tmMaxCharWidth = std::max(static_cast<int>(std::lround(em)), maxw);
    m_tm.tmWeight = lf.lfWeight == 0 ? FW_NORMAL : lf.lfWeight;
    m_tm.tmItalic = lf.lfItalic;
    m_tm.tmUnderlined = lf.lfUnderline;
    m_tm.tmStruckOut = lf.lfStrikeOut;
    m_tm.tmCharSet = lf.lfCharSet;
    m_underline = lf.lfUnderline != 0;
    m_strikeOut = lf.lfStrikeOut != 0;
}

FontFace::~FontFace() { pango_font_description_free(m_desc); }

std::shared_ptr<FontFace> GetFontFace(const LOGFONT& lf) {
    using Key = std::tuple<std::u16string, LONG, LONG, BYTE, BYTE, BYTE>;
    static std::map<Key, std::weak_ptr<FontFace>> cache;
    Key key{std::u16string(lf.lfFaceName), lf.lfHeight, lf.lfWeight, lf.lfItalic, lf.lfUnderline, lf.lfStrikeOut};
    auto it = cache.find(key);
    if (it != cache.end())
        if (auto f = it->second.lock()) return f;
    auto f = std::make_shared<FontFace>(lf);
    cache[key] = f;
    return f;
}

}  // namespace qv

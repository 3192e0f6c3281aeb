// Whole configurator pages on a catalogue made from fuzzed rows, under the scripted user on the
// headless host: the list page, the tabbed page, the dynamic page or the PLC rack page opens on a
// small product database (products, characteristics and values, conditions, combination rules,
// Control rows, rack pictures) and the user clicks rows, tree nodes, tabs, combo entries and
// buttons, picks module kinds from the rack tree's menu, scrolls, types and resizes. Whatever the
// rows hold, the page opens, follows every action and closes without a memory error or a hang.
//
// The input is read front to back, one byte at a time (0 once it is used up), so that a seed can
// be written by hand:
//   page kind (0 list, 1 tabbed, 2 dynamic, 3 PLC rack), product to open, rack pictures left out (bits)
//   products:        count less one, then each: id (1-6 or the power supply), name, annotation rule, group code
//   characteristics: count, then each: product, name, flags (1 multiple, 2 read-only, 4 hidden),
//                    value count, then each value: name, code
//   conditions:      count, then each: product, parent, characteristic, value, allowed count, values
//   combinations:    count, then each: product, pair count less one, pairs (characteristic, value),
//                    composite characteristic, composite value
//   Control rows:    count, then each: kind, x, y, cx, cy, characteristic, value, flags (1 multiple,
//                    2 read-only, 4 WS_GROUP, 8 and 16 the picture resource)
//   actions:         to the end, each a kind and its bytes (see PlayActions)
// A count or choice is taken modulo its range; a product, characteristic or value is an index
// into those made so far (a value of the characteristic named before it where it has one); a
// text is a word of the dictionary below, or (a byte from 0xF0) a length byte and that many
// bytes of UTF-8.
#include "common/Base64.h"
#include "common/Globals.h"
#include "configurator/CDlgDynamicParam.h"
#include "configurator/CDlgPLC.h"
#include "configurator/CDlgParam.h"
#include "configurator/CDlgParamTab.h"
#include "data/CADOServer.h"
#include "data/ProductSchema.h"
#include "platform/Afx.h"
#include "platform/controls/CommCtrl.h"
#include "platform/controls/ComboMessages.h"
#include "platform/controls/Menu.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/ScriptedUser.h"
#include "res/Resources.h"
#include "res/resource.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/BmpFile.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class Input {
public:
    Input(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool More() const { return m_at < m_size; }
    int Byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    int Pick(int n) { return n <= 0 ? 0 : Byte() % n; }
    std::string Text(const std::vector<const char*>& words) {
        const int b = Byte();
        if (b < 0xF0) return words[static_cast<size_t>(b) % words.size()];
        const int length = Byte();
        std::string out;
        for (int i = 0; i < length && More(); ++i) out += static_cast<char>(Byte());
        return out;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

// What the pages look for by name, and words for everything else.
const std::vector<const char*> kNames = {
    "机架槽数量", "处理器", "计数模块", "以太网模块", "通信/网络模块", "DI/DO模块", "AI/AO模块", "温度输入模块",
    "运动控制模块", "输出", "本体", "脱扣", "A", "B", "极数", "额定电流", "", "x'y", "%A%", "<%A%>",
};
const std::vector<const char*> kValues = {
    "4", "8", "2", "3", "1", "0", "-1", "33", "1000", "很多", "a1", "a2", "2.5A", "", "本体", "脱扣", "√", "'", "%", "<%B%>",
};
const std::vector<const char*> kRules = {
    "", "<%A%>", "T<%A%>/<%B%> <%机架槽数量%>", "<%额定电流%><%极数%>", "<%", "%>", "<%处理器%>-<%A%>",
};
const std::vector<const char*> kControlKinds = {
    "CListCtrl", "ComboBox", "CheckBox", "RadioButton", "EditBox", "Button", "Picture", "StaticText", "GroupBox", "combobox", "",
};
const int kProductIds[] = {1, 2, 3, 4, 5, 6, CDlgPLC::kPowerSupplyOfferItem};

struct Characteristic {
    int id, product;
    std::vector<int> values;
};

// The catalogue's rows, written with bound parameters straight into the SQLite file.
class Catalogue {
public:
    explicit Catalogue(const fs::path& file) {
        if (sqlite3_open(file.c_str(), &m_db) != SQLITE_OK) fuzz::Fail("the catalogue cannot be opened");
        sqlite3_exec(m_db, "BEGIN", nullptr, nullptr, nullptr);
    }
    ~Catalogue() {
        sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(m_db);
    }
    // Values are ints or texts; a row that the schema refuses (a duplicate id) is left out.
    struct Cell {
        Cell(int v) : isText(false), number(v) {}
        Cell(std::string v) : isText(true), text(std::move(v)) {}
        bool isText;
        int number = 0;
        std::string text;
    };
    void Row(const char* sql, const std::vector<Cell>& cells) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &st, nullptr) != SQLITE_OK) fuzz::Fail(std::string("a fixture statement: ") + sql);
        for (size_t i = 0; i < cells.size(); ++i) {
            const int at = static_cast<int>(i) + 1;
            if (cells[i].isText) sqlite3_bind_text(st, at, cells[i].text.c_str(), static_cast<int>(cells[i].text.size()), SQLITE_TRANSIENT);
            else sqlite3_bind_int(st, at, cells[i].number);
        }
        sqlite3_step(st);
        sqlite3_finalize(st);
    }

private:
    sqlite3* m_db = nullptr;
};

std::string Base64(const std::string& utf8) { return Base64Encode(CString::FromUtf8(utf8)).ToUtf8(); }

void WriteBmp(const fs::path& file, int width, int height, uint8_t shade) {
    fuzz::WriteBytes(file, qvtest::BmpBytes(width, height, [shade](int, int) { return shade * 0x010101u; }));
}

// An empty product database, made once per process (making one is slow) and copied per input.
const fs::path& EmptyCatalogue() {
    static const fs::path file = [] {
        const fs::path f = fs::temp_directory_path() / ("qv-fuzz-pages-" + std::to_string(::getpid()) + ".db");
        std::error_code ec;
        fs::remove(f, ec);
        if (!CreateProductDatabase(CString::FromUtf8(f.string()), nullptr)) fuzz::Fail("no empty product database");
        std::atexit([] {
            std::error_code ignored;
            fs::remove(fs::temp_directory_path() / ("qv-fuzz-pages-" + std::to_string(::getpid()) + ".db"), ignored);
        });
        return f;
    }();
    return file;
}

// Reads the catalogue part of the input into the database; the id of the product to open.
int MakeCatalogue(Input& in, const fs::path& file, const fs::path& dir, int openPick, int pictures) {
    Catalogue db(file);
    std::vector<int> products;
    const int productCount = in.Pick(6) + 1;
    for (int i = 0; i < productCount; ++i) {
        const int id = kProductIds[in.Pick(7)];
        const std::string name = in.Text(kNames), rule = in.Text(kRules), group = in.Text(kNames);
        db.Row("insert into offerItem (offerItemId, name, Description, DimensionRule, characteristicGroupCode, ShowDimSetting, ShowDimDesc) "
               "values (?, ?, 'about', ?, ?, '1', '1')",
               {id, name, rule, group});
        products.push_back(id);
    }
    std::vector<Characteristic> characteristics;
    std::vector<int> values;
    const int characteristicCount = in.Pick(13);
    for (int i = 0; i < characteristicCount; ++i) {
        Characteristic c{100 + i, products[static_cast<size_t>(in.Pick(static_cast<int>(products.size())))], {}};
        const std::string name = in.Text(kNames);
        const int flags = in.Byte();
        db.Row("insert into Characteristic (characteristicId, offerItemId, characteristicName, characteristicOrder, multiValued, ReadOnly, Visable) "
               "values (?, ?, ?, ?, ?, ?, ?)",
               {c.id, c.product, Base64(name), i, flags & 1, (flags >> 1) & 1, (flags & 4) ? 0 : 1});
        const int valueCount = in.Pick(7);
        for (int v = 0; v < valueCount; ++v) {
            const int vid = c.id * 10 + v;
            const std::string valueName = in.Text(kValues), code = in.Text(kValues);
            db.Row("insert into CharacteristicValue (characteristicValueId, characteristicId, characteristicValueName, valueCode) values (?, ?, ?, ?)",
                   {vid, c.id, valueName, code});
            db.Row("insert into ItemCsticValue (offerItemId, characteristicValueId, valueOrder) values (?, ?, ?)", {c.product, vid, v * 10});
            c.values.push_back(vid);
            values.push_back(vid);
        }
        characteristics.push_back(c);
    }
    auto characteristic = [&]() -> const Characteristic* {
        return characteristics.empty() ? nullptr : &characteristics[static_cast<size_t>(in.Pick(static_cast<int>(characteristics.size())))];
    };
    auto value = [&](const Characteristic* c) {
        if (c && !c->values.empty()) return c->values[static_cast<size_t>(in.Pick(static_cast<int>(c->values.size())))];
        return values.empty() ? in.Byte() : values[static_cast<size_t>(in.Pick(static_cast<int>(values.size())))];
    };
    const int conditionCount = in.Pick(6);
    for (int i = 1; i <= conditionCount; ++i) {
        const int product = products[static_cast<size_t>(in.Pick(static_cast<int>(products.size())))];
        const int parent = in.Pick(i);  // 0: top level, else an earlier condition
        const Characteristic* c = characteristic();
        const int cid = c ? c->id : 0, vid = value(c);
        db.Row("insert into CompositeCharacteristicConstituent (ID, ParentId, OfferItemID, characteristicId, characteristicValueId, compositeCharacteristicId) "
               "values (?, ?, ?, ?, ?, ?)",
               {i, parent, product, cid, vid, cid});
        const int allowed = in.Pick(4);
        for (int a = 0; a < allowed; ++a)
            db.Row("insert into CompositeCharacteristicValue (compositeID, characteristicValueId, CompositeCharacteristicValueId) values (?, ?, ?)",
                   {i, vid, value(nullptr)});
    }
    const int combinationCount = in.Pick(4);
    for (int i = 1; i <= combinationCount; ++i) {
        const int product = products[static_cast<size_t>(in.Pick(static_cast<int>(products.size())))];
        const int pairs = in.Pick(3) + 1;
        std::vector<std::pair<int, int>> when;
        for (int p = 0; p < pairs; ++p) {
            const Characteristic* c = characteristic();
            when.emplace_back(c ? c->id : 0, value(c));
        }
        const Characteristic* composite = characteristic();
        const int cc = composite ? composite->id : 0, cv = value(composite);
        for (const auto& [c, v] : when)
            db.Row("insert into CompositeCharacteristic (ID, OfferItemID, characteristicId, characteristicValueId, compositeCharacteristicId, compositeCharacteristicValueId) "
                   "values (?, ?, ?, ?, ?, ?)",
                   {i, product, c, v, cc, cv});
    }
    const int productToOpen = products[static_cast<size_t>(openPick % static_cast<int>(products.size()))];
    const int controlCount = in.Pick(10);
    for (int i = 0; i < controlCount; ++i) {
        const std::string kind = in.Text(kControlKinds);
        const int x = in.Byte() * 3, y = in.Byte() * 3, cx = in.Byte() * 2 - 20, cy = in.Byte() - 10;
        const Characteristic* c = characteristic();
        const int cid = c ? c->id : 0, vid = value(c), flags = in.Byte();
        db.Row("insert into Control (OfferItemID, CtrlOrder, ClassName, x, y, cx, cy, characteristicId, multiValued, ReadOnly, characteristicValueId, Style, Caption, resId) "
               "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
               {productToOpen, i, kind, x, y, cx, cy, cid, flags & 1, (flags >> 1) & 1, vid, std::string((flags & 4) ? "WS_GROUP" : ""),
                std::string("'标题'"), (flags >> 3) & 3});
    }
    db.Row("insert into Resource (resId, resType, resCode, resRemote) values (1, 'bmp', '<%InstallPath%>Image\\Pic.bmp', '')", {});
    db.Row("insert into Resource (resId, resType, resCode, resRemote) values (2, 'bmp', '<%InstallPath%>Image\\Missing.bmp', '')", {});

    // The rack pictures the catalogue ships; a bit of the input leaves each out.
    fs::create_directories(dir / "Image");
    const struct {
        const char* name;
        int width, height;
    } kPictures[] = {{"RackDefault.bmp", 70, 20}, {"Rack4.bmp", 70, 20}, {"Rack8.bmp", 70, 20}, {"SoltEmpty.bmp", 4, 6},
                     {"SoltPower.bmp", 8, 6},     {"Pic.bmp", 8, 8}};
    for (size_t i = 0; i < std::size(kPictures); ++i)
        if (!(pictures & (1 << i))) WriteBmp(dir / "Image" / kPictures[i].name, kPictures[i].width, kPictures[i].height, static_cast<uint8_t>(40 * i));
    return productToOpen;
}

// The visible windows of a class below a window, in z order, depth first.
void Collect(HWND parent, const char16_t* cls, std::vector<HWND>& out) {
    for (HWND h = ::GetWindow(parent, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        if (!::IsWindowVisible(h)) continue;
        char16_t name[64] = {};
        ::GetClassName(h, name, 64);
        if (CString(name).CompareNoCase(cls) == 0) out.push_back(h);
        Collect(h, cls, out);
    }
}
std::vector<HWND> Visible(HWND page, const char16_t* cls) {
    std::vector<HWND> out;
    Collect(page, cls, out);
    return out;
}

void TreeItems(HWND tree, HTREEITEM item, std::vector<HTREEITEM>& out) {
    for (; item; item = reinterpret_cast<HTREEITEM>(::SendMessage(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)))) {
        out.push_back(item);
        TreeItems(tree, reinterpret_cast<HTREEITEM>(::SendMessage(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(item))), out);
    }
}

// Whether a point of a window's client area is on screen inside its parents, so a click lands.
bool Reachable(HWND w, CPoint client) {
    const CPoint screen = qv::ScriptedUser::ToScreen(w, client);
    return ::WindowFromPoint(screen) == w;
}

// The user's actions, until the input ends or the page is gone.
void PlayActions(Input& in, CConfiguratorPage& page) {
    // A step left for a menu that never opened runs at a later idle moment: the user outlives it.
    static qv::ScriptedUser user;
    HWND h = page.GetSafeHwnd();
    for (int steps = 0; in.More() && steps < 64 && ::IsWindow(h); ++steps) {
        const int kind = in.Pick(9);
        if (kind == 0) {  // a row of a visible list
            const std::vector<HWND> lists = Visible(h, WC_LISTVIEW);
            const int which = in.Pick(static_cast<int>(lists.size())), row = in.Byte();
            if (lists.empty()) continue;
            HWND list = lists[static_cast<size_t>(which)];
            const int rows = static_cast<int>(::SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
            CRect r;
            r.left = LVIR_LABEL;
            // A row beyond the last: a click below the rows.
            if (rows > 0 && row < rows) {
                ::SendMessage(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
                if (!::SendMessage(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r))) continue;
            } else {
                ::GetClientRect(list, &r);
                r.top = r.bottom - 3;
            }
            if (Reachable(list, r.CenterPoint())) user.Click(list, r.CenterPoint());
        } else if (kind == 1 || kind == 2) {  // a node of the rack tree; a right click offers the module kinds
            const std::vector<HWND> trees = Visible(h, WC_TREEVIEW);
            const int which = in.Byte(), menuRow = in.Pick(9);
            if (trees.empty()) continue;
            HWND tree = trees.front();
            std::vector<HTREEITEM> items;
            TreeItems(tree, reinterpret_cast<HTREEITEM>(::SendMessage(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0)), items);
            if (items.empty()) continue;
            HTREEITEM item = items[static_cast<size_t>(which) % items.size()];
            ::SendMessage(tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item));
            CRect r;
            *reinterpret_cast<HTREEITEM*>(&r) = item;
            if (!::SendMessage(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r)) || !Reachable(tree, r.CenterPoint())) continue;
            if (kind == 1) {
                user.Click(tree, r.CenterPoint());
            } else {
                // Row 8 is past the menu's eight kinds: Esc.
                qv::Headless().WhenIdle([menuRow] {
                    HWND menu = qv::TopPopupMenuWindow();
                    if (!menu) return;
                    if (menuRow >= 8) {
                        user.PressKey(VK_ESCAPE);
                        return;
                    }
                    CRect rc;
                    ::GetClientRect(menu, &rc);
                    const int height = (rc.Height() - 6) / 8;
                    user.Click(menu, CPoint(rc.Width() / 2, 3 + menuRow * height + height / 2));
                });
                user.RightClick(tree, r.CenterPoint());
            }
        } else if (kind == 3) {  // a tab
            const std::vector<HWND> tabs = Visible(h, WC_TABCONTROL);
            const int tab = in.Byte();
            if (tabs.empty()) continue;
            const int count = static_cast<int>(::SendMessage(tabs.front(), TCM_GETITEMCOUNT, 0, 0));
            CRect r;
            if (count <= 0 || !::SendMessage(tabs.front(), TCM_GETITEMRECT, static_cast<WPARAM>(tab % count), reinterpret_cast<LPARAM>(&r))) continue;
            if (Reachable(tabs.front(), r.CenterPoint())) user.Click(tabs.front(), r.CenterPoint());
        } else if (kind == 4) {  // an entry of a combo box, chosen in its drop-down list
            const std::vector<HWND> combos = Visible(h, u"ComboBox");
            const int which = in.Pick(static_cast<int>(combos.size())), entry = in.Byte();
            if (combos.empty()) continue;
            HWND combo = combos[static_cast<size_t>(which)];
            CRect rc;
            ::GetClientRect(combo, &rc);
            if (!Reachable(combo, rc.CenterPoint())) continue;
            user.Click(combo);
            HWND popup = nullptr;
            for (HWND w = ::GetTopWindow(nullptr); w && !popup; w = ::GetWindow(w, GW_HWNDNEXT)) {
                char16_t name[64] = {};
                ::GetClassName(w, name, 64);
                if (CString(name) == u"ComboLBox" && ::IsWindowVisible(w)) popup = w;
            }
            if (!popup) continue;
            const int count = static_cast<int>(::SendMessage(popup, LB_GETCOUNT, 0, 0));
            const int height = static_cast<int>(::SendMessage(popup, LB_GETITEMHEIGHT, 0, 0));
            if (count > 0 && height > 0 && entry % (count + 1) < count) {
                ::SendMessage(popup, LB_SETTOPINDEX, static_cast<WPARAM>(entry % (count + 1)), 0);
                const int top = static_cast<int>(::SendMessage(popup, LB_GETTOPINDEX, 0, 0));
                user.Click(popup, CPoint(10, (entry % (count + 1) - top) * height + height / 2));
            } else {
                user.PressKey(VK_ESCAPE);
            }
        } else if (kind == 5) {  // a check box, radio button or button of a characteristic
            std::vector<HWND> buttons;
            for (HWND b : Visible(h, WC_BUTTON)) {
                const int id = ::GetDlgCtrlID(b);
                if ((id >= IDC_PARAM_CONTROL_FIRST && id < IDC_PARAM_EDIT_FIRST) || id == IDC_DYN_RESELECT) buttons.push_back(b);
            }
            const int which = in.Pick(static_cast<int>(buttons.size()));
            if (buttons.empty()) continue;
            CRect rc;
            ::GetClientRect(buttons[static_cast<size_t>(which)], &rc);
            if (Reachable(buttons[static_cast<size_t>(which)], rc.CenterPoint())) user.Click(buttons[static_cast<size_t>(which)]);
        } else if (kind == 6) {  // keys on the focused control: arrows, space, Home, End, typing
            static const UINT keys[] = {VK_DOWN, VK_UP, VK_SPACE, VK_HOME, VK_END, VK_NEXT, VK_PRIOR, VK_TAB};
            const int key = in.Pick(9);
            if (key < 8) user.PressKey(keys[key]);
            else user.Type(u"7A");
        } else if (kind == 7) {  // the page's scroll bar
            static const int codes[] = {SB_LINEDOWN, SB_LINEUP, SB_PAGEDOWN, SB_PAGEUP, SB_TOP, SB_BOTTOM};
            ::SendMessage(h, WM_VSCROLL, MAKEWPARAM(codes[in.Pick(6)], 0), 0);
        } else {  // the main window sizes the page
            const int cx = in.Byte() * 4, cy = in.Byte() * 3;
            page.MoveWindow(0, 0, cx, cy, TRUE);
        }
        qv::PumpMessages();
    }
}

template <class Page>
void RunPage(Input& in, CWnd& parent, UINT templateId, int offerItem) {
    Page page;
    page.m_nOfferItemId = offerItem;
    if (!page.Create(templateId, &parent)) return;
    page.ShowWindow(SW_SHOW);
    page.MoveWindow(0, 0, 880, 680, TRUE);
    qv::PumpMessages();
    PlayActions(in, page);
    if (page.GetSafeHwnd()) page.DestroyWindow();
    qv::PumpMessages();
}

}  // namespace

// What lives as long as the process: fontconfig's caches, the dialog fonts made once per face and
// size (and the wrapper a device context hands out for one), held by handle, which the leak
// checker does not follow.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:qv::DialogFont\nleak:CGdiObject::FromHandle\n";
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ::setenv("QV_HOST", "headless", 1);
    InstallResources();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input in(data, size);
    const int pageKind = in.Pick(4), openPick = in.Byte(), pictures = in.Byte();
    const fs::path dir = fuzz::FreshFolder();
    const fs::path file = dir / "Catalog.db";
    fs::copy_file(EmptyCatalogue(), file);
    const int offerItem = MakeCatalogue(in, file, dir, openPick, pictures);
    if (!g_adoServer.OpenAccessDb(CString::FromUtf8(file.string()), u"")) fuzz::Fail("the catalogue does not open: " + g_adoServer.LastError.ToUtf8());
    g_strAppDir = CString::FromUtf8(dir.string()) + u"\\";
    g_strUserIni = g_strAppDir + u"Quarvelin.Ini";
    qv::Headless().Reset();
    {
        CWnd parent;
        if (!parent.CreateEx(0, AfxRegisterWndClass(0), u"main", WS_POPUP | WS_VISIBLE, 0, 0, 900, 700, nullptr, nullptr))
            fuzz::Fail("no stand-in for the main window");
        switch (pageKind) {
        case 0: RunPage<CDlgParam>(in, parent, IDD_PARAM, offerItem); break;
        case 1: RunPage<CDlgParamTab>(in, parent, IDD_PARAM_TAB, offerItem); break;
        case 2: RunPage<CDlgDynamicParam>(in, parent, IDD_DYNAMIC_PARAM, offerItem); break;
        default: RunPage<CDlgPLC>(in, parent, IDD_PLC, offerItem); break;
        }
        parent.DestroyWindow();
        qv::PumpMessages();
    }
    qv::Headless().Reset();
    g_adoServer.Close();
    return 0;
}

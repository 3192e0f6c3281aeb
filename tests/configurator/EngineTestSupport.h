// Test side of the configurator engine: a hand-made product database, value lists and a page
// view without windows, and a page that binds them as the list configurator does.
#pragma once

#include "common/Base64.h"
#include "common/Globals.h"
#include "configurator/CProductDbData.h"
#include "configurator/engine/CConfiguratorEngine.h"
#include "data/CADOServer.h"
#include "data/ProductSchema.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/TestSupport.h"

namespace enginetest {

inline CString U(const std::filesystem::path& p) { return CString::FromUtf8(p.string()); }

inline CString F(const char16_t* format, auto... args) {
    CString s;
    s.Format(format, args...);
    return s;
}

// A value list as a list control shows it: rows with item data, one selection, check marks.
class TestList : public IValueList {
public:
    explicit TestList(BOOL checkBoxes) : m_checkBoxes(checkBoxes) {}
    CWnd* GetControl() override { return nullptr; }
    int GetRowCount() override { return static_cast<int>(rows.size()); }
    void DeleteAllRows() override { rows.clear(); }
    int AddRow(const CString& text, CParamValueItem* value) override {
        rows.push_back({text, value, false, false});
        return GetRowCount() - 1;
    }
    CString GetRowText(int row) override { return Valid(row) ? rows[row].text : CString(); }
    CParamValueItem* GetRowValue(int row) override { return Valid(row) ? rows[row].value : nullptr; }
    int GetFirstSelectedRow() override {
        for (int i = 0; i < GetRowCount(); ++i)
            if (rows[i].selected) return i;
        return -1;
    }
    void SelectRow(int row) override {
        for (Row& r : rows) r.selected = false;  // single selection
        if (Valid(row)) rows[row].selected = true;
    }
    void DeselectRow(int row) override {
        if (Valid(row)) rows[row].selected = false;
    }
    BOOL HasCheckBoxes() override { return m_checkBoxes; }
    BOOL GetCheck(int row) override { return Valid(row) && rows[row].checked; }
    void SetCheck(int row, BOOL checked) override {
        if (Valid(row)) rows[row].checked = checked != FALSE;
    }
    void Enable(BOOL enable) override { enabled = enable != FALSE; }

    // What the list shows.
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const Row& r : rows) out.push_back(r.text.ToUtf8());
        return out;
    }
    std::string Selected() {
        const int row = GetFirstSelectedRow();
        return row < 0 ? std::string() : rows[row].text.ToUtf8();
    }
    std::vector<std::string> Checked() const {
        std::vector<std::string> out;
        for (const Row& r : rows)
            if (r.checked) out.push_back(r.text.ToUtf8());
        return out;
    }

    struct Row {
        CString text;
        CParamValueItem* value;
        bool selected;
        bool checked;
    };
    std::vector<Row> rows;
    bool enabled = true;

private:
    bool Valid(int row) const { return row >= 0 && row < static_cast<int>(rows.size()); }
    BOOL m_checkBoxes;
};

// The page's controls and viewers as records.
class TestView : public IConfiguratorView {
public:
    HWND GetViewWindow() override { return nullptr; }
    BOOL ExchangeData(BOOL save) override {
        if (save && !userText.IsEmpty() && engine) engine->m_strDimText = userText;
        ++exchanges;
        return TRUE;
    }
    void SetControlText(int id, const CString& text) override { texts[id] = text; }
    CString GetControlText(int id) override { return texts.count(id) ? texts[id] : CString(); }
    void ShowControl(int id, BOOL show) override { shown[id] = show != FALSE; }
    void SetProductPicture(const CString& path, int size) override {
        picture = path;
        pictureSize = size;
    }
    void SetPictureToolTip(const CString& text) override { pictureTip = text; }
    void OpenHtmlViewer(const CString& path, const CString& caption) override { opened.push_back("html " + path.ToUtf8() + " | " + caption.ToUtf8()); }
    void OpenPictureViewer(const CString& path, const CString& caption) override { opened.push_back("picture " + path.ToUtf8() + " | " + caption.ToUtf8()); }
    BOOL HasMainWindow() override { return mainWindow; }
    void OpenLink(const CLinkTarget& target) override { links.push_back(target); }
    void NavigateBack() override { ++backs; }
    BOOL RunDimSetting(CDimSettingRequest& request) override {
        editorSaw = request;
        if (!editor) return FALSE;
        return editor(request);
    }

    CConfiguratorEngine* engine = nullptr;
    CString userText;  // the user's edit of the annotation text, read back on the next exchange
    int exchanges = 0;
    std::map<int, CString> texts;
    std::map<int, bool> shown;
    CString picture, pictureTip;
    int pictureSize = 0;
    std::vector<std::string> opened;
    std::vector<CLinkTarget> links;
    BOOL mainWindow = TRUE;
    int backs = 0;
    std::function<BOOL(CDimSettingRequest&)> editor;
    CDimSettingRequest editorSaw;
};

// A product database made row by row, opened on g_adoServer; the program directory (with the
// per-user settings file and "UserDb.mdb") is the same temporary folder.
class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // An empty database is made once per run and copied: making one is slow (many syncs).
        static qvtest::TempDir templateDir;
        static const bool made = CreateProductDatabase(U(templateDir / "Empty.db"), nullptr);
        ASSERT_TRUE(made);
        std::filesystem::copy_file(templateDir / "Empty.db", dir / "Catalog.db");
        ASSERT_TRUE(g_adoServer.OpenAccessDb(U(dir / "Catalog.db"), u"")) << g_adoServer.LastError.ToUtf8();
        g_strAppDir = U(dir.path()) + u"\\";
        g_strUserIni = g_strAppDir + u"Quarvelin.Ini";
    }
    void TearDown() override {
        page.reset();
        g_adoServer.Close();
    }

    // Fixture rows are written in one transaction when the page opens (or on Flush).
    void Exec(const CString& sql) { pendingRows.Add(sql); }
    void Flush() {
        if (pendingRows.IsEmpty()) return;
        ASSERT_TRUE(g_adoServer.ExecuteBatch(pendingRows)) << g_adoServer.LastError.ToUtf8();
        pendingRows.RemoveAll();
    }

    void Product(int id, const CString& rule) {
        Exec(F(u"insert into offerItem (offerItemId, name, Description, DimensionRule) values (%d, 'P%d', 'about %d', '%s')", id, id, id, rule));
    }
    // A characteristic with values; value ids are characteristic id * 10 + 1, + 2, ...
    int Cstic(int offer, int id, const CString& name, std::vector<std::pair<CString, CString>> values, int multi = 0, int visible = 1) {
        Exec(F(u"insert into Characteristic (characteristicId, offerItemId, characteristicName, characteristicOrder, multiValued, ReadOnly, Visable) values (%d, %d, '%s', %d, %d, 0, %d)",
               id, offer, Base64Encode(name), id, multi, visible));
        int order = 1;
        for (const auto& [valueName, code] : values) {
            const int vid = id * 10 + order;
            Exec(F(u"insert into CharacteristicValue (characteristicValueId, characteristicId, characteristicValueName, valueCode) values (%d, %d, '%s', '%s')",
                   vid, id, valueName, code));
            Exec(F(u"insert into ItemCsticValue (offerItemId, characteristicValueId, valueOrder) values (%d, %d, %d)", offer, vid, order * 10));
            ++order;
        }
        return id;
    }
    // A condition on value v of characteristic c, beneath parent (0: top level).
    int Condition(int offer, int id, int parent, int c, int v, std::vector<int> allowed = {}) {
        Exec(F(u"insert into CompositeCharacteristicConstituent (ID, ParentId, OfferItemID, characteristicId, characteristicValueId, compositeCharacteristicId) values (%d, %d, %d, %d, %d, %d)",
               id, parent, offer, c, v, c));
        for (int a : allowed)
            Exec(F(u"insert into CompositeCharacteristicValue (compositeID, characteristicValueId, CompositeCharacteristicValueId) values (%d, %d, %d)", id, v, a));
        return id;
    }
    // A combination rule: (c, v) pairs that together imply value cv of composite characteristic cc.
    void Combination(int offer, int id, std::vector<std::pair<int, int>> when, int cc, int cv) {
        for (const auto& [c, v] : when)
            Exec(F(u"insert into CompositeCharacteristic (ID, OfferItemID, characteristicId, characteristicValueId, compositeCharacteristicId, compositeCharacteristicValueId) values (%d, %d, %d, %d, %d, %d)",
                   id, offer, c, v, cc, cv));
    }

    // Opens the page of a product as the list configurator does.
    void Open(int offer) {
        Flush();
        page = std::make_unique<CConfiguratorEngine>(&view, source, offer);
        view.engine = page.get();
        page->LoadAttachments(-1);
        page->LoadProductHeader();
        CArray<CParamItem*> items = page->ReadCharacteristics();
        lists.clear();
        for (int i = 0; i < items.GetSize(); ++i) {
            lists.push_back(std::make_unique<TestList>(items[i]->m_bMultiValued));
            page->CreateParamList(items[i], lists.back().get());
        }
        page->BuildDimensionText();
    }
    TestList& List(int characteristicId) {
        IValueList* list = page->FindListByCharacteristic(characteristicId);
        EXPECT_NE(list, nullptr) << characteristicId;
        return *static_cast<TestList*>(list);
    }
    // The user clicks a row of a list (-1: below the rows, which clears the selection).
    void Click(int characteristicId, const std::string& rowText) {
        TestList& list = List(characteristicId);
        int row = -1;
        for (int i = 0; i < list.GetRowCount(); ++i)
            if (list.rows[i].text.ToUtf8() == rowText) row = i;
        ASSERT_TRUE(rowText.empty() || row >= 0) << rowText;
        list.SelectRow(row);
        page->OnParamListClick(&list);
    }
    int Choice(int characteristicId) {
        int value = -1;
        page->m_mapChoices.Lookup(page->FindListByCharacteristic(characteristicId), value);
        return value;
    }

    qvtest::TempDir dir;
    CProductDbData data;  // g_adoServer
    IConfiguratorData* source = &data;  // what the engine reads
    TestView view;
    std::unique_ptr<CConfiguratorEngine> page;
    std::vector<std::unique_ptr<TestList>> lists;
    CStringArray pendingRows;
};

using Texts = std::vector<std::string>;

}  // namespace enginetest

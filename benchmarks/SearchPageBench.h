// What the benchmarks of the search page share: the kinds of search, the synthetic catalogue they
// run on and the page in a frame of its own.
#pragma once

#include "DemoCatalog.h"
#include "browser/pages/CDlgFindDevice.h"
#include "browser/pages/CatalogSearch.h"
#include "common/Base64.h"
#include "common/Globals.h"
#include "data/CADOServer.h"
#include "platform/win/WinApi.h"
#include "res/resource.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace qvbench {

struct SearchCase {
    const char* name;
    const char16_t* text;
};

// A word of one product, a characteristic name that every stored name is decoded for (and found
// in), a value code that a tenth of all values has, a value name every value has, and words that
// find every product.
inline constexpr SearchCase kSearchCases[] = {
    {"OneProduct", u"4321"},
    {"CharacteristicName", u"特性"},
    {"ValueCode", u"=5"},
    {"ValueName", u"值"},
    {"EveryProduct", u"产品 4321"},
};

// Whether the catalogue stores its characteristic names as real catalogues do (Base64 of GBK):
// one written by an older demogen (Base64 of UTF-8, where the name search finds nothing) is
// written again.
inline bool NamesAsCataloguesStoreThem(const std::filesystem::path& p) {
    CADOServer db;
    if (!db.OpenAccessDb(CString::FromUtf8(p.string()), u"")) return false;
    CStringArray names;
    db.QueryValues(u"select characteristicName from Characteristic where characteristicId = 100", &names);
    return names.GetSize() == 1 && Base64Decode(names[0].GetString()) == CString(u"特性0");
}

// The synthetic catalogue (about 100,000 nodes, 50,000 characteristics, 500,000 values) at path,
// written there unless it is there already as it should be.
inline std::filesystem::path SyntheticCatalogue(const std::filesystem::path& path) {
    if (std::filesystem::exists(path) && !NamesAsCataloguesStoreThem(path)) std::filesystem::remove(path);
    if (!std::filesystem::exists(path)) {
        std::string error;
        if (!demogen::WriteSyntheticCatalog(path, error)) std::fprintf(stderr, "synthetic catalogue: %s\n", error.c_str());
    }
    return path;
}

// The statements one search runs, as it runs them on the open catalogue; *found: its results.
inline std::vector<CString> StatementsOfSearch(const SearchCase& c, int* found) {
    std::vector<CString> statements;
    CArray<CFolderRecord*, CFolderRecord*> results;
    CatalogSearch search(g_adoServer, results, nullptr);
    search.SetStatementLog(&statements);
    search.Run(CString(c.text).Trim());
    if (found) *found = results.GetSize();
    for (int i = 0; i < results.GetSize(); ++i) delete results[i];
    return statements;
}

inline void WaitForWorker() {
    while (g_bFindThreadBusy.load() != 0) std::this_thread::yield();
}

// The search page shown and painted in a frame of 1000 x 800.
struct SearchPage {
    CWnd frame;
    CDlgFindDevice page;
    SearchPage() {
        LPCTSTR cls = AfxRegisterWndClass(0, nullptr, nullptr);
        frame.CreateEx(0, cls, u"frame", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1000, 800), nullptr, 0);
        page.m_strStartUrl = u"";
        page.Create(IDD_FIND_DEVICE, &frame);
        page.MoveWindow(0, 0, 1000, 800);
        page.ShowWindow(SW_SHOW);
        page.UpdateWindow();
    }
    ~SearchPage() {
        WaitForWorker();
        page.DestroyWindow();
        frame.DestroyWindow();
    }
    SearchPage(const SearchPage&) = delete;
    SearchPage& operator=(const SearchPage&) = delete;
};

}  // namespace qvbench

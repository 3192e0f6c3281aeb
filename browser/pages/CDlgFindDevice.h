// The page of catalogue nodes of type 6: a web page until the user searches; then the catalogue
// nodes that match the search text as thumbnails (a click or a rest of the pointer opens one),
// followed by the drawing files whose names hold a search word, which the drawing-file worker
// finds in the drawing folders of the catalogue while the user goes on working. A drawing opens in
// the program the desktop has for it.
#pragma once

#include "browser/pages/CContentPage.h"
#include "browser/pages/CFolderRecord.h"
#include "platform/Afx.h"
#include "platform/controls/CWebBrowser2.h"
#include "ui/CGdipButtonEx.h"
#include "ui/CThumbnailListCtrl.h"

#include <atomic>
#include <map>
#include <memory>
#include <string>

// 1 while a drawing-file worker runs, 0 otherwise; taken by exchange, so at most one runs. A
// search that finds it taken is run by that worker when it is done (the newest such search only).
extern std::atomic<int> g_bFindThreadBusy;

// What the drawing-file worker needs, copied when the search starts: it touches nothing of the
// page afterwards but its window handle, to post its list.
struct DrawingSearchJob {
    HWND page = nullptr;
    unsigned search = 0;        // the search it belongs to
    CString text;               // the trimmed search text
    CString connectionString;   // the catalogue, opened again by the worker
    CString appDir;
};

// The worker's list, posted to the page (which takes ownership) with WM_DRAWINGS_FOUND.
struct DrawingSearchResult {
    unsigned search = 0;
    CStringArray paths;
};

constexpr UINT WM_DRAWINGS_FOUND = WM_APP + 0x61;

// The worker's entry: param is a DrawingSearchJob made with new, which the worker deletes.
UINT FindDrawingFilesThread(LPVOID param);
// The drawing files for a search text: in each folder (its sub-folders level by level) the first
// ".dwg" file whose upper-cased title holds an upper-cased word; duplicates (any case) removed.
void FindDrawingFiles(const CStringArray& folders, const CString& text, const CString& appDir, CStringArray* out);
// Tests see each worker right after its test of the busy flag (running: it took the flag and
// goes on; a worker running a waiting search again reports running) and may hold it there to
// race a second search against it; null in the program.
void SetDrawingWorkerGate(void (*gate)(bool running));

class CDlgFindDevice : public CContentPage {
    DECLARE_DYNAMIC(CDlgFindDevice)

public:
    CDlgFindDevice(CWnd* pParent = nullptr);
    ~CDlgFindDevice() override;

    CGdipButtonEx m_btnBack;
    CThumbnailListCtrl m_list;
    CString m_strSearch;
    CWebBrowser2 m_browser;
    // The node's Url, shown until the first search; filled by the dispatcher.
    CString m_strStartUrl;
    int m_nThumbHeight = 100;
    int m_nThumbWidth = 100;
    // Not owned: points into m_results.
    CFolderRecord* m_pLastOpened = nullptr;
    // The window that handed the node over; null from the navigation pane.
    CWnd* m_pOwner = nullptr;
    // Owned; no two records share an ID.
    CArray<CFolderRecord*, CFolderRecord*> m_results;
    // Full paths, from the worker of the current search.
    CStringArray m_drawingFiles;
    CImageList m_imageList;
    // The number of the search last run; a worker's list of an earlier one is stale.
    unsigned m_nSearch = 0;

    void OnSearch();
    void FillThumbnails();
    void OpenSelectedResult();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    afx_msg void OnSearchClicked();
    afx_msg void OnBack();
    afx_msg void OnListClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg LRESULT OnListHover(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnDrawingsFound(WPARAM wParam, LPARAM lParam);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void FreeResults();
    void CreateImageList();
    // The image slot of a picture file, made on first use; -1 when it cannot be read.
    int SlotOf(const CString& picture);
    // The drawing files as items after the results.
    void AddDrawingItems();
    void StartDrawingWorker(const CString& text);

    std::map<std::u16string, int> m_slots;
    // The records of the drawing items (ID -1, Type 5, the path in Image), owned.
    CArray<CFolderRecord*, CFolderRecord*> m_drawingRecords;
    int m_drawingSlot = -1;
};

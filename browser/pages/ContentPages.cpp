/*
 * Builds catalogue records from Folder query rows and draws the pictures and window pieces the
 * content pages share. FolderColumns finds each field's column once. NewFolderRecord then reads
 * one row through those indexes, reusing the last placeholder replacement of Image through the
 * columns' mutable cache, so a caller reading many rows should pass one FolderColumns for all of
 * them. The picture makers paint new bitmaps pixel by pixel, and the window helpers act directly
 * on the controls they are given.
 */
#include "browser/pages/ContentPages.h"

#include "browser/pages/CFolderRecord.h"
#include "browser/pages/FolderPaths.h"
#include "browser/pages/Navigate.h"
#include "browser/pages/PageNavigation.h"
#include "common/Placeholders.h"
#include "common/StringHelpers.h"
#include "data/CUIIValueTable.h"
#include "platform/gdiplus/Gdiplus.h"
#include "res/resource.h"

#include <algorithm>
#include <cstdlib>

FolderColumns::FolderColumns(const CUIIValueTable& table) {
    CStringArray fields;
    table.GetFieldNames(fields);
    // Found as CUIIValueTable::GetValue finds a field: without regard to case.
    auto column = [&fields](const char16_t* name) { return FindStringInArray(fields, name, FALSE); };
    id = column(u"ID");
    parentId = column(u"ParentId");
    type = column(u"Type");
    image = column(u"Image");
    link = column(u"Link");
    url = column(u"Url");
    folderName = column(u"FolderName");
    isNew = column(u"IsNew");
}

// Finds the columns again for this single row; loops over a table use the other overload.
CFolderRecord* NewFolderRecord(const CUIIValueTable& table, int row, CWnd* owner) {
    return NewFolderRecord(table, row, owner, FolderColumns(table));
}

CFolderRecord* NewFolderRecord(const CUIIValueTable& table, int row, CWnd* owner, const FolderColumns& columns) {
    auto* record = new CFolderRecord;
    record->ID = FolderInt(table.GetValueAt(row, columns.id));
    record->ParentId = FolderInt(table.GetValueAt(row, columns.parentId));
    record->Type = FolderInt(table.GetValueAt(row, columns.type));
    record->FolderName = table.GetValueAt(row, columns.folderName);
    const CString& image = table.GetValueAt(row, columns.image);
    // Placeholders are replaced only when the picture path differs from the previous row's; an
    // equal path reuses the stored result.
    if (!columns.hasLastImage || image != columns.lastImage) {
        columns.lastImage = image;
        columns.lastImageReplaced = ReplaceFolderPlaceholders(image);
        columns.hasLastImage = true;
    }
    record->Image = columns.lastImageReplaced;
    record->Link = FolderInt(table.GetValueAt(row, columns.link));
    record->Url = ExpandFolderUrl(table.GetValueAt(row, columns.url));
    record->IsNew = FolderInt(table.GetValueAt(row, columns.isNew));
    record->Owner = owner;
    return record;
}

CRect FitPictureRect(const CRect& box, UINT pictureWidth, UINT pictureHeight) {
    // Example: a 200×100 box and a 400×100 picture give scale min(0.5, 1.0) = 0.5, so the result
    // is 200×50, placed 25 pixels below the box's top.
    if (pictureWidth == 0 || pictureHeight == 0 || box.Width() <= 0 || box.Height() <= 0) return box;
    const double scale = std::min(box.Width() / static_cast<double>(pictureWidth), box.Height() / static_cast<double>(pictureHeight));
    // Rounded to the nearest pixel and never below 1, so a very thin picture still gets a visible
    // rectangle.
    const int w = std::max(1, static_cast<int>(pictureWidth * scale + 0.5));
    const int h = std::max(1, static_cast<int>(pictureHeight * scale + 0.5));
    const int left = box.left + (box.Width() - w) / 2;
    const int top = box.top + (box.Height() - h) / 2;
    return CRect(left, top, left + w, top + h);
}

Gdiplus::Bitmap* MakeDrawingPicture(int width, int height) {
    auto* bitmap = new Gdiplus::Bitmap(width, height, Gdiplus::PixelFormat24bppRGB);
    const Gdiplus::Color white(255, 255, 255), frame(90, 90, 90), ink(30, 80, 170);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The picture is an 8-pixel white margin, a frame line just inside it, a block of
            // lines in the lower right from the middle column across, and three ink lines over the
            // sheet.
            const bool border = x < 8 || x >= width - 8 || y < 8 || y >= height - 8;
            const bool edge = (x == 8 || x == width - 9) && y >= 8 && y < height - 8;
            const bool edge2 = (y == 8 || y == height - 9) && x >= 8 && x < width - 8;
            const bool block = x >= width / 2 && y >= height - 28 && y < height - 9 && x < width - 9 &&
                               (y == height - 28 || x == width / 2 || y == height - 19);
            const bool part = (y == height / 3 && x > 20 && x < width - 20) ||
                              (x == width / 3 && y > 20 && y < height - 34) ||
                              (x == 2 * width / 3 && y > 20 && y < height / 2);
            Gdiplus::Color c = white;
            if (border) c = white;
            if (edge || edge2 || block) c = frame;
            if (part) c = ink;
            bitmap->SetPixel(x, y, c);
        }
    return bitmap;
}


Gdiplus::Bitmap* MakeFolderPicture(int width, int height, bool up) {
    auto* bitmap = new Gdiplus::Bitmap(width, height, Gdiplus::PixelFormat24bppRGB);
    const Gdiplus::Color white(255, 255, 255), folder(236, 196, 80), edge(170, 130, 30), arrow(40, 110, 190);
    // The folder takes three quarters of the width, limited to 3:2 of the height, and is two
    // thirds as tall as it is wide: for 64×64, w = 48 and h = 32, placed at left 8, top 16.
    const int w = std::min(width, height * 3 / 2) * 3 / 4;
    const int h = w * 2 / 3;
    const int left = (width - w) / 2, top = (height - h) / 2;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            Gdiplus::Color c = white;
            // The tab sits above the body over its left third and is h/8 rows tall: rows 12 to 15
            // in the 64×64 example.
            const bool tab = x >= left && x < left + w / 3 && y >= top - h / 8 && y < top;
            const bool body = x >= left && x < left + w && y >= top && y < top + h;
            if (tab || body) c = folder;
            if (body && (x == left || x == left + w - 1 || y == top || y == top + h - 1)) c = edge;
            if (up) {
                // An arrow pointing up over the folder: the way out to the folder above.
                const int cx = width / 2, head = top + h / 6, stem = top + h * 5 / 6;
                const int dy = y - head;
                // A triangle widens by one pixel per row from the head for h/3 rows, then a stem
                // about w/7 wide runs down to five sixths of the body.
                if (dy >= 0 && dy < h / 3 && std::abs(x - cx) <= dy) c = arrow;
                if (y >= head + h / 3 && y < stem && std::abs(x - cx) <= w / 14) c = arrow;
            }
            bitmap->SetPixel(x, y, c);
        }
    return bitmap;
}

void SetProgramIcon(CWnd* page) { SetPageIcon(page, IDI_MAIN); }

void SetPageIcon(CWnd* page, UINT iconId) {
    // Without an application object, the icon is loaded with ::LoadIcon and no module handle.
    HICON icon = AfxGetApp() ? AfxGetApp()->LoadIcon(iconId) : ::LoadIcon(nullptr, MAKEINTRESOURCE(iconId));
    page->SetIcon(icon, TRUE);
    page->SetIcon(icon, FALSE);
}

bool IsWebAddress(const CString& address) {
    CString scheme = address.Left(address.Find(u"://") + 1);
    scheme.MakeLower();
    return scheme == u"http:" || scheme == u"https:";
}

void HideBackWithoutOwner(CWnd& back, CWnd* owner) {
    // An owner whose window has already been destroyed counts as none.
    if (owner && ::IsWindow(owner->GetSafeHwnd())) return;
    back.EnableWindow(FALSE);
    back.ShowWindow(SW_HIDE);
}

void ShowDetailsButton(CWnd* button, const CFolderRecord* record) {
    if (!record || record->Type == -1) {
        button->ShowWindow(SW_HIDE);
        return;
    }
    button->ShowWindow(SW_SHOW);
    button->SetWindowText(record->Url);
}

void OpenFolderRecord(CFolderRecord* record) {
    // The record's address travels as the message parameter; the record remains its caller's.
    if (record) NavigateMainDlg(NAV_OPEN_RECORD, reinterpret_cast<LPARAM>(record));
}

void PaintPictureOver(CWnd* picture, Gdiplus::Image* image) {
    if (!picture || !image || image->GetWidth() == 0) return;
    // Finishes the control's pending paint first, so that a queued repaint of the control does not
    // come after the picture and cover it.
    picture->UpdateWindow();
    CRect rect;
    picture->GetClientRect(&rect);
    CDC* pictureDC = picture->GetDC();
    if (!pictureDC) return;
    {
        Gdiplus::Graphics graphics(pictureDC->GetSafeHdc());
        graphics.DrawImage(image, rect.left, rect.top, rect.Width(), rect.Height());
    }
    picture->ReleaseDC(pictureDC);
}

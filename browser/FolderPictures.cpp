/*
 * Builds the navigation pictures of catalogue nodes as image-list entries of a requested size,
 * with white as the transparent colour. A file is tried as an icon, then as a BMP read by the
 * system, then through GDI+, whose result is stretched onto a white bitmap of the requested size;
 * a white blank stands in where nothing can be read. The tab pane's list takes the bitmap paths
 * only and always gets one entry per path.
 */
#include "browser/FolderPictures.h"

#include "browser/TabIconList.h"
#include "platform/gdiplus/Bitmap.h"
#include "platform/sys/FileSystem.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

// A cx x cy bitmap of white: the empty picture of a node without one.
HBITMAP BlankBitmap(int cx, int cy) {
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    // A 32-bit bitmap of the requested size; the caller owns it.
    HBITMAP bitmap = ::CreateBitmap(cx, cy, 1, 32, nullptr);
    HGDIOBJ old = dc.SelectObject(static_cast<HGDIOBJ>(bitmap));
    dc.FillSolidRect(0, 0, cx, cy, kWhite);
    // The old object is selected back so the bitmap is free to be selected into another DC or
    // added to a list.
    dc.SelectObject(old);
    return bitmap;
}

// The picture as a cx x cy bitmap on white; null when it cannot be read.
HBITMAP LoadPictureBitmap(const CString& path, int cx, int cy) {
    // The system reader handles BMP files only and scales them to cx x cy itself; other kinds fall
    // through to GDI+.
    auto bitmap = static_cast<HBITMAP>(::LoadImage(nullptr, path, IMAGE_BITMAP, cx, cy, LR_LOADFROMFILE));
    if (bitmap) return bitmap;
    std::unique_ptr<Gdiplus::Bitmap> picture(Gdiplus::Bitmap::FromFile(path));
    if (!picture || picture->GetLastStatus() != Gdiplus::Ok) return nullptr;
    HBITMAP decoded = nullptr;
    // Pixels GDI+ leaves transparent come out white, so they turn transparent in the list too.
    if (picture->GetHBITMAP(Gdiplus::Color(255, 255, 255), &decoded) != Gdiplus::Ok || !decoded) return nullptr;
    // The decoder keeps the picture's size; the list wants cx x cy.
    HBITMAP sized = BlankBitmap(cx, cy);
    CDC src, dst;
    src.CreateCompatibleDC(nullptr);
    dst.CreateCompatibleDC(nullptr);
    HGDIOBJ oldSrc = src.SelectObject(static_cast<HGDIOBJ>(decoded));
    HGDIOBJ oldDst = dst.SelectObject(static_cast<HGDIOBJ>(sized));
    BITMAP bm{};
    ::GetObject(decoded, sizeof bm, &bm);
    dst.SetStretchBltMode(HALFTONE);
    // HALFTONE averages source pixels, so a shrunk picture keeps its detail better than with the
    // default mode.
    dst.StretchBlt(0, 0, cx, cy, &src, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
    src.SelectObject(oldSrc);
    dst.SelectObject(oldDst);
    ::DeleteObject(decoded);
    return sized;
}

}  // namespace

bool IsFolderPicturePath(const CString& path) {
    // The extension is the last three characters, so a name such as "a.jpeg" ends in "peg" and is
    // rejected.
    if (path.GetLength() < 3) return false;
    const DWORD attributes = ::GetFileAttributesW(path);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return false;
    CString ext = path.Right(3);
    ext.MakeLower();
    return ext == u"bmp" || ext == u"jpg" || ext == u"tif" || ext == u"gif" || ext == u"ico" || ext == u"png";
}

int AddFolderPicture(CImageList& list, const CString& path, int cx, int cy) {
    const int index = AddFolderPictureIfReadable(list, path, cx, cy);
    if (index >= 0) return index;
    CBitmap blank;
    blank.Attach(BlankBitmap(cx, cy));
    // A blank picture is all white, which the white mask makes wholly transparent.
    return list.Add(&blank, kWhite);
}

int AddFolderPictureIfReadable(CImageList& list, const CString& path, int cx, int cy) {
    if (IsFolderPicturePath(path)) {
        if (auto icon = static_cast<HICON>(::LoadImage(nullptr, path, IMAGE_ICON, cx, cy, LR_LOADFROMFILE))) {
            // The list keeps its own copy of the icon, so the loaded one is destroyed at once.
            const int index = list.Add(icon);
            ::DestroyIcon(icon);
            if (index >= 0) return index;
        }
        if (HBITMAP bitmap = LoadPictureBitmap(path, cx, cy)) {
            CBitmap picture;
            // The attached CBitmap frees the bitmap when it goes out of scope, after the list has
            // copied it.
            picture.Attach(bitmap);
            const int index = list.Add(&picture, kWhite);
            if (index >= 0) return index;
        }
    }
    return -1;
}

void FillTabIconList(TabIconList& list, const CStringArray& paths, int cx, int cy) {
    for (int i = 0; i < paths.GetSize(); ++i) {
        // Unlike the tree's list no icon is tried, and each path adds one entry in order, blank
        // when unreadable, so entry i belongs to paths[i].
        HBITMAP bitmap = IsFolderPicturePath(paths[i]) ? LoadPictureBitmap(paths[i], cx, cy) : nullptr;
        if (!bitmap) bitmap = BlankBitmap(cx, cy);
        list.Add(bitmap, kWhite);
        ::DeleteObject(bitmap);
    }
}

// Pieces of the thumbnail page's tests: picture files written byte by byte (so that every pixel is
// known), a catalogue of Folder rows, a program directory and a temporary folder of the test's
// own, and a recorder of the pages' navigation requests.
#pragma once

#include "data/NodeTypes.h"
#include "platform/Afx.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace thumbtest {

using PixelFn = std::function<COLORREF(int x, int y)>;

// A 24-bit bottom-up BMP file.
void WriteBmp(const std::filesystem::path& file, int width, int height, const PixelFn& pixel);
// A GIF of two colours (index 0 white, index 1 the given colour); pixel gives the index.
void WriteTwoColourGif(const std::filesystem::path& file, int width, int height, COLORREF colour,
                       const std::function<int(int x, int y)>& index);
// A JPEG of one colour.
void WriteJpeg(const std::filesystem::path& file, int width, int height, COLORREF colour);

struct FolderRow {
    int id;
    int parent;
    int type;
    const char* image;  // UTF-8, Folder's Image column
    const char* url;
    const char* name;
    int order;
    int isNew;
};

struct NavigationRequest {
    int code;
    LPARAM param;    // for NAV_BACK_TO the request's folder id
    CWnd* from = nullptr;  // for NAV_BACK_TO the page the user came from
};
// The requests the pages sent since the fixture started.
std::vector<NavigationRequest>& Requests();

// The bytes of the code zbarimg reads from a picture file, as they are in the symbol (no guess of
// their character set); nullopt when it reads no code.
std::optional<std::string> DecodeQr(const std::filesystem::path& file);
// Files in a folder, by name.
std::vector<std::string> FileNames(const std::filesystem::path& folder);

class ThumbnailTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Creates the catalogue with these rows and opens it on g_adoServer.
    void MakeCatalogue(const std::vector<FolderRow>& rows);
    // A visible top-level window to hold the pages.
    CWnd& Frame();

    qvtest::TempDir dir;
    std::filesystem::path programDir;
    std::filesystem::path tempDir;

private:
    CWnd m_frame;
    std::optional<std::string> m_oldTmp;
    CString m_oldAppDir, m_oldUserId, m_oldAppName, m_oldUserIni;
    BOOL m_oldLeftTree = FALSE;
};

}  // namespace thumbtest

// Word documents from templates: replace-all across runs, case, wildcards, and the hand-over.
#include "platform/office/DocumentFile.h"
#include "platform/office/Handover.h"
#include "platform/office/Word.h"

#include "OfficeTestFiles.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// Goes through the UTF-8 string so that file names in Chinese reach the Word interface intact.
CString Native(const fs::path& p) { return CString::FromUtf8(p.string()); }

// One replace-all as the order form makes it.
void ReplaceAll(Word::_Application& app, const CString& find, const CString& with, BOOL wildcards) {
    // The Find of the application's selection; with no document open, the last test expects this
    // call chain to throw.
    Word::Find f = app.GetSelection().GetFind();
    // Arguments follow Word's Find.Execute order: find text, match case 0, whole word 0,
    // wildcards, sounds-like 0, all word forms 0, forward 1, wrap continue, format 0, replacement
    // and replace-all.
    f.Execute(find, 0, 0, wildcards, 0, 0, 1, Word::wdFindContinue, 0, with, Word::wdReplaceAll);
}

TEST(OfficeDocument, ReplacesAcrossRunsIgnoringCase) {
    qvtest::TempDir dir;
    const fs::path templ = dir / "订货单.dotx";
    officetest::WriteDocx(templ,
                          {{"型号：", "%极", "*数%", " 台"},            // a placeholder split over two runs, one bold
                           {"%额定电流%"},
                           {"%极数=3P%", " 三极  ", "%极数=4P%", " 四极"},  // check placeholders
                           {"%附件=", "OF%", " 辅助"}},
                          true);
    Word::_Application app;
    ASSERT_TRUE(app.CreateDispatch(u"Word.Application"));
    Word::_Document doc = app.GetDocuments().Add(Native(templ));
    ReplaceAll(app, u"%极数%", u"3P", FALSE);
    ReplaceAll(app, u"%额定电流%", u"63A", FALSE);
    // The exact check value is replaced before the wildcard clean-up below; in the other order
    // "%极数=*%" would also remove the chosen placeholder.
    ReplaceAll(app, u"%极数=3p%", u"√", FALSE);  // case ignored
    ReplaceAll(app, u"%极数=*%", u"", TRUE);      // the values not chosen
    ReplaceAll(app, u"%附件=*%", u"", TRUE);
    // The removed "%极数=4P%" leaves " 三极  " and " 四极" joined, hence three spaces; each paragraph
    // ends in "\n".
    EXPECT_EQ(doc.GetText(), u"型号：3P 台\n63A\n√ 三极   四极\n 辅助\n");
}

TEST(OfficeDocument, WildcardsFollowWordsSyntax) {
    qvtest::TempDir dir;
    const fs::path file = dir / "w.docx";
    officetest::WriteDocx(file, {{"A12 B7 C"}, {"x%a=1%y%a=22%z"}});
    std::string error;
    auto doc = qv::office::Document::Load(file.string(), error);
    ASSERT_TRUE(doc) << error;
    qv::office::FindOptions wild{false, true};
    // In Word's syntax @ repeats the preceding item one or more times, so A12 and B7 match but the
    // lone C does not: 2 replacements.
    EXPECT_EQ(doc->ReplaceAll(u"[A-C][0-9]@", u"#", wild, error), 2);
    // ? stands for exactly one character, so only "%a=1%" matches; * then takes the remaining
    // "%a=22%".
    EXPECT_EQ(doc->ReplaceAll(u"%a=?%", u"", wild, error), 1);
    EXPECT_EQ(doc->ReplaceAll(u"%a=*%", u"", wild, error), 1);
    EXPECT_EQ(doc->Text(), u"# # C\nxyz\n");
    // An unclosed range is a syntax error: the count is -1 and error gets a message.
    EXPECT_EQ(doc->ReplaceAll(u"[A-", u"", wild, error), -1);
    EXPECT_FALSE(error.empty());
}

TEST(OfficeDocument, VisibleHandsOverANewDocument) {
    qvtest::TempDir dir;
    const fs::path templ = dir / "QVB1-125订货单.dotx";
    officetest::WriteDocx(templ, {{"%极数%"}}, true);
    const std::string before = qvtest::ReadFile(templ);
    // The documents directory points into the temporary folder so the handed-over file can be
    // found and removed with it; the other variables are set empty for the duration of the test.
    qvtest::ScopedVariable docs("QV_DOCUMENTS_DIR", dir.path().string());
    qvtest::ScopedVariable opener("QV_OPENER", "");
    qvtest::ScopedVariable display("DISPLAY", "");
    qvtest::ScopedVariable wayland("WAYLAND_DISPLAY", "");
    Word::_Application app;
    ASSERT_TRUE(app.CreateDispatch(u"Word.Application"));
    app.GetDocuments().Add(Native(templ));
    ReplaceAll(app, u"%极数%", u"2P", FALSE);
    // Making Word visible triggers the hand-over: a new .docx whose name starts with the template
    // name and a space, while the template's bytes stay as they were.
    app.SetVisible(TRUE);
    const fs::path result = qv::office::HandedOverFiles().back();
    EXPECT_EQ(result.extension(), ".docx");
    // rfind at position 0 returns 0 only when the file name begins with the prefix.
    EXPECT_EQ(result.filename().string().rfind("QVB1-125订货单 ", 0), 0u);
    EXPECT_EQ(qvtest::ReadFile(templ), before);
    std::string error;
    auto back = qv::office::Document::Load(result.string(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->Text(), u"2P\n");
    // The handed-over file is a plain document, not a template.
    EXPECT_FALSE(back->fromTemplate);
}

TEST(OfficeDocument, BadDocumentsFailClearly) {
    qvtest::TempDir dir;
    qvtest::WriteFile(dir / "plain.dot", "not a document");
    officetest::WriteRawWorkbook(dir / "book.docx", "<sheetData/>");
    Word::_Application app;
    ASSERT_TRUE(app.CreateDispatch(u"Word.Application"));
    // Plain text, a workbook under a .docx name and a missing file must each throw
    // COleDispatchException with a non-empty message. The exception is a heap object released with
    // Delete.
    for (const char* name : {"plain.dot", "book.docx", "missing.dotx"}) {
        bool thrown = false;
        try {
            app.GetDocuments().Add(Native(dir / name));
        } catch (COleDispatchException* e) {
            thrown = !e->GetErrorMessage().IsEmpty();
            e->Delete();
        }
        EXPECT_TRUE(thrown) << name;
    }
    // Replacing with no document open fails as well.
    bool thrown = false;
    try {
        ReplaceAll(app, u"a", u"b", FALSE);
    } catch (COleDispatchException* e) {
        thrown = true;
        e->Delete();
    }
    EXPECT_TRUE(thrown);
}

}  // namespace

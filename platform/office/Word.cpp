/*
 * Carries out the word processor calls on automation objects: each driver wraps an object, and
 * AppOf leads from a documents, selection or find object back to the application that holds the
 * open documents and the active one. Documents::Add loads a template into a new document and makes
 * it active. Selection and Find then work on that active document, and Find::Execute marks it
 * changed when it replaces text. SaveAs writes a document to a chosen path, and SetVisible(TRUE)
 * hands each changed open document to the user as a new .docx file.
 */
#include "platform/office/Word.h"

#include "platform/office/AutomationObjects.h"
#include "platform/office/Handover.h"
#include "platform/office/LegacyConvert.h"
#include "platform/sys/PathResolve.h"

#include <filesystem>

using qv::office::ThrowAutomationError;
using qv::office::WordApp;
using qv::office::WordDoc;

namespace fs = std::filesystem;

namespace {

// Each helper object keeps the application it was made from, so every driver reaches the same
// document list; an object of any other type throws.
std::shared_ptr<WordApp> AppOf(const std::shared_ptr<qv::office::AutomationObject>& o) {
    if (auto app = std::dynamic_pointer_cast<WordApp>(o)) return app;
    if (auto docs = std::dynamic_pointer_cast<qv::office::WordDocs>(o)) return docs->app;
    if (auto sel = std::dynamic_pointer_cast<qv::office::WordSelection>(o)) return sel->app;
    if (auto find = std::dynamic_pointer_cast<qv::office::WordFind>(o)) return find->app;
    ThrowAutomationError("the automation object is not attached");
}

// Throws when nothing was added or the last added document was closed; Close does not make another
// document active.
WordDoc& ActiveDocument(WordApp& app) {
    if (!app.active || !app.active->open) ThrowAutomationError("no document is open");
    return *app.active;
}

bool WriteDocumentAs(const qv::office::Document& doc, const std::string& path, std::string& error) {
    const std::string ext = qv::office::ExtensionOf(path);
    // .doc and .dot are first saved as a .docx beside the target, for example
    // "report.doc.source.docx", which the converter then turns into the target. The temporary file
    // is removed whether either step failed or not.
    if (ext == "doc" || ext == "dot") {
        const std::string temp = path + ".source.docx";
        bool ok = doc.Save(temp, error) &&
                  qv::office::ConvertFile(temp, ext == "doc" ? "doc:MS Word 97" : "dot:MS Word 97 Vorlage", ext, path, error);
        std::error_code ec;
        fs::remove(temp, ec);
        return ok;
    }
    return doc.Save(path, error);
}

}  // namespace

namespace Word {

Documents _Application::GetDocuments() {
    auto docs = std::make_shared<qv::office::WordDocs>();
    docs->app = AppOf(m_object);
    return Documents(docs);
}

Selection _Application::GetSelection() {
    auto sel = std::make_shared<qv::office::WordSelection>();
    sel->app = AppOf(m_object);
    // Called only for its check, so a selection without an open active document throws here rather
    // than at Find.
    ActiveDocument(*sel->app);
    return Selection(sel);
}

BOOL _Application::GetVisible() { return AppOf(m_object)->visible; }

void _Application::SetVisible(BOOL value) {
    auto app = AppOf(m_object);
    app->visible = value != FALSE;
    if (!app->visible) return;
    for (const auto& doc : app->documents) {
        // Closed or unchanged documents are skipped, so a second TRUE hands over only documents
        // changed since the last handover or save.
        if (!doc->open || !doc->changed) continue;
        std::string path, error;
        const auto d = doc->document;
        if (!qv::office::HandOver(doc->stem.empty() ? "文档" : doc->stem, "docx", [&](const std::string& p, std::string& e) { return d->Save(p, e); },
                                  path, error))
            ThrowAutomationError("cannot write the document: " + error);
        doc->savedPath = path;
        doc->changed = false;
    }
}

void _Application::Quit() {
    auto app = AppOf(m_object);
    // Each document is marked closed before the list is cleared, so _Document drivers that still
    // hold one throw instead of working on it.
    for (auto& d : app->documents) d->open = false;
    app->documents.clear();
    app->active.reset();
}

_Document Documents::Add(const CString& templatePath) {
    auto app = AppOf(m_object);
    const std::string native = qv::ResolvePath(templatePath);
    auto doc = std::make_shared<WordDoc>();
    doc->document = qv::office::LoadDocumentFile(native);
    doc->stem = fs::path(native).stem().string();
    app->documents.push_back(doc);
    app->active = doc;
    return _Document(doc);
}

long Documents::GetCount() { return static_cast<long>(AppOf(m_object)->documents.size()); }

void _Document::SaveAs(const CString& filename) {
    auto& doc = Object<WordDoc>();
    if (!doc.open) ThrowAutomationError("the document is closed");
    std::string error;
    const std::string target = qv::ResolvePath(filename);
    if (!WriteDocumentAs(*doc.document, target, error)) ThrowAutomationError("cannot save the document: " + error);
    // Clearing changed keeps a later SetVisible(TRUE) from handing this document over again.
    doc.savedPath = target;
    doc.changed = false;
}

void _Document::Close() { Object<WordDoc>().open = false; }

CString _Document::GetText() {
    auto& doc = Object<WordDoc>();
    if (!doc.open) ThrowAutomationError("the document is closed");
    return CString(doc.document->Text());
}

Find Selection::GetFind() {
    auto find = std::make_shared<qv::office::WordFind>();
    find->app = AppOf(m_object);
    return Find(find);
}

BOOL Find::Execute(const CString& findText, BOOL matchCase, BOOL matchWholeWord, BOOL matchWildcards, BOOL, BOOL, BOOL, long, BOOL,
                   const CString& replaceWith, long replace, BOOL, BOOL, BOOL, BOOL) {
    auto app = AppOf(m_object);
    WordDoc& doc = ActiveDocument(*app);
    // Whole words become a wildcard search between < and >, with every wildcard character escaped
    // so it matches as itself; for example, "a(b" becomes "<a\(b>". The inner call passes
    // matchWholeWord FALSE and so does not come back here.
    if (matchWholeWord && !matchWildcards) {
        // Whole words: the text between word edges, done through the wildcard engine.
        CString escaped;
        for (int i = 0; i < findText.GetLength(); ++i) {
            const char16_t c = findText[i];
            if (CString(u"?*@<>()[]{}\\!").Find(c) >= 0) escaped += u'\\';
            escaped += c;
        }
        // A case-blind whole-word search is not needed by the program; case is matched then.
        return Execute(u"<" + escaped + u">", TRUE, FALSE, TRUE, FALSE, FALSE, TRUE, wdFindContinue, FALSE, replaceWith, replace);
    }
    qv::office::FindOptions options;
    options.matchCase = matchCase != FALSE;
    options.wildcards = matchWildcards != FALSE;
    std::string error;
    // -1 replaces every match and 1 the first match; 0 only searches, for wdReplaceNone or any
    // other value.
    const int limit = replace == wdReplaceAll ? -1 : replace == wdReplaceOne ? 1 : 0;
    const int found = doc.document->Replace(findText.str(), replaceWith.str(), options, limit, error);
    // Only a search that replaced text marks the document changed; a negative count means Replace
    // failed and left its reason in error.
    if (found > 0 && limit != 0) doc.changed = true;
    if (found < 0) ThrowAutomationError(error);
    return found > 0;
}

}  // namespace Word

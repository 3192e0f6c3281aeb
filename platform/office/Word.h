// The word processor's object model, the calls the program makes of it: a new document from a
// template, find-and-replace-all through the selection, and Visible to hand the document to the
// user. Every failure throws a COleDispatchException*.
#pragma once

#include "platform/office/COleDispatchDriver.h"

namespace Word {

constexpr long wdFindStop = 0, wdFindContinue = 1;
constexpr long wdReplaceNone = 0, wdReplaceOne = 1, wdReplaceAll = 2;

class Documents;
class _Document;
class Selection;
class Find;

class _Application : public COleDispatchDriver {
public:
    using COleDispatchDriver::COleDispatchDriver;
    Documents GetDocuments();
    // The selection of the active document (the last one added).
    Selection GetSelection();
    // TRUE hands every open document to the user: each is written as a new .docx file and
    // given to the desktop's opener (see platform/office/Handover.h).
    void SetVisible(BOOL value);
    BOOL GetVisible();
    void Quit();
};

class Documents : public COleDispatchDriver {
public:
    using COleDispatchDriver::COleDispatchDriver;
    // A new document made from the template (.dotx/.docx read directly, .dot/.doc converted);
    // it becomes the active document. The template itself is never written.
    _Document Add(const CString& templatePath);
    long GetCount();
};

class _Document : public COleDispatchDriver {
public:
    using COleDispatchDriver::COleDispatchDriver;
    // Writes the document: .doc/.dot through the converter, anything else as .docx.
    void SaveAs(const CString& filename);
    void Close();
    // The paragraphs' texts, one line each.
    CString GetText();
};

class Selection : public COleDispatchDriver {
public:
    using COleDispatchDriver::COleDispatchDriver;
    Find GetFind();
};

class Find : public COleDispatchDriver {
public:
    using COleDispatchDriver::COleDispatchDriver;
    // Finds findText in the whole active document (wrap is taken as wdFindContinue); with
    // replace wdReplaceAll every match becomes replaceWith, with wdReplaceOne the first one.
    // matchWildcards takes Word's wildcard syntax (case as typed). Returns TRUE when found.
    BOOL Execute(const CString& findText, BOOL matchCase, BOOL matchWholeWord, BOOL matchWildcards, BOOL matchSoundsLike,
                 BOOL matchAllWordForms, BOOL forward, long wrap, BOOL format, const CString& replaceWith, long replace,
                 BOOL matchKashida = FALSE, BOOL matchDiacritics = FALSE, BOOL matchAlefHamza = FALSE, BOOL matchControl = FALSE);
};

}  // namespace Word

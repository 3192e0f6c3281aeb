// The engine's objects behind the wrappers (inside platform/office only).
#pragma once

#include "platform/office/COleDispatchDriver.h"
#include "platform/office/DocumentFile.h"
#include "platform/office/WorkbookFile.h"

#include <memory>
#include <string>
#include <vector>

namespace qv::office {

struct ExcelApp;

struct ExcelBook : AutomationObject {
    std::weak_ptr<ExcelApp> app;
    std::shared_ptr<Workbook> workbook;
    std::string source;      // native path opened from; empty for a new workbook
    std::string stem;        // name part of the source or template, for the handed-over file
    std::string savedPath;   // last file written by Save/SaveAs or handed over
    bool readOnly = false;
    bool fromTemplate = false;
    bool changed = false;
    bool open = true;
    int activeSheet = 0;
};

struct ExcelApp : AutomationObject {
    std::vector<std::shared_ptr<ExcelBook>> books;
    bool visible = false, userControl = false, displayAlerts = true;
};

struct ExcelBooks : AutomationObject {
    std::shared_ptr<ExcelApp> app;
};

struct ExcelSheets : AutomationObject {
    std::shared_ptr<ExcelBook> book;
};

struct ExcelSheet : AutomationObject {
    std::shared_ptr<ExcelBook> book;
    std::shared_ptr<Sheet> sheet;
};

struct ExcelRange : AutomationObject {
    enum Count { Cells, Rows, Columns };
    std::shared_ptr<ExcelBook> book;
    std::shared_ptr<Sheet> sheet;
    Area area;
    Count count = Cells;
};

struct ExcelBorder : AutomationObject {
    std::shared_ptr<ExcelRange> range;
    long edge = 0;
};

struct ExcelPart : AutomationObject {  // Borders, Font: parts of a range
    std::shared_ptr<ExcelRange> range;
};
struct ExcelBordersObject : ExcelPart {};
struct ExcelFontObject : ExcelPart {};

struct ExcelPageSetup : AutomationObject {
    std::shared_ptr<ExcelBook> book;
    std::shared_ptr<Sheet> sheet;
};

struct WordApp;

struct WordDoc : AutomationObject {
    std::shared_ptr<Document> document;
    std::string stem;
    std::string savedPath;
    bool changed = true;
    bool open = true;
};

struct WordApp : AutomationObject {
    std::vector<std::shared_ptr<WordDoc>> documents;
    std::shared_ptr<WordDoc> active;
    bool visible = false;
};

struct WordDocs : AutomationObject {
    std::shared_ptr<WordApp> app;
};

struct WordSelection : AutomationObject {
    std::shared_ptr<WordApp> app;
};

struct WordFind : AutomationObject {
    std::shared_ptr<WordApp> app;
};

// Opens a workbook or document file by its content: an OOXML package directly, a legacy binary
// file through the converter into a temporary package. Throws the automation error on failure.
std::shared_ptr<Workbook> LoadWorkbookFile(const std::string& nativePath);
std::shared_ptr<Document> LoadDocumentFile(const std::string& nativePath);

}  // namespace qv::office

#include "OfficeTestFiles.h"

#include "platform/office/LegacyConvert.h"
#include "platform/office/OfficeXml.h"
#include "platform/office/OfficeZip.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace officetest {

namespace fs = std::filesystem;
using qv::office::XmlEscape;

void WriteDocx(const fs::path& file, const std::vector<std::vector<std::string>>& paragraphs, bool asTemplate) {
    qv::office::Package pkg;
    pkg["[Content_Types].xml"] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/word/document.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml." +
        std::string(asTemplate ? "template" : "document") + ".main+xml\"/></Types>";
    pkg["_rels/.rels"] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"word/document.xml\"/>"
        "</Relationships>";
    std::string body;
    for (const auto& p : paragraphs) {
        body += "<w:p>";
        for (const auto& run : p) {
            if (!run.empty() && run[0] == '<') {  // a run of its own markup (a tab, a break, a reference mark)
                body += "<w:r>" + run + "</w:r>";
                continue;
            }
            const bool bold = !run.empty() && run[0] == '*';
            body += std::string("<w:r>") + (bold ? "<w:rPr><w:b/></w:rPr>" : "") + "<w:t xml:space=\"preserve\">" + XmlEscape(bold ? run.substr(1) : run) + "</w:t></w:r>";
        }
        body += "</w:p>";
    }
    pkg["word/document.xml"] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>" + body + "</w:body></w:document>";
    std::string error;
    ASSERT_TRUE(qv::office::WritePackage(file.string(), pkg, error)) << error;
}

void WriteRawWorkbook(const fs::path& file, const std::string& sheetBody, const std::vector<std::string>& shared) {
    qv::office::Package pkg;
    pkg["[Content_Types].xml"] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
        "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
        "<Override PartName=\"/xl/sharedStrings.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>"
        "</Types>";
    pkg["_rels/.rels"] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"xl/workbook.xml\"/>"
        "</Relationships>";
    pkg["xl/workbook.xml"] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
    pkg["xl/_rels/workbook.xml.rels"] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
        "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" Target=\"sharedStrings.xml\"/>"
        "</Relationships>";
    std::string sst = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
    for (const auto& s : shared) sst += "<si><t>" + XmlEscape(s) + "</t></si>";
    pkg["xl/sharedStrings.xml"] = sst + "</sst>";
    pkg["xl/worksheets/sheet1.xml"] = sheetBody.rfind("<?xml", 0) == 0 ? sheetBody
        : "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">" + sheetBody + "</worksheet>";
    std::string error;
    ASSERT_TRUE(qv::office::WritePackage(file.string(), pkg, error)) << error;
}

fs::path LibreOfficeConvert(const fs::path& source, const std::string& convertTo, const std::string& extension) {
    fs::path target = source;
    target.replace_extension("." + extension + (source.extension() == "." + extension ? ".2" : ""));
    if (source.extension() == "." + extension) target = source.parent_path() / (source.stem().string() + "-converted." + extension);
    std::string error;
    if (!qv::office::ConvertFile(source.string(), convertTo, extension, target.string(), error)) {
        ADD_FAILURE() << error;
        return {};
    }
    return target;
}

std::vector<std::vector<std::string>> LibreOfficeCsv(const fs::path& workbook) {
    // Field separator ",", text delimiter '"', UTF-8 (76), cells as shown.
    const fs::path csv = LibreOfficeConvert(workbook, "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true", "csv");
    std::vector<std::vector<std::string>> rows;
    if (csv.empty()) return rows;
    const std::string text = qvtest::ReadFile(csv);
    std::vector<std::string> row;
    std::string field;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') field += '"', ++i;
            else if (c == '"') quoted = false;
            else field += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            row.push_back(field);
            field.clear();
        } else if (c == '\n' || c == '\r') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            row.push_back(field);
            field.clear();
            rows.push_back(row);
            row.clear();
        } else {
            field += c;
        }
    }
    if (!field.empty() || !row.empty()) {
        row.push_back(field);
        rows.push_back(row);
    }
    return rows;
}

std::string LibreOfficeText(const fs::path& document) {
    const fs::path txt = LibreOfficeConvert(document, "txt:Text (encoded):UTF8", "txt");
    return txt.empty() ? std::string() : qvtest::ReadFile(txt);
}

}  // namespace officetest

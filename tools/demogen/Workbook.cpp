/*
 * Writes a one-sheet Excel workbook as a zip of OOXML parts. WriteWorkbook builds the worksheet
 * XML and the shared-string table in one pass over the rows, then writes six fixed parts through
 * minizip. Column turns cell indexes into letters, IsNumber decides whether a cell is stored as a
 * number, and Escape makes texts fit XML. Add writes each part with a fixed time stamp, and the
 * first failed part stops the remaining ones, though the zip is still closed.
 */
#include "Workbook.h"

#include <zip.h>

#include <cstring>
#include <map>

namespace demogen {

namespace {

// Only these four characters are replaced, which is enough for element text and double-quoted
// attributes. Other bytes pass unchanged, so UTF-8 text survives.
std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// Accepts an optional leading minus, digits and at most one point, and needs at least one digit.
// "-1.5", ".5" and "5." pass; "-", ".", "1e3" and "1.2.3" fail.
bool IsNumber(const std::string& s) {
    if (s.empty()) return false;
    bool digit = false, point = false;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] >= '0' && s[i] <= '9') digit = true;
        else if (s[i] == '.' && !point) point = true;
        else if (!(s[i] == '-' && i == 0)) return false;
    }
    return digit;
}

// Letters count from A = 1 with no zero digit: 0 gives A, 25 gives Z, 26 gives AA. For index 27, n
// = 28 yields 'B', then n = 1 yields 'A', giving "AB".
std::string Column(size_t index) {
    std::string name;
    for (size_t n = index + 1; n > 0; n = (n - 1) / 26) name.insert(name.begin(), static_cast<char>('A' + (n - 1) % 26));
    return name;
}

bool Add(zipFile zip, const char* name, const std::string& content) {
    zip_fileinfo info;
    // Zeroing sets every time field and file attribute that is not set below to 0.
    std::memset(&info, 0, sizeof info);
    // A fixed time stamp keeps the file the same from one build to the next.
    info.tmz_date.tm_year = 2024;
    info.tmz_date.tm_mday = 1;
    if (zipOpenNewFileInZip(zip, name, &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6) != ZIP_OK) return false;
    const bool ok = zipWriteInFileInZip(zip, content.data(), static_cast<unsigned>(content.size())) == ZIP_OK;
    // The member is closed even when the write failed, so the zip stays consistent. The result is
    // true only if both calls succeeded.
    return zipCloseFileInZip(zip) == ZIP_OK && ok;
}

}  // namespace

bool WriteWorkbook(const std::filesystem::path& file, const std::string& sheetName, const std::vector<std::vector<std::string>>& rows) {
    // strings maps each text to its index, and order keeps texts in first-seen order, which is the
    // order the indexes refer to.
    std::map<std::string, size_t> strings;
    std::vector<std::string> order;
    std::string sheet =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
    for (size_t r = 0; r < rows.size(); ++r) {
        sheet += "<row r=\"" + std::to_string(r + 1) + "\">";
        for (size_t c = 0; c < rows[r].size(); ++c) {
            const std::string ref = Column(c) + std::to_string(r + 1);
            const std::string& v = rows[r][c];
            // Row 0 is never stored as a number, so a header such as "2024" stays text.
            if (r > 0 && IsNumber(v)) {
                sheet += "<c r=\"" + ref + "\"><v>" + v + "</v></c>";
                continue;
            }
            auto it = strings.find(v);
            if (it == strings.end()) {
                // A new text takes the next index and repeats reuse it, so the cells "A", "B", "A"
                // hold 0, 1, 0.
                it = strings.emplace(v, order.size()).first;
                order.push_back(v);
            }
            // t="s" marks the value as an index into sharedStrings.xml.
            sheet += "<c r=\"" + ref + "\" t=\"s\"><v>" + std::to_string(it->second) + "</v></c>";
        }
        sheet += "</row>";
    }
    sheet += "</sheetData></worksheet>\n";
    std::string shared = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                         "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" count=\"" +
                         std::to_string(order.size()) + "\" uniqueCount=\"" + std::to_string(order.size()) + "\">";
    for (const std::string& s : order) shared += "<si><t>" + Escape(s) + "</t></si>";
    shared += "</sst>\n";

    // APPEND_STATUS_CREATE starts a new archive in place of any file at that path.
    zipFile zip = zipOpen(file.c_str(), APPEND_STATUS_CREATE);
    if (!zip) return false;
    const std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
    bool ok = Add(zip, "[Content_Types].xml",
                  xml + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                        "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
                        "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
                        "<Override PartName=\"/xl/sharedStrings.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>"
                        "</Types>\n");
    ok = ok && Add(zip, "_rels/.rels",
                   xml + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                         "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"xl/workbook.xml\"/>"
                         "</Relationships>\n");
    // The sheet's r:id refers to rId1 in workbook.xml.rels below, which points at
    // worksheets/sheet1.xml.
    ok = ok && Add(zip, "xl/workbook.xml",
                   xml + "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
                         "<sheet name=\"" + Escape(sheetName) + "\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>\n");
    ok = ok && Add(zip, "xl/_rels/workbook.xml.rels",
                   xml + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                         "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
                         "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" Target=\"sharedStrings.xml\"/>"
                         "</Relationships>\n");
    ok = ok && Add(zip, "xl/worksheets/sheet1.xml", sheet);
    ok = ok && Add(zip, "xl/sharedStrings.xml", shared);
    // zipClose runs even after a failed part, and the result needs both it and every part to
    // succeed.
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

}  // namespace demogen

// Reads a workbook as the table page does, or through the Office layer's model alone; or makes
// the benchmark's sheet. Timed as a whole process by office-read-timings.sh.
//
//   office_read --make <file.xlsx> [rows]   a sheet of rows x 10 cells (default 100,000 rows):
//                                           every third column a text of 1,000 distinct ones
//                                           (shared strings), the others numbers
//   office_read --table <file.xlsx>         the table page's whole read: the workbook opened
//                                           through the workbook access class, the first sheet's
//                                           sizes and then its cells, texts and formats read into
//                                           the cell table under the progress window
//   office_read <file.xlsx>                 the model alone (Workbook::Load)
#include "office/CExcelCom.h"
#include "office/CExcelTable.h"
#include "platform/host/HeadlessHost.h"
#include "platform/office/WorkbookFile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// What CDlgTable::ShowWorksheet reads before it fills its grid.
int ReadAsTheTablePage(const char* path) {
    qv::Headless();
    CExcelCom excel;
    if (!excel.Open(CString::FromUtf8(path), TRUE, TRUE)) {
        std::fprintf(stderr, "office_read: cannot open %s\n", path);
        return 1;
    }
    excel.SelectSheet(1);
    const int rows = excel.GetUsedRowCount(), columns = excel.GetUsedColumnCount();
    double sizes = 0;
    for (int j = 1; j <= columns; ++j) sizes += excel.GetColumnWidth(j);
    for (int i = 1; i <= rows; ++i) sizes += excel.GetRowHeight(i);
    CExcelTable table;
    table.m_strName = excel.GetSheetName(1);
    if (!excel.ReadSheet(table, FALSE, TRUE)) {
        std::fprintf(stderr, "office_read: the sheet of %s cannot be read\n", path);
        return 1;
    }
    excel.Close();
    std::printf("%d x %d cells in the table (sizes %.0f)\n", table.GetRowCount(), table.GetColumnCount(), sizes);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "--make") == 0) {
        const int rows = argc >= 4 ? std::atoi(argv[3]) : 100000;
        auto book = qv::office::Workbook::New();
        qv::office::Sheet& sheet = *book->sheets[0];
        for (int r = 1; r <= rows; ++r) {
            for (int c = 1; c <= 10; ++c) {
                qv::office::Cell& cell = sheet.At(r, c);
                if (c % 3 == 1) {
                    cell.type = qv::office::Cell::String;
                    cell.text = "断路器 QVB1-63 型号" + std::to_string((r * 7 + c) % 1000);
                } else {
                    cell.type = qv::office::Cell::Number;
                    cell.number = r * 1.5 + c;
                }
            }
        }
        std::string error;
        if (!book->Save(argv[2], error)) {
            std::fprintf(stderr, "office_read: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "--table") == 0) return ReadAsTheTablePage(argv[2]);
    if (argc != 2) {
        std::fprintf(stderr, "usage: office_read [--make | --table] <file.xlsx> [rows]\n");
        return 2;
    }
    std::string error;
    auto book = qv::office::Workbook::Load(argv[1], error);
    if (!book) {
        std::fprintf(stderr, "office_read: %s\n", error.c_str());
        return 1;
    }
    std::size_t cells = 0;
    for (const auto& sheet : book->sheets) cells += sheet->cells.size();
    std::printf("%zu cells, %zu bytes a cell in place\n", cells, sizeof(qv::office::Cell));
    return 0;
}

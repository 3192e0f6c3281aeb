// Reads a workbook through the Office layer's model, as the table page does before it shows a
// sheet; or makes the benchmark's sheet. Timed as a whole process by office-read-timings.sh.
//
//   office_read --make <file.xlsx> [rows]   a sheet of rows x 10 cells (default 100,000 rows):
//                                           every third column a text of 1,000 distinct ones
//                                           (shared strings), the others numbers
//   office_read <file.xlsx>                 reads it; prints the cells and the cell size
#include "platform/office/WorkbookFile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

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
    if (argc != 2) {
        std::fprintf(stderr, "usage: office_read [--make] <file.xlsx> [rows]\n");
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

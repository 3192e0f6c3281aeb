// demotemplates: turns the demo's order-form template sources (Templet\*.xltx, *.dotx, written by
// demogen) into the legacy .xlt and .dot files the catalogue names, with LibreOffice headless.
//
//   demotemplates <program directory>
#include "platform/office/LegacyConvert.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    // Exits with 2 on wrong usage and 1 on any other failure.
    if (argc != 2) {
        std::fprintf(stderr, "usage: demotemplates <program directory>\n");
        return 2;
    }
    if (!qv::office::ConverterAvailable()) {
        std::fprintf(stderr, "demotemplates: LibreOffice (soffice) is needed to write the legacy order-form templates; "
                             "scripts/install-deps installs it\n");
        return 1;
    }
    // A missing or unreadable Templet directory leaves the iterator empty, which gives the message
    // about no sources.
    const fs::path dir = fs::path(argv[1]) / "Templet";
    std::vector<fs::path> sources;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.path().extension() == ".xltx" || e.path().extension() == ".dotx") sources.push_back(e.path());
    if (sources.empty()) {
        std::fprintf(stderr, "demotemplates: no template sources in %s\n", dir.c_str());
        return 1;
    }
    // Each target sits beside its source with only the extension changed: Order.xltx becomes
    // Order.xlt and a .dotx becomes a .dot. The first failed conversion stops the run, leaving
    // later sources unconverted.
    for (const fs::path& source : sources) {
        const bool excel = source.extension() == ".xltx";
        fs::path target = source;
        target.replace_extension(excel ? ".xlt" : ".dot");
        std::string error;
        if (!qv::office::ConvertFile(source.string(), excel ? "xlt:MS Excel 97 Vorlage/Template" : "dot:MS Word 97 Vorlage",
                                     excel ? "xlt" : "dot", target.string(), error)) {
            std::fprintf(stderr, "demotemplates: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}

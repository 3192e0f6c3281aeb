// Handing a finished workbook or document to the user: it is written as a new file (never over
// its template or its source) in the user's documents folder, named after its template or
// source with a time stamp, and given to the desktop's opener; without a display the file is
// written and its path reported.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace qv::office {

// $QV_DOCUMENTS_DIR when set, else $XDG_DOCUMENTS_DIR, else ~/Documents when it exists, else ~.
std::string OutputFolder();

// A free path "<folder>/<stem> <yyyymmdd-hhmmss>.<extension>" (with " (2)", " (3)"... when taken).
std::string NewOutputPath(const std::string& stem, const std::string& extension);

// Writes through write (which must write the whole file at the path it is given) and hands the
// file over. Returns false with error when writing fails; nothing is left then.
bool HandOver(const std::string& stem, const std::string& extension, const std::function<bool(const std::string&, std::string&)>& write,
              std::string& path, std::string& error);

// The files handed over so far by this process, oldest first.
std::vector<std::string> HandedOverFiles();

}  // namespace qv::office

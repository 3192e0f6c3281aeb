// What the render tools share: the start-up on a program folder (resources, the folder, its
// Start.ini), the catalogue, a stand-in for the main window's content area, and writing a window
// as a PNG, all on the headless host.
#pragma once

#include "platform/Afx.h"

#include <filesystem>

namespace qv::tools {

// The resources installed and g_strAppDir set to the program folder (made absolute) with a
// trailing "/".
void StartOnProgramFolder(const std::filesystem::path& program);
// appName, version, country and language of the program folder's Start.ini into the globals.
void ReadStartIni();
// The catalogue of g_strCountry opened in g_adoServer; false after saying so on stderr.
bool OpenCatalog();
// A visible popup of the button-face colour, the size given: the content area the pages sit in.
void CreateContentFrame(CWnd& frame, int width, int height, LPCTSTR title = u"content");
// The window written as a PNG; its path printed on stdout when written.
bool RenderToPng(CWnd& window, const std::filesystem::path& file);

}  // namespace qv::tools

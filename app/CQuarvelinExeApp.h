// The application object: the whole life of the process is its InitInstance. It refuses to run
// twice, fills the start-up globals, keeps the installation current, opens the product database
// and runs one modal main window; when that closes, the process ends.
#pragma once

#include "platform/Afx.h"

class CQuarvelinExeApp : public CWinApp {
public:
    CQuarvelinExeApp();
    ~CQuarvelinExeApp() override;

    // Always FALSE: the program has no message loop of its own. Memory that runs out on the
    // way (a settings file or a catalogue too large for the machine) is told in a message, and
    // the program ends.
    BOOL InitInstance() override;

private:
    BOOL Run();
};

// The one application object, in the program file.
extern CQuarvelinExeApp theApp;

// The module handle, for icons, bitmaps and the module path.
extern HINSTANCE g_hInstance;
// The GDI+ token of start-up, given back at the end.
extern ULONG_PTR g_gdiplusToken;

// The program's resources with the tools' own dialogs (the samples and the gallery) beside them,
// for the tools and the tests that open those dialogs; the program ships none of them.
#pragma once

void InstallToolDialogs();

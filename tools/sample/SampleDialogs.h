// The sample dialogs of the tools: a small dialog of statics, radio buttons and a check box, and a
// resizable one, for pictures of the window layer and for the tests of dialogs and resizing.
#pragma once

#include "platform/win/DialogTemplate.h"

#define IDD_SAMPLE 90
#define IDD_SAMPLE_SIZING 92

// Controls of the sample dialog.
#define IDC_SAMPLE_TITLE 1001
#define IDC_SAMPLE_NAME_LABEL 1002
#define IDC_SAMPLE_NOTE 1003
#define IDC_SAMPLE_SHOW_NOTES 1004
#define IDC_SAMPLE_ALIGN_LEFT 1005
#define IDC_SAMPLE_ALIGN_RIGHT 1006
#define IDC_SAMPLE_GROUP 1007

// Controls of the resizable sample dialog.
#define IDC_SIZING_TITLE 1011
#define IDC_SIZING_LIST 1012
#define IDC_SIZING_FILTER 1013
#define IDC_SIZING_HINT 1014

const qv::DialogTemplate* FindSampleDialog(UINT id);

// Resource ids of the program: dialogs, controls and strings, one header as a Windows program
// keeps them.
#pragma once

// Dialogs.
#define IDD_SAMPLE 90
#define IDD_SAMPLE_SIZING 91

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

// Strings.
#define IDS_SAMPLE_GREETING 61001

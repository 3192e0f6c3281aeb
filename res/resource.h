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

// The catalogue main window (dialog 200) and the single-product main window (dialog 308).
#define IDD_MAIN 200
#define IDD_MAIN_ONE 308
#define IDC_MAIN_NAVAREA 200
#define IDC_MAIN_CONTENT 207
#define IDC_MAIN_TICKER 317
#define IDC_MAIN_GRIP 380
#define IDC_MAIN_SPLITMARK 1003
#define IDC_MAIN_NAVIGATION 3001
#define IDC_MAIN_TABPAGE 3008
#define IDC_MAIN_SPLITTER 20034
#define IDI_MAIN 229
#define IDB_SIZEGRIP 244
#define IDC_MAIN_LINKCURSOR 163

// Resource ids of the program: dialogs, controls and strings, one header as a Windows program
// keeps them.
#pragma once

// Dialogs.
#define IDD_SAMPLE 90

// Controls of the sample dialog.
#define IDC_SAMPLE_TITLE 1001
#define IDC_SAMPLE_NAME_LABEL 1002
#define IDC_SAMPLE_NOTE 1003
#define IDC_SAMPLE_SHOW_NOTES 1004
#define IDC_SAMPLE_ALIGN_LEFT 1005
#define IDC_SAMPLE_ALIGN_RIGHT 1006
#define IDC_SAMPLE_GROUP 1007

// Menus: the picture menu (first popup) and the module kinds (second popup, "2").
#define IDR_POPUP_MENUS 227
#define ID_PICTURE_SAVEAS 32768
#define ID_KIND_COUNTER 32780
#define ID_KIND_ETHERNET 32791
#define ID_KIND_NETWORK 32792
#define ID_KIND_DIGITAL_IO 32793
#define ID_KIND_ANALOG_IO 32794
#define ID_KIND_TEMPERATURE 32795
#define ID_KIND_MOTION 32796
#define ID_KIND_PROCESSOR 32798

// Strings.
#define IDS_SAMPLE_GREETING 61001

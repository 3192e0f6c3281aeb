// Resource ids of the program: dialogs, controls and strings, one header as a Windows program
// keeps them.
#pragma once

// Dialogs.
#define IDD_SAMPLE 90
#define IDD_CONTROLS_GALLERY 91
#define IDD_SAMPLE_SIZING 92

// Controls of the sample dialog.
#define IDC_SAMPLE_TITLE 1001
#define IDC_SAMPLE_NAME_LABEL 1002
#define IDC_SAMPLE_NOTE 1003
#define IDC_SAMPLE_SHOW_NOTES 1004
#define IDC_SAMPLE_ALIGN_LEFT 1005
#define IDC_SAMPLE_ALIGN_RIGHT 1006
#define IDC_SAMPLE_GROUP 1007

// Controls of the gallery dialog: every standard control once, for people to look at.
#define IDC_GALLERY_PUSH 1101
#define IDC_GALLERY_DEFAULT 1102
#define IDC_GALLERY_CHECK 1103
#define IDC_GALLERY_3STATE 1104
#define IDC_GALLERY_RADIO1 1105
#define IDC_GALLERY_RADIO2 1106
#define IDC_GALLERY_DISABLED 1107
#define IDC_GALLERY_LEFT 1111
#define IDC_GALLERY_CENTER 1112
#define IDC_GALLERY_RIGHT 1113
#define IDC_GALLERY_WRAP 1114
#define IDC_GALLERY_BLACKFRAME 1115
#define IDC_GALLERY_GRAYRECT 1116
#define IDC_GALLERY_PICTURE 1117
#define IDC_GALLERY_ETCHED 1118
#define IDC_GALLERY_NAME 1121
#define IDC_GALLERY_PASSWORD 1122
#define IDC_GALLERY_NUMBER 1123
#define IDC_GALLERY_READONLY 1124
#define IDC_GALLERY_NOTES 1125
#define IDC_GALLERY_LIST 1131
#define IDC_GALLERY_FONTS 1132
#define IDC_GALLERY_FONT_EDIT 1133
#define IDC_GALLERY_PROGRESS 1141
#define IDC_GALLERY_PROGRESS_BLOCKS 1142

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

// Controls of the resizable sample dialog.
#define IDC_SIZING_TITLE 1011
#define IDC_SIZING_LIST 1012
#define IDC_SIZING_FILTER 1013
#define IDC_SIZING_HINT 1014

// Strings.
#define IDS_SAMPLE_GREETING 61001

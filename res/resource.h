// Resource ids of the program: dialogs, controls and strings, one header as a Windows program
// keeps them.
#pragma once

// Dialogs.
#define IDD_DLG_PDF 204
#define IDD_DLG_PIC 205

// Controls and icon of the popup viewers.
#define IDC_PIC_PICTURE 229
#define IDC_PDF_BROWSER 307
#define IDI_POPUP_VIEWER 229

// The private query some windows answer with 1.
#define WM_PRIVATE_QUERY 0x7101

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

// The list configurator page.
#define IDD_PARAM 202
#define IDC_PARAM_NAME 240
#define IDC_PARAM_DESCRIPTION 305
#define IDC_PARAM_PICTURE 237
#define IDC_PARAM_DIM_TEXT 209
#define IDC_PARAM_RESELECT 308
#define IDC_PARAM_SHOW_DESCRIPTION 230
#define IDC_PARAM_DIM_SETTING 231
#define IDC_PARAM_COPY_TO_CURRENT 210
#define IDC_PARAM_DIM_FONT 232
#define IDC_PARAM_BACK 234
#define IDC_PARAM_CURVE 229
#define IDC_PARAM_PDF 228
#define IDC_PARAM_STANDARD1 260
#define IDC_PARAM_STANDARD2 261
#define IDC_PARAM_SIZE_BUTTON 373
#define IDC_PARAM_SIZE_NAMES 372
#define IDC_PARAM_SIZE_VALUES 371
#define IDC_PARAM_GROUP 263

// The tabbed configurator page (dialog 301) and the match-table configurator page (dialog 245);
// their other controls are those of the list configurator page.
#define IDD_PARAM_TAB 301
#define IDC_PARAM_TABS 338
#define IDD_MATCH_TABLE 245
#define IDC_MATCH_RACK_FRAME 3833

// The controls a configurator page makes at run time, numbered from these ids on: single-choice
// value lists IDC_PARAM_LIST_FIRST + k and multiple-choice lists IDC_PARAM_MULTI_LIST_FIRST + k
// (k counts every list of the page, so at most 50 lists), then push buttons, check boxes, radio
// buttons, static texts, group boxes and pictures, then edit boxes, then combo boxes.
#define IDC_PARAM_LIST_FIRST 2000
#define IDC_PARAM_MULTI_LIST_FIRST 2050
#define IDC_PARAM_CONTROL_FIRST 2100
#define IDC_PARAM_EDIT_FIRST 2150
#define IDC_PARAM_COMBO_FIRST 2200

// The annotation-rule editor.
#define IDD_DIM_SETTING 206
#define IDC_DIM_LABEL 309
#define IDC_DIM_RULE 232
#define IDC_DIM_NAMES 212
#define IDC_DIM_ADD 233
#define IDC_DIM_ALIGN_LEFT 377
#define IDC_DIM_ALIGN_CENTER 378
#define IDC_DIM_ALIGN_RIGHT 379

// The thumbnail page (dialog 203) and the QR-code page (dialog 305) of the catalogue browser.
#define IDD_DEVICE_VIEW 203
#define IDD_QRENCODE 305
#define IDC_DEVICE_LIST 202
#define IDC_QR_PICTURE 229
#define IDC_PAGE_BACK 234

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

// The content pages of documents, pictures, the search and the drawing library: dialogs 208, 207,
// 218 and 201 with their controls (the back button is IDC_PAGE_BACK).
#define IDD_CUSTOM_LIB 201
#define IDD_SUB_PIC 207
#define IDD_SUB_PDF 208
#define IDD_FIND_DEVICE 218
#define IDC_SUB_PICTURE 229
#define IDC_SUB_BROWSER_BACK 235
#define IDC_SUB_TITLE 240
#define IDC_SUB_DETAILS 241
#define IDC_SUB_DETAILS2 242
#define IDC_SUB_BROWSER 307
#define IDC_PDF_PREV_PAGE 3101
#define IDC_PDF_NEXT_PAGE 3102
#define IDC_PDF_PAGE_TEXT 3103
#define IDC_PDF_FIT_WIDTH 3104
#define IDC_PDF_FIT_PAGE 3105
#define IDC_FIND_LIST 212
#define IDC_FIND_TEXT 294
#define IDC_FIND_SEARCH 295
#define IDC_FIND_BROWSER 374
#define IDC_LIB_LIST 202
#define IDC_LIB_FOLDER 235
#define IDC_LIB_CHOOSE 236

// The web drawing tree (dialog 300) with its icon strip (bitmap 237: folder, open folder,
// drawing, PDF document, other file), and the drawing upload page (dialog 303).
#define IDD_WEB_TREE 300
#define IDC_WEB_TREE 330
#define IDB_WEB_TREE_ICONS 237
#define IDD_UP_DWG 303
#define IDC_UP_DWG_BROWSER 307
#define IDI_UP_DWG 229

// The dynamic configurator page (dialog 304): its fixed controls; the rest come from table Control.
#define IDD_DYNAMIC_PARAM 304
#define IDC_DYN_NAME 240
#define IDC_DYN_DESCRIPTION 305
#define IDC_DYN_PICTURE 237
#define IDC_DYN_DIM_TEXT 209
#define IDC_DYN_RESELECT 308
#define IDC_DYN_SHOW_DESCRIPTION 230
#define IDC_DYN_DIM_SETTING 231
#define IDC_DYN_COPY_TO_CURRENT 210
#define IDC_DYN_ORDER_FORM 384
#define IDC_DYN_BACK 234
#define IDC_DYN_PDF 228
#define IDC_DYN_CURVE 229
#define IDC_DYN_STANDARD1 260
#define IDC_DYN_STANDARD2 261

// The PLC rack page (dialog 242).
#define IDD_PLC 242
#define IDC_PLC_RACK 379
#define IDC_PLC_TREE 330
#define IDC_PLC_GROUP 263
#define IDC_PLC_BACK 234
#define IDC_PLC_PDF 228
#define IDC_PLC_CURVE 229
#define IDC_PLC_STANDARD1 260
#define IDC_PLC_STANDARD2 261
#define IDC_PLC_SIZE_BUTTON 373
#define IDB_PLC_TREE 245
#define IDI_PLC 229

// The ETIM browser page (dialog 306): the configurator's picture, texts, reselect and back
// buttons (IDC_PARAM_*), the part numbers, and the tab control holding one tab per ETIM type.
#define IDD_ETIM 306
#define IDC_ETIM_TABS 338
#define IDC_ETIM_PARTS 386

// The table page (dialog 228): a picture above, the first worksheet of a workbook in a grid below,
// the back button (IDC_PAGE_BACK), the title, two details buttons and the export button.
#define IDD_TABLE 228
#define IDC_TABLE_PICTURE 229
#define IDC_TABLE_TITLE 240
#define IDC_TABLE_DETAILS 241
#define IDC_TABLE_DETAILS2 242
#define IDC_TABLE_AREA 318
#define IDC_TABLE_EXPORT 319
#define IDC_TABLE_GRID 2005
#define IDI_TABLE 229

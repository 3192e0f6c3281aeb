// Data exchange with the standard controls: check boxes, radio groups, combo and list box
// selections. The text helpers (DDX_Text, DDV_MaxChars) are the window layer's (CDataExchange.h).
#pragma once

#include "platform/win/CDataExchange.h"

void DDX_Check(CDataExchange* dx, int id, int& value);
void DDX_Radio(CDataExchange* dx, int id, int& value);
void DDX_CBIndex(CDataExchange* dx, int id, int& index);
void DDX_LBIndex(CDataExchange* dx, int id, int& index);

// The usage record: a POST to the web server named by "Start.ini", at most once a day per usage
// id ("Start" at start-up, or a catalogue node id).
#pragma once

#include "platform/base/CString.h"

void RecordUsage(CString id);
void RecordUsageById(int id);

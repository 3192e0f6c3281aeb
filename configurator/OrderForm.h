// Order forms: the placeholders of an order-form template and what they become for the values
// the user chose. A characteristic n with the chosen value v: "%n%" becomes v, "%n=v%" a tick
// "√", "%n=t%" for any other text t nothing; placeholders of characteristics without a chosen
// value stay as they are.
#pragma once

#include "platform/base/CString.h"

#include <vector>

namespace Word {
class _Application;
}
namespace Excel {
class _Worksheet;
}

struct OrderFormChoice {
    CString name;   // the characteristic's name
    CString value;  // the name of its first chosen value
};

// A cell's text with every placeholder of the choices replaced. The name and tick placeholders
// match without regard to case; the check placeholders of values not chosen are found by their
// "%n=" prefix as written (case counts) and removed wherever they occur. Every placeholder of a
// cell is replaced, however many it holds.
CString FillOrderFormText(const CString& text, const std::vector<OrderFormChoice>& choices);

// Every cell of the sheet's used range whose displayed text holds a "%" filled as above; cells
// whose text does not change are not written. A failure of the spreadsheet throws as its calls do.
void FillOrderFormSheet(Excel::_Worksheet& sheet, const std::vector<OrderFormChoice>& choices);

// One replace-all over the active document of the word processor; a failure leaves the document
// as it was and is not thrown (the caller goes on with the next replacement). FALSE when it
// failed, with the word processor's reason in error when given.
BOOL WordReplaceAll(Word::_Application& word, const CString& findText, const CString& replaceWith, BOOL useWildcards,
                    CString* error = nullptr);

// The text as a literal in the word processor's wildcard syntax.
CString EscapeWordWildcards(const CString& text);

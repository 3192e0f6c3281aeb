// The user-interface text files: one ini file per language ("resouce_" + language + ".ini" in the
// program directory) holding the captions of the dialogs and the texts of their buttons and
// static texts, under a section named after the dialog's run-time class. A dialog applies the
// file when it initialises; the same call writes back every text the file does not have yet, so
// that a new language file fills itself with the built-in texts and can be translated in place.
#pragma once

class CWnd;

// Applies the file to the dialog (caption under "title", each direct "Button" or "Static" child
// under its decimal control id), then RecordUiTexts. A null dialog is ignored.
void ApplyUiTexts(CWnd* pDlg);
// Writes the dialog's present texts under the keys of its section that are missing or empty.
void RecordUiTexts(CWnd* pDlg);

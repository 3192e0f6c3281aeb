// Free helpers on texts and text lists shared by the whole program: splitting value lists,
// finding and de-duplicating names, the natural order of the table sort and the grid,
// case-insensitive placeholder replacement and small number helpers.
// "exact" flags: TRUE compares case-sensitively, FALSE as CString::CompareNoCase does.
#pragma once

#include "platform/base/CString.h"
#include "platform/base/Collections.h"

// Lists and arrays.
int SplitString(CStringArray* out, CString text, CString separator);
int SplitStringToList(CStringList* out, CString text, CString separator);
int SplitChars(CStringArray* out, CString text);
int FindStringInArray(const CStringArray& array, CString text, BOOL exact);
int FindStringInArray(const CStringArray* array, CString text, BOOL exact);
int RemoveDuplicateStrings(CStringArray* array, BOOL exact);
void RemoveString(CStringArray* array, CString text, BOOL exact);
int RemoveStringsInArray(CStringArray* array, const CStringArray& other, BOOL exact);
int ReplaceInArray(CStringArray* array, CString find, CString replacement, BOOL exact);
// Greatest first by CompareNatural without regard to case.
void SortStringsNatural(CStringArray* array);

// Natural order: -1 when a comes first, 0 when equal, 1 when b comes first. Runs of digits
// compare as numbers, other runs as text; a text run orders before a number run. Of two equal
// numbers the one written with more characters ("2.0", "01") orders after the shorter. Numbers
// within a millionth of each other are equal, so this is no strict weak ordering: sort with
// qv::StableSortBounded, never with a library sort. Allocates nothing (numbers of more than a
// hundred characters aside).
int CompareNatural(const CString& a, const CString& b, BOOL exact);
// Takes the next number or text run off the front of text (the tokenizer of CompareNatural).
CString TakeNumberOrTextRun(CString& text);
BOOL IsNumberString(CString text);
CString FormatDoubleTrimmed(double value);
CString IncrementLastNumber(CString text, double delta, BOOL keepWidth);
int ParseDigits(const char16_t* text);

CString ReplaceNoCase(CString text, CString find, CString replacement);
void StripLeading(CString& text, CString part, BOOL ignoreCase);
void StripTrailing(CString& text, CString part, BOOL ignoreCase);
CString LeftChars(CString text, int n);
CString RightChars(CString text, int n);
BOOL HasNonAscii(CString text);
int ReturnNotFound(CString text);

// Comma-separated wildcard patterns: * any run, ? any one, # a digit, @ a letter, . one
// character that is neither, [..] a set with ranges ([~..] negated), ` escapes the next
// character, ~ at the start of a pattern inverts it.
BOOL MatchWildcardList(CString patterns, CString text, BOOL ignoreCase);
// Splits at the separator except where it follows "`". The first call takes the text, later
// calls (nullptr) continue; nullptr when no token is left. Keeps its state in this thread.
const char16_t* NextCommaToken(const char16_t* text, char16_t separator = u',');

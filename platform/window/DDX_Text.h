#pragma once

#include "platform/core/CString.h"

class CDataExchange;

// Moves a double between a field and the edit control id of the dialog being
// exchanged. Towards the edit the value is written with "%.*g" at precision 15;
// from the edit at most 399 characters are read and a number is taken as "%lf"
// takes it: leading white space skipped, the number read as the whole program
// reads one (NumberReader), whatever follows it ignored.
// A text with no number in front, or one beyond the range of a double, is told
// to the user as "Enter a number." and fails the exchange; value then keeps its
// old contents.
void DDX_Text(CDataExchange* pDX, int id, double& value);

// The two conversions on their own. Both ignore the process locale: the decimal
// point is always ".".
CString FormatDoubleForEdit(double value);
bool ParseDoubleFromEdit(const CString& text, double& value);

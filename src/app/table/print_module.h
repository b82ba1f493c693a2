#pragma once
// Loads the qmx5print module on first use and prints through it.
#include "app/table/print_output.h"

// Where the module is looked for: the library folder beside the program's
// folder, in the build tree as in an installed tree.
QString PrintModulePath();

// The print dialog, then `paint` on the chosen printer. False when the module
// is missing, the user cancelled or painting failed.
bool PrintWithDialog(QWidget* parent, const QString& docName, const PaintPages& paint);

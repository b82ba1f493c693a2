#pragma once
// Printing, kept in a module of its own (qmx5print) that the tool loads only
// when the user first prints: the print support library then costs the
// start-up nothing.
#include <QString>
#include <functional>

class QPaintDevice;
class QWidget;

// Paints the pages onto the chosen printer; false when it could not start.
using PaintPages = std::function<bool(QPaintDevice&)>;

// The module's one entry point: the print dialog for a high-resolution
// printer with the job name `docName`, then `paint` on the printer when the
// user accepts. False when cancelled or when painting failed.
using PrintWithDialogFunction = bool (*)(QWidget* parent, const QString& docName, const PaintPages& paint);
inline constexpr const char* kPrintWithDialogSymbol = "Qmx5PrintWithDialog";

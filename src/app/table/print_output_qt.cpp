// The qmx5print module: the print dialog and the printer through Qt Print Support.
#include <QPrintDialog>
#include <QPrinter>

#include "app/table/print_output.h"

extern "C" Q_DECL_EXPORT bool Qmx5PrintWithDialog(QWidget* parent, const QString& docName, const PaintPages& paint)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(docName);
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    return paint(printer);
}

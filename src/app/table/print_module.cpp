#include "app/table/print_module.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

QString PrintModulePath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../" QMX5_MODULE_DIR "/qmx5print"));
}

bool PrintWithDialog(QWidget* parent, const QString& docName, const PaintPages& paint)
{
    // QLibrary keeps the module loaded once it is; later prints only look it up.
    QLibrary module(PrintModulePath());
    const auto print = reinterpret_cast<PrintWithDialogFunction>(module.resolve(kPrintWithDialogSymbol));
    return print != nullptr && print(parent, docName, paint);
}

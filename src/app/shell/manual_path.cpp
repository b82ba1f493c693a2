#include "manual_path.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

QString ManualPath(const QString& programPath)
{
    const QDir doc(QFileInfo(programPath).absoluteDir().absoluteFilePath("../share/doc/qmx5"));
    for (const char* name : {"manual.html", "manual.md"}) {
        const QFileInfo file(doc.absoluteFilePath(name));
        if (file.isFile())
            return file.canonicalFilePath();
    }
    return {};
}

bool OpenManual(const QString& programPath)
{
    const QString path = ManualPath(programPath);
    return !path.isEmpty() && QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

#include "manual_path.h"

#include <QDir>
#include <QFileInfo>

namespace {

// How far above the program's folder a source tree's docs/ is looked for
// (the program in build/bin/ of a checkout is three levels down at most).
constexpr int kSourceTreeLevels = 3;

QString ManualIn(const QDir& folder)
{
    for (const char* name : {"manual.html", "manual.md"}) {
        const QFileInfo file(folder.absoluteFilePath(name));
        if (file.isFile())
            return file.canonicalFilePath();
    }
    return {};
}

}  // namespace

QString ManualPath(const QString& programPath)
{
    QDir folder = QFileInfo(programPath).absoluteDir();
    if (QString installed = ManualIn(QDir(folder.absoluteFilePath("../share/doc/qmx5"))); !installed.isEmpty())
        return installed;
    for (int level = 0; level <= kSourceTreeLevels; ++level) {
        if (QString source = ManualIn(QDir(folder.absoluteFilePath("docs"))); !source.isEmpty())
            return source;
        if (!folder.cdUp())
            break;
    }
    return {};
}

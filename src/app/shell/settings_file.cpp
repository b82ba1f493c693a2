#include "settings_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>

#include "shell/settings_location.h"

bool IsInstalledProgram(const QString& programPath)
{
    const QDir bin = QFileInfo(programPath).absoluteDir();
    return bin.dirName() == "bin" && QFileInfo(bin.absoluteFilePath("../share/qmx5")).isDir();
}

bool IsOwnWritableFolder(const QString& folder)
{
    const QByteArray path = QFile::encodeName(folder);
    struct stat info {};
    return ::stat(path.constData(), &info) == 0 && info.st_uid == ::geteuid()
           && ::access(path.constData(), W_OK) == 0;
}

QString SettingsFileFor(const QString& programPath)
{
    const QFileInfo program(programPath);
    const QString folder = program.absolutePath();
    qmx5::ProgramPlace place;
    place.programPath = QFile::encodeName(program.absoluteFilePath()).toStdString();
    // A program folder that is not there cannot be judged: the file stays
    // beside the program, and a failed save says so on the status bar.
    place.folderWritable = !QFileInfo::exists(folder) || IsOwnWritableFolder(folder);
    place.installed = IsInstalledProgram(program.absoluteFilePath());
    place.xdgConfigHome = QFile::encodeName(qEnvironmentVariable("XDG_CONFIG_HOME")).toStdString();
    place.home = QFile::encodeName(qEnvironmentVariable("HOME")).toStdString();
    const QString path = QFile::decodeName(QByteArray::fromStdString(qmx5::SettingsLocation(place)));
    const QString userFolder = QFileInfo(path).absolutePath();
    if (userFolder != folder)
        QDir().mkpath(userFolder);
    return path;
}

#pragma once
// Shared pieces of the install menu's Qt tests: a temporary medium folder with
// the menu program's path in it, stand-in programs that record how they were
// started; modal dialogs are answered by qt/modal_answerer.h.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <initializer_list>
#include <memory>

namespace qmx5::installmenu::test {

// "[FILE]" and the given lines, joined with CR LF as Windows writes them.
inline QByteArray IniText(std::initializer_list<QByteArray> lines)
{
    QByteArray text;
    for (const QByteArray& line : lines)
        text += line + "\r\n";
    return text;
}

class Medium {
public:
    QString Path(const QString& relative = {}) const { return dir_.path() + '/' + relative; }
    QString ProgramPath() const { return Path("zqmSetupMenu"); }
    QString IniPath() const { return Path("zqmSetupMenu.ini"); }

    void Write(const QString& relative, const QByteArray& bytes) const
    {
        QDir().mkpath(QFileInfo(Path(relative)).absolutePath());
        QFile file(Path(relative));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }

    QByteArray Read(const QString& relative) const
    {
        QFile file(Path(relative));
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }

    void WriteIni(const QByteArray& text) const { Write("zqmSetupMenu.ini", text); }
    QByteArray ReadIni() const { return Read("zqmSetupMenu.ini"); }

    void WriteScript(const QString& relative, const QByteArray& body) const
    {
        Write(relative, "#!/bin/sh\n" + body);
        QFile::setPermissions(Path(relative), QFile::permissions(Path(relative)) | QFile::ExeOwner);
    }

    // A program that writes the number of its arguments and then each
    // argument on a line of its own into "<its path>.args". Returns its path.
    QString WriteRecorder(const QString& relative) const
    {
        WriteScript(relative, "{ echo $#; printf '%s\\n' \"$@\"; } > \"$0.args\"\n");
        return Path(relative);
    }

    // The arguments the recorder at `relative` was started with; null if it
    // never ran.
    std::unique_ptr<QStringList> RecordedArguments(const QString& relative) const
    {
        QFile file(Path(relative) + ".args");
        if (!file.open(QIODevice::ReadOnly))
            return nullptr;
        QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
        const int count = lines.takeFirst().toInt();
        return std::make_unique<QStringList>(lines.mid(0, count));
    }

private:
    QTemporaryDir dir_;
};

}  // namespace qmx5::installmenu::test

// Where the running tool keeps its settings: beside a portable copy, in the
// user's configuration folder for an installed program or a folder the user
// cannot write, with the same file either way.
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "app/shell/main_window.h"
#include "shell/settings.h"
#include "app/shell/settings_file.h"

// The folder under root_ is shared by the tests, with a made-up installed tree and a configuration
// folder inside it, so init() returns the environment and that configuration folder to a known
// state before each one. Most checks hand SettingsFileFor() a program path and compare the path it
// answers.
class SettingsFileTest : public QObject {
    Q_OBJECT

    QTemporaryDir root_;

    QString ConfigHome() const { return root_.filePath("config"); }
    QString UserFile() const { return root_.filePath("config/QMX5/QMX5.ini"); }

    // <root>/usr/bin/QMX5 with <root>/usr/share/qmx5: an installed tree.
    QString InstalledProgram() const
    {
        // Only the folders are made; the program file itself is never created, so the answer rests
        // on the path and the tree around it.
        QDir(root_.path()).mkpath("usr/bin");
        QDir(root_.path()).mkpath("usr/share/qmx5/sounds");
        return root_.filePath("usr/bin/QMX5");
    }

    // A missing or unreadable file gives an empty array, the same as an empty file.
    static QByteArray Bytes(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    void init()
    {
        QVERIFY(root_.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(ConfigHome()));
        // Removed so that a test can tell whether its own call created the folder.
        QDir(ConfigHome()).removeRecursively();
    }

    void portableCopyKeepsTheFileBesideItself()
    {
        QTemporaryDir copy;
        QCOMPARE(SettingsFileFor(copy.filePath("QMX5")), copy.filePath("QMX5.ini"));
        QVERIFY(!QDir(ConfigHome()).exists());
    }

    void installedProgramUsesTheUserFolderAndCreatesIt()
    {
        QCOMPARE(SettingsFileFor(InstalledProgram()), UserFile());
        QVERIFY(QDir(root_.filePath("config/QMX5")).exists());
    }

    void withoutXdgConfigHomeTheHomeFolderDecides()
    {
        qunsetenv("XDG_CONFIG_HOME");
        const QByteArray home = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(root_.filePath("home")));
        const QString path = SettingsFileFor(InstalledProgram());
        // HOME is put back before the comparison, because a failed QCOMPARE returns at once and
        // would leave it changed for later tests. XDG_CONFIG_HOME is set again by init().
        qputenv("HOME", home);
        QCOMPARE(path, root_.filePath("home/.config/QMX5/QMX5.ini"));
    }

    void readOnlyFolderNotOfTheUserUsesTheUserFolder()
    {
        QTemporaryDir medium;
        const QByteArray folder = QFile::encodeName(medium.path());
        // Root may write anywhere: for root the folder becomes someone else's.
        if (::geteuid() == 0)
            QCOMPARE(::chown(folder.constData(), 65534, 65534), 0);
        // 0555 takes write permission from the owner too, which is what counts when the test does
        // not run as root.
        QCOMPARE(::chmod(folder.constData(), 0555), 0);
        QVERIFY(!IsOwnWritableFolder(medium.path()));
        QCOMPARE(SettingsFileFor(medium.filePath("QMX5")), UserFile());
        ::chmod(folder.constData(), 0755);
        // Ownership is given back before the temporary folder is removed.
        if (::geteuid() == 0)
            QCOMPARE(::chown(folder.constData(), 0, 0), 0);
    }

    void theUserFileHasTheSameBytesAndRoundTrips()
    {
        QTemporaryDir copy;
        const QString beside = SettingsFileFor(copy.filePath("QMX5"));
        const QString user = SettingsFileFor(InstalledProgram());
        qmx5::Settings s;
        s.Port.PortName = "/dev/ttyACM0";
        s.Port.SendHead = "無し";
        s.TableFileName = "/home/ann/テーブル.txt";
        s.BinPFile = "/opt/fw/71K8-40.Bin";
        s.BinTFile = "/opt/fw/KLP73051.Bin";
        s.RomFile = "/opt/fw/QMX5rom.S";
        s.HighRange = 25;
        QVERIFY(qmx5::SaveSettings(beside.toStdString(), s));
        QVERIFY(qmx5::SaveSettings(user.toStdString(), s));
        const QByteArray written = Bytes(user);
        // Checked first because Bytes() gives nothing for a missing file, and two empty arrays
        // would compare equal.
        QVERIFY(written.contains("[COMPORT]\r\nPortName=/dev/ttyACM0\r\n"));
        QCOMPARE(written, Bytes(beside));
        const qmx5::Settings loaded = qmx5::LoadSettings(user.toStdString(), "/unused/");
        // Written over the same file, so a value set above that loading lost or altered would
        // change the bytes.
        QVERIFY(qmx5::SaveSettings(user.toStdString(), loaded));
        QCOMPARE(Bytes(user), written);
    }

    void installedToolSavesInTheUserFolderWithFirmwareBesideIt()
    {
        const QString program = InstalledProgram();
        {
            // The window is closed and destroyed before the file is read, whichever of the two
            // writes it.
            TfrmMain window(program);
            window.close();
        }
        QVERIFY(!QFile::exists(root_.filePath("usr/bin/QMX5.ini")));
        const QByteArray text = Bytes(UserFile());
        QVERIFY(text.contains("BinPFile=" + QFile::encodeName(root_.filePath("config/QMX5/71K8-40.Bin")) + "\r\n"));
        QVERIFY(text.contains("RomFile_=" + QFile::encodeName(root_.filePath("config/QMX5/QMX5rom.S")) + "\r\n"));
    }
};

QTEST_MAIN(SettingsFileTest)
#include "settings_file_test.moc"

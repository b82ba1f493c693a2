// Garbage on the line: the tool neither crashes nor stalls.
#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include "app/shell/main_window.h"

// Plays the board's end of a pseudo-terminal whose other end the tool opens as its serial port.
// The test pushes bulk garbage through the master side while it runs the tool's event loop, then
// has the tool send a typed line and looks for it on the master. init must come first, as it
// supplies the port name for the settings file.
class GarbageE2e : public QObject {
    Q_OBJECT

    int master_ = -1;
    // Holds the slave side open for the whole test, so the master stays usable even while the tool
    // has the port closed.
    int keeper_ = -1;
    QString slave_;

    // Writes everything, letting the tool's event loop read meanwhile.
    void Feed(const QByteArray& bytes)
    {
        qsizetype done = 0;
        while (done < bytes.size()) {
            // The master doesn't block: with the buffer full, write returns -1, done stays put,
            // and the same bytes are offered again after the tool has had a turn to read.
            const ssize_t n = write(master_, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
            if (n > 0)
                done += n;
            QCoreApplication::processEvents();
        }
    }

    // The tool still answers: a typed line reaches the board's end.
    bool StillSends(TfrmMain& window, const QByteArray& line)
    {
        window.cmbSendText->setEditText(QString::fromLatin1(line));
        QTest::mouseClick(window.btnSend, Qt::LeftButton);
        QByteArray got;
        return QTest::qWaitFor(
            [&] {
                char buf[4096];
                const ssize_t n = read(master_, buf, sizeof buf);
                // A line may arrive in pieces, so the reads are gathered before searching.
                if (n > 0)
                    got.append(buf, n);
                return got.contains(line + "\r\n");
            },
            20000);
    }

private slots:
    void init()
    {
        master_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        QVERIFY(master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0);
        slave_ = QString::fromLatin1(ptsname(master_));
        keeper_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
        termios tio{};
        tcgetattr(keeper_, &tio);
        // Raw mode stops the terminal from echoing, translating line ends or acting on control
        // bytes, which would alter the garbage.
        cfmakeraw(&tio);
        tcsetattr(keeper_, TCSANOW, &tio);
    }

    void cleanup()
    {
        close(keeper_);
        close(master_);
    }

    void garbageOfEveryKind()
    {
        QTemporaryDir dir;
        QFile ini(dir.filePath("QMX5.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(("[COMPORT]\r\nPortName=" + slave_ + "\r\n").toUtf8());
        ini.close();
        TfrmMain window(dir.filePath("QMX5"));
        QVERIFY(window.tool().Link().PortOpen);

        // 10 MB without a delimiter.
        Feed(QByteArray(10 * 1024 * 1024, 'x'));
        QVERIFY(StillSends(window, "Mode?"));
        // Runs of 0x00, invalid Shift-JIS, random bytes.
        Feed(QByteArray(200000, '\0') + "\r\n");
        // The length is explicit, and the final 0x9F follows the CR LF, so it opens the next
        // repeat's line.
        Feed(QByteArray("\x81\x81\xFF\xFE\x80\xA0\x82\r\n\x9F", 10).repeated(20000));
        QByteArray random(2 * 1024 * 1024, Qt::Uninitialized);
        for (char& c : random)
            c = static_cast<char>(QRandomGenerator::global()->bounded(256));
        Feed(random);
        QVERIFY(StillSends(window, "Version"));
        QVERIFY(window.tool().Link().PortOpen);
        // The repeated block alone brought 20000 line ends, so the log must have dropped old
        // lines.
        QVERIFY(window.tool().LogModel().LineCount() <= 1001);
    }
};

QTEST_MAIN(GarbageE2e)
#include "garbage_e2e.moc"

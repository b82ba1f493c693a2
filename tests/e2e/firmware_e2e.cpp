// A firmware update from the main window's menu against qmx5-sim speaking
// the boot loader: the image arrives whole, and the tool goes back to the
// user's line settings afterwards.
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include "app/programming/rom_dialog.h"
#include "qt/modal_answerer.h"
#include "qt/sim_process.h"
#include "app/shell/main_window.h"

class FirmwareE2e : public QObject {
    Q_OBJECT

private slots:
    void updateFromTheMenuDeliversTheImage()
    {
        QTemporaryDir dir;
        const QString image = dir.filePath("fw.S");
        const QString program = dir.filePath("ctl.Bin");
        const QString received = dir.filePath("received.S");
        // A 4 KiB image at the flash base, written by srec_cat.
        QProcess srec;
        srec.start("srec_cat", {"-generate", "0x08000000", "0x08001000", "-repeat-string", "QMX5 firmware ",
                                "-o", image, "-motorola"});
        QVERIFY(srec.waitForFinished(10000) && srec.exitCode() == 0);
        QFile bin(program);
        QVERIFY(bin.open(QIODevice::WriteOnly));
        for (int i = 0; i < 300; ++i)
            bin.putChar(static_cast<char>(QRandomGenerator::global()->bounded(256)));
        bin.close();

        SimProcess sim({"--boot-loader", "--save-image", received});
        QVERIFY(!sim.path.isEmpty());
        QFile ini(dir.filePath("QMX5.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(("[COMPORT]\r\nPortName=" + sim.path + "\r\nBaudRate=115200\r\n[FILE]\r\nBinPFile=" + program +
                   "\r\nRomFile_=" + image + "\r\n").toUtf8());
        ini.close();
        TfrmMain window(dir.filePath("QMX5"));
        QVERIFY(window.tool().Link().PortOpen);

        ModalAnswerer answerer;
        bool pressed = false;
        QStringList failure;
        QTimer press;
        QObject::connect(&press, &QTimer::timeout, [&] {
            auto* rom = qobject_cast<TfrmRom*>(QApplication::activeModalWidget());
            if (rom == nullptr)
                return;
            if (!pressed) {
                pressed = true;
                rom->btnExecute->click();
            } else if (rom->btnExecute->isEnabled()) {
                // It stopped without completing: keep what it said and close it.
                for (QLabel* panel : rom->sBarPanels)
                    failure << panel->text();
                rom->reject();
            }
        });
        press.start(20);
        window.sBarDblClick();
        window.mmQMX5update->trigger();
        QVERIFY(pressed);
        QVERIFY2(failure.isEmpty(), qPrintable(failure.join(" | ") + " " + answerer.texts.join(" | ")));
        QTRY_VERIFY_WITH_TIMEOUT(sim.Output().contains("image received"), 30000);
        QVERIFY(!answerer.texts.isEmpty());

        // The board's blocks also carry the 0xFF fill of whole blocks around
        // the data; the data range itself must be the file's.
        const QString cropped = dir.filePath("cropped.S");
        QProcess crop;
        crop.start("srec_cat", {received, "-crop", "0x08000000", "0x08001000", "-o", cropped, "-motorola"});
        QVERIFY(crop.waitForFinished(10000) && crop.exitCode() == 0);
        QProcess compare;
        compare.start("srec_cmp", {image, cropped});
        QVERIFY(compare.waitForFinished(10000));
        QVERIFY2(compare.exitCode() == 0, compare.readAllStandardError().constData());
        // The user's settings are back, with the receive path running.
        QCOMPARE(window.tool().CurrentSettings().Port.BaudRate, 115200);
        QVERIFY(window.tool().Link().PortOpen);
        QVERIFY(window.tool().Link().RecvThreadRunning);
    }
};

QTEST_MAIN(FirmwareE2e)
#include "firmware_e2e.moc"

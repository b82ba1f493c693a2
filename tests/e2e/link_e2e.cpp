// The tool's serial link against qmx5-sim over a pseudo-terminal, with the
// real QSerialPort adapter.
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "app/link/com_dialog.h"
#include "qt/modal_answerer.h"
#include "qt/sim_process.h"
#include "app/shell/main_window.h"

class LinkE2e : public QObject {
    Q_OBJECT

private slots:
    void startAsksVersionAndModeAndLogsTheVersionLine()
    {
        SimProcess sim;
        QVERIFY(!sim.path.isEmpty());
        QTemporaryDir dir;
        TfrmMain window(ProgramOnPort(dir, sim.path));
        QTRY_VERIFY(sim.Output().contains("< Version\n< Mode?\n"));
        QTRY_VERIFY(window.memoRecv->toPlainText().startsWith("Q-MX5 "));
        QVERIFY(window.tool().AckFlag());
        QCOMPARE(QString::fromStdString(window.StatusPanel(0)), sim.path);
        // "Trans Mode" is routed to the learning control, not the log.
        QVERIFY(!window.memoRecv->toPlainText().contains("Trans Mode"));
    }

    void sendBoxSendsTheTypedLine()
    {
        SimProcess sim;
        QTemporaryDir dir;
        TfrmMain window(ProgramOnPort(dir, sim.path));
        window.cmbSendText->setEditText("Tp:1111");
        QTest::mouseClick(window.btnSend, Qt::LeftButton);
        QTRY_VERIFY(sim.Output().contains("< Tp:1111\n"));
        QCOMPARE(window.cmbSendText->count(), 1);
    }

    void droppedLineIsReportedAsLostLink()
    {
        SimProcess sim;
        QTemporaryDir dir;
        TfrmMain window(ProgramOnPort(dir, sim.path));
        QTRY_VERIFY(window.memoRecv->toPlainText().startsWith("Q-MX5 "));
        ModalAnswerer answerer;
        sim.Drop();
        QTRY_COMPARE(answerer.texts.size(), 1);
        QCOMPARE(answerer.texts[0], sim.path + " が閉じられました。\n通信設定をやり直して下さい。");
        QCOMPARE(answerer.captions[0], QString("確認"));
        QVERIFY(window.memoRecv->toPlainText().contains(sim.path + " : Close"));
        QCOMPARE(QString::fromStdString(window.StatusPanel(0)), sim.path + ":OFF");
        QVERIFY(!window.tool().Link().PortOpen);
    }

    void deviceChangeReopensAnOpenPortSilently()
    {
        SimProcess sim;
        QTemporaryDir dir;
        TfrmMain window(ProgramOnPort(dir, sim.path));
        QTRY_VERIFY(window.memoRecv->toPlainText().startsWith("Q-MX5 "));
        ModalAnswerer answerer;
        window.OnDeviceChange();
        QVERIFY(window.tool().Link().PortOpen);
        window.cmbSendText->setEditText("Mode?");
        QTest::mouseClick(window.btnSend, Qt::LeftButton);
        QTRY_VERIFY(sim.Output().endsWith("< Mode?\n< Mode?\n"));
        QTest::qWait(100);
        QVERIFY(answerer.texts.isEmpty());
    }

    void cancelInTheDialogLeavesAnOpenLinkOpen()
    {
        SimProcess sim;
        QTemporaryDir dir;
        TfrmMain window(ProgramOnPort(dir, sim.path));
        QTRY_VERIFY(window.memoRecv->toPlainText().startsWith("Q-MX5 "));
        ModalAnswerer answerer;
        bool closedWhileOpen = false;
        AnswerNext<TfrmCom>([&](TfrmCom* dialog) {
            closedWhileOpen = !window.tool().Link().PortOpen;
            // Edits that Cancel throws away.
            dialog->cmbBps->setEditText("9600");
            QTest::mouseClick(dialog->btnEsc, Qt::LeftButton);
        });
        window.RunComDialog([] { return std::vector<std::string>(); });
        QVERIFY(closedWhileOpen);
        const auto& rs = window.tool().CurrentSettings().Port;
        QVERIFY(window.tool().Link().PortOpen);
        QCOMPARE(rs.BaudRate, 57600);
        QCOMPARE(QString::fromStdString(window.StatusPanel(0)), sim.path);
        window.cmbSendText->setEditText("Tp:1111");
        QTest::mouseClick(window.btnSend, Qt::LeftButton);
        QTRY_VERIFY(sim.Output().contains("< Tp:1111\n"));
        QVERIFY(answerer.texts.isEmpty());
    }

    void portSearchTriesTheConfiguredPortFirst()
    {
        // The simulator's pseudo-terminal is not among the ports the system
        // lists; it is the configured port.
        SimProcess sim;
        QTemporaryDir dir;
        TfrmMain window(ProgramOnPort(dir, sim.path));
        QTRY_VERIFY(window.memoRecv->toPlainText().startsWith("Q-MX5 "));
        const std::vector<std::string> listed = {dir.filePath("missing").toStdString()};
        ModalAnswerer answerer(QMessageBox::Yes);
        AnswerNext<TfrmCom>([&](TfrmCom* dialog) {
            QTest::mouseClick(dialog->btnPort, Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(!dialog->Searching(), 5000);
            QTRY_COMPARE(answerer.texts.size(), 2);
            QTest::mouseClick(dialog->btnOk, Qt::LeftButton);
        });
        window.RunComDialog([&] { return listed; });
        QCOMPARE(answerer.texts.value(1), "A connection has been found on " + sim.path);
        QCOMPARE(QString::fromStdString(window.tool().CurrentSettings().Port.PortName), sim.path);
        QVERIFY(window.tool().Link().PortOpen);
    }

    void portSearchFindsTheSimulator()
    {
        SimProcess sim;
        QTemporaryDir dir;
        TfrmMain window(ProgramOnPort(dir, "/nonexistent/port"));
        const auto& rs = window.tool().CurrentSettings().Port;
        const std::vector<std::string> candidates = {dir.filePath("missing").toStdString(), sim.path.toStdString()};
        ModalAnswerer answerer(QMessageBox::Yes);
        bool searched = false;
        QString portShown;
        bool openAfterSearch = true;
        AnswerNext<TfrmCom>([&](TfrmCom* dialog) {
            dialog->btnPortClick();
            QTRY_VERIFY_WITH_TIMEOUT(!dialog->Searching(), 5000);
            QTRY_COMPARE(answerer.texts.size(), 2);
            searched = true;
            portShown = dialog->cmbPort->currentText();
            openAfterSearch = window.tool().Link().PortOpen;
            dialog->reject();
        });
        window.RunComDialog([&] { return candidates; });
        QVERIFY(searched);
        QCOMPARE(answerer.texts[0], QString("Connect the USB to Serial Cable"));
        QCOMPARE(answerer.texts[1], "A connection has been found on " + sim.path);
        QCOMPARE(answerer.captions[1], QString("Completed"));
        QCOMPARE(QString::fromStdString(rs.PortName), sim.path);
        QCOMPARE(portShown, sim.path);
        QVERIFY(!openAfterSearch);
        QTRY_VERIFY(sim.Output().contains("< V\n"));
    }
};

QTEST_MAIN(LinkE2e)
#include "link_e2e.moc"

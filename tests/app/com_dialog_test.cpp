// The communication settings dialog and the notice dialog.
#include <QTemporaryDir>
#include <QTest>

#include "app/link/com_dialog.h"
#include "qt/modal_answerer.h"
#include "app/shell/main_window.h"
#include "app/shell/notice_dialog.h"

class ComDialogTest : public QObject {
    Q_OBJECT

    static QString ProgramIn(const QTemporaryDir& dir)
    {
        QFile ini(dir.filePath("QMX5.ini"));
        if (ini.open(QIODevice::WriteOnly))
            ini.write("[COMPORT]\r\nPortName=/nonexistent/a\r\nBaudRate=19200\r\nSendDlmt=crlf\r\n");
        return dir.filePath("QMX5");
    }

    // The main window with its settings, and the dialog over its link.
    struct Setup {
        QTemporaryDir dir;
        TfrmMain window{ProgramIn(dir)};
        TfrmCom dialog{window.tool(), window, [] { return std::vector<std::string>(); }};
    };

private slots:
    void showsTheRecordAndUnknownDelimiterNamesAsNone()
    {
        Setup setup;
        TfrmCom& dialog = setup.dialog;
        QCOMPARE(dialog.windowTitle(), QString("通信ﾊﾟﾗﾒｰﾀ設定"));
        QCOMPARE(dialog.cmbPort->currentText(), QString("/nonexistent/a"));
        QCOMPARE(dialog.cmbBps->currentText(), QString("19200"));
        QCOMPARE(dialog.cmbSendDlmt->currentText(), QString("無し"));
        QCOMPARE(dialog.cmbRecvDlmt->currentText(), QString("CRLF"));
        QCOMPARE(dialog.edtRecvTout->text(), QString("100"));
        QVERIFY(setup.window.tool().ReportsPortErrors());
    }

    void applyWithAMissingPortRestoresTheOldValues()
    {
        Setup setup;
        const auto& rs = setup.window.tool().CurrentSettings().Port;
        TfrmCom& dialog = setup.dialog;
        dialog.cmbPort->setEditText("/nonexistent/b");
        dialog.cmbBps->setEditText("9600");
        dialog.cmbRecvDlmt->setCurrentIndex(2);
        dialog.edtRecvTout->setText("");
        ModalAnswerer answerer;
        dialog.btnOkClick();
        QCOMPARE(answerer.texts, QStringList({"Can't Open /nonexistent/b   "}));
        QCOMPARE(answerer.captions, QStringList({"Warning"}));
        QCOMPARE(QString::fromStdString(rs.PortName), QString("/nonexistent/a"));
        QCOMPARE(rs.BaudRate, 19200);
        QCOMPARE(rs.RecvDlmt, std::string("CRLF"));
        QCOMPARE(dialog.cmbPort->currentText(), QString("/nonexistent/a"));
        QCOMPARE(dialog.cmbBps->currentText(), QString("19200"));
        QCOMPARE(dialog.result(), 0);
    }

    void badNumberStopsTheApplyAtItsField()
    {
        Setup setup;
        const auto& rs = setup.window.tool().CurrentSettings().Port;
        TfrmCom& dialog = setup.dialog;
        dialog.cmbPort->setEditText("/nonexistent/c");
        dialog.cmbBps->setEditText("fast");
        ModalAnswerer answerer;
        dialog.btnOkClick();
        QCOMPARE(answerer.texts.size(), 1);
        QCOMPARE(answerer.texts[0], QString("'fast' は有効な整数ではありません。"));
        QCOMPARE(answerer.captions[0], QString("エラー"));
        QCOMPARE(QString::fromStdString(rs.PortName), QString("/nonexistent/c"));  // taken before the bad field
        QCOMPARE(rs.BaudRate, 19200);
        QVERIFY(!setup.window.tool().Link().PortOpen);
    }

    void portBoxOffersPathsWideEnoughAndTakesThePathOfAnEntry()
    {
        Setup setup;
        TfrmCom& dialog = setup.dialog;
        QStringList items;
        for (int i = 0; i < dialog.cmbPort->count(); ++i)
            items << dialog.cmbPort->itemText(i);
        QVERIFY2(items.contains("/nonexistent/a"), qPrintable(items.join(", ")));  // the port set
        QVERIFY2(!items.contains("COM1"), qPrintable(items.join(", ")));
        for (const QString& item : items)
            QVERIFY2(item.startsWith('/'), qPrintable(item));
        const int pathWidth = dialog.cmbPort->fontMetrics().horizontalAdvance("/dev/serial/by-id/usb-XXXX_YYYY-if00");
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY2(dialog.cmbPort->lineEdit()->width() >= pathWidth,
                 qPrintable(QString("%1 < %2").arg(dialog.cmbPort->lineEdit()->width()).arg(pathWidth)));
        // An entry "path — description" sets the path alone.
        dialog.cmbPort->setEditText("/nonexistent/d — Q-MX5");
        ModalAnswerer answerer;
        dialog.btnOkClick();
        QCOMPARE(answerer.texts, QStringList({"Can't Open /nonexistent/d   "}));
    }

    void noticeStartsUntickedAndReportsTheTickHoweverItCloses()
    {
        TfrmMsgBox notice;
        QTimer::singleShot(50, [&] {
            notice.ckDispOff->setChecked(true);
            notice.btnOk->click();
        });
        QVERIFY(notice.Show("確認", "学習完了しました。\nリモコンのボタンを離して下さい。"));
        QCOMPARE(notice.windowTitle(), QString("確認"));
        QCOMPARE(notice.lblMsg->text(), QString("学習完了しました。\nリモコンのボタンを離して下さい。"));
        bool tickedAtShow = true;
        QTimer::singleShot(50, [&] {
            tickedAtShow = notice.ckDispOff->isChecked();
            notice.ckDispOff->setChecked(true);
            notice.reject();  // the window's close box
        });
        QVERIFY(notice.Show("確認", "x"));
        QVERIFY(!tickedAtShow);
    }
};

QTEST_MAIN(ComDialogTest)
#include "com_dialog_test.moc"

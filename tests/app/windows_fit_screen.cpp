// Every window of the tool opens on the screen and fits it, whatever the
// screen: run here on the test platform's screen, and under Xvfb at
// 1024x576 and 800x600 by hand (QT_QPA_PLATFORM=xcb).
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include "app/link/com_dialog.h"
#include "app/programming/read_back_window.h"
#include "app/programming/table_write_dialog.h"
#include "app/programming/wave_edit_dialog.h"
#include "qt/modal_answerer.h"
#include "qt/sim_process.h"
#include "app/shell/main_window.h"
#include "app/shell/notice_dialog.h"
#include "app/table/wave_data_window.h"

namespace {

QString Text(const QRect& r)
{
    return QString("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The window, frame and title bar included, lies on its screen's free area.
// Without a window manager (the test platforms) there is no frame: the
// window must still leave room for a title bar and borders.
bool OnScreen(const QWidget* window, QString& why)
{
    const QRect area = window->screen()->availableGeometry();
    const QRect frame = window->frameGeometry();
    why = QString("%1 %2 on %3").arg(window->windowTitle(), Text(frame), Text(area));
    const bool roomForAFrame = frame != window->geometry()
                               || (frame.width() + 4 <= area.width() && frame.height() + 24 <= area.height());
    return area.contains(frame) && roomForAFrame;
}

}  // namespace

class WindowsFitScreen : public QObject {
    Q_OBJECT

private slots:
    void everyWindowOpensOnTheScreen()
    {
        QTemporaryDir dir;
        TfrmMain window(ProgramOnPort(dir, "/nonexistent/port"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QString why;
        QVERIFY2(OnScreen(&window, why), qPrintable(why));

        // The waveform editor with the longest code, opened from a row low on
        // the screen, is named and lies on the screen.
        qmx5::CodeRecord record;
        record.Carrier = 380;
        record.DataSize = qmx5::kRecordData;
        window.tool().StoreRecord(1, record);
        window.tool().MoveCursor(1, 1);
        TfrmWaveEdit* editor = window.frmWaveEdit();
        const QRect area = window.screen()->availableGeometry();
        editor->ppWaveEditClick(area.bottomRight() - QPoint(40, 40));
        QVERIFY(QTest::qWaitForWindowExposed(editor));
        QCOMPARE(editor->windowTitle(), QString("波形情報の編集"));
        QVERIFY2(OnScreen(editor, why), qPrintable(why));
        editor->hide();

        TfrmWave* data = window.frmWave();
        window.btnWaveData->click();
        QVERIFY(QTest::qWaitForWindowExposed(data));
        QVERIFY2(OnScreen(data, why), qPrintable(why));
        data->hide();

        window.frmReadBack()->ShowReplies({"Twl:001", "Tm:NEC"});
        QVERIFY(QTest::qWaitForWindowExposed(window.frmReadBack()));
        QVERIFY2(OnScreen(window.frmReadBack(), why), qPrintable(why));
        window.frmReadBack()->hide();

        // The modal ones: the table write dialog, the communication settings
        // and the learning notice, each looked at while it shows.
        QStringList faults;
        const auto look = [&faults](QWidget* shown) {
            QString reason;
            if (!OnScreen(shown, reason))
                faults << reason;
        };
        ModalAnswerer boxes;
        AnswerNext<TfrmTws>([&](TfrmTws* tws) {
            look(tws);
            tws->reject();
        });
        window.frmTws()->Open();
        AnswerNext<TfrmCom>([&](TfrmCom* com) {
            look(com);
            com->reject();
        });
        window.RunComDialog([] { return std::vector<std::string>(); });
        AnswerNext<TfrmMsgBox>([&](TfrmMsgBox* notice) {
            look(notice);
            notice->btnOk->click();
        });
        window.ShowNotice("確認", "学習完了しました。\nリモコンのボタンを離して下さい。");
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join("\n")));
    }
};

QTEST_MAIN(WindowsFitScreen)
#include "windows_fit_screen.moc"

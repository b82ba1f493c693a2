// The main window's frame: caption, sizes, expert mode, the control-panel
// stages, the File menu, and saving the settings at close.
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <map>

#include "learning/transcript.h"
#include "qt/modal_answerer.h"
#include "app/link/com_dialog.h"
#include "app/shell/main_window.h"
#include "qt/full_controls.h"
#include "app/table/code_render_dialog.h"
#include "app/table/wave_data_window.h"
#include "app/table/wave_view.h"

// Drives a whole TfrmMain through its widgets and through the tool object behind it, then checks
// what the user would see: captions, status panels, visible controls, boxes and saved files. Each
// case builds its own temporary folder and window, so no settings or table contents pass from one
// to the next. Most windows start from ProgramIn, whose settings name a port that is not there,
// and device input is imitated by handing text lines to HandleLine. Whatever answers a modal box
// has to be in place before the call that opens it, because that call returns only once the box is
// closed.
class MainWindowTest : public QObject {
    Q_OBJECT

    static QString ProgramIn(const QTemporaryDir& dir)
    {
        // The settings file sits beside the program and takes its path plus ".ini", so the path
        // returned below leads the window to this file although no program file is created.
        QFile ini(dir.filePath("QMX5.ini"));
        // The file holds only these two keys, so every other setting a test reads back is a
        // default. QFile closes and flushes it on return, before the caller builds a window on it.
        if (ini.open(QIODevice::WriteOnly))
            ini.write("[COMPORT]\r\nPortName=/nonexistent/port\r\n[WAVE]\r\nL_Time__=300000\r\n");
        return dir.filePath("QMX5");
    }

    static void DoubleClick(QWidget* widget)
    {
        QTest::mouseDClick(widget, Qt::LeftButton, {}, QPoint(5, 5));
    }

private slots:
    void captionCarriesTheProgramFileDate()
    {
        QTemporaryDir dir;
        const QString program = ProgramIn(dir);
        QFile file(program);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // setFileTime works only on an open file, hence the close afterwards. Only the date
        // reaches the caption, with the month padded: 2014, 5, 14 becomes 20140514 and the hour is
        // dropped.
        QVERIFY(file.setFileTime(QDateTime(QDate(2014, 5, 14), QTime(10, 0)), QFileDevice::FileModificationTime));
        file.close();
        QCOMPARE(MainCaption(program), QString("Q-MX5 Tool  [ Ver.20140514 ]"));
        // With no file to take a date from, the whole bracketed part is left out, not shown empty.
        QCOMPARE(MainCaption(dir.filePath("missing")), QString("Q-MX5 Tool"));
        TfrmMain window(program);
        QCOMPARE(window.windowTitle(), QString("Q-MX5 Tool  [ Ver.20140514 ]"));
    }

    void startStateWithThePortMissing()
    {
        QTemporaryDir dir;
        TfrmMain window(ProgramIn(dir));
        QCOMPARE(QString::fromStdString(window.StatusPanel(0)), QString("/nonexistent/port:OFF"));
        // The file holds 300000 and the field shows a thousandth of it, 300.
        QCOMPARE(window.edtLtime->text(), QString("300"));
        // H_Range_ is not in the written file, so 20 is the default. The timing lists below show
        // their defaults in the same way.
        QCOMPARE(window.edtHrange->text(), QString("20"));
        QCOMPARE(window.pnlAnalyze->text(), QString("学習 Off"));
        QCOMPARE(window.cmbTs->currentText(), QString("250"));
        QCOMPARE(window.cmbTw->currentText(), QString("1480"));
        QCOMPARE(window.cmbBt->currentText(), QString("54"));
        QCOMPARE(window.cmbSBit->currentText(), QString("3"));
        QVERIFY(window.ckCursor->isChecked());
        QVERIFY(window.ckARM->isChecked());
        QVERIFY(window.minimumWidth() == 500 && window.minimumHeight() == 400);
        // The table counts rows and columns from 1, so 1 and 1 is the first cell.
        QCOMPARE(window.tool().Table().Row(), 1);
        QCOMPARE(window.tool().Table().Col(), 1);
    }

    // The decoder lists show with a decoder mode at the full stage; a value
    // typed into Ts and taken with Enter steers the decoder and joins the
    // list, once.
    void aValueTypedIntoTheTimingListJoinsIt()
    {
        QTemporaryDir dir;
        TfrmMain window(ProgramIn(dir));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        ShowFullControls(window);
        // ShowFullControls alone is not enough: the timing lists also need a decoder mode, which
        // this click turns on.
        window.ckPhilips->click();
        QVERIFY(window.cmbTs->isVisible());
        // A combo box has a line edit only while it is editable; the key events below would
        // otherwise go to a null widget.
        QVERIFY(window.cmbTs->lineEdit() != nullptr);

        window.cmbTs->setFocus();
        // Ctrl+A selects the present text, so that the typed digits replace it and are not added
        // to it.
        QTest::keyClick(window.cmbTs->lineEdit(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(window.cmbTs->lineEdit(), "275");
        // The decoder has the new value while it is still being typed; Enter is needed only to put
        // it into the list.
        QCOMPARE(window.tool().Decoders().Ts, std::string("275"));
        QTest::keyClick(window.cmbTs->lineEdit(), Qt::Key_Return);
        // The list starts with three entries, so the new one makes four and stands at index 3.
        QCOMPARE(window.cmbTs->count(), 4);
        QCOMPARE(window.cmbTs->itemText(3), QString("275"));
        QCOMPARE(window.tool().DecoderComboItems().Ts.back(), std::string("275"));
        // A second Enter on the same text must not add a duplicate, so the count stays at four.
        QTest::keyClick(window.cmbTs->lineEdit(), Qt::Key_Return);
        QCOMPARE(window.cmbTs->count(), 4);
        // Leaving the mode and coming back keeps what was typed.
        window.ckPhilips->click();
        QVERIFY(!window.cmbTs->isVisible());
        window.ckPhilips->click();
        QCOMPARE(window.cmbTs->currentText(), QString("275"));
    }

    void aFirstStartTakesAPresentSerialDeviceOrAsksForOne()
    {
        // No settings file at all: a first start.
        QTemporaryDir dir;
        TfrmMain window(dir.filePath("QMX5"));
        const std::string port = window.tool().CurrentSettings().Port.PortName;
        QVERIFY(port != "COM1");
        // The expected port is asked for on the machine running the test, so the outcome depends
        // on its devices. Both branches below are valid results.
        QCOMPARE(port, FirstStartPort());
        if (port.empty()) {
            QCOMPARE(QString::fromStdString(window.StatusPanel(0)), QString("ポート未設定"));
            QVERIFY(window.memoRecv->toPlainText().contains("「通信の設定」でポートを選んで下さい"));
        } else {
            // Only the start of the panel is compared, since the state shown after the port name
            // depends on the device found.
            QVERIFY(QString::fromStdString(window.StatusPanel(0)).startsWith(QString::fromStdString(port)));
        }
    }

    void expertModeAndTheStageCycle()
    {
        QTemporaryDir dir;
        TfrmMain window(ProgramIn(dir));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Double clicks on the control panel do nothing outside expert mode.
        DoubleClick(window.pnlCont);
        QCOMPARE(window.tool().Stage(), qmx5::ControlStage::Basic);

        // A double click on the status bar switches expert mode on, and the next one switches it
        // off. Panel 2 shows "*" while it is on.
        DoubleClick(window.sBar);
        QVERIFY(window.tool().ExpertMode());
        QCOMPARE(QString::fromStdString(window.StatusPanel(2)), QString("*"));

        DoubleClick(window.pnlCont);
        // In expert mode each double click moves one stage on: Basic, Ranges, Full, then Basic
        // again. The panel is 30 high at Basic and 60 at Ranges.
        QCOMPARE(window.tool().Stage(), qmx5::ControlStage::Ranges);
        QCOMPARE(window.pnlCont->height(), 60);
        QVERIFY(window.edtHrange->isVisible());
        QVERIFY(!window.ckEiritsu->isVisible());
        DoubleClick(window.pnlCont);
        QCOMPARE(window.tool().Stage(), qmx5::ControlStage::Full);
        QVERIFY(window.btnTableLoad->isVisible() && window.ckEiritsu->isVisible() && window.ckSerial->isVisible());
        DoubleClick(window.pnlCont);
        QCOMPARE(window.tool().Stage(), qmx5::ControlStage::Basic);
        QCOMPARE(window.pnlCont->height(), 30);
        QVERIFY(!window.edtHrange->isVisible() && !window.btnTableLoad->isVisible());

        // Leaving expert mode while Full returns to Basic at once.
        DoubleClick(window.pnlCont);
        // Two double clicks are needed here, Basic to Ranges and Ranges to Full.
        DoubleClick(window.pnlCont);
        QCOMPARE(window.tool().Stage(), qmx5::ControlStage::Full);
        DoubleClick(window.sBar);
        QVERIFY(!window.tool().ExpertMode());
        QCOMPARE(QString::fromStdString(window.StatusPanel(2)), QString());
        QCOMPARE(window.tool().Stage(), qmx5::ControlStage::Basic);
        QVERIFY(!window.ckPhilips->isVisible());
    }

    void updateItemListedOnlyInExpertMode()
    {
        QTemporaryDir dir;
        TfrmMain window(ProgramIn(dir));
        // The handler is called directly, without opening the menu. It is run again after each
        // change of expert mode, before the item's visibility is read.
        window.mmFileClick();
        QVERIFY(!window.mmQMX5update->isVisible());
        window.sBarDblClick();
        window.mmFileClick();
        QVERIFY(window.mmQMX5update->isVisible());
        window.sBarDblClick();
        window.mmFileClick();
        QVERIFY(!window.mmQMX5update->isVisible());
        QStringList captions;
        // actions() also returns hidden actions, so the update item is in the expected list
        // although it was just found invisible. The empty texts are the separators.
        for (QAction* action : window.fileMenu()->actions())
            captions << action->text();
        QCOMPARE(captions, QStringList({"新規作成 (&New)", "ﾌｧｲﾙを開く (&Open)", "ﾌｧｲﾙに保存 (&Save)", "",
                                        "インポート(&I)...", "エクスポート(&E)...", "選択行をエクスポート...",
                                        "コード生成...", "",
                                        "Q-MX5の更新(&Update)", "", "通信の設定 (&Com)", "", "終了 (&Quit)"}));
    }

    void shrinkingStopsAtTheMinimumSize()
    {
        QTemporaryDir dir;
        TfrmMain window(ProgramIn(dir));
        window.show();
        window.resize(300, 200);
        // The request of 300x200 is below the 500x400 minimum in both directions. The check is
        // retried because a window system may apply a resize later.
        QTRY_VERIFY(window.width() >= 500 && window.height() >= 400);
    }

    void altFThenQClosesAndSavesTheRanges()
    {
        QTemporaryDir dir;
        // The window lives on the heap because WA_DeleteOnClose deletes it when it closes; an
        // object on the stack would be destroyed twice.
        auto* window = new TfrmMain(ProgramIn(dir));
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // "x" is no number, so the save must write the default 20 for it, while the valid 33 in
        // the other field is written as typed.
        window->edtHrange->setText("x");
        window->edtWrange->setText("33");
        // The QPointer turns null when the window is destroyed. After that the raw pointer dangles
        // and must not be used.
        QPointer<TfrmMain> alive(window);
        QTest::keyClick(window, Qt::Key_F, Qt::AltModifier);
        // The menu has to be open before Q is sent to it, as the key goes to the menu and not to
        // the window.
        QTRY_VERIFY(window->fileMenu()->isVisible());
        QTest::keyClick(window->fileMenu(), Qt::Key_Q);
        QTRY_VERIFY(alive.isNull());
        // The settings are written during the close, so the file is read only after the window is
        // gone. Opening it without the Text flag keeps the "\r\n" that the checks look for.
        QFile ini(dir.filePath("QMX5.ini"));
        QVERIFY(ini.open(QIODevice::ReadOnly));
        const QByteArray text = ini.readAll();
        QVERIFY(text.contains("H_Range_=20\r\n"));
        QVERIFY(text.contains("W_Range_=33\r\n"));
        QVERIFY(text.contains("L_Time__=300000\r\n"));
    }

    // A range text that is no number stays as typed; the tip names the value
    // the capture used, and the save keeps the default.
    void aBadRangeTextIsKeptAsTyped()
    {
        QTemporaryDir dir;
        auto* window = new TfrmMain(ProgramIn(dir));
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        window->edtHrange->selectAll();
        QTest::keyClicks(window->edtHrange, "abc");
        // A received capture line makes the tool use the range fields, and that is when the tip
        // gets the value used in place of "abc".
        window->tool().HandleLine("[000],00560,001120");
        QCOMPARE(window->edtHrange->text(), QString("abc"));
        // Two fallbacks are at work: the capture falls back to 10, while the save at close writes
        // 20.
        QVERIFY2(window->edtHrange->toolTip().endsWith("使用した値: 10"), qPrintable(window->edtHrange->toolTip()));
        // The other field holds a valid number, so its tip names no substitute.
        QVERIFY(!window->edtWrange->toolTip().contains("使用した値"));
        QPointer<TfrmMain> alive(window);
        window->close();
        QTRY_VERIFY(alive.isNull());
        QFile ini(dir.filePath("QMX5.ini"));
        QVERIFY(ini.open(QIODevice::ReadOnly));
        QVERIFY(ini.readAll().contains("H_Range_=20\r\n"));
    }

    void failedSaveShowsNgAndThePath()
    {
        QTemporaryDir dir;
        // The folder "gone" is never created, so the settings file cannot be written there.
        const QString program = dir.filePath("gone/QMX5");
        TfrmMain window(program);
        ModalAnswerer leave(QMessageBox::No);
        // Answering No still lets the close go through, so close() returns true although nothing
        // was saved.
        QVERIFY(window.close());
        QCOMPARE(QString::fromStdString(window.StatusPanel(3)), "NG ... " + dir.filePath("gone/QMX5.ini"));
        // Told in a box too, which offers another try; No leaves without it.
        QCOMPARE(leave.texts.size(), 1);
        QVERIFY(leave.texts[0].contains(dir.filePath("gone/QMX5.ini")));
    }

    void aFailedSettingsSaveAtCloseCanBeRetried()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath("gone");
        const QString ini = folder + "/QMX5.ini";
        TfrmMain window(folder + "/QMX5");
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The user makes room (here: the folder) and tries again.
        QStringList texts;
        QTimer answer;
        // The answer has to do work before it presses a button, so a timer is used here. It keeps
        // firing while close() waits, because a modal box runs its own event loop.
        connect(&answer, &QTimer::timeout, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // Ticks that come before the box is open find no message box and leave the work to a
            // later tick.
            if (box == nullptr)
                return;
            texts << box->text();
            // The folder must exist before Yes is clicked, since the click starts the next try.
            // With the folder still missing, that try would fail too.
            QDir().mkpath(folder);
            box->button(QMessageBox::Yes)->click();
        });
        answer.start(20);
        QVERIFY(window.close());
        // Exactly one box means that the first retry succeeded.
        QCOMPARE(texts.size(), 1);
        QVERIFY2(texts[0].contains(ini), qPrintable(texts[0]));
        QVERIFY(QFile::exists(ini));
    }

    void leavingWithoutTheSettingsEndsTheRun()
    {
        QTemporaryDir dir;
        TfrmMain window(dir.filePath("gone/QMX5"));
        window.show();
        // The spy has to be connected before the close, or it would miss the signal.
        QSignalSpy closed(&window, &TfrmMain::closed);
        ModalAnswerer leave(QMessageBox::No);
        QVERIFY(window.close());
        QCOMPARE(leave.texts.size(), 1);
        // The closed signal comes once even though the settings were not saved, so whoever waits
        // for it is still released.
        QCOMPARE(closed.count(), 1);
        QVERIFY(!QFile::exists(dir.filePath("gone/QMX5.ini")));
    }

    void closingWithUnsavedLearningAsksFirst()
    {
        QTemporaryDir dir;
        TfrmMain window(ProgramIn(dir));
        window.show();
        // EnterCell takes the column first, then the row. This one entry is enough to make the
        // table count as changed.
        window.tool().EnterCell(qmx5::ColCarry, 1, "38.0kHz");
        {
            // The inner scope removes the Cancel answerer before the No answerer is made, so that
            // the two never wait for boxes at the same time.
            ModalAnswerer cancel(QMessageBox::Cancel);
            QVERIFY(!window.close());
            QVERIFY(window.isVisible());
            QCOMPARE(cancel.texts.size(), 1);
            QVERIFY(cancel.texts[0].contains("保存"));
        }
        ModalAnswerer discard(QMessageBox::No);
        QVERIFY(window.close());
        // One box only: the table question. The settings folder exists here, so their save raises
        // no second one.
        QCOMPARE(discard.texts.size(), 1);
    }

    // Each row operation of the pop-up menu is an edit closing must not lose.
    void popupRowOperationsLeaveTheTableToBeSaved()
    {
        // Each operation gets a fresh window, so a change flag left by one cannot hide that
        // another fails to set it.
        for (const char* item : {"ppPaste", "ppInsert", "ppDelete"}) {
            QTemporaryDir dir;
            TfrmMain window(ProgramIn(dir));
            window.show();
            window.tool().EnterCell(qmx5::ColCarry, 1, "38.0kHz");
            window.tool().EnterCell(qmx5::ColCarry, 2, "40.0kHz");
            // The two entries have set the change flag already. Saving clears it, so a flag seen
            // after the operation can come only from what follows the save.
            QVERIFY(window.SaveTable(dir.filePath("t.csv"), 2));
            QCOMPARE(QString::fromStdString(window.StatusPanel(1)), QString());
            window.tool().MoveToRow(1);
            // Row 1 is copied first to give the paste something to put into row 2, where the
            // operation is then triggered.
            window.ppCopy->trigger();
            window.tool().MoveToRow(2);
            {
                ModalAnswerer yes(QMessageBox::Yes);  // the Delete question
                const std::map<std::string, QAction*> actions{
                    {"ppPaste", window.ppPaste}, {"ppInsert", window.ppInsert}, {"ppDelete", window.ppDelete}};
                actions.at(item)->trigger();
            }
            QCOMPARE(QString::fromStdString(window.StatusPanel(1)), QString("変更"));
            ModalAnswerer discard(QMessageBox::No);
            QVERIFY(window.close());
            QCOMPARE(discard.texts.size(), 1);
        }
    }

    // "変更" shows the flag: clearing the lanes (as learning does when it
    // starts) leaves it, a save takes it away.
    void theChangeIndicatorFollowsTheFlag()
    {
        QTemporaryDir dir;
        TfrmMain window(ProgramIn(dir));
        window.show();
        window.tool().EnterCell(qmx5::ColComments, 3, "TV");
        QCOMPARE(QString::fromStdString(window.StatusPanel(1)), QString("変更"));
        window.btnWaveClear->click();
        window.ClearWaveLanes(qmx5::kLane0);
        QCOMPARE(QString::fromStdString(window.StatusPanel(1)), QString("変更"));
        QVERIFY(window.SaveTable(dir.filePath("t.csv"), 2));
        QCOMPARE(QString::fromStdString(window.StatusPanel(1)), QString());
    }

    void codeCheckMismatchIsSeenWithoutASoundDevice()
    {
        QTemporaryDir dir;
        TfrmMain window(ProgramIn(dir));
        window.show();
        qmx5::Tool& tool = window.tool();
        tool.EnterCell(qmx5::ColCarry, 1, "38.0kHz");
        tool.EnterCell(qmx5::ColResult, 1, "Tm:NEC-32A  d:10EF 15EA");
        // The box is clicked, not set in the tool, so the next line also proves that the click
        // reaches the tool's controls.
        window.ckCodeCheck->click();
        QVERIFY(tool.Controls().ckCodeCheck);
        QVERIFY(!window.pnlSound->isVisible());
        // A Sony code is checked against row 1's NEC code. This machine has
        // no audio output: the chord is shown instead.
        const qmx5::Transcript sony =
            qmx5::LoadTranscript(QMX5_SOURCE_DIR "/data/transcripts/sony12_three_frames.txt");
        tool.HandleLine("Analyze Mode");
        // at(0) throws if the transcript holds no capture, so an empty file cannot pass as a
        // silent match.
        for (const std::string& line : sony.Captures.at(0).Lines)
            tool.HandleLine(line);
        QVERIFY(tool.Controls().CodeCheckRetry);
        QVERIFY(window.pnlSound->isVisible());
        QCOMPARE(window.pnlSound->text(), QString("♪ 不一致"));
        // The label goes away by itself. The 5000 ms are only the longest wait, not how long it is
        // shown.
        QTRY_VERIFY_WITH_TIMEOUT(!window.pnlSound->isVisible(), 5000);
    }

    // The wave data window and the lanes draw the tool's state as the main
    // window passes its notices on: a learned capture's pulses and protocol,
    // a marker placed with the mouse.
    void theWaveWindowsFollowTheTool()
    {
        QTemporaryDir dir;
        TfrmMain window(ProgramIn(dir));
        window.show();
        TfrmWave* data = window.frmWave();
        data->btnWaveDataClick();
        qmx5::Tool& tool = window.tool();
        QAbstractItemModel* model = data->sGridWave()->model();
        // The spy is made before the capture is fed in, as it records only the changes announced
        // after that.
        QSignalSpy announced(model, &QAbstractItemModel::dataChanged);
        const qmx5::Transcript sony =
            qmx5::LoadTranscript(QMX5_SOURCE_DIR "/data/transcripts/sony12_three_frames.txt");
        tool.HandleLine("Analyze Mode");
        for (const std::string& line : sony.Captures.at(0).Lines)
            tool.HandleLine(line);
        const int last = tool.Wave().Slots[0].LastIndex;
        // Guards the checks below: with no pulses learned, they would compare cells that say
        // nothing about the capture.
        QVERIFY(last > 10);
        QTRY_VERIFY(!announced.isEmpty());  // the changed cells reached the view
        // The tool's grid counts its rows one higher than the Qt model, while the columns agree.
        // Model row `last` is therefore grid row last + 1, and model cell (1, 3) further down is
        // grid row 2, column 3.
        const QString width = QString::fromStdString(tool.WaveGrid().Cell(2, last + 1)).trimmed();
        QVERIFY(!width.isEmpty());
        QTRY_COMPARE(model->index(last, 2).data().toString(), width);
        // The view's cursor follows the capture to its last pulse.
        QTRY_COMPARE(data->sGridWave()->currentIndex(), model->index(last, 1));
        QVERIFY(!tool.WaveGrid().Protocol(0).empty());
        QVERIFY2(!data->lblProtocol()->text().startsWith("Slot0: 未解析"), qPrintable(data->lblProtocol()->text()));
        // A click on a " Pno" cell selects it in the tool's grid.
        data->sGridWave()->setCurrentIndex(model->index(1, 3));
        QCOMPARE(tool.WaveGrid().Col(), 3);
        QCOMPARE(tool.WaveGrid().Row(), 2);
        QCOMPARE(data->pnlPno()->text(), QString::fromStdString(tool.WaveGrid().Cell(3, 2)));

        WaveView* lanes = window.waveView();
        // The pixel is read before the marker is placed, because the check below compares against
        // its old colour.
        const QRgb before = lanes->Pixel(30, 60);
        // The image starts ImageLeft() pixels into the widget, so this offset is added to land on
        // image column 30, the value the marker then holds.
        QTest::mousePress(lanes, Qt::RightButton, {}, QPoint(lanes->ImageLeft() + 30, 30));
        QCOMPARE(tool.Markers().StartMarker(), 30);
        // The marker is drawn by XOR with yellow, the mask keeping the alpha byte out of it. A
        // white pixel, ffffff, would turn into 0000ff, blue.
        QCOMPARE(lanes->Pixel(30, 60), before ^ (qRgb(255, 255, 0) & 0x00ffffff));
        window.btnWaveClear->click();
        // A start marker of -1 means that none is placed; clearing the lanes removes the marker
        // with the waves.
        QCOMPARE(tool.Markers().StartMarker(), -1);
        // Setting the alpha byte makes the comparison depend on the colour alone.
        QCOMPARE(lanes->Pixel(30, 60) | 0xff000000, qRgb(255, 255, 255));
        data->CloseClick();
    }

    void importAndExportFollowSaveInTheFileMenu()
    {
        QTemporaryDir dir;
        TfrmMain window(ProgramIn(dir));
        QStringList names;
        for (QAction* action : window.fileMenu()->actions())
            names << (action->isSeparator() ? QString("-") : action->objectName());
        const int save = names.indexOf("mmFileSave");
        // indexOf gives -1 for a missing name, and the slice below would then start at entry 0 and
        // fail without showing why.
        QVERIFY(save >= 0);
        QCOMPARE(names.mid(save + 1, 6),
                 (QStringList{"-", "mmImport", "mmExport", "mmExportSelection", "mmCodeRender", "-"}));
    }

    void codeRenderPutsItsCodeIntoTheWindowsCursorRow()
    {
        QTemporaryDir dir;
        TfrmMain window(ProgramIn(dir));
        window.tool().MoveToRow(3);
        auto* action = window.findChild<QAction*>("mmCodeRender");
        QVERIFY(action);
        // The handler is set up before the action is triggered, because the dialog keeps trigger()
        // from returning until it is answered. The lambda finds the fields by object name, so
        // renaming one in the dialog breaks this test.
        const auto answered = AnswerNext<CodeRenderDialog>([](CodeRenderDialog* dialog) {
            dialog->findChild<QLineEdit*>("edSearch")->setText("Sony12");
            dialog->findChild<QLineEdit*>("edParamD")->setText("1");
            dialog->findChild<QLineEdit*>("edParamF")->setText("19");
            dialog->findChild<QPushButton*>("btOK")->click();
        });
        action->trigger();
        // Shows that the dialog really came up and was filled in, before its effect on the table
        // is judged.
        QVERIFY(*answered);
        // The comment is made of the protocol's name and the two parameters, and goes to row 3,
        // where the cursor was put before the dialog opened.
        QCOMPARE(window.tool().Table().Cell(qmx5::ColComments, 3), std::string("Sony12 D=1 F=19"));
        QVERIFY(!window.tool().Table().Cell(qmx5::ColResult, 3).empty());
        QVERIFY(window.tool().Document().Modified());
    }

    // The log box draws the tool's receive log: when the size rule empties
    // it, the box shows only the line that started it anew; its Clear button
    // empties the log itself.
    void theLogBoxShowsWhatTheReceiveLogHolds()
    {
        QTemporaryDir dir;
        TfrmMain window(ProgramIn(dir));
        qmx5::Tool& tool = window.tool();
        for (int i = 0; i < 1002; ++i)
            tool.HandleLine("line " + std::to_string(i));
        QCOMPARE(tool.LogModel().Lines(), std::vector<std::string>{"line 1001"});
        QCOMPARE(window.memoRecv->toPlainText(), QString("line 1001"));
        // After being emptied the log grows normally again, and the box follows it line by line.
        tool.HandleLine("next");
        QCOMPARE(window.memoRecv->toPlainText(), QString("line 1001\nnext"));
        window.btnRecvClear->click();
        QCOMPARE(tool.LogModel().LineCount(), 0);
        QCOMPARE(window.memoRecv->toPlainText(), QString());
    }

    void closingASavedTableAsksNothing()
    {
        QTemporaryDir dir;
        TfrmMain window(ProgramIn(dir));
        window.show();
        ModalAnswerer answerer;
        QVERIFY(window.close());
        // No text was collected, so no box appeared: nothing was entered in the table, and the
        // settings could be saved.
        QVERIFY(answerer.texts.isEmpty());
    }
};

// Supplies main() with the QApplication that widgets need, and runs each private slot as a test.
// ProgramIn and DoubleClick stand above the slots section, so they are not run as tests. The moc
// file is included because a Q_OBJECT class defined in a .cpp file needs its generated code in the
// same unit.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"

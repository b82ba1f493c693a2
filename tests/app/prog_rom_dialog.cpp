// The firmware dialog driven as the user does: its two heights, the file
// choosers, a whole update against a board on a fake port, a block the board
// refuses, a missing file, a file that cannot be opened, 中止 during a run,
// a port that is not open, and the port given back.
#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "qt/modal_answerer.h"
#include "core/fakes.h"
#include "core/programming/flash_test_board.h"
#include "app/link/qt_serial_port.h"
#include "app/programming/rom_dialog.h"
#include "tool/tool.h"

namespace {

// The tests compare it with the title and a bar in front, the form that CloseNextMessage() notes.
const QString kCompleted =
    "更新完了\nディップスイッチのＮｏ．７とＮｏ．８をＯＦＦにして\nリセットボタンを押して下さい。";

// A port with the board behind it: every byte written is answered on the
// next turn of the event loop, as a real line would.
class BoardPort : public qmx5::testing::FakePort {
public:
    BoardPort() { open = true; }
    // Queues the board's answers to all the bytes first and then wakes the dialog once for the
    // whole write. The wake-up goes through the event loop, so the dialog's own call to write has
    // returned before it reads the answer.
    std::size_t Write(const std::vector<std::uint8_t>& bytes) override
    {
        for (const std::uint8_t b : bytes) {
            for (const std::uint8_t a : board.Answer(b))
                incoming.push_back(a);
        }
        // With answering off the answers still pile up in incoming, and the test calls
        // PortReadable() when it wants them read. The dialog is the context of the timer, so a
        // wake-up still pending when it is destroyed is dropped.
        if (dialog != nullptr && !incoming.empty() && answering)
            QTimer::singleShot(0, dialog, &TfrmRom::PortReadable);
        return FakePort::Write(bytes);
    }
    bool Reconfigure(const qmx5::LineSettings& settings) override
    {
        // Kept in the order of the calls, so a test can check the whole sequence of speeds.
        speeds.push_back(settings.baudRate);
        return FakePort::Reconfigure(settings);
    }
    qmx5::testing::TestBoard board;
    std::vector<int> speeds;
    // Null until init() has made the dialog; until then a write wakes nobody.
    TfrmRom* dialog = nullptr;
    bool answering = true;
};

// The main window's part for the tool: its timers run on the event loop.
class TimerView : public qmx5::testing::RecordingView {
public:
    // Makes one Qt timer for each tool timer, with the enum value as its index. They are single
    // shot, so the tool has to start a timer again for each further tick.
    TimerView()
    {
        for (int i = 0; i < qmx5::kToolTimers; ++i) {
            timers[i].setSingleShot(true);
            timers[i].setTimerType(Qt::PreciseTimer);
            // The tool is looked up when the timer fires, not when it is connected, so it can be
            // set after the view is built. It must be set before a timer runs out.
            QObject::connect(&timers[i], &QTimer::timeout,
                             [this, i] { tool->OnTimer(static_cast<qmx5::ToolTimer>(i)); });
        }
    }
    void StartTimer(qmx5::ToolTimer timer, std::uint32_t ms) override
    {
        // Starting a timer that is already running begins its time anew.
        timers[static_cast<int>(timer)].start(static_cast<int>(ms));
    }
    void StopTimer(qmx5::ToolTimer timer) override { timers[static_cast<int>(timer)].stop(); }

    // Set from outside, because the tool takes the view in its constructor and so can only be made
    // after it.
    qmx5::Tool* tool = nullptr;
    QTimer timers[qmx5::kToolTimers];
};

// Notes the text of the next message box and closes it.
std::shared_ptr<QString> CloseNextMessage()
{
    // Shared, because the box appears after this function has returned: the caller and the handler
    // both hold the text. Call this before the step that opens the box. The text is the title, a
    // bar and the message, and it stays empty if no box comes.
    auto text = std::make_shared<QString>();
    AnswerNext<QMessageBox>([text](QMessageBox* box) {
        *text = box->windowTitle() + "|" + box->text();
        box->accept();
    });
    return text;
}

}  // namespace

// Each test gets a fresh folder, port, tool and dialog from init(). A press on the execute button
// starts a run, the dialog writes to BoardPort, and the board's answers come back through the
// event loop together with the tool's timers. Tests therefore wait with QTRY macros, which keep
// that loop turning, and then compare the panels, the message and what the board received.
class ProgRomDialog : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void OpensCompactAndTheStatusBarTogglesTheFileRows();
    void FileChooserSetsTheImagePath();
    void UpdateCompletesAndClosesTheDialog();
    void RefusedBlockLeavesTheDialogOpenWithItsDiagnostics();
    void MissingProgramFileIsReportedWithoutAMessageBox();
    void CancelDuringTheRunStopsIt();
    void RunLeavesTheLineSpeedsToTheTool();
    void ClosedPortShowsTheDialogAndTheRunFails();
    void UnopenedSerialPortFailsTheRun();
    void HeldFileIsTriedAgainWhileTheDialogGoesOn();
    void CancelEndsTheWaitForAHeldFile();

private:
    void WriteFiles(int imageBytes);
    void WaitForIdle();

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<BoardPort> port_;
    std::unique_ptr<TimerView> view_;
    std::unique_ptr<qmx5::SteadyClock> clock_;
    std::unique_ptr<qmx5::Tool> tool_;
    // Points into tool_ and shows its present values, so a test sees a changed path here at once.
    // It is only good while tool_ lives.
    const qmx5::Settings* settings_ = nullptr;
    std::unique_ptr<TfrmRom> rom_;
};

// The tool takes the view, the port and the clock, and the dialog takes the tool, so they are made
// in that order. The two links back, from the view to the tool and from the port to the dialog,
// can only be set afterwards.
void ProgRomDialog::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    port_ = std::make_unique<BoardPort>();
    view_ = std::make_unique<TimerView>();
    clock_ = std::make_unique<qmx5::SteadyClock>();
    tool_ = std::make_unique<qmx5::Tool>(*view_, *port_, *clock_);
    view_->tool = tool_.get();
    settings_ = &tool_->CurrentSettings();
    // Set before the dialog is made, whose edit lines are expected to show these names. The files
    // do not exist until a test calls WriteFiles().
    tool_->SetFirmwareFiles(dir_->filePath("QMX5rom.S").toStdString(), dir_->filePath("71K8-40.Bin").toStdString());
    rom_ = std::make_unique<TfrmRom>(*tool_, *clock_);
    port_->dialog = rom_.get();
}

// Takes things down in the reverse order, so the dialog goes before its tool, and the tool before
// its view and port.
void ProgRomDialog::cleanup()
{
    rom_.reset();
    tool_.reset();
    view_.reset();
    port_.reset();
}

// Writes the control program, 300 equal bytes, and an image of the given size as S records.
void ProgRomDialog::WriteFiles(int imageBytes)
{
    QFile program(dir_->filePath("71K8-40.Bin"));
    QVERIFY(program.open(QIODevice::WriteOnly));
    program.write(QByteArray(300, '\x5A'));
    program.close();
    QFile data(dir_->filePath("fw.bin"));
    QVERIFY(data.open(QIODevice::WriteOnly));
    QByteArray bytes;
    // 251 is no multiple or divisor of the block size, so neighbouring blocks differ: with 128
    // bytes each they begin with 0, 128 and 5. A block sent twice or out of order would show.
    for (int i = 0; i < imageBytes; ++i)
        bytes.append(static_cast<char>(i % 251));
    data.write(bytes);
    data.close();
    // Needs the srec_cat program on the search path. If it cannot be started the result is
    // negative and the check fails.
    QCOMPARE(QProcess::execute("srec_cat", {dir_->filePath("fw.bin"), "-binary", "-o", dir_->filePath("QMX5rom.S")}),
             0);
}

// A run has ended when the execute button is enabled again or the dialog has closed. Waiting here
// also lets the port and the timers work.
void ProgRomDialog::WaitForIdle()
{
    QTRY_VERIFY_WITH_TIMEOUT(rom_->btnExecute->isEnabled() || !rom_->isVisible(), 10000);
}

void ProgRomDialog::OpensCompactAndTheStatusBarTogglesTheFileRows()
{
    rom_->show();
    QCOMPARE(rom_->windowTitle(), QString("Q-MX5 Firmware Update"));
    QCOMPARE(rom_->Label1->text(), QString("Ｑ－ＭＸ５のファームウェアを更新します。"));
    QCOMPARE(rom_->btnExecute->text(), QString("更新実行"));
    QCOMPARE(rom_->btnCancel->text(), QString("中止"));
    QCOMPARE(rom_->height(), 150);
    QVERIFY(!rom_->edtHexFname->isVisible());
    QCOMPARE(rom_->edtHexFname->text().toStdString(), settings_->RomFile);
    QCOMPARE(rom_->edtBinFname->text().toStdString(), settings_->BinPFile);
    QVERIFY(!rom_->edtBinFname->isEnabled());
    QCOMPARE(rom_->focusWidget(), static_cast<QWidget*>(rom_->btnExecute));

    // A double click on a panel has to work as well as one on the bar itself, so one opens the
    // rows and the other closes them.
    QTest::mouseDClick(rom_->sBarPanels[1], Qt::LeftButton);
    QCOMPARE(rom_->height(), 225);
    QVERIFY(rom_->edtHexFname->isVisible());
    QVERIFY(rom_->btnOpenBin->isVisible());
    QTest::mouseDClick(rom_->sBar, Qt::LeftButton);
    QCOMPARE(rom_->height(), 150);
    QVERIFY(!rom_->edtHexFname->isVisible());
}

void ProgRomDialog::FileChooserSetsTheImagePath()
{
    WriteFiles(100);
    const QString chosen = dir_->filePath("QMX5rom.S");
    // init() has already set the path that will be chosen. Another one is put in first, or the
    // test would pass even if the chooser changed nothing.
    tool_->SetFirmwareFiles(dir_->filePath("old.S").toStdString(), settings_->BinPFile);
    QString title, filter;
    // The answer is prepared first, because the call below returns only after the chooser has
    // closed.
    AnswerNext<QFileDialog>([&](QFileDialog* dialog) {
        title = dialog->windowTitle();
        filter = dialog->selectedNameFilter();
        dialog->selectFile(chosen);
        // QFileDialog makes accept() protected, while it is public in QDialog. The call is
        // virtual, so the chooser's own version still runs.
        static_cast<QDialog*>(dialog)->accept();
    });
    rom_->btnOpenHexClick();
    QCOMPARE(title, QString("Q-MX5 Romﾌｧｲﾙ(S)の選択"));
    QCOMPARE(filter, QString("S ﾌｧｲﾙ (*.S)"));
    QCOMPARE(QString::fromStdString(settings_->RomFile), chosen);
    QCOMPARE(rom_->edtHexFname->text(), chosen);

    AnswerNext<QFileDialog>([&](QFileDialog* dialog) {
        title = dialog->windowTitle();
        filter = dialog->selectedNameFilter();
        dialog->reject();
    });
    // A copy, since settings_ follows every change. A chooser that is dismissed must leave the
    // path as it was.
    const std::string before = settings_->BinPFile;
    rom_->btnOpenBinClick();
    QCOMPARE(title, QString("書込み制御ﾌｧｲﾙ(Bin)の選択"));
    QCOMPARE(filter, QString("Bin ﾌｧｲﾙ (*.Bin)"));
    QCOMPARE(settings_->BinPFile, before);
}

void ProgRomDialog::UpdateCompletesAndClosesTheDialog()
{
    WriteFiles(1000);
    rom_->show();
    const auto message = CloseNextMessage();
    QTest::mouseClick(rom_->btnExecute, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!rom_->isVisible(), 10000);
    QCOMPARE(rom_->result(), int(QDialog::Accepted));
    QCOMPARE(*message, "Q-MX5 Tool|" + kCompleted);
    QCOMPARE(rom_->sBarPanels[0]->text(), QString("OK"));
    QCOMPARE(rom_->prgBar->value(), 0);
    QCOMPARE(port_->board.program, std::vector<std::uint8_t>(300, 0x5A));
    // 1000 bytes make seven blocks of 128, which is 896, and an eighth with the 104 left over.
    QCOMPARE(port_->board.blocks.size(), std::size_t(8));
    // The index comes to 103, the place of the image's last byte in the last block; its value is
    // 999 % 251 = 246.
    QCOMPARE(port_->board.blocks[7].data[1000 - 7 * 128 - 1], std::uint8_t(999 % 251));
    QVERIFY(port_->board.ended);
    // The run starts at 19200 and goes over to 57600 once.
    QCOMPARE(port_->speeds, (std::vector<int>{19200, 57600}));
}

void ProgRomDialog::RefusedBlockLeavesTheDialogOpenWithItsDiagnostics()
{
    WriteFiles(1000);
    // Makes the board give this answer in place of its usual one; the panel below shows it in
    // brackets as hex.
    port_->board.blockAnswer[0] = 0x15;
    rom_->show();
    const auto message = CloseNextMessage();
    QTest::mouseClick(rom_->btnExecute, Qt::LeftButton);
    WaitForIdle();
    QVERIFY(rom_->isVisible());
    QCOMPARE(*message, QString("Q-MX5 Tool|書込みに失敗しました。"));
    QCOMPARE(rom_->sBarPanels[0]->text(), QString("H'00080:5 (15)"));
    QCOMPARE(rom_->sBarPanels[2]->text(), QString("HexLno:1 v:06 n:128"));
    QCOMPARE(view_->log.size(), std::size_t(1));
    // These are the first bytes of the image, which count up from 0.
    QVERIFY(QString::fromStdString(view_->log[0]).startsWith("00000000:0001020304"));
    QVERIFY(QString::fromStdString(view_->log[0]).endsWith(":NG"));
    QVERIFY(rom_->btnOpenHex->isEnabled());
    QVERIFY(rom_->btnOpenBin->isEnabled());

    // The board is reset; the second press starts again at 19200.
    port_->board = qmx5::testing::TestBoard{};
    // Each prepared answer serves one box only, so the second run needs its own.
    const auto second = CloseNextMessage();
    QTest::mouseClick(rom_->btnExecute, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!rom_->isVisible(), 10000);
    QCOMPARE(*second, "Q-MX5 Tool|" + kCompleted);
    // The port keeps the speeds of both runs, so the pair appears twice.
    QCOMPARE(port_->speeds, (std::vector<int>{19200, 57600, 19200, 57600}));
}

void ProgRomDialog::MissingProgramFileIsReportedWithoutAMessageBox()
{
    WriteFiles(100);
    QFile::remove(dir_->filePath("71K8-40.Bin"));
    rom_->show();
    // The failure is known before the click returns, so the checks follow without waiting.
    QTest::mouseClick(rom_->btnExecute, Qt::LeftButton);
    QCOMPARE(rom_->sBarPanels[2]->text(), "Not Found ... " + dir_->filePath("71K8-40.Bin"));
    QVERIFY(rom_->btnExecute->isEnabled());
    QVERIFY(port_->writes.empty());
    // The dialog may itself be the active modal window; any other would be a message box.
    QVERIFY(QApplication::activeModalWidget() == nullptr || QApplication::activeModalWidget() == rom_.get());
}

void ProgRomDialog::CancelDuringTheRunStopsIt()
{
    WriteFiles(1000);
    port_->answering = false;  // the test hands over the answers itself
    rom_->show();
    QTest::mouseClick(rom_->btnExecute, Qt::LeftButton);
    QVERIFY(!rom_->btnExecute->isEnabled());
    rom_->PortReadable();  // the answer to the wake-up
    rom_->PortReadable();  // and to 0x55
    QVERIFY(!rom_->btnExecute->isEnabled());
    const auto message = CloseNextMessage();
    // While a run is going on, this button stops the run and leaves the dialog open.
    QTest::mouseClick(rom_->btnCancel, Qt::LeftButton);
    QTRY_VERIFY(rom_->btnExecute->isEnabled());
    QCOMPARE(*message, QString("Q-MX5 Tool|転送に失敗しました。"));
    QCOMPARE(rom_->sBarPanels[0]->text(), QString("NG:2 (01)"));
    QVERIFY(rom_->isVisible());

    // With no run going on, the same button closes the dialog as rejected.
    QTest::mouseClick(rom_->btnCancel, Qt::LeftButton);
    QVERIFY(!rom_->isVisible());
    QCOMPARE(rom_->result(), int(QDialog::Rejected));
}

// The port's line speeds and the bytes the boot loader leaves are the
// tool's (BeginFirmwareUpdate, EndFirmwareUpdate); the dialog leaves them.
void ProgRomDialog::RunLeavesTheLineSpeedsToTheTool()
{
    // Run() does not return until the dialog is closed, so the click has to be set up beforehand.
    QTimer::singleShot(50, rom_.get(), [this] { QTest::mouseClick(rom_->btnCancel, Qt::LeftButton); });
    QVERIFY(!rom_->Run());
    QVERIFY(port_->speeds.empty());
}

void ProgRomDialog::ClosedPortShowsTheDialogAndTheRunFails()
{
    WriteFiles(100);
    port_->open = false;
    // These steps run inside the event loop of Run(), and the last click on the cancel button lets
    // it return.
    QTimer::singleShot(50, rom_.get(), [this] {
        QVERIFY(rom_->isVisible());
        const auto message = CloseNextMessage();
        QTest::mouseClick(rom_->btnExecute, Qt::LeftButton);
        QTRY_VERIFY(rom_->btnExecute->isEnabled());
        QCOMPARE(*message, QString("Q-MX5 Tool|転送に失敗しました。"));
        QCOMPARE(rom_->sBarPanels[0]->text(), QString("NG:0 (00)"));
        QVERIFY(port_->writes.empty());
        QTest::mouseClick(rom_->btnCancel, Qt::LeftButton);
    });
    QVERIFY(!rom_->Run());
}

void ProgRomDialog::UnopenedSerialPortFailsTheRun()
{
    WriteFiles(100);
    QtSerialPort serial;
    TimerView view;
    // The tool of the fixture is tied to the fake port, so this test needs its own tool and view
    // around the real serial class, which is never opened.
    qmx5::Tool tool(view, serial, *clock_);
    view.tool = &tool;
    tool.SetFirmwareFiles(settings_->RomFile, settings_->BinPFile);
    TfrmRom rom(tool, *clock_);
    rom.show();
    const auto message = CloseNextMessage();
    QTest::mouseClick(rom.btnExecute, Qt::LeftButton);
    QTRY_VERIFY(rom.btnExecute->isEnabled());
    QCOMPARE(*message, QString("Q-MX5 Tool|転送に失敗しました。"));
    QVERIFY(rom.isVisible());
}

// A file the system refuses to open, even to the super-user.
static const char* const kUnreadable = "/proc/sys/vm/drop_caches";

void ProgRomDialog::HeldFileIsTriedAgainWhileTheDialogGoesOn()
{
    // Skips where the file is missing, as on systems without /proc, or where it can be opened
    // after all, since the retry would then not be seen.
    if (!QFile::exists(kUnreadable) || QFile(kUnreadable).open(QIODevice::ReadOnly))
        QSKIP("needs a file that exists and cannot be opened");
    WriteFiles(100);
    tool_->SetFirmwareFiles(settings_->RomFile, kUnreadable);
    // This clock stands still until the test moves it, so the time limit for the retries is in the
    // test's hands. The fixture's dialog runs on the real clock, hence a second dialog.
    qmx5::testing::FakeClock clock;
    TfrmRom rom(*tool_, clock);
    rom.sBarDblClick();
    rom.edtBinFname->setText(kUnreadable);
    rom.show();
    bool serviced = false;
    QTimer::singleShot(30, [&] { serviced = true; });
    QTest::mouseClick(rom.btnExecute, Qt::LeftButton);
    // The click came back at once; the dialog keeps trying from its timer.
    QTRY_VERIFY(serviced);
    // Real time passes here but the fake clock does not, so the dialog must still be trying and
    // show no error.
    QTest::qWait(100);
    QVERIFY(!rom.btnExecute->isEnabled());
    QCOMPARE(rom.sBarPanels[2]->text(), QString());
    // Moves the clock on by the whole retry time; the next try then gives up and names the file.
    clock.Advance(qmx5::kOpenRetryMs);
    QTRY_COMPARE(rom.sBarPanels[2]->text(), QString("Can't Open ... ") + kUnreadable);
    QVERIFY(rom.btnExecute->isEnabled());
    QVERIFY(port_->writes.empty());
}

void ProgRomDialog::CancelEndsTheWaitForAHeldFile()
{
    if (!QFile::exists(kUnreadable) || QFile(kUnreadable).open(QIODevice::ReadOnly))
        QSKIP("needs a file that exists and cannot be opened");
    WriteFiles(100);
    tool_->SetFirmwareFiles(settings_->RomFile, kUnreadable);
    qmx5::testing::FakeClock clock;
    TfrmRom rom(*tool_, clock);
    rom.edtBinFname->setText(kUnreadable);
    rom.show();
    QTest::mouseClick(rom.btnExecute, Qt::LeftButton);
    QTest::qWait(50);
    QVERIFY(!rom.btnExecute->isEnabled());
    QTest::mouseClick(rom.btnCancel, Qt::LeftButton);
    // The wait ends within the click itself, with no further turn of the event loop.
    QVERIFY(rom.btnExecute->isEnabled());
    QVERIFY(rom.isVisible());
    // Gives a leftover retry the time to fire; the empty panel shows that none reports an error
    // afterwards.
    QTest::qWait(50);
    QCOMPARE(rom.sBarPanels[2]->text(), QString());
    QVERIFY(port_->writes.empty());
    QTest::mouseClick(rom.btnCancel, Qt::LeftButton);
    QVERIFY(!rom.isVisible());
}

QTEST_MAIN(ProgRomDialog)
#include "prog_rom_dialog.moc"

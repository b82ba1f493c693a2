// The File menu's import and export of codes from other IR tools, driven as
// the user does under the offscreen platform: the question before rows are
// overwritten, an import that runs in steps with its progress and Cancel,
// refused lines in the summary, and the export of a selection through the
// file dialog.
#include <QAction>
#include <QFileDialog>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QThread>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

#include "qt/file_dialog_answerer.h"
#include "qt/modal_answerer.h"
#include "exchange/code_export.h"
#include "exchange/exchange_format.h"
#include "app/table/exchange_actions.h"
#include "tool/headless_view.h"
#include "tool/tool.h"
#include "table/table_file_commands.h"

namespace {

struct Message {
    std::string text, caption;
    qmx5::MsgButtons buttons;
};

// Records every message box and answers questions as told; runs the tool's
// timers on the event loop and shows its import through the actions, as the
// main window does.
class RecordingView : public qmx5::View {
public:
    RecordingView()
    {
        for (int i = 0; i < qmx5::kToolTimers; ++i) {
            timers[i].setSingleShot(true);
            QObject::connect(&timers[i], &QTimer::timeout, [this, i] { tool->OnTimer(static_cast<qmx5::ToolTimer>(i)); });
        }
    }
    void StartTimer(qmx5::ToolTimer timer, std::uint32_t ms) override { timers[static_cast<int>(timer)].start(int(ms)); }
    void StopTimer(qmx5::ToolTimer timer) override { timers[static_cast<int>(timer)].stop(); }
    void ImportChanged() override
    {
        if (actions)
            actions->ShowImport();
    }

    qmx5::MsgAnswer MessageBox(const std::string& text, const std::string& caption, qmx5::MsgIcon,
                               qmx5::MsgButtons buttons) override
    {
        messages.push_back({text, caption, buttons});
        return buttons == qmx5::MsgButtons::Ok ? qmx5::MsgAnswer::Ok : answer;
    }
    void SetStatusPanel(qmx5::StatusPanelId, const std::string&) override {}
    void PlaySound(qmx5::Sound) override {}

    std::vector<Message> messages;
    qmx5::MsgAnswer answer = qmx5::MsgAnswer::No;
    qmx5::Tool* tool = nullptr;
    ExchangeActions* actions = nullptr;
    QTimer timers[qmx5::kToolTimers];
};

// A short code of a 0x20-unit mark and `space` units of space, repeated.
QByteArray Code(const QString& name, int space)
{
    return QStringLiteral("%1\t0000 006D 0000 0001 0020 %2\n").arg(name).arg(space, 4, 16, QChar('0')).toUtf8();
}


}  // namespace

class ExchangeMenu : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void ImportOverNonEmptyRowsAsksFirst();
    void LongImportStopsAtTheTableEnd();
    void SlowImportShowsProgressAndCancelLeavesTheTableAlone();
    void RefusedLinesAreNamedInTheSummary();
    void RefusedLircCodesAreNamedInJapanese();
    void ExportOfTheSelectionWritesOnlyThoseRows();
    void FileDialogsOpenInTheFolderOfTheLastFile();

private:
    QString WriteFile(const QString& name, const QByteArray& bytes);
    bool ImportAndWait(const QString& path);

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<QWidget> window_;
    std::unique_ptr<RecordingView> view_;
    qmx5::NullPort port_;
    qmx5::SteadyClock clock_;
    std::unique_ptr<qmx5::Tool> tool_;
    const qmx5::TableDocument* document_ = nullptr;
    const qmx5::LearnTable* table_ = nullptr;
    ExchangeActions* actions_ = nullptr;
};

void ExchangeMenu::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    window_ = std::make_unique<QWidget>();
    view_ = std::make_unique<RecordingView>();
    tool_ = std::make_unique<qmx5::Tool>(*view_, port_, clock_);
    view_->tool = tool_.get();
    document_ = &tool_->Document();
    table_ = &tool_->Table();
    actions_ = new ExchangeActions(window_.get(), *tool_, *view_);
    view_->actions = actions_;
    window_->addActions(actions_->Actions());
    window_->show();
}

void ExchangeMenu::cleanup()
{
    window_.reset();
    table_ = nullptr;
    document_ = nullptr;
    tool_.reset();
    view_.reset();
    dir_.reset();
}

QString ExchangeMenu::WriteFile(const QString& name, const QByteArray& bytes)
{
    QFile file(dir_->filePath(name));
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(bytes);
    return file.fileName();
}

bool ExchangeMenu::ImportAndWait(const QString& path)
{
    QSignalSpy done(actions_, &ExchangeActions::finished);
    if (!actions_->ImportFile(path))
        return false;
    return done.count() > 0 || done.wait(20000);
}

void ExchangeMenu::ImportOverNonEmptyRowsAsksFirst()
{
    tool_->EnterCell(qmx5::ColCarry, 3, "40.0kHz");
    tool_->EnterCell(qmx5::ColComments, 3, "kept");
    tool_->MoveToRow(2);
    QVERIFY(tool_->SaveTable(dir_->filePath("remote.csv").toStdString(), qmx5::kTableFileDialogFilter));
    const QString path = WriteFile("codes.txt", Code("one", 0x40) + Code("two", 0x60) + Code("three", 0x80));

    view_->answer = qmx5::MsgAnswer::No;
    QVERIFY(!actions_->ImportFile(path));
    QCOMPARE(view_->messages.size(), size_t(1));
    QVERIFY(view_->messages[0].buttons == qmx5::MsgButtons::YesNo);
    QVERIFY(view_->messages[0].text.find("2 行目から 4 行目まで（3 行）に取り込みます") != std::string::npos);
    QVERIFY(view_->messages[0].text.find("コードのある 1 行は上書き") != std::string::npos);
    QVERIFY(table_->IsEmptyRow(2));
    QCOMPARE(table_->Cell(qmx5::ColComments, 3), std::string("kept"));
    QVERIFY(!document_->Modified());

    view_->answer = qmx5::MsgAnswer::Yes;
    QVERIFY(ImportAndWait(path));
    QCOMPARE(table_->Cell(qmx5::ColComments, 2), std::string("one"));
    QCOMPARE(table_->Cell(qmx5::ColComments, 3), std::string("two"));
    QCOMPARE(table_->Cell(qmx5::ColComments, 4), std::string("three"));
    QCOMPARE(table_->Cell(qmx5::ColCarry, 3), std::string("38.0kHz"));
    QVERIFY(table_->Record(3).DataSize > 0);
    QVERIFY(table_->IsEmptyRow(1));
    QVERIFY(document_->Modified());
    QVERIFY(view_->messages.back().text.find("3 件のコードを 2 行目から取り込みました") != std::string::npos);
}

void ExchangeMenu::LongImportStopsAtTheTableEnd()
{
    QByteArray text;
    for (int i = 0; i < 300; ++i)
        text += Code(QStringLiteral("c%1").arg(i + 1), 0x20 + i % 7);
    const QString path = WriteFile("many.txt", text);
    tool_->MoveToRow(11);

    QVERIFY(ImportAndWait(path));
    QVERIFY(!actions_->Importing());
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    // Rows 11 to 250 take the first 240 codes.
    QCOMPARE(table_->Cell(qmx5::ColComments, 11), std::string("c1"));
    QCOMPARE(table_->Cell(qmx5::ColComments, 250), std::string("c240"));
    QVERIFY(table_->IsEmptyRow(10));
    const std::string& summary = view_->messages.back().text;
    QVERIFY(summary.find("240 件のコードを 11 行目から") != std::string::npos);
    QVERIFY(summary.find("60 件は表の最後の行を越える") != std::string::npos);
}

// Codes of 512 pulses in eight patterns that never settle into a repeat: the
// learning judges each of them on every pulse, the longest a code can take.
QByteArray SlowCodes(int count)
{
    QByteArray text;
    std::uint32_t seed = 12345;
    for (int c = 0; c < count; ++c) {
        text += QStringLiteral("slow%1\t0000 006D 0200 0000").arg(c).toUtf8();
        for (int i = 0; i < 512; ++i) {
            seed = seed * 1103515245 + 12345;
            const int pattern = (seed >> 16) % 8;
            const int width = static_cast<int>(76 * std::pow(1.4, pattern));  // units of 26.3 us
            text += QStringLiteral(" %1 %2").arg(20, 4, 16, QChar('0')).arg(width - 20, 4, 16, QChar('0')).toUtf8();
        }
        text += "\n";
    }
    return text;
}

void ExchangeMenu::SlowImportShowsProgressAndCancelLeavesTheTableAlone()
{
    QSignalSpy done(actions_, &ExchangeActions::finished);
    // Other events are handled between the steps of the learning.
    int handledBetween = 0;
    QTimer other;
    connect(&other, &QTimer::timeout, [&] { handledBetween += actions_->Importing() ? 1 : 0; });
    other.start(0);
    QVERIFY(actions_->ImportFile(WriteFile("slow.txt", SlowCodes(250))));
    QCOMPARE(done.count(), 0);
    // A window kept busy for longer than the progress waits to show: it shows
    // at the first chance, while the import goes on step by step.
    QThread::msleep(600);  // twice the 300 ms the progress waits
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    QVERIFY(dialog != nullptr);
    auto* bar = dialog->findChild<QProgressBar*>();
    QVERIFY(bar != nullptr);
    QCOMPARE(bar->maximum(), 250);
    QVERIFY(bar->value() > 0);
    QVERIFY(actions_->Importing());
    QVERIFY2(handledBetween >= 2, QByteArray::number(handledBetween));
    dialog->findChild<QPushButton*>()->click();
    QCOMPARE(done.count(), 1);
    QVERIFY(!actions_->Importing());
    QVERIFY(table_->IsEmptyRow(1));
    QVERIFY(!document_->Modified());
    QVERIFY(view_->messages.back().text.find("中止") != std::string::npos);
}

void ExchangeMenu::RefusedLinesAreNamedInTheSummary()
{
    // Seventeen pulses, each half as long again as the one before: more
    // patterns than a row holds.
    QByteArray seventeen = "far\t0000 006D 0011 0000";
    for (int i = 0, space = 0x10; i < 17; ++i, space = space * 3 / 2)
        seventeen += QStringLiteral(" 0010 %1").arg(space, 4, 16, QChar('0')).toUtf8();
    const QString path = WriteFile("mixed.txt", Code("good", 0x40) + "bad\t0100 006D 0000 0001 0020 0040\n" + seventeen
                                                    + "\n" + Code("fine", 0x60));
    QVERIFY(ImportAndWait(path));
    QCOMPARE(table_->Cell(qmx5::ColComments, 1), std::string("good"));
    QCOMPARE(table_->Cell(qmx5::ColComments, 2), std::string("fine"));
    QVERIFY(table_->IsEmptyRow(3));
    const std::string& summary = view_->messages.back().text;
    QVERIFY(summary.find("2 件のコード") != std::string::npos);
    QVERIFY2(summary.find("mixed.txt 2 行目 「bad」: Pronto の形式 0100 は無変調のコードです") != std::string::npos,
             summary.c_str());
    QVERIFY2(summary.find("mixed.txt 3 行目 「far」: パルスが 60 us と 10 % の大きい方より離れた 17 個のパターン")
                 != std::string::npos,
             summary.c_str());

    // A file with nothing to take is refused at once, with its reasons.
    view_->messages.clear();
    QVERIFY(!actions_->ImportFile(WriteFile("none.txt", "0000 0000 0000 0001 0020 0040\n")));
    QVERIFY(view_->messages.back().text.find("none.txt 1 行目: 周波数ワードが 0000 です") != std::string::npos);
}

void ExchangeMenu::RefusedLircCodesAreNamedInJapanese()
{
    // A remote with a good code, a value that is no number and a raw-looking
    // line; a second remote whose block names no setting lircd knows.
    const QByteArray conf = "begin remote\n"
                            "  name tv\n"
                            "  bits 8\n"
                            "  header 9000 4500\n"
                            "  one 560 1690\n"
                            "  zero 560 560\n"
                            "  ptrail 560\n"
                            "  gap 40000\n"
                            "  begin codes\n"
                            "    KEY_POWER 0x12\n"
                            "    KEY_MUTE 0x1G\n"
                            "  end codes\n"
                            "end remote\n"
                            "begin remote\n"
                            "  name box\n"
                            "  colour red\n"
                            "  begin codes\n"
                            "    KEY_OK 0x1\n"
                            "  end codes\n"
                            "end remote\n";
    QVERIFY(ImportAndWait(WriteFile("tv.lircd.conf", conf)));
    QCOMPARE(table_->Cell(qmx5::ColComments, 1), std::string("KEY_POWER"));
    QVERIFY(table_->IsEmptyRow(2));
    const std::string& summary = view_->messages.back().text;
    QVERIFY2(summary.find("tv.lircd.conf 11 行目: リモコン「tv」の「KEY_MUTE」: 「0x1G」は数値ではありません")
                 != std::string::npos,
             summary.c_str());
    QVERIFY2(summary.find("tv.lircd.conf 18 行目: リモコン「box」の「KEY_OK」: 「colour」は lircd.conf の設定ではありません "
                          "(16 行目)")
                 != std::string::npos,
             summary.c_str());
    QVERIFY2(summary.find(" of remote ") == std::string::npos, summary.c_str());

    // A file with no code to take is refused at once, in Japanese too.
    view_->messages.clear();
    QVERIFY(!actions_->ImportFile(WriteFile("open.lircd.conf", "begin remote\n  name open\n  bits 8\n")));
    QVERIFY2(view_->messages.back().text.find("open.lircd.conf 3 行目: リモコン「open」に「end remote」がありません")
                 != std::string::npos,
             view_->messages.back().text.c_str());
}

void ExchangeMenu::ExportOfTheSelectionWritesOnlyThoseRows()
{
    QVERIFY(ImportAndWait(WriteFile("codes.txt", Code("one", 0x40) + Code("two", 0x60) + Code("three", 0x80))));
    QVERIFY(!actions_->ExportSelectionAction()->isEnabled());
    actions_->SetSelection([] { return std::vector<int>{1, 3, 7}; });
    QVERIFY(actions_->ExportSelectionAction()->isEnabled());

    const QString path = dir_->filePath("chosen.ir");
    AnswerFileDialog("Flipper IR (*.ir)", path);
    actions_->ExportSelectionAction()->trigger();

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("Filetype: IR signals file\n"));
    const qmx5::ImportedCodes read = qmx5::ReadCodes(std::string_view(bytes.constData(), bytes.size()));
    QVERIFY(read.Errors.empty());
    QCOMPARE(read.Codes.size(), size_t(2));
    QCOMPARE(read.Codes[0].Name, std::string("one"));
    QCOMPARE(read.Codes[1].Name, std::string("three"));
    QVERIFY(view_->messages.back().text.find("chosen.ir に 2 件") != std::string::npos);
}

// The folder the next file dialog of the menu shows, which the user then
// closes with Cancel.
QString FolderShownBy(QAction* action)
{
    QString shown;
    // Polled for, since on a busy machine the dialog may not be up at the
    // first turn of its event loop.
    AnswerNext<QFileDialog>([&shown](QFileDialog* dialog) {
        shown = dialog->directory().absolutePath();
        dialog->reject();
    });
    action->trigger();
    return shown;
}

void ExchangeMenu::FileDialogsOpenInTheFolderOfTheLastFile()
{
    const QString folder = QDir(dir_->path()).absolutePath();
    QVERIFY(QDir::currentPath() != folder);
    QVERIFY(ImportAndWait(WriteFile("codes.txt", Code("one", 0x40))));
    QCOMPARE(FolderShownBy(actions_->ImportAction()), folder);
    QCOMPARE(FolderShownBy(actions_->ExportAllAction()), folder);

    // An export elsewhere moves the folder the next import starts in.
    QDir(folder).mkdir("out");
    QVERIFY(actions_->ExportFile(folder + "/out/all.txt", qmx5::ExchangeFormat::Pronto, qmx5::AllRows()));
    QCOMPARE(FolderShownBy(actions_->ImportAction()), folder + "/out");
}

QTEST_MAIN(ExchangeMenu)
#include "exchange_menu.moc"

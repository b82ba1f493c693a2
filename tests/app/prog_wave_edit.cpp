// The waveform editor driven through its widgets: filling from a row,
// typing symbols, IR Out, OK into the next empty row, refusing bad symbols.
#include <QtTest>

#include "core/fakes.h"
#include "app/programming/wave_edit_dialog.h"
#include "tool/tool.h"

// Each test opens the editor on row 2 of a small learn table and works its fields and buttons,
// then checks the table, the lines on the port or the recorded messages. init() builds the same
// table every time, with rows 1 to 4 filled, so the next empty row is 5.
class ProgWaveEdit : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void FillsFromTheCursorRowBelowItsFramesCell();
    void TypingSymbolsCountsThem();
    void IrOutSendsTheFieldsAsShown();
    void OkStoresIntoTheNextEmptyRowAndCloses();
    void OkRefusesSymbolsThatAreNotHexDigits();
    void CancelClosesWithoutStoring();

private:
    // The lines written to the board, without their ends.
    std::vector<std::string> Sent() const;

    // These three live as long as the test object, not one test, so init() has to clear what
    // earlier tests left in them.
    qmx5::testing::FakePort port_;
    qmx5::testing::RecordingView view_;
    qmx5::testing::FakeClock clock_;
    std::unique_ptr<qmx5::Tool> tool_;
    const qmx5::LearnTable* table_ = nullptr;
    std::unique_ptr<TfrmWaveEdit> editor_;
    // Fetched by the editor through the callback given in init(); IR Out is expected to send these
    // choices as Tp:1001.
    qmx5::OutputSelection outputs_{true, false, false, true};
};

// CR and LF each end a line and empty lines are dropped, so a CR LF pair ends just one. Text after
// the last line end is left out.
std::vector<std::string> ProgWaveEdit::Sent() const
{
    std::vector<std::string> lines;
    std::string line;
    for (const char c : port_.WrittenText()) {
        if (c == '\r' || c == '\n') {
            if (!line.empty())
                lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    return lines;
}

void ProgWaveEdit::init()
{
    tool_ = std::make_unique<qmx5::Tool>(view_, port_, clock_);
    QVERIFY(tool_->OpenPort());
    port_.writes.clear();
    tool_->ClearLog();
    view_.messages.clear();
    table_ = &tool_->Table();
    editor_ = std::make_unique<TfrmWaveEdit>(*tool_, [this] { return outputs_; });
    for (int row = 1; row <= 4; ++row) {
        tool_->EnterCell(qmx5::ColCarry, row, "38.0kHz");
        tool_->EnterCell(qmx5::ColComments, row, "row " + std::to_string(row));
    }
    qmx5::CodeRecord record;
    record.Carrier = 380;
    // 11 matches the number of symbols in Data below. Patterns 0 and 1 have times; pattern 2 is
    // left unset, which the tests expect as a blank cell and as a closing Twp line of zeros.
    record.DataSize = 11;
    record.Repeat = 3;
    record.PatternHigh[0] = 560;
    record.PatternWidth[0] = 1120;
    record.PatternHigh[1] = 560;
    record.PatternWidth[1] = 2240;
    record.Data = {1, 0, 0, 1, 1, 0, 1, 0, 1, 1, 0};
    tool_->StoreRecord(2, record);
    tool_->MoveCursor(qmx5::ColComments, 2);
}

void ProgWaveEdit::cleanup()
{
    editor_.reset();
    tool_.reset();
}

void ProgWaveEdit::FillsFromTheCursorRowBelowItsFramesCell()
{
    editor_->ppWaveEditClick(QPoint(120, 200));

    QVERIFY(editor_->isVisible());
    // 72 pixels under the point passed in: y goes from 200 to 272, while x is kept.
    QCOMPARE(editor_->pos(), QPoint(120, 272));
    QCOMPARE(editor_->edtCarry->text(), QString("380"));
    QCOMPARE(editor_->edtRepeatBit->text(), QString("   3"));
    QCOMPARE(editor_->edtPcode->text(), QString("10011010110"));
    QCOMPARE(editor_->edtDataBits->text(), QString("11"));
    // A ruler as long as the symbols: 11 characters for 11 symbols.
    QCOMPARE(editor_->lblPcode->text(), QString("0----+----1"));
    QCOMPARE(editor_->sGrid->item(0, 1)->text(), QString(" High"));
    // Row 0 holds the headings, so pattern n sits in row n + 1: F, which is 15, is in row 16 and
    // pattern 1 in row 2.
    QCOMPARE(editor_->sGrid->item(16, 0)->text(), QString(" Pcode:F"));
    QCOMPARE(editor_->sGrid->item(2, 1)->text(), QString("  560"));
    QCOMPARE(editor_->sGrid->item(2, 2)->text(), QString("  2240"));
    QCOMPARE(editor_->sGrid->item(3, 1)->text(), QString());
    QVERIFY(editor_->width() >= 337);
}

void ProgWaveEdit::TypingSymbolsCountsThem()
{
    editor_->ppWaveEditClick(QPoint(0, 0));
    editor_->edtPcode->clear();
    QTest::keyClicks(editor_->edtPcode, "12");
    QCOMPARE(editor_->edtDataBits->text(), QString("2"));
    QTest::keyClicks(editor_->edtPcode, "3");
    QCOMPARE(editor_->edtDataBits->text(), QString("3"));
}

void ProgWaveEdit::IrOutSendsTheFieldsAsShown()
{
    editor_->ppWaveEditClick(QPoint(0, 0));
    editor_->edtPcode->setText("abc");
    // Row 1, column 2 is the width of pattern 0, so 1120 becomes 1200 in the first Twp line.
    editor_->sGrid->item(1, 2)->setText("1200");

    QTest::mouseClick(editor_->btnIrOut, Qt::LeftButton);

    const std::vector<std::string> expected = {
        "Tp:1001", "Twf:000", "Twc:380", "Twb:003", "Twr:003",
        "Twp:0:00560,001200", "Twp:1:00560,002240", "Twp:2:00000,000000",
        "Twd:abc", "Tf:3",
    };
    QCOMPARE(Sent(), expected);
    QCOMPARE(tool_->LogModel().Lines(), expected);
    QCOMPARE(table_->Record(2).PatternWidth[0], 1120);  // IR Out stores nothing
}

void ProgWaveEdit::OkStoresIntoTheNextEmptyRowAndCloses()
{
    editor_->ppWaveEditClick(QPoint(0, 0));
    // Only the carrier is changed, so the other checks on row 5 show what is copied over from row
    // 2, which itself keeps 380.
    editor_->edtCarry->setText("400");

    QTest::mouseClick(editor_->btnOk, Qt::LeftButton);

    QVERIFY(!editor_->isVisible());
    QCOMPARE(table_->Row(), 5);
    QCOMPARE(table_->Cell(qmx5::ColComments, 5), std::string("row 2"));
    QCOMPARE(table_->Record(5).Carrier, 400);
    QCOMPARE(table_->Record(5).DataSize, 11);
    QCOMPARE(table_->Record(5).PatternWidth[1], 2240);
    QCOMPARE(table_->Record(2).Carrier, 380);
}

void ProgWaveEdit::OkRefusesSymbolsThatAreNotHexDigits()
{
    editor_->ppWaveEditClick(QPoint(0, 0));
    // Z is no hex digit: the editor must stay open with one message, and neither the cursor nor
    // row 5 may change.
    editor_->edtPcode->setText("01Z1");

    QTest::mouseClick(editor_->btnOk, Qt::LeftButton);

    QVERIFY(editor_->isVisible());
    QCOMPARE(view_.messages.size(), 1u);
    QCOMPARE(table_->Row(), 2);
    QVERIFY(table_->IsEmptyRow(5));
    QCOMPARE(table_->Record(5), qmx5::CodeRecord{});
}

void ProgWaveEdit::CancelClosesWithoutStoring()
{
    editor_->ppWaveEditClick(QPoint(0, 0));
    QTest::mouseClick(editor_->btnCancel, Qt::LeftButton);
    QVERIFY(!editor_->isVisible());
    QVERIFY(table_->IsEmptyRow(5));
    QCOMPARE(table_->Row(), 2);
}

QTEST_MAIN(ProgWaveEdit)
#include "prog_wave_edit.moc"

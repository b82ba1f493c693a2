#include "app/programming/wave_edit_dialog.h"

#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "app/shell/window_fit.h"

namespace {

constexpr int kMinWidth = 337;
constexpr int kBelowCell = 72;

QTableWidgetItem* FixedCell(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled);
    item->setBackground(QPalette().button());
    return item;
}

QString CellText(const QTableWidget* grid, int row, int col)
{
    const QTableWidgetItem* item = grid->item(row, col);
    return item ? item->text() : QString();
}

}  // namespace

TfrmWaveEdit::TfrmWaveEdit(qmx5::Tool& tool, std::function<qmx5::OutputSelection()> outputs, QWidget* parent)
    : QDialog(parent), tool_(tool), outputs_(std::move(outputs))
{
    setObjectName("frmWaveEdit");
    // Named as the menu item that opens it.
    setWindowTitle("波形情報の編集");
    setModal(false);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);

    // Row 0 and column 0 are the fixed headings, as the board's pattern table reads.
    sGrid = new QTableWidget(qmx5::kRecordPatterns + 1, 3, this);
    sGrid->setFont(fixed);
    sGrid->horizontalHeader()->hide();
    sGrid->verticalHeader()->hide();
    sGrid->setItem(0, 0, FixedCell(" Pcode"));
    sGrid->setItem(0, 1, FixedCell(" High"));
    sGrid->setItem(0, 2, FixedCell(" Width"));
    for (int i = 0; i < qmx5::kRecordPatterns; ++i)
        sGrid->setItem(i + 1, 0, FixedCell(QString(" Pcode:%1").arg(QString::number(i, 16).toUpper())));
    sGrid->verticalHeader()->setDefaultSectionSize(18);
    sGrid->setToolTip("パターン毎の High 時間と周期 (µs)");
    FitGrid();

    edtCarry = new QLineEdit(this);
    edtDataBits = new QLineEdit(this);
    edtRepeatBit = new QLineEdit(this);
    // The ruler and the symbols scroll together when a long code is wider
    // than the screen.
    pcodeArea_ = new QScrollArea(this);
    pcodeArea_->setFrameShape(QFrame::NoFrame);
    pcodeArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pcodeArea_->setWidgetResizable(true);
    auto* pcode = new QWidget();
    lblPcode = new QLabel("Pattern Code", pcode);
    lblPcode->setFont(fixed);
    edtPcode = new QLineEdit(pcode);
    edtPcode->setFont(fixed);
    auto* pcodeRows = new QVBoxLayout(pcode);
    pcodeRows->setContentsMargins(0, 0, 0, 0);
    pcodeRows->addWidget(lblPcode);
    pcodeRows->addWidget(edtPcode);
    pcodeArea_->setWidget(pcode);
    btnIrOut = new QPushButton("IR Out", this);
    btnOk = new QPushButton("OK", this);
    btnCancel = new QPushButton("ｷｬﾝｾﾙ", this);
    for (QPushButton* button : {btnIrOut, btnOk, btnCancel})
        button->setAutoDefault(false);
    edtCarry->setToolTip("キャリア周波数 (0.1kHz 単位)");
    edtDataBits->setToolTip("データのシンボル数");
    edtRepeatBit->setToolTip("繰り返し部分の始まりの位置");
    lblPcode->setToolTip("シンボルの位置の目盛り");
    edtPcode->setToolTip("データ: パターン番号 (0-F) の並び");
    btnIrOut->setToolTip("編集したコードを Q-MX5 から発射します");
    btnOk->setToolTip("編集したコードを次の空き行に登録します");
    btnCancel->setToolTip("登録せずに閉じます");

    auto* numbers = new QFormLayout();
    numbers->addRow("Carry", edtCarry);
    numbers->addRow("DataBits", edtDataBits);
    numbers->addRow("RepeatBit", edtRepeatBit);
    auto* side = new QVBoxLayout();
    side->addLayout(numbers);
    side->addStretch(1);
    side->addWidget(btnIrOut);
    side->addWidget(btnOk);
    side->addWidget(btnCancel);
    auto* top = new QHBoxLayout();
    top->addWidget(sGrid, 1);
    top->addLayout(side);
    auto* column = new QVBoxLayout(this);
    column->addLayout(top, 1);
    column->addWidget(pcodeArea_);

    connect(edtPcode, &QLineEdit::textChanged, this, &TfrmWaveEdit::edtPcodeChange);
    connect(btnIrOut, &QPushButton::clicked, this, &TfrmWaveEdit::btnIrOutClick);
    connect(btnOk, &QPushButton::clicked, this, &TfrmWaveEdit::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmWaveEdit::btnCancelClick);
    resize(kMinWidth, 480);
}

void TfrmWaveEdit::ppWaveEditClick(const QPoint& framesCell)
{
    const qmx5::CodeRecord& record = tool_.Table().Record(tool_.Table().Row());
    ShowFields(qmx5::WaveEditFieldsFor(record));
    lblPcode->setText(QString::fromStdString(qmx5::PcodeRuler(std::clamp(record.DataSize, 0, qmx5::kRecordData))));
    const int rulerWidth = lblPcode->fontMetrics().horizontalAdvance(lblPcode->text());
    // The symbol box is as wide as the ruler so that the two stay in line.
    edtPcode->setMinimumWidth(rulerWidth + 2 * edtPcode->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 8);
    pcodeArea_->setMinimumHeight(pcodeArea_->widget()->sizeHint().height()
                                 + pcodeArea_->horizontalScrollBar()->sizeHint().height());
    FitGrid();
    // As wide as the code, but never wider than the screen: the code's row
    // scrolls instead.
    resize(std::max({kMinWidth, rulerWidth + 32, minimumSizeHint().width()}), std::max(height(), minimumSizeHint().height()));
    PlaceOnScreen(this, framesCell + QPoint(0, kBelowCell));
    show();
    raise();
}

// All columns and rows show whole, without scrolling the grid.
void TfrmWaveEdit::FitGrid()
{
    sGrid->resizeColumnsToContents();
    const int frame = 2 * sGrid->frameWidth();
    sGrid->setMinimumSize(sGrid->horizontalHeader()->length() + frame, sGrid->verticalHeader()->length() + frame);
}

void TfrmWaveEdit::ShowFields(const qmx5::WaveEditFields& fields)
{
    edtCarry->setText(QString::fromStdString(fields.carry));
    edtDataBits->setText(QString::fromStdString(fields.dataBits));
    edtRepeatBit->setText(QString::fromStdString(fields.repeatBit));
    // A changed symbol text sets DataBits to its count, as typing does.
    edtPcode->setText(QString::fromStdString(fields.pcode));
    for (int i = 0; i < qmx5::kRecordPatterns; ++i) {
        sGrid->setItem(i + 1, 1, new QTableWidgetItem(QString::fromStdString(fields.high[i])));
        sGrid->setItem(i + 1, 2, new QTableWidgetItem(QString::fromStdString(fields.width[i])));
    }
}

void TfrmWaveEdit::edtPcodeChange()
{
    edtDataBits->setText(QString::number(edtPcode->text().size()));
}

qmx5::WaveEditFields TfrmWaveEdit::Fields() const
{
    qmx5::WaveEditFields fields;
    fields.carry = edtCarry->text().toStdString();
    fields.dataBits = edtDataBits->text().toStdString();
    fields.repeatBit = edtRepeatBit->text().toStdString();
    fields.pcode = edtPcode->text().toStdString();
    for (int i = 0; i < qmx5::kRecordPatterns; ++i) {
        fields.high[i] = CellText(sGrid, i + 1, 1).toStdString();
        fields.width[i] = CellText(sGrid, i + 1, 2).toStdString();
    }
    return fields;
}

void TfrmWaveEdit::btnIrOutClick()
{
    tool_.WaveEditIrOut(Fields(), outputs_());
}

void TfrmWaveEdit::btnOkClick()
{
    if (tool_.StoreWaveEdit(Fields()))
        hide();
}

void TfrmWaveEdit::btnCancelClick()
{
    hide();
}

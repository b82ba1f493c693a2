#include "programming/table_write_dialog.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

TfrmTws::TfrmTws(qmx5::LearnTable& table, const qmx5::Clock& clock, qmx5::TransmitHost& host, QWidget* parent)
    : QDialog(parent), table_(table), host_(host), writer_(table, clock)
{
    setObjectName("frmTws");
    setWindowTitle("Q-MX5 Learning Table Write");
    setModal(true);

    Label1 = new QLabel("学習情報をＱ－ＭＸ５に登録します。", this);
    Label1->setStyleSheet("color: blue; font-weight: bold;");
    Lable2 = new QLabel("準備ができましたら、「登録実行」ボタンをクリックして下さい。", this);

    GroupBox1 = new QGroupBox("登録範囲", this);
    rbWriteAll = new QRadioButton("全ての行を登録", GroupBox1);
    rbWriteOne = new QRadioButton("現カーソル行のみ登録", GroupBox1);
    auto* range = new QVBoxLayout(GroupBox1);
    range->addWidget(rbWriteAll);
    range->addWidget(rbWriteOne);

    GroupBox2 = new QGroupBox("空白行の処理", this);
    rbSpcSkip = new QRadioButton("空白行はスキップ", GroupBox2);
    rbSpcDel = new QRadioButton("空白行は削除", GroupBox2);
    auto* blanks = new QVBoxLayout(GroupBox2);
    blanks->addWidget(rbSpcSkip);
    blanks->addWidget(rbSpcDel);
    rbWriteAll->setChecked(true);
    rbSpcSkip->setChecked(true);

    btnExecute = new QPushButton("登録実行", this);
    btnCancel = new QPushButton("中止", this);
    btnCancel->setAutoDefault(false);

    sBar = new QStatusBar(this);
    sBar->setSizeGripEnabled(false);
    for (QLabel*& panel : sBarPanels) {
        panel = new QLabel(sBar);
        sBar->addWidget(panel, 1);
    }

    auto* groups = new QHBoxLayout();
    groups->addWidget(GroupBox1);
    groups->addWidget(GroupBox2);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    buttons->addWidget(btnExecute);
    buttons->addWidget(btnCancel);
    auto* column = new QVBoxLayout(this);
    column->addWidget(Label1);
    column->addWidget(Lable2);
    column->addLayout(groups);
    column->addLayout(buttons);
    column->addWidget(sBar);
    // The height of the panel and the status bar, nothing more.
    column->setSizeConstraint(QLayout::SetFixedSize);

    connect(btnExecute, &QPushButton::clicked, this, &TfrmTws::btnExecuteClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmTws::btnCancelClick);
    waitTimer_.setSingleShot(true);
    waitTimer_.setTimerType(Qt::PreciseTimer);
    connect(&waitTimer_, &QTimer::timeout, this, &TfrmTws::OnTimer);
}

void TfrmTws::Open()
{
    if (!qmx5::RequirePortOpen(host_))
        return;
    host_.view.ClearLog();
    host_.showLearnOff();
    rbWriteAll->setChecked(true);
    rbSpcSkip->setChecked(true);
    exec();
}

void TfrmTws::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TfrmTws::FormShow()
{
    btnExecute->setText("登録実行");
    btnExecute->setEnabled(true);
    Lable2->show();
    for (QLabel* panel : sBarPanels)
        panel->clear();
    btnExecute->setFocus();
}

void TfrmTws::btnExecuteClick()
{
    // While a stopped run finishes its row the button is enabled again; a
    // second run must not start inside the first.
    if (writer_.Running())
        return;
    btnExecute->setEnabled(false);
    Lable2->hide();
    qmx5::TableWriteOptions options;
    options.range = rbWriteOne->isChecked() ? qmx5::WriteRange::CursorRow : qmx5::WriteRange::AllRows;
    options.blanks = rbSpcDel->isChecked() ? qmx5::BlankRows::Delete : qmx5::BlankRows::Skip;
    Apply(writer_.Start(options));
}

void TfrmTws::btnCancelClick()
{
    if (!writer_.Running()) {
        QDialog::reject();
        return;
    }
    btnExecute->setEnabled(true);
    Lable2->show();
    writer_.RequestStop();
}

void TfrmTws::reject()
{
    btnCancelClick();
}

void TfrmTws::OnAck()
{
    Apply(writer_.OnAck());
}

void TfrmTws::OnTimer()
{
    Apply(writer_.OnTimer());
}

void TfrmTws::Apply(const qmx5::TableWriteStep& step)
{
    for (const std::string& line : step.lines)
        host_.sendCommand(line);
    if (!step.status.empty())
        sBarPanels[0]->setText(QString::fromStdString(step.status));
    if (step.wakeInMs)
        waitTimer_.start(static_cast<int>(*step.wakeInMs));
    if (step.end) {
        waitTimer_.stop();
        btnExecute->setEnabled(false);
        // OnAck arrives from inside the dispatcher; the closing message box
        // waits until that line is done.
        const qmx5::TableWriteEnd end = *step.end;
        QMetaObject::invokeMethod(this, [this, end] { Finish(end); }, Qt::QueuedConnection);
    }
}

void TfrmTws::Finish(qmx5::TableWriteEnd end)
{
    const qmx5::TableWriteNotice notice = qmx5::TableWriteEndNotice(end, writer_.Slot());
    host_.view.MessageBox(notice.text, notice.caption, qmx5::MsgIcon::Warning, qmx5::MsgButtons::Ok);
    accept();
}

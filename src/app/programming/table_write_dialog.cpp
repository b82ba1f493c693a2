#include "app/programming/table_write_dialog.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

TfrmTws::TfrmTws(qmx5::Tool& tool, QWidget* parent) : QDialog(parent), tool_(tool)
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
}

void TfrmTws::Open()
{
    if (!tool_.OpenTableWrite())
        return;
    rbWriteAll->setChecked(true);
    rbSpcSkip->setChecked(true);
    tool_.SetTableWriteDialogShown(true);
    exec();
    tool_.SetTableWriteDialogShown(false);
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
    if (tool_.TableWriteRunning())
        return;
    btnExecute->setEnabled(false);
    Lable2->hide();
    qmx5::TableWriteOptions options;
    options.range = rbWriteOne->isChecked() ? qmx5::WriteRange::CursorRow : qmx5::WriteRange::AllRows;
    options.blanks = rbSpcDel->isChecked() ? qmx5::BlankRows::Delete : qmx5::BlankRows::Skip;
    tool_.StartTableWrite(options);
}

void TfrmTws::btnCancelClick()
{
    if (!tool_.TableWriteRunning()) {
        QDialog::reject();
        return;
    }
    btnExecute->setEnabled(true);
    Lable2->show();
    tool_.StopTableWrite();
}

void TfrmTws::reject()
{
    btnCancelClick();
}

void TfrmTws::ShowWriteState()
{
    sBarPanels[0]->setText(QString::fromStdString(tool_.TableWriteStatus()));
    if (tool_.TableWriteEnded()) {
        if (isVisible())
            accept();
    } else if (!tool_.TableWriteRunning()) {
        btnExecute->setEnabled(false);  // the run ended; its closing message is on its way
    }
}

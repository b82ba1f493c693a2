#include "shell/notice_dialog.h"

#include <QVBoxLayout>

TfrmMsgBox::TfrmMsgBox(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmMsgBox");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    lblMsg = new QLabel(this);
    lblMsg->setWordWrap(true);
    lblMsg->setFixedSize(225, 41);
    QFont msgFont = lblMsg->font();
    msgFont.setPixelSize(15);
    lblMsg->setFont(msgFont);
    btnOk = new QPushButton("OK", this);
    ckDispOff = new QCheckBox("次回から表示しない", this);
    QFont boxFont = ckDispOff->font();
    boxFont.setPixelSize(13);
    ckDispOff->setFont(boxFont);
    auto* column = new QVBoxLayout(this);
    column->addWidget(lblMsg);
    column->addWidget(btnOk, 0, Qt::AlignHCenter);
    column->addWidget(ckDispOff);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    setFixedSize(sizeHint());
}

bool TfrmMsgBox::Show(const QString& caption, const QString& message)
{
    ckDispOff->setChecked(false);
    setWindowTitle(caption);
    lblMsg->setText(message);
    if (parentWidget() != nullptr)
        move(parentWidget()->geometry().center() - rect().center());
    exec();
    return ckDispOff->isChecked();
}

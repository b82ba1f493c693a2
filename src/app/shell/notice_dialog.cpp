#include "app/shell/notice_dialog.h"

#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int kMsgWidth = 225;
constexpr int kMsgHeight = 41;
// Longer lines than this wrap instead of widening the notice further.
constexpr int kMsgMaxWidth = 2 * kMsgWidth;

}  // namespace

TfrmMsgBox::TfrmMsgBox(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmMsgBox");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    lblMsg = new QLabel(this);
    lblMsg->setWordWrap(true);
    QFont msgFont = lblMsg->font();
    msgFont.setPixelSize(15);
    lblMsg->setFont(msgFont);
    btnOk = new QPushButton("OK", this);
    btnOk->setToolTip("お知らせを閉じます");
    ckDispOff = new QCheckBox("次回から表示しない", this);
    ckDispOff->setToolTip("チェックすると学習確認を切り、次回からこのお知らせを出しません");
    QFont boxFont = ckDispOff->font();
    boxFont.setPixelSize(13);
    ckDispOff->setFont(boxFont);
    auto* column = new QVBoxLayout(this);
    column->setSizeConstraint(QLayout::SetFixedSize);
    column->addWidget(lblMsg);
    column->addWidget(btnOk, 0, Qt::AlignHCenter);
    column->addWidget(ckDispOff);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    FitMessage();
}

void TfrmMsgBox::FitMessage()
{
    const QFontMetrics metrics(lblMsg->font());
    const QString text = lblMsg->text();
    int width = kMsgWidth;
    for (const QString& line : text.split('\n'))
        width = std::max(width, metrics.horizontalAdvance(line) + 2);
    width = std::min(width, kMsgMaxWidth);
    const QRect needed = metrics.boundingRect(QRect(0, 0, width, 1 << 16), Qt::TextWordWrap, text);
    lblMsg->setFixedSize(width, std::max(kMsgHeight, needed.height()));
}

bool TfrmMsgBox::Show(const QString& caption, const QString& message)
{
    ckDispOff->setChecked(false);
    setWindowTitle(caption);
    lblMsg->setText(message);
    FitMessage();
    adjustSize();
    if (parentWidget() != nullptr)
        move(parentWidget()->geometry().center() - rect().center());
    exec();
    return ckDispOff->isChecked();
}

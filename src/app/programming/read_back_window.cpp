#include "app/programming/read_back_window.h"

#include <QFileDialog>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QSaveFile>
#include <QVBoxLayout>

TfrmReadBack::TfrmReadBack(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmReadBack");
    setWindowTitle("Q-MX5 読込み結果");
    setModal(false);
    resize(520, 420);
    memoReplies = new QPlainTextEdit(this);
    memoReplies->setReadOnly(true);
    memoReplies->setLineWrapMode(QPlainTextEdit::NoWrap);
    memoReplies->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    memoReplies->setToolTip("読込みでＱ－ＭＸ５が返した行");
    btnSave = new QPushButton("保存...", this);
    btnSave->setToolTip("返された行をテキストファイルに保存します");
    btnClose = new QPushButton("閉じる", this);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    buttons->addWidget(btnSave);
    buttons->addWidget(btnClose);
    auto* column = new QVBoxLayout(this);
    column->addWidget(memoReplies, 1);
    column->addLayout(buttons);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::hide);
    connect(btnSave, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getSaveFileName(this, QString(), "readback.txt", "Text (*.txt)");
        if (!path.isEmpty() && !SaveTo(path))
            QMessageBox::warning(this, "確認", "NG ... " + path);
    });
}

void TfrmReadBack::ShowReplies(const std::vector<std::string>& replies)
{
    QStringList lines;
    for (const std::string& reply : replies)
        lines << QString::fromStdString(reply);
    memoReplies->setPlainText(lines.join('\n'));
    show();
    raise();
}

bool TfrmReadBack::SaveTo(const QString& path) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QString text = memoReplies->toPlainText();
    file.write(text.toUtf8());
    if (!text.isEmpty())
        file.write("\n");
    return file.commit();
}

// After an event ended with an exception: the window stays, the fault is
// logged, and an unsaved table is kept on disk and offered for saving.
#include <QDir>
#include <QMessageBox>

#include "app/shell/main_window.h"
#include "table/recovery_copy.h"

void TfrmMain::RecoverFromFault(const QString& what)
{
    tool_->Log("内部エラー: " + what.toStdString());
    qmx5::Tool& tool = *tool_;
    if (!tool.Document().Modified())
        return;
    const std::string copy =
        qmx5::WriteRecoveryCopy(tool.Table(), tool.Document().FileName(), QDir::homePath().toStdString());
    const QString kept = copy.empty() ? QString("控えを書き込めませんでした。")
                                      : "控えを次のファイルに書き込みました:\n" + QString::fromStdString(copy);
    const auto answer = QMessageBox::warning(
        this, kTitle,
        "内部エラーが発生しました (" + what + ")。\n" + kept + "\n\n学習テーブルを今すぐ保存しますか？",
        QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    if (answer == QMessageBox::Yes)
        SaveTableWithDialog();
}

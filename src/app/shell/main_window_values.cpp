// The range, time and decoder boxes show the values the learning used: a
// text that did not convert is replaced by the default taken in its place.
#include "learning/used_values.h"
#include "shell/main_window.h"

namespace {

void ShowUsed(QLineEdit* box, const std::string& used)
{
    const QString text = QString::fromStdString(used);
    if (box->text() != text)
        box->setText(text);
}

void ShowUsed(QComboBox* box, const std::optional<std::string>& used)
{
    if (!used)
        return;
    const QString text = QString::fromStdString(*used);
    if (box->currentText() != text)
        box->setEditText(text);
}

}  // namespace

void TfrmMain::ShowUsedValues()
{
    const qmx5::UsedTexts used = qmx5::UsedTextsFor(tool_->controls, tool_->decoders);
    ShowUsed(edtHrange, used.edtHrange);
    ShowUsed(edtWrange, used.edtWrange);
    ShowUsed(edtLtime, used.edtLtime);
    ShowUsed(cmbTs, used.cmbTs);
    ShowUsed(cmbTw, used.cmbTw);
    ShowUsed(cmbBt, used.cmbBt);
    ShowUsed(cmbSBit, used.cmbSBit);
}

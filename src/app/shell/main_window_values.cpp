// The range, time and decoder boxes keep what the user typed; where the
// learning used another value in its place (a text that does not convert
// stands for its default), the box's tip names the value used.
#include "learning/used_values.h"
#include "app/shell/main_window.h"

namespace {

constexpr const char* kBaseTip = "qmx5BaseToolTip";

void ShowUsed(QWidget* box, const QString& typed, const std::optional<std::string>& used)
{
    if (!box->property(kBaseTip).isValid())
        box->setProperty(kBaseTip, box->toolTip());
    const QString base = box->property(kBaseTip).toString();
    const QString value = used ? QString::fromStdString(*used) : QString();
    if (!used || value == typed)
        box->setToolTip(base);
    else
        box->setToolTip(base + (base.isEmpty() ? "" : "\n") + QStringLiteral("使用した値: ") + value);
}

}  // namespace

void TfrmMain::ShowUsedValues()
{
    const qmx5::UsedTexts used = qmx5::UsedTextsFor(tool_->Controls(), tool_->Decoders());
    ShowUsed(edtHrange, edtHrange->text(), used.edtHrange);
    ShowUsed(edtWrange, edtWrange->text(), used.edtWrange);
    ShowUsed(edtLtime, edtLtime->text(), used.edtLtime);
    ShowUsed(cmbTs, cmbTs->currentText(), used.cmbTs);
    ShowUsed(cmbTw, cmbTw->currentText(), used.cmbTw);
    ShowUsed(cmbBt, cmbBt->currentText(), used.cmbBt);
    ShowUsed(cmbSBit, cmbSBit->currentText(), used.cmbSBit);
}

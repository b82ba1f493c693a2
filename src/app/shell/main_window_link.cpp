// The main window's side of the serial link: the view interface, the
// receive path, the send box, the log and the device-change recovery.
#include <QApplication>
#include <QMessageBox>
#include <QTextBlock>
#include <QTextCursor>

#include "link/com_dialog.h"
#include "link/qt_serial_port.h"
#include "link/send_box.h"
#include "shell/main_window.h"
#include "shell/sound_player.h"

namespace {

QMessageBox::Icon ToQt(qmx5::MsgIcon icon)
{
    switch (icon) {
    case qmx5::MsgIcon::Warning: return QMessageBox::Warning;
    case qmx5::MsgIcon::Error: return QMessageBox::Critical;
    case qmx5::MsgIcon::Information: return QMessageBox::Information;
    case qmx5::MsgIcon::Question: return QMessageBox::Question;
    default: return QMessageBox::NoIcon;
    }
}

}  // namespace

qmx5::MsgAnswer TfrmMain::MessageBox(const std::string& text, const std::string& caption, qmx5::MsgIcon icon,
                                     qmx5::MsgButtons buttons)
{
    QMessageBox box(ToQt(icon), QString::fromStdString(caption), QString::fromStdString(text), QMessageBox::NoButton,
                    isVisible() ? this : nullptr);
    // Escape and the close box give the negative answer: No, Cancel, or the lone OK.
    switch (buttons) {
    case qmx5::MsgButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
        break;
    case qmx5::MsgButtons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    case qmx5::MsgButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Ok);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Yes: return qmx5::MsgAnswer::Yes;
    case QMessageBox::No: return qmx5::MsgAnswer::No;
    case QMessageBox::Cancel: return qmx5::MsgAnswer::Cancel;
    default: return qmx5::MsgAnswer::Ok;
    }
}

void TfrmMain::SetStatusPanel(int panel, const std::string& text)
{
    if (panel >= 0 && panel < 4)
        panels_[panel]->setText(QString::fromStdString(text));
}

std::string TfrmMain::StatusPanel(int panel) const
{
    return panel >= 0 && panel < 4 ? panels_[panel]->text().toStdString() : std::string();
}

void TfrmMain::AppendLog(const std::string& line)
{
    memoRecv->appendPlainText(QString::fromStdString(line));
}

void TfrmMain::ClearLog()
{
    memoRecv->clear();
}

int TfrmMain::LogLineCount() const
{
    return memoRecv->document()->isEmpty() ? 0 : memoRecv->document()->blockCount();
}

void TfrmMain::PlaySound(qmx5::Sound sound)
{
    sounds_->Play(sound);
}

void TfrmMain::WireLink()
{
    qmx5::DispatchHooks hooks;
    hooks.moveTableCursor = [this](int row) { table_.SetRow(row); };
    dispatcher_ = std::make_unique<qmx5::Dispatcher>(*this, std::move(hooks));
    link_ = std::make_unique<qmx5::DeviceLink>(settings_.Port, *port_, clock_, *this, *dispatcher_);
    flushTimer_.setSingleShot(true);
    connect(&flushTimer_, &QTimer::timeout, this, [this] { link_->PollPort(); SchedulePoll(); });
    connect(port_, &QtSerialPort::pollNeeded, this, [this] {
        link_->PollPort();
        SchedulePoll();
        if (comDialog_ != nullptr)
            comDialog_->LineReceived();
    });
}

void TfrmMain::SchedulePoll()
{
    // A lost link found by a send is reported by the next poll.
    if (settings_.Port.LinkLost && settings_.Port.RecvThreadRunning) {
        flushTimer_.start(0);
        return;
    }
    if (const auto due = link_->MsUntilFlush())
        flushTimer_.start(static_cast<int>(*due));
    else
        flushTimer_.stop();
}

void TfrmMain::OnDeviceChange()
{
    if (!settings_.Port.PortOpen)
        return;
    link_->ClosePort();
    link_->ReportOpenErrors = false;
    link_->OpenPort(true);
    if (settings_.Port.LinkLost)
        MessageBox(qmx5::PortClosedMessage(settings_.Port.PortName), "確認", qmx5::MsgIcon::Warning,
                   qmx5::MsgButtons::Ok);
    link_->ReportOpenErrors = true;
}

void TfrmMain::btnSendClick()
{
    if (!settings_.Port.PortOpen) {
        MessageBox("通信ポートを設定して下さい", "確認", qmx5::MsgIcon::Warning, qmx5::MsgButtons::Ok);
        return;
    }
    const QString text = cmbSendText->currentText();
    if (text.isEmpty())
        return;
    AddToSendHistory(text);
    link_->SendCommand(text.toStdString());
    SchedulePoll();
}

void TfrmMain::cmbSendTextKeyPress()
{
    const QString text = cmbSendText->currentText();
    if (text.isEmpty())
        return;
    AddToSendHistory(text);
    btnSend->setFocus();
}

void TfrmMain::AddToSendHistory(const QString& text)
{
    std::vector<std::string> history;
    for (int i = 0; i < cmbSendText->count(); ++i)
        history.push_back(cmbSendText->itemText(i).toStdString());
    const auto before = history.size();
    qmx5::AddToSendHistory(history, text.toStdString());
    if (history.size() != before) {
        const QString kept = cmbSendText->currentText();
        cmbSendText->addItem(text);
        cmbSendText->setEditText(kept);
    }
}

void TfrmMain::memoRecvDblClick()
{
    // The double click has selected a word; take the log text from its start.
    QTextCursor cursor = memoRecv->textCursor();
    const int start = cursor.selectionStart();
    // A word such as "m:AAA" is selected from after the "m:" by some
    // word rules; step back over a leading key.
    QString all = memoRecv->toPlainText();
    int from = start;
    const int lineStart = all.lastIndexOf('\n', start - 1) + 1;
    if (all.mid(lineStart, 2) == "m:" && start - lineStart <= 2)
        from = lineStart;
    const QString text = all.mid(from, 200);
    cursor.setPosition(from);
    cursor.setPosition(std::min<int>(from + static_cast<int>(text.size()), static_cast<int>(all.size())),
                       QTextCursor::KeepAnchor);
    const auto command = qmx5::LogTextToCommand(text.toStdString());
    if (!command) {
        memoRecv->setTextCursor(cursor);
        return;
    }
    cmbSendText->setEditText(QString::fromStdString(*command));
    cursor.setPosition(from);
    cursor.setPosition(std::min<int>(from + 10, static_cast<int>(all.size())), QTextCursor::KeepAnchor);
    memoRecv->setTextCursor(cursor);
}

void TfrmMain::mmFileComClick()
{
    link_->ClosePort();
    TfrmCom dialog(settings_.Port, *link_, *dispatcher_, clock_, *this, SystemPortNames, this);
    comDialog_ = &dialog;
    dialog.exec();
    comDialog_ = nullptr;
    SaveSettingsReporting();
    if (settings_.Port.PortOpen) {
        link_->SendCommand("Version");
        link_->SendCommand("Mode?");
    }
}

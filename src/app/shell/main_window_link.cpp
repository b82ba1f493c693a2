// The main window's side of the serial link: the view interface, the
// receive path, the send box, the log and the device-change recovery.
#include <QApplication>
#include <QMessageBox>
#include <QTextBlock>
#include <QTextCursor>

#include "app/link/com_dialog.h"
#include "app/link/qt_serial_port.h"
#include "link/send_box.h"
#include "app/shell/main_window.h"
#include "app/shell/sound_player.h"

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
    // A hidden main window is not used as the parent, so the box then opens as a top-level window
    // of its own.
    QMessageBox box(ToQt(icon), QString::fromStdString(caption), QString::fromStdString(text), QMessageBox::NoButton,
                    isVisible() ? this : nullptr);
    // Escape and the close box give the negative answer: No, Cancel, or the lone OK.
    switch (buttons) {
    case qmx5::MsgButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
        break;
    case qmx5::MsgButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setEscapeButton(QMessageBox::Cancel);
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
    // exec blocks until the box closes. Yes, No and Cancel are told apart and everything else
    // comes back as Ok, so an Ok-only box answers Ok however it is closed, while Escape in an
    // OkCancel box gives Cancel.
    switch (box.exec()) {
    case QMessageBox::Yes: return qmx5::MsgAnswer::Yes;
    case QMessageBox::No: return qmx5::MsgAnswer::No;
    case QMessageBox::Cancel: return qmx5::MsgAnswer::Cancel;
    default: return qmx5::MsgAnswer::Ok;
    }
}

void TfrmMain::SetStatusPanel(qmx5::StatusPanelId panel, const std::string& text)
{
    // An id outside 0 to kStatusPanels - 1 is dropped here, and StatusPanel answers an empty
    // string for it.
    if (panel >= 0 && panel < qmx5::kStatusPanels)
        panels_[panel]->setText(QString::fromStdString(text));
}

std::string TfrmMain::StatusPanel(int panel) const
{
    return panel >= 0 && panel < qmx5::kStatusPanels ? panels_[panel]->text().toStdString() : std::string();
}

void TfrmMain::LogLineAppended(const std::string& line)
{
    memoRecv->appendPlainText(QString::fromStdString(line));
}

void TfrmMain::LogCleared()
{
    memoRecv->clear();
}

void TfrmMain::PlaySound(qmx5::Sound sound)
{
    sounds_->Play(sound);
}

void TfrmMain::ShowUnheardSound(qmx5::Sound sound)
{
    struct Shown {
        const char* text;
        QColor colour;
    };
    // chimes: learned or matched; chord: the code check found another code;
    // tada: the last learned row matched.
    static const Shown kShown[] = {{"♪ 完了", QColor(0, 160, 0)},
                                   {"♪ 不一致", QColor(200, 0, 0)},
                                   {"♪ 最終行一致", QColor(0, 0, 200)}};
    // The enumerator's value is the index, so kShown must keep the order of qmx5::Sound and
    // `sound` must be 0, 1 or 2. A new sound needs an entry here too.
    const Shown& shown = kShown[static_cast<int>(sound)];
    pnlSound->setText(QString::fromUtf8(shown.text));
    QPalette palette = pnlSound->palette();
    palette.setColor(QPalette::Window, shown.colour);
    palette.setColor(QPalette::WindowText, Qt::white);
    pnlSound->setPalette(palette);
    pnlSound->show();
    // Starting a running QTimer restarts it, so a second sound within the 3000 ms gets its full
    // time.
    soundShown_.start(3000);
}

void TfrmMain::WireLink()
{
    connect(port_, &QtSerialPort::pollNeeded, this, [this] { tool_->PortReadable(); });
}

void TfrmMain::OnDeviceChange()
{
    tool_->OnDeviceChange();
}

void TfrmMain::btnSendClick()
{
    const QString text = cmbSendText->currentText();
    // A text joins the history only when the tool reports it as sent; cmbSendTextKeyPress stores
    // it without sending.
    if (tool_->SendFromSendBox(text.toStdString()))
        AddToSendHistory(text);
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
    // The list box's items are copied into a plain vector so that the core's function can decide
    // whether the text belongs in the history.
    std::vector<std::string> history;
    for (int i = 0; i < cmbSendText->count(); ++i)
        history.push_back(cmbSendText->itemText(i).toStdString());
    const auto before = history.size();
    qmx5::AddToSendHistory(history, text.toStdString());
    // Only a change in size adds an item, so a text the core does not add leaves the list alone.
    if (history.size() != before) {
        // The first item added to an empty combo box becomes current and can replace the edit
        // text, so the text is saved and put back.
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
    // A click on any field of an "m:" entry takes the whole entry.
    QString all = memoRecv->toPlainText();
    // QTextCursor positions and QString indexes both count UTF-16 units, so the offset found in
    // this view is used unchanged below, both as a string index and as a cursor position.
    const int from = static_cast<int>(qmx5::LogDoubleClickStart(
        std::u16string_view(reinterpret_cast<const char16_t*>(all.utf16()), static_cast<std::size_t>(all.size())),
        static_cast<std::size_t>(start)));
    // At most 200 units are taken, fewer near the end: in a log of 1000 units with from = 900, the
    // text is 100 long and the selection ends at 1000.
    const QString text = all.mid(from, 200);
    cursor.setPosition(from);
    cursor.setPosition(std::min<int>(from + static_cast<int>(text.size()), static_cast<int>(all.size())),
                       QTextCursor::KeepAnchor);
    const auto command = qmx5::LogTextToCommand(text.toStdString());
    // When the text yields no command, the selection of up to 200 units stays visible and the send
    // box keeps its text.
    if (!command) {
        memoRecv->setTextCursor(cursor);
        return;
    }
    cmbSendText->setEditText(QString::fromStdString(*command));
    // setPosition without KeepAnchor drops the long selection. The next call then marks just the
    // first 10 units, or fewer at the end of the log.
    cursor.setPosition(from);
    cursor.setPosition(std::min<int>(from + 10, static_cast<int>(all.size())), QTextCursor::KeepAnchor);
    memoRecv->setTextCursor(cursor);
}

void TfrmMain::mmFileComClick()
{
    RunComDialog(SystemPortNames);
}

void TfrmMain::RunComDialog(std::function<std::vector<std::string>()> candidates)
{
    qmx5::Tool& tool = *tool_;
    // BeginPortSettings and EndPortSettings must enclose the dialog's run, whether it is accepted
    // or not.
    tool.BeginPortSettings();
    TfrmCom dialog(tool, *this, std::move(candidates), this);
    comDialog_ = &dialog;
    const int result = dialog.exec();
    // The dialog lives on this stack frame and PortSearchChanged uses the pointer, so it is
    // cleared as soon as exec returns and before the tool is called again.
    comDialog_ = nullptr;
    tool.EndPortSettings(result == QDialog::Accepted);
}

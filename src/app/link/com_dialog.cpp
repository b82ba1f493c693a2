/*
 * Fills the serial parameter dialog from the tool's port record and hands the edited values back
 * to the tool. The constructor builds the fields and FormShow loads them; btnOkClick parses them
 * into a copy, which the tool applies. A port search also runs in the tool: btnPortClick locks the
 * buttons and starts it, and ShowSearch follows its progress and unlocks them once it is done. The
 * free functions gather the port names for these steps, by different rules on Windows and
 * elsewhere.
 */
#include "app/link/com_dialog.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSerialPortInfo>
#include <string_view>
#include <QVBoxLayout>

#include "link/framing.h"
#include "base/text_number.h"

namespace {

// The list only suggests values: the box is editable, so other text can be typed, and NoInsert
// keeps that text from becoming a new entry.
QComboBox* List(const QStringList& items, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(items);
    return box;
}

// The layout makes the field a child of the returned holder. The stretch of 1 gives the field all
// the spare width, while the unit label keeps its own size.
QWidget* WithUnit(QWidget* field, const QString& unit, QWidget* parent)
{
    auto* holder = new QWidget(parent);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(field, 1);
    row->addWidget(new QLabel(unit, holder));
    return holder;
}

// Only the length of this text is used, to size the port box.
constexpr const char* kLongPortName = "/dev/serial/by-id/usb-XXXX_YYYY-if00";

// The order matters: FormShow uses the result of DelimiterCode as an index into this list, and
// btnOkClick stores the chosen text itself in the record.
const QStringList kDelimiters = {"無し", "ETX", "CR", "LF", "CRLF"};

}  // namespace

// Outside Windows these are bare names such as ttyUSB0, without the folder; DevicePathFor puts
// /dev/ in front when such a port is opened.
std::vector<std::string> SystemPortNames()
{
#ifdef Q_OS_WIN
    return qmx5::ComPortNames();
#else
    std::vector<std::string> names;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        names.push_back(info.portName().toStdString());
    return names;
#endif
}

std::string FirstStartPort()
{
#ifdef Q_OS_WIN
    return "COM1";
#else
    std::vector<std::string> present;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        present.push_back(info.systemLocation().toStdString());
    return qmx5::FirstSerialPort(present, qmx5::kSerialByIdFolder);
#endif
}

std::vector<qmx5::PortChoice> OfferedPorts(const std::string& current)
{
    std::vector<qmx5::PortChoice> present;
#ifdef Q_OS_WIN
    // These eight are offered even when absent. A present COM3 is pushed twice, first without and
    // then with its description.
    for (int n = 1; n <= 8; ++n)
        present.push_back({"COM" + std::to_string(n), ""});
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        present.push_back({info.portName().toStdString(), info.description().toStdString()});
    return qmx5::PortChoices(present, "", current);
#else
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        // A device without a description is labelled with its manufacturer instead.
        const QString description = info.description().isEmpty() ? info.manufacturer() : info.description();
        present.push_back({info.systemLocation().toStdString(), description.toStdString()});
    }
    return qmx5::PortChoices(present, qmx5::kSerialByIdFolder, current);
#endif
}

// rs_ is bound to the tool's own record, not to a copy, so later reloads show what the tool holds
// by then. The tool and the view must outlive the dialog.
TfrmCom::TfrmCom(qmx5::Tool& tool, qmx5::Questions& view, std::function<std::vector<std::string>()> candidates,
                 QWidget* parent)
    : QDialog(parent), tool_(tool), rs_(tool.CurrentSettings().Port), view_(view),
      candidates_(std::move(candidates))
{
    setObjectName("frmCom");
    setWindowTitle("通信ﾊﾟﾗﾒｰﾀ設定");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

    auto* params = new QGroupBox("通信ﾊﾟﾗﾒｰﾀ", this);
    auto* paramsForm = new QFormLayout(params);
    btnPort = new QPushButton("接続ﾎﾟｰﾄ", params);
    btnPort->setFlat(true);
    // In a dialog a push button is an auto-default by default, so without this Enter in a field
    // could start the port search.
    btnPort->setAutoDefault(false);
    cmbPort = List({}, params);
    // The entries may carry more than the device path, so btnOkClick passes the text through
    // PortPathOfText to get the path back.
    for (const qmx5::PortChoice& choice : OfferedPorts(rs_.PortName))
        cmbPort->addItem(QString::fromStdString(qmx5::PortChoiceText(choice)));
    // Wide enough for a whole stable device name, capitals and all.
    cmbPort->setMinimumContentsLength(static_cast<int>(std::string_view(kLongPortName).size()) + 8);
    // With this policy the width follows the minimum length set above, not the longest entry in
    // the list.
    cmbPort->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmbBps = List({"1200", "2400", "4800", "9600", "19200", "38400", "57600", "76800", "115200"}, params);
    cmbDataBit = List({"7", "8"}, params);
    cmbParity = List({"NON", "ODD", "EVEN"}, params);
    cmbStopBit = List({"1", "2"}, params);
    paramsForm->addRow(btnPort, cmbPort);
    paramsForm->addRow("ﾎﾞｰﾚｰﾄ", cmbBps);
    paramsForm->addRow("ﾃﾞｰﾀﾋﾞｯﾄ", cmbDataBit);
    paramsForm->addRow("ﾊﾟﾘﾃｨﾁｪｯｸ", cmbParity);
    paramsForm->addRow("ｽﾄｯﾌﾟﾋﾞｯﾄ", cmbStopBit);

    auto* send = new QGroupBox("送信条件", this);
    auto* sendForm = new QFormLayout(send);
    cmbSendHead = List({"無し", "STX"}, send);
    cmbSendDlmt = List(kDelimiters, send);
    sendForm->addRow("ﾍｯﾀﾞｰ", WithUnit(cmbSendHead, "Hex", send));
    sendForm->addRow("ﾃﾞﾘﾐﾀ", WithUnit(cmbSendDlmt, "Hex", send));

    auto* recv = new QGroupBox("受信条件", this);
    auto* recvForm = new QFormLayout(recv);
    cmbRecvDlmt = List(kDelimiters, recv);
    edtRecvTout = new QLineEdit(recv);
    recvForm->addRow("ﾃﾞﾘﾐﾀ", WithUnit(cmbRecvDlmt, "Hex", recv));
    recvForm->addRow("ﾀｲﾑｱｳﾄ", WithUnit(edtRecvTout, "mSec", recv));

    btnOk = new QPushButton("設定", this);
    btnEsc = new QPushButton("ｷｬﾝｾﾙ", this);
    prgBar = new QProgressBar(this);
    prgBar->setTextVisible(false);
    auto* buttons = new QHBoxLayout();
    buttons->addWidget(prgBar, 1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnEsc);

    auto* column = new QVBoxLayout(this);
    column->addWidget(params);
    column->addWidget(send);
    column->addWidget(recv);
    column->addLayout(buttons);

    connect(btnOk, &QPushButton::clicked, this, &TfrmCom::btnOkClick);
    connect(btnEsc, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnPort, &QPushButton::clicked, this, &TfrmCom::btnPortClick);
    // Comes last, because it writes to the fields and hides the progress bar, which must all exist
    // by then.
    FormShow();
}

// Discards whatever was typed and shows the tool's record again. Numbers and parity are set as
// text, so a value missing from the list, such as 250000 baud, still appears. The header and
// delimiter boxes show the list entry for their code rather than the stored string.
void TfrmCom::FormShow()
{
    cmbPort->setEditText(QString::fromStdString(rs_.PortName));
    cmbBps->setEditText(QString::number(rs_.BaudRate));
    cmbDataBit->setEditText(QString::number(rs_.ByteSize));
    cmbStopBit->setEditText(QString::number(rs_.StopBits));
    cmbParity->setEditText(QString::fromStdString(rs_.Parity));
    cmbSendHead->setCurrentIndex(qmx5::HeaderIndex(rs_.SendHead));
    cmbSendHead->setEditText(cmbSendHead->itemText(qmx5::HeaderIndex(rs_.SendHead)));
    cmbSendDlmt->setCurrentIndex(qmx5::DelimiterCode(rs_.SendDlmt));
    cmbSendDlmt->setEditText(cmbSendDlmt->itemText(qmx5::DelimiterCode(rs_.SendDlmt)));
    cmbRecvDlmt->setCurrentIndex(qmx5::DelimiterCode(rs_.RecvDlmt));
    cmbRecvDlmt->setEditText(cmbRecvDlmt->itemText(qmx5::DelimiterCode(rs_.RecvDlmt)));
    edtRecvTout->setText(QString::number(rs_.RecvTout));
    prgBar->hide();
    tool_.ReportPortErrors();
}

// Edits a copy, so the tool's record stays untouched until the tool is given the result. The
// dialog closes only when the settings were applied; otherwise it stays open for another try.
void TfrmCom::btnOkClick()
{
    qmx5::RS232C wanted = rs_;
    // Fields are taken in order; a number that is not one stops the apply there.
    const auto takeInt = [this](QComboBox* box, std::int32_t& field) {
        // A failed parse shows the message and leaves the field at its previous value.
        const auto value = qmx5::ParseInt(box->currentText().toStdString());
        if (!value) {
            view_.MessageBox("'" + box->currentText().toStdString() + "' は有効な整数ではありません。", "エラー",
                             qmx5::MsgIcon::Error, qmx5::MsgButtons::Ok);
            return false;
        }
        field = *value;
        return true;
    };
    wanted.PortName = qmx5::PortPathOfText(cmbPort->currentText().toStdString());
    // The first bad number ends the chain, so one click shows at most one message. With 19200 baud
    // and data bits "x", the tool gets the new port name and 19200, but the old values for
    // everything after them.
    if (!takeInt(cmbBps, wanted.BaudRate) || !takeInt(cmbDataBit, wanted.ByteSize) || !takeInt(cmbStopBit, wanted.StopBits)) {
        tool_.TakePortSettings(wanted);
        return;
    }
    wanted.Parity = cmbParity->currentText().toStdString();
    wanted.SendHead = cmbSendHead->currentText().toStdString();
    wanted.SendDlmt = cmbSendDlmt->currentText().toStdString();
    wanted.RecvDlmt = cmbRecvDlmt->currentText().toStdString();
    // Unlike the numbers above, a timeout that does not parse becomes 100 without a message.
    wanted.RecvTout = qmx5::ParseIntOr(edtRecvTout->text().toStdString(), 100);
    tool_.ReportPortErrors();
    if (tool_.ApplyPortSettings(wanted)) {
        accept();
        return;
    }
    // Reached when applying failed: the fields go back to the record the tool holds now.
    FormShow();
}

void TfrmCom::btnPortClick()
{
    if (Searching())
        return;
    if (view_.MessageBox("Connect the USB to Serial Cable", "COM Port Search", qmx5::MsgIcon::Warning,
                         qmx5::MsgButtons::YesNo) != qmx5::MsgAnswer::Yes)
        return;
    // Locked before the search starts, so that a ShowSearch call reporting its end always comes
    // later and can unlock them.
    btnPort->setEnabled(false);
    btnOk->setEnabled(false);
    btnEsc->setEnabled(false);
    prgBar->setValue(0);
    prgBar->show();
    // The candidates are asked for only now, after the user's answer, so a cable plugged in while
    // the question was open can be among them.
    tool_.StartPortSearch(candidates_());
}

// Does nothing when the tool has no search. While one runs, the port box shows the candidate being
// tried; at the end it shows the port name in the tool's record.
void TfrmCom::ShowSearch()
{
    const qmx5::PortSearch* search = tool_.Search();
    if (search == nullptr)
        return;
    // The range goes first, because a progress bar ignores a value outside its current range.
    prgBar->setRange(0, search->Maximum());
    prgBar->setValue(search->Position());
    if (!search->Done()) {
        cmbPort->setEditText(QString::fromStdString(search->CurrentName()));
        return;
    }
    cmbPort->setEditText(QString::fromStdString(rs_.PortName));
    btnPort->setEnabled(true);
    btnOk->setEnabled(true);
    btnEsc->setEnabled(true);
    prgBar->hide();
}

// Escape, the cancel button and closing the window all come through here, so this one check covers
// them.
void TfrmCom::reject()
{
    // The search owns the port until it ends.
    if (!Searching())
        QDialog::reject();
}

#pragma once
// TfrmCom "通信ﾊﾟﾗﾒｰﾀ設定": edits the port record and applies it by
// reopening the port; searches the ports for the board.
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <memory>

#include "link/device_link.h"
#include "link/port_choices.h"
#include "tool/tool.h"
#include "shell/settings.h"
#include "shell/view.h"

class TfrmCom : public QDialog {
    Q_OBJECT
public:
    // `candidates` gives the ports the search tries, in order.
    // The search runs in `tool`, which owns the port record and the link.
    TfrmCom(qmx5::Tool& tool, qmx5::Questions& view, std::function<std::vector<std::string>()> candidates,
            QWidget* parent = nullptr);

    void FormShow();
    void btnOkClick();
    void btnPortClick();
    // The tool's port search moved on or ended: its progress and candidate.
    void ShowSearch();
    bool Searching() const { return tool_.PortSearching(); }
    void reject() override;

    QPushButton* btnPort;
    QComboBox* cmbPort;
    QComboBox* cmbBps;
    QComboBox* cmbDataBit;
    QComboBox* cmbParity;
    QComboBox* cmbStopBit;
    QComboBox* cmbSendHead;
    QComboBox* cmbSendDlmt;
    QComboBox* cmbRecvDlmt;
    QLineEdit* edtRecvTout;
    QPushButton* btnOk;
    QPushButton* btnEsc;
    QProgressBar* prgBar;

private:
    qmx5::Tool& tool_;
    const qmx5::RS232C& rs_;  // the tool's, as it is now
    qmx5::Questions& view_;
    std::function<std::vector<std::string>()> candidates_;
};

// The serial ports the system reports, in its order (COM1..COM99 on Windows).
std::vector<std::string> SystemPortNames();

// The port of a first start: on Linux the first serial device present, by
// its /dev/serial/by-id name when it has one, or none; "COM1" on Windows.
std::string FirstStartPort();

// The ports the dialog's port box offers, `current` among them: on Linux the
// devices present with their USB description and the links under
// /dev/serial/by-id; on Windows COM1 to COM8 and the ports present.
std::vector<qmx5::PortChoice> OfferedPorts(const std::string& current);

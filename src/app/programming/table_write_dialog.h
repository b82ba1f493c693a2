#pragma once
// TfrmTws "Q-MX5 Learning Table Write": writes the learning table into the
// board's slots. The write itself is the core's TableWriter; this dialog
// carries its lines to the port, its timer and the user's choices.
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTimer>

#include "link/clock.h"
#include "programming/table_write.h"
#include "programming/transmit_host.h"
#include "table/learn_table.h"

class TfrmTws : public QDialog {
    Q_OBJECT
public:
    TfrmTws(qmx5::LearnTable& table, const qmx5::Clock& clock, qmx5::TransmitHost& host,
            QWidget* parent = nullptr);

    // btnTableWriteClick: refuses with the port notice when the port is
    // closed; otherwise empties the log, turns learning off, selects all rows
    // and skipping, and shows the dialog modally until the run or Cancel
    // closes it.
    void Open();

    void FormShow();
    void btnExecuteClick();
    void btnCancelClick();

    // The window's close button and Escape act as Cancel.
    void reject() override;

    QLabel* Label1;
    QLabel* Lable2;
    QPushButton* btnExecute;
    QPushButton* btnCancel;
    QGroupBox* GroupBox1;
    QRadioButton* rbWriteAll;
    QRadioButton* rbWriteOne;
    QGroupBox* GroupBox2;
    QRadioButton* rbSpcSkip;
    QRadioButton* rbSpcDel;
    QStatusBar* sBar;
    QLabel* sBarPanels[2];

public slots:
    // The board acknowledged (AckFlag was set by the dispatcher).
    void OnAck();
    // The wait timer fired.
    void OnTimer();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Apply(const qmx5::TableWriteStep& step);
    void Finish(qmx5::TableWriteEnd end);

    qmx5::LearnTable& table_;
    qmx5::TransmitHost& host_;
    qmx5::TableWriter writer_;
    QTimer waitTimer_;
};

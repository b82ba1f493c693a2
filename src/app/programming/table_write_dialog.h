#pragma once
// TfrmTws "Q-MX5 Learning Table Write": writes the learning table into the
// board's slots. The write itself runs in the tool; this dialog takes the
// user's choices and shows how the run goes.
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>

#include "tool/tool.h"

class TfrmTws : public QDialog {
    Q_OBJECT
public:
    explicit TfrmTws(qmx5::Tool& tool, QWidget* parent = nullptr);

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

    // The tool's table write moved on: its status line, or its end.
    void ShowWriteState();

protected:
    void showEvent(QShowEvent* event) override;

private:
    qmx5::Tool& tool_;
};

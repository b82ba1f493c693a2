#pragma once
// TfrmWaveEdit "frmWaveEdit": edits the code of a table row at the level the
// board stores it, transmits it at once (IR Out) and stores it into the next
// empty row (OK). Not modal; it stays above the other windows.
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPoint>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <functional>

#include "programming/wave_edit.h"
#include "tool/tool.h"

class TfrmWaveEdit : public QDialog {
    Q_OBJECT
public:
    // `outputs` reads the main window's ckTp1 .. ckTp4 when IR Out is pressed.
    // The tool sends and stores the fields; the cursor row is read from its
    // table.
    TfrmWaveEdit(qmx5::Tool& tool, std::function<qmx5::OutputSelection()> outputs, QWidget* parent = nullptr);

    // ppWaveEditClick: fills the editor from the cursor row and shows it with
    // its top-left corner 72 pixels below `framesCell`, the screen position
    // of the top-left corner of that row's Frames cell.
    void ppWaveEditClick(const QPoint& framesCell);

    void edtPcodeChange();
    void btnIrOutClick();
    void btnOkClick();
    void btnCancelClick();

    // The fields as typed.
    qmx5::WaveEditFields Fields() const;

    QTableWidget* sGrid;
    QLineEdit* edtCarry;
    QLineEdit* edtDataBits;
    QLineEdit* edtRepeatBit;
    QLabel* lblPcode;
    QLineEdit* edtPcode;
    QPushButton* btnIrOut;
    QPushButton* btnOk;
    QPushButton* btnCancel;

private:
    void ShowFields(const qmx5::WaveEditFields& fields);
    void FitGrid();

    qmx5::Tool& tool_;
    std::function<qmx5::OutputSelection()> outputs_;
    QScrollArea* pcodeArea_;
};

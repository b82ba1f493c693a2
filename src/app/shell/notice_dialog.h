#pragma once
// TfrmMsgBox: a small modal notice with OK and "次回から表示しない".
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

class TfrmMsgBox : public QDialog {
    Q_OBJECT
public:
    explicit TfrmMsgBox(QWidget* parent = nullptr);
    // Shows the notice modally with the box cleared; returns whether the box
    // was ticked when the dialog closed (by OK or the close box).
    bool Show(const QString& caption, const QString& message);

    QLabel* lblMsg;
    QPushButton* btnOk;
    QCheckBox* ckDispOff;

private:
    // The message area grows from its usual 225 by 41 pixels until every
    // line of the text shows whole.
    void FitMessage();
};

#pragma once
// The replies of the last read-back of the board's slots, kept apart from
// the receive log (which empties itself at 1000 lines): shown when the
// read-back ends, and saved to a text file on request.
#include <QDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <string>
#include <vector>

class TfrmReadBack : public QDialog {
    Q_OBJECT
public:
    explicit TfrmReadBack(QWidget* parent = nullptr);

    // Shows the replies, non-modal, over the main window.
    void ShowReplies(const std::vector<std::string>& replies);
    // Writes the replies, one per line, as UTF-8; false when it could not.
    bool SaveTo(const QString& path) const;

    QPlainTextEdit* memoReplies;
    QPushButton* btnSave;
    QPushButton* btnClose;
};

#pragma once
// TfrmRom "Q-MX5 Firmware Update": replaces the board's firmware through its
// boot loader. The update is the tool's job, which carries its bytes and its
// time-outs; this dialog reads the user's files, draws the job and forwards
// 中止.
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <functional>
#include <memory>

#include "link/clock.h"
#include "tool/tool.h"

class TfrmRom : public QDialog, private qmx5::FlashScreen {
    Q_OBJECT
public:
    // `tool` runs the update on its port, which is used raw while the dialog
    // runs; when it could not be opened the dialog still shows,
    // and each run fails at once with "転送に失敗しました。"; the
    // block's line of a failed image transfer goes to the tool's log; the
    // wait for a held file reads `clock`. RomFile and BinPFile of the tool's
    // settings are shown and updated.
    TfrmRom(qmx5::Tool& tool, const qmx5::Clock& clock, QWidget* parent = nullptr);
    ~TfrmRom() override;

    // The dialog's part of the menu item: shows the dialog modally. The
    // port, without its receive path while the dialog shows, and its line
    // speeds are the tool's (BeginFirmwareUpdate, EndFirmwareUpdate). True
    // when an update completed.
    bool Run();

    static constexpr int kCompactHeight = 150;
    static constexpr int kFullHeight = 225;

    void FormShow();
    void btnOpenHexClick();
    void btnOpenBinClick();
    void btnExecuteClick();
    void btnCancelClick();
    void sBarDblClick();
    // Prepares and starts the update. A file that exists but cannot be opened
    // yet (another program holds it) is tried again from the event loop for
    // up to kOpenRetryMs; a refused file puts its reason in status panel 2,
    // sends nothing and leaves the dialog idle.
    void RunFlashUpdate();

    // The window's close button and Escape act as 中止.
    void reject() override;

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QPushButton* btnExecute;
    QPushButton* btnCancel;
    QProgressBar* prgBar;
    QWidget* pnlFiles;
    QLabel* lblHexFile;
    QLineEdit* edtHexFname;
    QPushButton* btnOpenHex;
    QLabel* lblBinFname;
    QLineEdit* edtBinFname;
    QPushButton* btnOpenBin;
    QStatusBar* sBar;
    QLabel* sBarPanels[3];

public slots:
    // Bytes arrived or the line failed: connect the port's notification here.
    void PortReadable();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void TryLoadInputs();
    void Show(const std::vector<qmx5::FlashAction>& actions) override;
    void Ended(const qmx5::FlashUpdate& update) override;
    void SetIdle(bool idle);
    QString ChooseFile(const QString& current, const QString& title, const QString& suffix, int filter);

    qmx5::Tool& tool_;
    const qmx5::Settings& settings_;  // the tool's, as it is now
    const qmx5::Clock& clock_;
    QTimer retryTimer_;
    std::uint32_t loadStartMs_ = 0;
    bool full_ = false;
    bool closing_ = false;
};

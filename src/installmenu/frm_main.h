#pragma once
// The install menu's only window: a borderless 700 x 360 form with the USB
// driver, application and documents areas. Its texts, pictures and commands
// come from the INI file beside the program; a double click on the status bar
// shows the name box, and while it shows, the buttons edit the INI file
// instead of starting programs (the configuration mode).
#include "menu_settings.h"

#include <QWidget>

class QFileDialog;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace qmx5::installmenu {

class MenuStatusBar;
class PictureBox;

inline constexpr const char* ApplicationTitle = "KORVEX Application Install Menu";

class TfrmMain : public QWidget {
    Q_OBJECT
public:
    // `programPath` is the full path of the menu program; its INI file and
    // default folders lie beside it. The title comes from the application's
    // display name.
    explicit TfrmMain(const QString& programPath, QWidget* parent = nullptr);

    const MenuPaths& Paths() const { return paths_; }
    const MenuSettings& Settings() const { return settings_; }
    bool InConfigurationMode() const;

    // The controls, under the names of the designed form.
    QFrame* pnlBase;
    QLabel* lblTitle;
    PictureBox* imgLogo;
    QGroupBox* gboxUSB;
    QPlainTextEdit* memoUSB;
    QPushButton* btnUSB;
    QRadioButton* rb32;
    QRadioButton* rb64;
    QGroupBox* gboxApp;
    QLabel* pnlTJ;
    PictureBox* imgApp;
    QWidget* pnlApp;
    QLabel* lblApp;
    QPushButton* btnApp;
    QWidget* pnlDoc;
    QLabel* lblDoc;
    QPushButton* btnDoc;
    QPushButton* btnClose;
    MenuStatusBar* sBar;
    QLineEdit* edtAppName;
    QFileDialog* dlgOpen;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void ConnectEvents();
    void FormShow();
    void RefreshDriverArea();
    // SaveMenuSettings; a failure is told to the user, who may try again.
    void SaveSettings();
    void LoadPicture(PictureBox* image, const QString& fileName);
    bool ChooseFile(const QString& preset, QString* chosen);
    void RunFromButton(QPushButton* button, const QString& commandLine);

    void btnUSBClick();
    void btnAppClick();
    void btnDocClick();
    void memoUSBClick();
    void sBarDblClick();
    void edtAppNameEnter();

    MenuPaths paths_;
    MenuSettings settings_;
};

}  // namespace qmx5::installmenu

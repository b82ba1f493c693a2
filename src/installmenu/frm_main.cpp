#include "frm_main.h"

#include "menu_status_bar.h"
#include "picture_box.h"
#include "run_and_wait.h"
#include "base/sjis.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShowEvent>

namespace qmx5::installmenu {
namespace {

// The status-bar panel that shows chosen paths and unreadable files.
constexpr int InfoPanel = 1;

QString CannotOpenText(const QString& fileName, const QString& reason)
{
    return QString("Cannot open file \"%1\". %2").arg(QDir::toNativeSeparators(fileName), reason);
}

}  // namespace

TfrmMain::TfrmMain(const QString& programPath, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), paths_(MenuPathsFor(programPath))
{
    setObjectName("frmMain");
    CreateControls();
    ConnectEvents();
    setWindowTitle(QGuiApplication::applicationDisplayName());
    setFixedSize(pnlBase->width() + 4, pnlBase->height() + 4);
    lblTitle->setText(QGuiApplication::applicationDisplayName());
    edtAppName->hide();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TfrmMain::ConnectEvents()
{
    connect(btnUSB, &QPushButton::clicked, this, &TfrmMain::btnUSBClick);
    connect(btnApp, &QPushButton::clicked, this, &TfrmMain::btnAppClick);
    connect(btnDoc, &QPushButton::clicked, this, &TfrmMain::btnDocClick);
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    connect(sBar, &MenuStatusBar::DoubleClicked, this, &TfrmMain::sBarDblClick);
    connect(edtAppName, &QLineEdit::returnPressed, this, &TfrmMain::edtAppNameEnter);
}

bool TfrmMain::InConfigurationMode() const
{
    return !edtAppName->isHidden();
}

void TfrmMain::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Restoring from the task bar is no new showing of the form.
    if (!event->spontaneous())
        FormShow();
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == memoUSB->viewport() && event->type() == QEvent::MouseButtonPress)
        memoUSBClick();
    return QWidget::eventFilter(watched, event);
}

void TfrmMain::FormShow()
{
    settings_ = LoadMenuSettings(paths_);
    setFixedHeight(pnlBase->height() + 4);
    if (!settings_.ImgLogo.isEmpty())
        LoadPicture(imgLogo, settings_.ImgLogo);
    if (!settings_.AppName.isEmpty())
        gboxApp->setTitle(settings_.AppName);
    imgApp->setVisible(!settings_.AppImg.isEmpty());
    if (!settings_.AppImg.isEmpty())
        LoadPicture(imgApp, settings_.AppImg);
    if (!settings_.AppCmt.isEmpty())
        lblApp->setText(settings_.AppCmt);
    if (settings_.DocPath.isEmpty())
        pnlDoc->hide();
    else if (!settings_.DocCmt.isEmpty())
        lblDoc->setText(settings_.DocCmt);
    if (!settings_.UsbPath.isEmpty())
        RefreshDriverArea();
}

void TfrmMain::RefreshDriverArea()
{
    const bool bothArchitectures = settings_.UsbPath.contains("STM32", Qt::CaseSensitive);
    rb32->setVisible(bothArchitectures);
    rb64->setVisible(bothArchitectures);
    // The button keeps its bottom edge and grows over the radio buttons' row.
    const int height = bothArchitectures ? 25 : 41;
    const QRect old = btnUSB->geometry();
    btnUSB->setGeometry(old.left(), old.bottom() + 1 - height, old.width(), height);

    memoUSB->clear();
    const QString fileName = settings_.UsbPath + settings_.UsbCmt;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        sBar->SetPanelText(InfoPanel, CannotOpenText(fileName, file.errorString()));
        return;
    }
    const QByteArray bytes = file.readAll();
    memoUSB->setPlainText(QString::fromStdString(
        qmx5::TextFileToUtf8(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())))));
}

void TfrmMain::SaveSettings()
{
    // A choice that is not on the medium would be gone at the next start.
    while (!SaveMenuSettings(paths_, settings_)) {
        const auto answer = QMessageBox::warning(
            this, windowTitle(), "設定を保存できませんでした。\n" + QDir::toNativeSeparators(paths_.IniPath),
            QMessageBox::Retry | QMessageBox::Cancel, QMessageBox::Retry);
        if (answer != QMessageBox::Retry)
            return;
    }
}

void TfrmMain::LoadPicture(PictureBox* image, const QString& fileName)
{
    QString error;
    if (!image->LoadFromFile(fileName, &error))
        sBar->SetPanelText(InfoPanel, CannotOpenText(fileName, error));
}

bool TfrmMain::ChooseFile(const QString& preset, QString* chosen)
{
    // Without a preset the dialog opens in the current folder, the medium's root.
    const QFileInfo presetFile(preset);
    dlgOpen->setDirectory(preset.isEmpty() ? QDir::currentPath() : presetFile.absolutePath());
    dlgOpen->selectFile(presetFile.fileName());
    if (dlgOpen->exec() != QDialog::Accepted || dlgOpen->selectedFiles().isEmpty())
        return false;
    *chosen = QDir::toNativeSeparators(dlgOpen->selectedFiles().constFirst());
    return true;
}

void TfrmMain::RunFromButton(QPushButton* button, const QString& commandLine)
{
    button->setEnabled(false);
    RunAndWait(ParseCommandLine(commandLine), this);
    button->setEnabled(true);
}

void TfrmMain::btnUSBClick()
{
    const bool use32 = rb32->isChecked();
    if (!InConfigurationMode()) {
        RunFromButton(btnUSB, settings_.UsbPath + (use32 ? settings_.UsbFile32 : settings_.UsbFile64));
        return;
    }
    QString chosen;
    if (!ChooseFile(settings_.UsbPath + (use32 ? settings_.UsbFile32 : settings_.UsbFile64), &chosen))
        return;
    const QFileInfo file(chosen);
    QString folder = QDir::toNativeSeparators(file.absolutePath());
    if (!folder.endsWith(QDir::separator()))
        folder += QDir::separator();
    settings_.UsbPath = folder;
    (use32 ? settings_.UsbFile32 : settings_.UsbFile64) = file.fileName();
    sBar->SetPanelText(InfoPanel, folder + file.fileName());
    settings_.UsbCmt = DefaultUsbComment;
    SaveSettings();
    RefreshDriverArea();
}

void TfrmMain::btnAppClick()
{
    if (!InConfigurationMode()) {
        RunFromButton(btnApp, settings_.AppFile);
        return;
    }
    QString chosen;
    if (!ChooseFile(settings_.AppFile, &chosen))
        return;
    settings_.AppFile = chosen;
    sBar->SetPanelText(InfoPanel, chosen);
    // Saved at once: a chosen setup program must not be lost when the menu
    // is closed before the next save.
    SaveSettings();
}

void TfrmMain::btnDocClick()
{
    RunAndWait(DocumentsCommand(settings_.DocPath), this);
}

void TfrmMain::memoUSBClick()
{
    btnUSB->setFocus();
}

void TfrmMain::sBarDblClick()
{
    const bool show = edtAppName->isHidden();
    edtAppName->setVisible(show);
    if (show)
        edtAppName->setText(settings_.AppName);
}

void TfrmMain::edtAppNameEnter()
{
    const QString name = edtAppName->text();
    settings_.AppName = name;
    gboxApp->setTitle(name.isEmpty() ? QString("Application") : name);
    QString chosen;
    if (!ChooseFile(settings_.AppImg, &chosen))
        return;
    // A bare name: the picture is found in the current folder, the medium's root.
    settings_.AppImg = QFileInfo(chosen).fileName();
    LoadPicture(imgApp, settings_.AppImg);
    imgApp->show();
    SaveSettings();
}

}  // namespace qmx5::installmenu

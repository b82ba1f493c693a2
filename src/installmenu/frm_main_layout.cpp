// The designed layout of the menu window: positions and sizes in pixels
// inside the base panel, as the form was drawn.
#include "frm_main.h"

#include "menu_status_bar.h"
#include "picture_box.h"

#include <QApplication>
#include <QFileDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace qmx5::installmenu {
namespace {

const QColor Blue(0, 0, 255);
const QColor Red(255, 0, 0);

template <typename Widget>
Widget* Place(Widget* widget, const char* name, int left, int top, int width, int height)
{
    widget->setObjectName(name);
    widget->setGeometry(left, top, width, height);
    return widget;
}

QFont TitleFont()
{
    QFont font;
    // Impact where it is installed; otherwise a narrow bold face like it.
    font.setFamilies({"Impact", "Nimbus Sans Narrow", "Liberation Sans Narrow", "DejaVu Sans Condensed"});
    font.setBold(true);
    font.setPixelSize(32);
    return font;
}

// A group whose caption is bold (and coloured) while its controls keep the
// window's normal font and colours.
void StyleGroupCaption(QGroupBox* group, const QColor& color)
{
    QString style = "QGroupBox { font-weight: bold; }";
    if (color.isValid())
        style += QString(" QGroupBox::title { color: %1; }").arg(color.name());
    group->setStyleSheet(style);
}

QLabel* WrappedLabel(QWidget* parent, const char* name, const QString& text, int left, int top, int width, int height)
{
    auto* label = Place(new QLabel(text, parent), name, left, top, width, height);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

}  // namespace

void TfrmMain::CreateControls()
{
    QPalette formPalette = palette();
    formPalette.setColor(QPalette::Window, Blue);
    setPalette(formPalette);
    setAutoFillBackground(true);

    pnlBase = Place(new QFrame(this), "pnlBase", 2, 2, 696, 356);
    pnlBase->setFrameStyle(QFrame::Panel | QFrame::Raised);
    pnlBase->setLineWidth(4);
    // The panel has the usual face colour; only the frame round it is blue.
    QPalette basePalette = pnlBase->palette();
    basePalette.setColor(QPalette::Window, QApplication::palette().color(QPalette::Window));
    pnlBase->setPalette(basePalette);
    pnlBase->setAutoFillBackground(true);

    lblTitle = Place(new QLabel(pnlBase), "lblTitle", 14, 8, 520, 44);
    lblTitle->setFont(TitleFont());
    QPalette titlePalette = lblTitle->palette();
    titlePalette.setColor(QPalette::WindowText, Blue);
    lblTitle->setPalette(titlePalette);

    imgLogo = Place(new PictureBox(pnlBase), "imgLogo", 546, 8, 136, 44);
    imgLogo->SetTransparent(true);

    gboxUSB = Place(new QGroupBox(" USB Driver ", pnlBase), "gboxUSB", 12, 58, 240, 236);
    StyleGroupCaption(gboxUSB, QColor());
    memoUSB = Place(new QPlainTextEdit(gboxUSB), "memoUSB", 10, 24, 220, 146);
    memoUSB->setReadOnly(true);
    memoUSB->setFrameStyle(QFrame::NoFrame);
    memoUSB->setFocusPolicy(Qt::NoFocus);
    QPalette memoPalette = memoUSB->palette();
    memoPalette.setColor(QPalette::Base, memoPalette.color(QPalette::Button));
    memoUSB->setPalette(memoPalette);
    memoUSB->viewport()->installEventFilter(this);
    rb32 = Place(new QRadioButton("32bit", gboxUSB), "rb32", 30, 180, 80, 17);
    rb32->setChecked(true);
    rb64 = Place(new QRadioButton("64bit", gboxUSB), "rb64", 130, 180, 80, 17);
    btnUSB = Place(new QPushButton("Driver Install", gboxUSB), "btnUSB", 10, 201, 220, 25);

    gboxApp = Place(new QGroupBox(" Application ", pnlBase), "gboxApp", 262, 58, 422, 236);
    StyleGroupCaption(gboxApp, Red);
    pnlTJ = Place(new QLabel("None Image", gboxApp), "pnlTJ", 10, 24, 112, 112);
    pnlTJ->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pnlTJ->setAlignment(Qt::AlignCenter);
    imgApp = Place(new PictureBox(pnlTJ), "imgApp", 1, 1, 110, 110);

    pnlApp = Place(new QWidget(gboxApp), "pnlApp", 130, 20, 284, 116);
    lblApp = WrappedLabel(pnlApp, "lblApp",
                          "本アプリケーションのインストールを実行します。  既にインストールされている場合は、"
                          "コントロールパネルからプログラムのアンインストールを実行して下さい。",
                          2, 4, 280, 76);
    btnApp = Place(new QPushButton("App. Install", pnlApp), "btnApp", 2, 86, 280, 25);

    pnlDoc = Place(new QWidget(gboxApp), "pnlDoc", 8, 142, 406, 88);
    lblDoc = WrappedLabel(pnlDoc, "lblDoc",
                          "本アプリケーションのドキュメントファイル（PDF）が収納されているフォルダーを表示します。",
                          4, 4, 398, 48);
    btnDoc = Place(new QPushButton("Documents", pnlDoc), "btnDoc", 124, 59, 280, 25);

    edtAppName = Place(new QLineEdit("Applcation Name", pnlBase), "edtAppName", 262, 301, 240, 24);
    btnClose = Place(new QPushButton("閉じる", pnlBase), "btnClose", 592, 300, 92, 25);
    sBar = Place(new MenuStatusBar(pnlBase), "sBar", 4, 330, 688, 22);

    dlgOpen = new QFileDialog(this);
    dlgOpen->setObjectName("dlgOpen");
    dlgOpen->setFileMode(QFileDialog::ExistingFile);
    dlgOpen->setAcceptMode(QFileDialog::AcceptOpen);
#ifdef Q_OS_WIN
    dlgOpen->setNameFilter("All File (*.*)");
#else
    // "*.*" would hide the files without an extension, as Linux programs are.
    dlgOpen->setNameFilter("All File (*)");
#endif
}

}  // namespace qmx5::installmenu

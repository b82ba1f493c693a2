#include "shell/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenuBar>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QVBoxLayout>

#include "link/device_monitor.h"
#include "table/wave_view.h"
#include "link/qt_serial_port.h"
#include "shell/ini_file.h"
#include "shell/settings_file.h"
#include "shell/sound_player.h"
#include "table/learn_table_model.h"

namespace {

using Widgets = std::initializer_list<QWidget*>;

QPushButton* Button(const QString& caption, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setAutoDefault(false);
    return button;
}

QCheckBox* Check(const QString& caption, bool ticked, QWidget* parent)
{
    auto* box = new QCheckBox(caption, parent);
    box->setChecked(ticked);
    return box;
}

QComboBox* List(const QStringList& items, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setEditable(true);
    box->addItems(items);
    box->setCurrentIndex(0);
    box->setMaximumWidth(70);
    return box;
}

}  // namespace

QString MainCaption(const QString& programPath)
{
    const QFileInfo info(programPath);
    const QDateTime modified = info.exists() ? info.lastModified() : QDateTime();
    if (!modified.isValid())
        return TfrmMain::kTitle;
    return QString("%1  [ Ver.%2 ]").arg(TfrmMain::kTitle, modified.toString("yyyyMMdd"));
}

TfrmMain::TfrmMain(const QString& programPath, QWidget* parent)
    : QMainWindow(parent), programPath_(programPath)
{
    setObjectName("frmMain");
    sounds_ = new SoundPlayer(this);
    // 1. caption; 2. size and position.
    setWindowTitle(MainCaption(programPath));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        resize(area.width() * 3 / 4, area.height() * 3 / 4);
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
    setMinimumSize(500, 400);

    BuildMenu();
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    setCentralWidget(central);
    BuildTopBar();
    BuildWavePanel();
    BuildGrid();
    BuildReceivePanel();
    column->addWidget(pnlTop);
    column->addWidget(pnlWave);
    column->addWidget(sGrid, 1);
    column->addWidget(pnlRecv);
    BuildStatusBar();

    // 4. settings, then the port with its receive path.
    settingsPath_ = SettingsFileFor(programPath);
    const QString programDir = QFileInfo(settingsPath_).absolutePath() + "/";
    settings_ = qmx5::LoadSettings(settingsPath_.toStdString(), programDir.toStdString());
    port_ = new QtSerialPort(this);
    WireLink();
    BuildTool();
    link_->ReportOpenErrors = false;
    link_->OpenPort(true);

    // 12. the range and time boxes.
    edtHrange->setText(QString::number(settings_.HighRange));
    edtWrange->setText(QString::number(settings_.WidthRange));
    edtLtime->setText(QString::number(settings_.LearnTime / 1000));
    ckARM->setChecked(true);
    learning_->ShowLearnState(false);
    // 17. ask the board who and where it is.
    if (settings_.Port.PortOpen) {
        link_->SendCommand("Version");
        link_->SendCommand("Mode?");
    }
    SetModified(false);
    if (settings_.Port.PortOpen)
        link_->ShowPortName();

    deviceMonitor_ = new DeviceMonitor(this);
    connect(deviceMonitor_, &DeviceMonitor::deviceChanged, this, &TfrmMain::OnDeviceChange);
}

TfrmMain::~TfrmMain()
{
    if (link_)
        link_->ClosePort();
}

void TfrmMain::BuildMenu()
{
    mmFile = menuBar()->addMenu("ﾌｧｲﾙ (&File)");
    mmCleate = mmFile->addAction("新規作成 (&New)");
    mmFileOpen = mmFile->addAction("ﾌｧｲﾙを開く (&Open)");
    mmFileSave = mmFile->addAction("ﾌｧｲﾙに保存 (&Save)");
    mmFile->addSeparator();
    mmQMX5update = mmFile->addAction("Q-MX5の更新(&Update)");
    mmQMX5update->setVisible(false);
    mmFile->addSeparator();
    mmFileCom = mmFile->addAction("通信の設定 (&Com)");
    mmFile->addSeparator();
    mmFileQuit = mmFile->addAction("終了 (&Quit)");
    connect(mmFile, &QMenu::aboutToShow, this, &TfrmMain::mmFileClick);
    connect(mmFileQuit, &QAction::triggered, this, &QWidget::close);
    connect(mmFileCom, &QAction::triggered, this, &TfrmMain::mmFileComClick);
}

void TfrmMain::BuildTopBar()
{
    pnlTop = new QWidget(this);
    auto* row = new QHBoxLayout(pnlTop);
    row->setContentsMargins(4, 2, 4, 2);
    btnTest = Button("発射テスト", pnlTop);
    ckTp1 = Check("IR1", true, pnlTop);
    ckTp2 = Check("IR2", true, pnlTop);
    ckTp3 = Check("IR3", true, pnlTop);
    ckTp4 = Check("IR4", true, pnlTop);
    ckCursor = Check("Cursor Auto", true, pnlTop);
    btnTableWrite = Button("Q-MXに登録", pnlTop);
    btnTableLoad = Button("Q-MX読込み", pnlTop);
    ckARM = Check("ARM", true, pnlTop);
    ckRF_ID = Check("RF-ID", false, pnlTop);
    ckPcode = Check("PCode", false, pnlTop);
    btnTablePrint = Button("Table 印刷", pnlTop);
    for (QWidget* w : Widgets{btnTest, ckTp1, ckTp2,
                       ckTp3, ckTp4, ckCursor,
                       btnTableWrite, btnTableLoad})
        row->addWidget(w);
    row->addStretch(1);
    btnTableLoad->hide();
    // Carried by the window but never shown.
    ckARM->hide();
    ckRF_ID->hide();
    ckPcode->hide();
    btnTablePrint->hide();
}

void TfrmMain::BuildWavePanel()
{
    pnlWave = new QWidget(this);
    auto* column = new QVBoxLayout(pnlWave);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    pnlCont = new QWidget(pnlWave);
    pnlCont->installEventFilter(this);
    auto* rows = new QVBoxLayout(pnlCont);
    rows->setContentsMargins(2, 0, 2, 0);
    rows->setSpacing(0);
    auto* row1Widget = new QWidget(pnlCont);
    row1Widget->setFixedHeight(30);
    auto* row1 = new QHBoxLayout(row1Widget);
    row1->setContentsMargins(0, 2, 0, 2);
    pnlContRow2 = new QWidget(pnlCont);
    pnlContRow2->setFixedHeight(30);
    auto* row2 = new QHBoxLayout(pnlContRow2);
    row2->setContentsMargins(0, 2, 0, 2);
    rows->addWidget(row1Widget);
    rows->addWidget(pnlContRow2);

    pnlAnalyze = new QLabel(pnlCont);
    pnlAnalyze->setObjectName("pnlAnalyze");
    pnlAnalyze->setAlignment(Qt::AlignCenter);
    pnlAnalyze->setFrameShape(QFrame::Panel);
    pnlAnalyze->setFrameShadow(QFrame::Raised);
    pnlAnalyze->setAutoFillBackground(true);
    pnlAnalyze->setMinimumWidth(80);
    pnlAnalyze->installEventFilter(this);
    ckLearningMsg = Check("学習確認", false, pnlCont);
    btnZoomLeft = Button("＜", pnlCont);
    pnlZoom = new QLabel("1/200", pnlCont);
    pnlZoom->setAlignment(Qt::AlignCenter);
    pnlZoom->setMinimumWidth(50);
    btnZoomRight = Button("＞", pnlCont);
    btnZoomLeft->setFixedWidth(28);
    btnZoomRight->setFixedWidth(28);
    pgBar = new QProgressBar(pnlCont);
    pgBar->setRange(0, 512);
    pgBar->setTextVisible(false);
    pgBar->setMaximumWidth(150);
    pgBar->hide();
    ckMaxBits = Check("FullCode", false, pnlCont);
    ckEiritsu = Check("Eiritsu", false, pnlCont);
    ckPhilips = Check("Philips", false, pnlCont);
    ckSerial = Check("Serial", false, pnlCont);
    lblSBit = new QLabel("SBit:", pnlCont);
    cmbSBit = List({"3", "4", "8"}, pnlCont);
    lblTs = new QLabel("Ts:", pnlCont);
    cmbTs = List({"250", "300", "400"}, pnlCont);
    lblTw = new QLabel("Tw:", pnlCont);
    cmbTw = List({"1480", "830", "2100"}, pnlCont);
    lblBt = new QLabel("Bits:", pnlCont);
    cmbBt = List({"54", "8", "16", "32", "64"}, pnlCont);
    btnWaveData = Button("Data", pnlCont);
    btnWavePrint = Button("Print", pnlCont);
    btnWaveSave = Button("Save", pnlCont);
    btnWaveClear = Button("Clear", pnlCont);
    for (QWidget* w : Widgets{pnlAnalyze, ckLearningMsg, btnZoomLeft, pnlZoom, btnZoomRight,
                                                      pgBar, ckMaxBits, ckEiritsu, ckPhilips, ckSerial, lblSBit,
                                                      cmbSBit, lblTs, cmbTs, lblTw, cmbTw, lblBt, cmbBt})
        row1->addWidget(w);
    row1->addStretch(1);
    for (QWidget* w : Widgets{btnWaveData, btnWavePrint, btnWaveSave, btnWaveClear})
        row1->addWidget(w);

    edtLtime = new QLineEdit(pnlContRow2);
    edtLtime->setMaximumWidth(50);
    ckCodeCheck = Check("CodeCheck", false, pnlContRow2);
    lblHrange = new QLabel("H", pnlContRow2);
    edtHrange = new QLineEdit(pnlContRow2);
    edtHrange->setMaximumWidth(40);
    lblHpercent = new QLabel("%", pnlContRow2);
    lblWrange = new QLabel("W", pnlContRow2);
    edtWrange = new QLineEdit(pnlContRow2);
    edtWrange->setMaximumWidth(40);
    lblWpercent = new QLabel("%", pnlContRow2);
    row2->addWidget(edtLtime);
    row2->addWidget(new QLabel("mS", pnlContRow2));
    row2->addWidget(ckCodeCheck);
    for (QWidget* w : Widgets{lblHrange, edtHrange, lblHpercent, lblWrange,
                       edtWrange, lblWpercent})
        row2->addWidget(w);
    row2->addStretch(1);

    // The decoder lists and their labels are hidden until a mode asks for them.
    for (QWidget* w : Widgets{lblSBit, cmbSBit, lblTs, cmbTs, lblTw, cmbTw, lblBt, cmbBt})
        w->hide();

    WaveViewHooks hooks;
    hooks.AppendLog = [this](const std::string& line) { dispatcher_->Log(line); };
    hooks.ClearLog = [this] { ClearLog(); };
    hooks.LanesCleared = [this] { SetStatusPanel(1, ""); };
    hooks.CodeCheck = [this] { return learningControls_.ckCodeCheck; };
    hooks.RedrawLaneCaption = [this](int slot, const std::string& text) { learning_->DrawResultCaption(slot, text); };
    imgWave = waveView_ = new WaveView(wave_, waveGrid_, table_, decoderControls_, std::move(hooks), pnlWave);
    imgWave->setObjectName("imgWave");
    scrBar = waveView_->scrBar();
    column->addWidget(pnlCont);
    column->addWidget(imgWave);

    SetStage(ControlStage::Basic);
}

void TfrmMain::BuildGrid()
{
    model_ = new LearnTableModel(table_, this);
    sGrid = new QTableView(this);
    sGrid->setObjectName("sGrid");
    sGrid->setModel(model_);
    sGrid->verticalHeader()->hide();
    sGrid->verticalHeader()->setDefaultSectionSize(18);
    sGrid->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    sGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    sGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    sGrid->setColumnWidth(0, 32);
    sGrid->setColumnWidth(1, 64);
    sGrid->setColumnWidth(2, 48);
    table_.onRowChanged = [this](int row) { model_->RowChanged(row); };
    table_.onCursorChanged = [this](int col, int row) {
        const QModelIndex index = model_->index(LearnTableModel::ModelRow(row), col);
        if (sGrid->currentIndex() != index)
            sGrid->setCurrentIndex(index);
    };
    connect(sGrid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid() && (current.row() + 1 != table_.Row() || current.column() != table_.Col()))
                    table_.SetCursor(current.column(), current.row() + 1);
            });
    table_.SetCursor(1, 1);
    // Comments two thirds and Result one third of what the grid has left.
    const int r = width() - 32 - 64 - 48 - 27;
    if (r > 0) {
        sGrid->setColumnWidth(3, r - r / 3);
        sGrid->setColumnWidth(4, r / 3);
    }
}

void TfrmMain::BuildReceivePanel()
{
    pnlRecv = new QWidget(this);
    pnlRecv->setFixedHeight(200);
    auto* column = new QVBoxLayout(pnlRecv);
    column->setContentsMargins(2, 2, 2, 2);
    auto* row = new QHBoxLayout();
    btnSend = Button("Q-MXに送信", pnlRecv);
    cmbSendText = new QComboBox(pnlRecv);
    cmbSendText->setEditable(true);
    cmbSendText->setInsertPolicy(QComboBox::NoInsert);
    cmbSendText->setMinimumWidth(300);
    cmbSendText->setEditText("");
    cmbSendText->lineEdit()->installEventFilter(this);
    btnRecvClear = Button("Clear", pnlRecv);
    row->addWidget(btnSend);
    row->addWidget(cmbSendText, 1);
    row->addWidget(btnRecvClear);
    memoRecv = new QPlainTextEdit(pnlRecv);
    memoRecv->setReadOnly(true);
    memoRecv->setLineWrapMode(QPlainTextEdit::NoWrap);
    memoRecv->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    memoRecv->viewport()->installEventFilter(this);
    column->addLayout(row);
    column->addWidget(memoRecv, 1);
    connect(btnSend, &QPushButton::clicked, this, &TfrmMain::btnSendClick);
    connect(btnRecvClear, &QPushButton::clicked, memoRecv, &QPlainTextEdit::clear);
}

void TfrmMain::BuildStatusBar()
{
    sBar = new QStatusBar(this);
    sBar->setObjectName("sBar");
    sBar->setSizeGripEnabled(false);
    const int widths[4] = {70, 50, 50, 50};
    for (int i = 0; i < 4; ++i) {
        panels_[i] = new QLabel(sBar);
        panels_[i]->setObjectName(QString("sBarPanel%1").arg(i));
        panels_[i]->setFrameShape(QFrame::Panel);
        panels_[i]->setFrameShadow(QFrame::Sunken);
        panels_[i]->setMinimumWidth(widths[i]);
        panels_[i]->installEventFilter(this);
        sBar->addWidget(panels_[i], i == 3 ? 1 : 0);
    }
    sBar->installEventFilter(this);
    setStatusBar(sBar);
}

ControlStage TfrmMain::Stage() const
{
    if (pnlCont->height() != 60 && pnlCont->maximumHeight() != 60)
        return ControlStage::Basic;
    return fullStage_ ? ControlStage::Full : ControlStage::Ranges;
}

void TfrmMain::SetStage(ControlStage stage)
{
    const bool tall = stage != ControlStage::Basic;
    fullStage_ = stage == ControlStage::Full;
    pnlCont->setFixedHeight(tall ? 60 : 30);
    pnlContRow2->setVisible(tall);
    for (QWidget* w : Widgets{lblHrange, edtHrange, lblHpercent, lblWrange,
                       edtWrange, lblWpercent})
        w->setVisible(tall);
    for (QWidget* w : Widgets{btnTableLoad, ckEiritsu,
                       ckPhilips, ckSerial})
        w->setVisible(fullStage_);
    pnlWave->setFixedHeight(pnlCont->maximumHeight() + imgWave->height());
}

void TfrmMain::sBarDblClick()
{
    expertMode_ = !expertMode_;
    link_->ExpertMode = expertMode_;
    SetStatusPanel(2, expertMode_ ? "*" : "");
    if (!expertMode_ && pnlCont->maximumHeight() != 30)
        SetStage(ControlStage::Basic);
}

void TfrmMain::pnlContDblClick()
{
    if (!expertMode_)
        return;
    switch (Stage()) {
    case ControlStage::Basic: SetStage(ControlStage::Ranges); break;
    case ControlStage::Ranges: SetStage(ControlStage::Full); break;
    case ControlStage::Full: SetStage(ControlStage::Basic); break;
    }
}

void TfrmMain::mmFileClick()
{
    mmQMX5update->setVisible(expertMode_);
}

void TfrmMain::ShowLearnState(bool on)
{
    pnlAnalyze->setText(on ? "学習 On" : "学習 Off");
    QPalette pal = pnlAnalyze->palette();
    pal.setColor(QPalette::Window, on ? QColor(Qt::green) : palette().color(QPalette::Button));
    pnlAnalyze->setPalette(pal);
    pnlAnalyze->repaint();
}

void TfrmMain::SetModified(bool on)
{
    table_.SetModifiedFlag(on);
    SetStatusPanel(1, on ? "変更" : "");
}

void TfrmMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!firstShow_)
        return;
    firstShow_ = false;
    emit windowShownFirst();
}

void TfrmMain::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // The grid spans the window; its layout may not have caught up yet.
    const int r = event->size().width() - 32 - 64 - 48 - 27;
    if (r > 0) {
        sGrid->setColumnWidth(3, r / 4);
        sGrid->setColumnWidth(4, r - r / 4);
    }
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    showMinimized();
    settings_.HighRange = qmx5::ParseIntOr(edtHrange->text().toStdString(), 20);
    settings_.WidthRange = qmx5::ParseIntOr(edtWrange->text().toStdString(), 15);
    SaveSettingsReporting();
    link_->ClosePort();
    event->accept();
}

void TfrmMain::SaveSettingsReporting()
{
    if (!qmx5::SaveSettings(settingsPath_.toStdString(), settings_))
        SetStatusPanel(3, "NG ... " + settingsPath_.toStdString());
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == sBar || (watched->parent() == sBar)) {
            sBarDblClick();
            return true;
        }
        if (watched == pnlCont) {
            pnlContDblClick();
            return true;
        }
        if (watched == memoRecv->viewport()) {
            QTimer::singleShot(0, this, &TfrmMain::memoRecvDblClick);
            return false;
        }
    }
    if (event->type() == QEvent::MouseButtonPress && watched == pnlAnalyze) {
        emit learnIndicatorClicked();
        return true;
    }
    if (event->type() == QEvent::KeyPress && watched == sGrid) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            sGridKeyPress();
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress && watched == cmbSendText->lineEdit()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            cmbSendTextKeyPress();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

#include "app/shell/main_window.h"

#include <algorithm>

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

#include "app/link/com_dialog.h"
#include "app/link/device_monitor.h"
#include "app/programming/table_write_dialog.h"
#include "app/programming/wave_edit_dialog.h"
#include "app/table/exchange_actions.h"
#include "app/table/wave_data_window.h"
#include "app/table/wave_view.h"
#include "app/link/qt_serial_port.h"
#include "base/ini_file.h"
#include "app/shell/manual_path.h"
#include "app/shell/manual_window.h"
#include "app/shell/scroll_row.h"
#include "app/shell/settings_file.h"
#include "app/shell/sound_player.h"
#include "app/table/cell_edit_delegate.h"
#include "app/table/learn_table_model.h"

namespace {

using Widgets = std::initializer_list<QWidget*>;

QPushButton* Button(const QString& caption, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setAutoDefault(false);
    return button;
}

// A button as wide as its caption: the waveform panel's row keeps room on a
// small screen (the style's usual minimum of 80 pixels is meant for dialogs).
class CompactButton : public QPushButton {
public:
    using QPushButton::QPushButton;
    QSize sizeHint() const override { return Compact(QPushButton::sizeHint()); }
    QSize minimumSizeHint() const override { return Compact(QPushButton::minimumSizeHint()); }

private:
    QSize Compact(QSize size) const
    {
        return {std::min(size.width(), fontMetrics().horizontalAdvance(text()) + 16), size.height()};
    }
};

QPushButton* PanelButton(const QString& caption, QWidget* parent)
{
    auto* button = new CompactButton(caption, parent);
    button->setAutoDefault(false);
    return button;
}

QCheckBox* Check(const QString& caption, bool ticked, QWidget* parent)
{
    auto* box = new QCheckBox(caption, parent);
    box->setChecked(ticked);
    return box;
}

// Made editable when first shown (EnsureDecoderListsEditable): an editable
// list's line edit is a good part of the window's start-up, and the lists
// stay hidden until a decoder mode asks for them.
QComboBox* List(const QStringList& items, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setInsertPolicy(QComboBox::NoInsert);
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
    port_ = new QtSerialPort(this);
    tool_ = std::make_unique<qmx5::Tool>(*this, *port_, clock_);
    for (int i = 0; i < qmx5::kToolTimers; ++i) {
        timers_[i].setSingleShot(true);
        timers_[i].setTimerType(Qt::PreciseTimer);
        connect(&timers_[i], &QTimer::timeout, this, [this, i] { tool_->OnTimer(static_cast<qmx5::ToolTimer>(i)); });
    }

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

    // 4. settings, then the port with its receive path; 12. the range and
    // time boxes; 17. the board is asked who and where it is.
    WireLink();
    BuildTool();
    // A portable copy keeps its settings beside the program, an installed
    // one in the user's configuration folder; the firmware files follow.
    const QString settingsPath = SettingsFileFor(programPath);
    tool_->Start(settingsPath.toStdString(), (QFileInfo(settingsPath).absolutePath() + "/").toStdString(),
                 &FirstStartPort);
    if (tool_->CurrentSettings().Port.PortName.empty()) {
        // No serial device and none chosen yet: say where to choose one.
        SetStatusPanel(qmx5::kPortPanel, "ポート未設定");
        tool_->Log("通信ポートが設定されていません。ボードをつないで「ﾌｧｲﾙ」→「通信の設定」でポートを選んで下さい。");
    }
    ckARM->setChecked(true);

    deviceMonitor_ = new DeviceMonitor(this);
    connect(deviceMonitor_, &DeviceMonitor::deviceChanged, this, &TfrmMain::OnDeviceChange);
}

TfrmMain::~TfrmMain()
{
    tool_->ClosePort();
    // These refer into the tool, which is gone before QWidget's destructor
    // deletes the children: they go first.
    delete port_;
    delete deviceMonitor_;
    delete frmWave_;
    delete frmTws_;
    delete frmWaveEdit_;
    delete exchange_;
    sGrid->setModel(nullptr);
    delete model_;
}

void TfrmMain::BuildMenu()
{
    mmFile = menuBar()->addMenu("ﾌｧｲﾙ (&File)");
    mmCleate = mmFile->addAction("新規作成 (&New)");
    mmCleate->setObjectName("mmCleate");
    mmFileOpen = mmFile->addAction("ﾌｧｲﾙを開く (&Open)");
    mmFileOpen->setObjectName("mmFileOpen");
    mmFileSave = mmFile->addAction("ﾌｧｲﾙに保存 (&Save)");
    mmFileSave->setObjectName("mmFileSave");
    mmFile->addSeparator();
    mmQMX5update = mmFile->addAction("Q-MX5の更新(&Update)");
    mmQMX5update->setObjectName("mmQMX5update");
    mmQMX5update->setVisible(false);
    mmFile->addSeparator();
    mmFileCom = mmFile->addAction("通信の設定 (&Com)");
    mmFileCom->setObjectName("mmFileCom");
    mmFile->addSeparator();
    mmFileQuit = mmFile->addAction("終了 (&Quit)");
    mmFileQuit->setObjectName("mmFileQuit");
    mmCleate->setToolTip("学習テーブルを空にします");
    mmFileOpen->setToolTip("テーブルファイルを読み込みます");
    mmFileSave->setToolTip("学習テーブルをファイルに保存します");
    mmQMX5update->setToolTip("Q-MX5 のファームウェアを更新します");
    mmFileCom->setToolTip("通信ポートを設定します");
    mmFileQuit->setToolTip("設定を保存して終了します");
    mmFile->setToolTipsVisible(true);
    connect(mmFile, &QMenu::aboutToShow, this, &TfrmMain::mmFileClick);
    // Help: the user manual, beside the File menu.
    mmHelp = menuBar()->addMenu("ﾍﾙﾌﾟ (&Help)");
    mmHelpManual = mmHelp->addAction("取扱説明書 (&Manual)");
    mmHelpManual->setObjectName("mmHelpManual");
    mmHelpManual->setToolTip("取扱説明書を開きます (学習、テーブル、登録、ファームウェア更新、隠し操作)");
    mmHelp->setToolTipsVisible(true);
    connect(mmHelpManual, &QAction::triggered, this, &TfrmMain::mmHelpManualClick);
    connect(mmFileQuit, &QAction::triggered, this, &QWidget::close);
    connect(mmFileCom, &QAction::triggered, this, &TfrmMain::mmFileComClick);
}

void TfrmMain::mmHelpManualClick()
{
    // The tool's own window shows the manual: no outside viewer is needed.
    if (manual_ == nullptr)
        manual_ = new ManualWindow(this);
    const QString path = ManualPath(programPath_);
    if (path.isEmpty() || !manual_->ShowManual(path))
        MessageBox("取扱説明書が見つかりません。", "確認", qmx5::MsgIcon::Warning, qmx5::MsgButtons::Ok);
}

void TfrmMain::BuildTopBar()
{
    // A narrow window scrolls the bar sideways rather than squeeze its controls.
    auto* top = new ScrollRow(this);
    top->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    pnlTop = top;
    QHBoxLayout* row = top->Row();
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
    btnTest->setToolTip("カーソル行のコードを Q-MX5 から発射します");
    for (QCheckBox* box : {ckTp1, ckTp2, ckTp3, ckTp4})
        box->setToolTip(box->text() + " の出力から発射します");
    ckCursor->setToolTip("学習や発射のあとカーソルを次の行へ進めます");
    btnTableWrite->setToolTip("学習テーブルを Q-MX5 に登録します");
    btnTableLoad->setToolTip("Q-MX5 に登録されたテーブルを読み込みます");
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
    pnlCont->setToolTip("エキスパートモードでダブルクリック: 設定項目の表示を切替");
    pnlCont->installEventFilter(this);
    auto* rows = new QVBoxLayout(pnlCont);
    rows->setContentsMargins(2, 0, 2, 0);
    rows->setSpacing(0);
    // Each row keeps its height and scrolls sideways when the window is too
    // narrow for all of its controls.
    // The first row: its controls scroll; the panel's four buttons stay at
    // its right end, in view however narrow the window.
    auto* row1Holder = new QWidget(pnlCont);
    row1Holder->setFixedHeight(30);
    auto* row1Line = new QHBoxLayout(row1Holder);
    row1Line->setContentsMargins(0, 0, 0, 0);
    row1Line->setSpacing(2);
    auto* row1Widget = new ScrollRow(row1Holder);
    QHBoxLayout* row1 = row1Widget->Row();
    row1->setContentsMargins(0, 2, 0, 2);
    auto* panelButtons = new QWidget(row1Holder);
    auto* panelButtonRow = new QHBoxLayout(panelButtons);
    panelButtonRow->setContentsMargins(0, 2, 0, 2);
    panelButtonRow->setSpacing(2);
    row1Line->addWidget(row1Widget, 1);
    row1Line->addWidget(panelButtons);
    auto* row2Widget = new ScrollRow(pnlCont);
    pnlContRow2 = row2Widget;
    pnlContRow2->setFixedHeight(30);
    QHBoxLayout* row2 = row2Widget->Row();
    row2->setContentsMargins(0, 2, 0, 2);
    rows->addWidget(row1Holder);
    rows->addWidget(pnlContRow2);

    pnlAnalyze = new QLabel(pnlCont);
    pnlAnalyze->setObjectName("pnlAnalyze");
    pnlAnalyze->setAlignment(Qt::AlignCenter);
    pnlAnalyze->setFrameShape(QFrame::Panel);
    pnlAnalyze->setFrameShadow(QFrame::Raised);
    pnlAnalyze->setAutoFillBackground(true);
    pnlAnalyze->setMinimumWidth(80);
    pnlAnalyze->installEventFilter(this);
    pnlAnalyze->setToolTip("クリック: 学習の開始と停止");
    ckLearningMsg = Check("学習確認", false, pnlCont);
    ckLearningMsg->setToolTip("学習が終わるたびにお知らせを出します");
    btnZoomLeft = PanelButton("＜", pnlCont);
    pnlZoom = new QLabel("1/200", pnlCont);
    pnlZoom->setAlignment(Qt::AlignCenter);
    pnlZoom->setMinimumWidth(50);
    btnZoomRight = PanelButton("＞", pnlCont);
    btnZoomLeft->setToolTip("波形の時間軸を細かくします");
    pnlZoom->setToolTip("波形の時間軸の縮尺");
    btnZoomRight->setToolTip("波形の時間軸を粗くします");
    pgBar = new QProgressBar(pnlCont);
    pgBar->setRange(0, 512);
    pgBar->setTextVisible(false);
    pgBar->setMaximumWidth(100);
    pgBar->setToolTip("受信したパルスの数");
    pgBar->hide();
    progressFrame_.setSingleShot(true);
    progressFrame_.setInterval(16);
    connect(&progressFrame_, &QTimer::timeout, this, [this] { pgBar->setValue(progress_); });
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
    btnWaveData = PanelButton("Data", pnlCont);
    btnWavePrint = PanelButton("Print", pnlCont);
    btnWaveSave = PanelButton("Save", pnlCont);
    btnWaveClear = PanelButton("Clear", pnlCont);
    ckMaxBits->setToolTip("取り込んだ波形の最後まで解読します");
    ckEiritsu->setToolTip("Eiritsu 形式として解読します");
    ckPhilips->setToolTip("Philips 形式として解読します");
    ckSerial->setToolTip("シリアル形式として解読します");
    for (QWidget* w : Widgets{lblSBit, cmbSBit})
        w->setToolTip("シリアルの1文字のビット数");
    for (QWidget* w : Widgets{lblTs, cmbTs})
        w->setToolTip("フレーム開始から最初の読み取りまでの時間 (µs)");
    for (QWidget* w : Widgets{lblTw, cmbTw})
        w->setToolTip("読み取りの間隔 (µs)");
    for (QWidget* w : Widgets{lblBt, cmbBt})
        w->setToolTip("1フレームの読み取り回数");
    btnWaveData->setToolTip("波形データの一覧を表示します");
    btnWavePrint->setToolTip("波形を印刷します");
    btnWaveSave->setToolTip("波形のパルス一覧をファイルに保存します");
    btnWaveClear->setToolTip("波形の表示を消去します");
    for (QWidget* w : Widgets{pnlAnalyze, ckLearningMsg, btnZoomLeft, pnlZoom, btnZoomRight, pgBar, ckEiritsu,
                              ckPhilips, ckSerial, lblSBit, cmbSBit, lblTs, cmbTs, lblTw, cmbTw, lblBt, cmbBt})
        row1->addWidget(w);
    row1->addStretch(1);
    for (QWidget* w : Widgets{btnWaveData, btnWavePrint, btnWaveSave, btnWaveClear})
        panelButtonRow->addWidget(w);

    edtLtime = new QLineEdit(pnlContRow2);
    edtLtime->setMaximumWidth(50);
    edtLtime->setToolTip("波形を取り込んでから学習を判定するまでの時間 (ミリ秒)");
    auto* lblLtime = new QLabel("mS", pnlContRow2);
    lblLtime->setToolTip(edtLtime->toolTip());
    ckCodeCheck = Check("CodeCheck", false, pnlContRow2);
    ckCodeCheck->setToolTip("学習せずに、登録済みのコードと照合します");
    lblHrange = new QLabel("H", pnlContRow2);
    edtHrange = new QLineEdit(pnlContRow2);
    edtHrange->setMaximumWidth(40);
    lblHpercent = new QLabel("%", pnlContRow2);
    lblWrange = new QLabel("W", pnlContRow2);
    edtWrange = new QLineEdit(pnlContRow2);
    edtWrange->setMaximumWidth(40);
    lblWpercent = new QLabel("%", pnlContRow2);
    for (QWidget* w : Widgets{lblHrange, edtHrange, lblHpercent})
        w->setToolTip("同じパルスとみなす High 時間の幅 (%)");
    for (QWidget* w : Widgets{lblWrange, edtWrange, lblWpercent})
        w->setToolTip("同じパルスとみなす周期の幅 (%)");
    row2->addWidget(ckMaxBits);
    row2->addWidget(edtLtime);
    row2->addWidget(lblLtime);
    row2->addWidget(ckCodeCheck);
    for (QWidget* w : Widgets{lblHrange, edtHrange, lblHpercent, lblWrange,
                       edtWrange, lblWpercent})
        row2->addWidget(w);
    row2->addStretch(1);

    // The decoder lists and their labels are hidden until a mode asks for them.
    for (QWidget* w : Widgets{lblSBit, cmbSBit, lblTs, cmbTs, lblTw, cmbTw, lblBt, cmbBt})
        w->hide();

    imgWave = waveView_ = new WaveView(*tool_, [this](const std::string& line) { tool_->Log(line); }, pnlWave);
    imgWave->setObjectName("imgWave");
    scrBar = waveView_->scrBar();
    column->addWidget(pnlCont);
    column->addWidget(imgWave);

    StageChanged();
}

void TfrmMain::BuildGrid()
{
    model_ = new LearnTableModel(*tool_, this);
    connect(model_, &LearnTableModel::cellTextRefused, this, [this](const QString& message) {
        MessageBox(message.toStdString(), "警告", qmx5::MsgIcon::Warning, qmx5::MsgButtons::Ok);
    });
    sGrid = new QTableView(this);
    sGrid->setObjectName("sGrid");
    sGrid->setModel(model_);
    sGrid->setItemDelegate(new CellEditDelegate(sGrid));
    sGrid->verticalHeader()->hide();
    sGrid->verticalHeader()->setDefaultSectionSize(18);
    sGrid->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    sGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Several rows can be selected (Shift, Ctrl, a drag) for their export.
    sGrid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    sGrid->setColumnWidth(0, 32);
    sGrid->setColumnWidth(1, 64);
    // 48, or wider where the font needs it for the whole "Frames" heading.
    sGrid->setColumnWidth(2, std::max(48, sGrid->horizontalHeader()->sectionSizeHint(2)));
    sGrid->setToolTip("学習テーブル (右クリック: 行のメニュー)");
    // At the smallest window the full control panel leaves the table little
    // room: the heading and a row or two.
    sGrid->setMinimumHeight(3 * 18);
    connect(sGrid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                const qmx5::LearnTable& table = tool_->Table();
                if (current.isValid() && (current.row() + 1 != table.Row() || current.column() != table.Col()))
                    tool_->MoveCursor(current.column(), current.row() + 1);
            });
    tool_->MoveCursor(1, 1);
    // Comments two thirds and Result one third of what the grid has left.
    const int r = width() - FixedColumnsWidth();
    if (r > 0) {
        sGrid->setColumnWidth(3, r - r / 3);
        sGrid->setColumnWidth(4, r / 3);
    }
}

int TfrmMain::FixedColumnsWidth() const
{
    // The first three columns and the grid's frame and scroll bar.
    return sGrid->columnWidth(0) + sGrid->columnWidth(1) + sGrid->columnWidth(2) + 27;
}

void TfrmMain::BuildReceivePanel()
{
    pnlRecv = new QWidget(this);
    // 200 high; a window at its smallest takes some of it for the table.
    pnlRecv->setMaximumHeight(200);
    auto* column = new QVBoxLayout(pnlRecv);
    column->setContentsMargins(2, 2, 2, 2);
    auto* row = new QHBoxLayout();
    btnSend = Button("Q-MXに送信", pnlRecv);
    // Enter in the send box hands the focus here; the next Enter sends.
    btnSend->setAutoDefault(true);
    cmbSendText = new QComboBox(pnlRecv);
    cmbSendText->setEditable(true);
    cmbSendText->setInsertPolicy(QComboBox::NoInsert);
    cmbSendText->setMinimumWidth(300);
    cmbSendText->setEditText("");
    // Typed keys reach the combo box, which hands them to its line edit
    // directly: the filter sits on the box.
    cmbSendText->installEventFilter(this);
    btnRecvClear = Button("Clear", pnlRecv);
    btnSend->setToolTip("送信欄のコマンドを Q-MX5 に送ります");
    cmbSendText->setToolTip("Q-MX5 に送るコマンド (Enter: 送信ボタンへ)");
    btnRecvClear->setToolTip("受信ログを消去します");
    row->addWidget(btnSend);
    row->addWidget(cmbSendText, 1);
    row->addWidget(btnRecvClear);
    memoRecv = new QPlainTextEdit(pnlRecv);
    memoRecv->setReadOnly(true);
    memoRecv->setLineWrapMode(QPlainTextEdit::NoWrap);
    memoRecv->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    memoRecv->viewport()->installEventFilter(this);
    memoRecv->setToolTip("受信ログ (m: の行をダブルクリック: 送信欄へ)");
    memoRecv->setMinimumHeight(2 * memoRecv->fontMetrics().lineSpacing() + 2 * memoRecv->frameWidth() + 8);
    column->addLayout(row);
    column->addWidget(memoRecv, 1);
    connect(btnSend, &QPushButton::clicked, this, &TfrmMain::btnSendClick);
    connect(btnRecvClear, &QPushButton::clicked, this, [this] { tool_->ClearLog(); });
}

void TfrmMain::BuildStatusBar()
{
    sBar = new QStatusBar(this);
    sBar->setObjectName("sBar");
    sBar->setSizeGripEnabled(false);
    const int widths[4] = {70, 50, 50, 50};
    const QString gesture = "ダブルクリック: エキスパートモード切替";
    const QString shows[4] = {"通信ポート (:OFF は未接続)", "学習テーブルの変更", "* はエキスパートモード",
                              "テーブルファイル"};
    for (int i = 0; i < 4; ++i) {
        panels_[i] = new QLabel(sBar);
        panels_[i]->setObjectName(QString("sBarPanel%1").arg(i));
        panels_[i]->setFrameShape(QFrame::Panel);
        panels_[i]->setFrameShadow(QFrame::Sunken);
        panels_[i]->setMinimumWidth(widths[i]);
        panels_[i]->setToolTip(shows[i] + "\n" + gesture);
        panels_[i]->installEventFilter(this);
        sBar->addWidget(panels_[i], i == 3 ? 1 : 0);
    }
    // Where no sound can be heard, what it would have said shows here.
    pnlSound = new QLabel(sBar);
    pnlSound->setObjectName("pnlSound");
    pnlSound->setAlignment(Qt::AlignCenter);
    pnlSound->setAutoFillBackground(true);
    pnlSound->hide();
    sBar->addPermanentWidget(pnlSound);
    soundShown_.setSingleShot(true);
    connect(&soundShown_, &QTimer::timeout, pnlSound, &QWidget::hide);
    connect(sounds_, &SoundPlayer::unheard, this, &TfrmMain::ShowUnheardSound);
    sBar->setToolTip(gesture);
    sBar->installEventFilter(this);
    setStatusBar(sBar);
}

void TfrmMain::StageChanged()
{
    const qmx5::ControlStage stage = tool_->Stage();
    const bool tall = stage != qmx5::ControlStage::Basic;
    const bool full = stage == qmx5::ControlStage::Full;
    pnlCont->setFixedHeight(tall ? 60 : 30);
    pnlContRow2->setVisible(tall);
    for (QWidget* w : Widgets{lblHrange, edtHrange, lblHpercent, lblWrange, edtWrange, lblWpercent})
        w->setVisible(tall);
    for (QWidget* w : Widgets{btnTableLoad, ckEiritsu, ckPhilips, ckSerial})
        w->setVisible(full);
    pnlWave->setFixedHeight(pnlCont->maximumHeight() + imgWave->height());
}

void TfrmMain::sBarDblClick()
{
    tool_->sBarDblClick();
}

void TfrmMain::pnlContDblClick()
{
    tool_->pnlContDblClick();
}

void TfrmMain::mmFileClick()
{
    mmQMX5update->setVisible(tool_->ExpertMode());
}

void TfrmMain::ShowLearnState(bool on)
{
    pnlAnalyze->setText(on ? "学習 On" : "学習 Off");
    QPalette pal = pnlAnalyze->palette();
    pal.setColor(QPalette::Window, on ? QColor(Qt::green) : palette().color(QPalette::Button));
    pnlAnalyze->setPalette(pal);
    pnlAnalyze->update();
}

namespace {
constexpr int kSoundLoadDelayMs = 300;
}  // namespace

void TfrmMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!firstShow_)
        return;
    firstShow_ = false;
    // The sounds load once the window has painted, well before a learning
    // needs them (a sound asked for sooner loads them itself).
    QTimer::singleShot(kSoundLoadDelayMs, sounds_, &SoundPlayer::Prepare);
    emit windowShownFirst();
}

void TfrmMain::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // The grid spans the window; its layout may not have caught up yet. The
    // size the window first shows with is the one it was built for: Comments
    // and Result keep two thirds and one third. Every later resize gives
    // them one quarter and three quarters.
    const int r = event->size().width() - FixedColumnsWidth();
    if (r <= 0)
        return;
    const bool firstShowing = !event->oldSize().isValid();
    sGrid->setColumnWidth(3, firstShowing ? r - r / 3 : r / 4);
    sGrid->setColumnWidth(4, firstShowing ? r / 3 : r - r / 4);
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    // A modified table is not lost without a word.
    const qmx5::MsgAnswer answer = tool_->AskAboutUnsavedTable();
    if (answer == qmx5::MsgAnswer::Cancel || (answer == qmx5::MsgAnswer::Yes && !SaveTableWithDialog())) {
        event->ignore();
        return;
    }
    // The settings are saved before the window goes down, so that a question
    // about a failed save shows over it.
    tool_->Close();
    showMinimized();
    event->accept();
    emit closed();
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
    if (event->type() == QEvent::KeyPress && watched == cmbSendText) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            cmbSendTextKeyPress();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

#pragma once
// TfrmMain: the main window. It renders the core's state, forwards the
// user's input to it, and implements the core's view interface.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <memory>

#include "link/clock.h"
#include "shell/view.h"
#include "tool/tool.h"

class QtSerialPort;
class LearnTableModel;
class DeviceMonitor;
class TfrmCom;
class TfrmMsgBox;
class SoundPlayer;
class TfrmWave;
class TfrmTws;
class TfrmWaveEdit;
class WaveView;
class ExchangeActions;
class TfrmReadBack;
class ManualWindow;

class TfrmMain : public QMainWindow, public qmx5::View {
    Q_OBJECT
public:
    static constexpr const char* kTitle = "Q-MX5 Tool";

    // `programPath` names the program file: its date goes into the caption
    // and the settings file lies beside it.
    explicit TfrmMain(const QString& programPath, QWidget* parent = nullptr);
    ~TfrmMain() override;

    // qmx5::View
    qmx5::MsgAnswer MessageBox(const std::string& text, const std::string& caption, qmx5::MsgIcon icon,
                               qmx5::MsgButtons buttons) override;
    void SetStatusPanel(qmx5::StatusPanelId panel, const std::string& text) override;
    std::string StatusPanel(int panel) const;
    void LogLineAppended(const std::string& line) override;
    void LogCleared() override;
    void PlaySound(qmx5::Sound sound) override;
    bool ShowNotice(const std::string& caption, const std::string& message) override;
    void ShowLearnState(bool on) override;
    void ShowProgress() override;
    void SetProgress(int position) override;
    void HideProgress() override;
    void DrawWaveSlot(int slot, int index) override;
    void ClearWaveLanes(qmx5::LaneId which) override;
    void DrawLaneCaption(int slot, const std::string& text) override;
    void DrawSampleGrid(int slot) override;
    void ToggleMarkerLines(const std::vector<qmx5::MarkerToggle>& lines) override;
    void SetCopyCaption(const std::string& caption) override;
    void ControlsChanged() override;
    void UsedValuesChanged() override;
    void StageChanged() override;
    void ZoomChanged() override;
    void TableRowChanged(int row) override;
    void TableCursorChanged(int col, int row) override;
    void TableFocusRequested() override;
    void TableWriteChanged() override;
    void ReadBackChanged() override;
    void PortSearchChanged() override;
    void ImportChanged() override;
    // To the wave data window, once made; before, it has nothing to show.
    void WaveGridCellsChanged(int col0, int row0, int col1, int row1) override;
    void WaveGridCurrentChanged() override;
    void WaveGridStatsChanged() override;
    void WaveGridProtocolChanged() override;
    void StartTimer(qmx5::ToolTimer timer, std::uint32_t ms) override;
    void StopTimer(qmx5::ToolTimer timer) override;

    // The tool this window shows: all state lives there.
    qmx5::Tool& tool() { return *tool_; }
    WaveView* waveView() const { return waveView_; }
    // The other windows, each made when first needed.
    TfrmWave* frmWave() const;
    TfrmMsgBox* frmMsgBox() const;
    TfrmTws* frmTws() const;
    TfrmReadBack* frmReadBack() const;
    TfrmWaveEdit* frmWaveEdit() const;
    QMenu* fileMenu() const { return mmFile; }
    ExchangeActions* exchange() const { return exchange_; }

    // Expert mode and the stage cycle (status bar and control panel double clicks).
    void sBarDblClick();
    void pnlContDblClick();
    void mmFileClick();
    // Help: the user manual in the tool's own help window.
    void mmHelpManualClick();
    ManualWindow* manualWindow() const { return manual_; }

    // File menu and table pop-up menu actions.
    void mmCleateClick();
    void mmFileOpenClick();
    void mmFileSaveClick();
    void mmQMX5updateClick();
    void btnTestClick();
    // Opens a table file as the File menu's Open does, without the dialog.
    bool OpenTable(const QString& path);
    bool SaveTable(const QString& path, int filterIndex);
    // The File menu's Save: true when the table was written.
    bool SaveTableWithDialog();
    // An event ended with an exception (`what`): logs it and, while the
    // table holds unsaved changes, writes a copy of it beside its file and
    // offers to save it.
    void RecoverFromFault(const QString& what);
    // Devices were plugged in or removed: reopen an open port.
    void OnDeviceChange();
    // The communication settings dialog (menu "通信の設定 (&Com)"), whose
    // port search tries the system's serial ports; RunComDialog shows it
    // with the search trying `candidates` instead.
    void mmFileComClick();
    void RunComDialog(std::function<std::vector<std::string>()> candidates);

    // Controls, named as the system names them.
    QWidget* pnlTop;
    QPushButton* btnTest;
    QCheckBox* ckTp1;
    QCheckBox* ckTp2;
    QCheckBox* ckTp3;
    QCheckBox* ckTp4;
    QCheckBox* ckCursor;
    QPushButton* btnTableWrite;
    QPushButton* btnTableLoad;
    QCheckBox* ckARM;
    QCheckBox* ckRF_ID;
    QCheckBox* ckPcode;
    QPushButton* btnTablePrint;
    QWidget* pnlWave;
    QWidget* pnlCont;
    QWidget* pnlContRow2;
    QLabel* pnlAnalyze;
    QCheckBox* ckLearningMsg;
    QPushButton* btnZoomLeft;
    QLabel* pnlZoom;
    QPushButton* btnZoomRight;
    QProgressBar* pgBar;
    QLineEdit* edtLtime;
    QCheckBox* ckCodeCheck;
    QCheckBox* ckEiritsu;
    QCheckBox* ckPhilips;
    QCheckBox* ckSerial;
    QLabel* lblSBit;
    QComboBox* cmbSBit;
    QLabel* lblTs;
    QComboBox* cmbTs;
    QLabel* lblTw;
    QComboBox* cmbTw;
    QLabel* lblBt;
    QComboBox* cmbBt;
    QCheckBox* ckMaxBits;
    QLabel* lblHrange;
    QLineEdit* edtHrange;
    QLabel* lblHpercent;
    QLabel* lblWrange;
    QLineEdit* edtWrange;
    QLabel* lblWpercent;
    QPushButton* btnWaveData;
    QPushButton* btnWavePrint;
    QPushButton* btnWaveSave;
    QPushButton* btnWaveClear;
    WaveView* imgWave;
    QScrollBar* scrBar;
    QTableView* sGrid;
    QWidget* pnlRecv;
    QPushButton* btnSend;
    QComboBox* cmbSendText;
    QPushButton* btnRecvClear;
    QPlainTextEdit* memoRecv;
    QStatusBar* sBar;
    QLabel* pnlSound;  // a sound that cannot be heard, shown for a while
    QMenu* mmFile;
    QAction* mmCleate;
    QAction* mmFileOpen;
    QAction* mmFileSave;
    QAction* mmQMX5update;
    QAction* mmFileCom;
    QAction* mmFileQuit;
    QMenu* mmHelp;
    QAction* mmHelpManual;
    QMenu* ppMenu;
    QAction* ppCopy;
    QAction* ppPaste;
    QAction* ppDelete;
    QAction* ppInsert;
    QAction* ppWaveEdit;

signals:
    // The first showing of the window (the last table file is reopened then).
    void windowShownFirst();
    // A click on the learn indicator.
    void learnIndicatorClicked();
    // The window closed for good: the run ends.
    void closed();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenu();
    void BuildTopBar();
    void BuildWavePanel();
    void BuildGrid();
    int FixedColumnsWidth() const;
    void BuildReceivePanel();
    void BuildStatusBar();
    void WireLink();
    void btnSendClick();
    void cmbSendTextKeyPress();
    void AddToSendHistory(const QString& text);
    void memoRecvDblClick();
    void BuildTool();
    void BuildPopupMenu();
    void BuildExchangeItems();
    void WireControls();
    // Each range, time and decoder box keeps the user's text; where the
    // learning used another value (a text that does not convert stands for
    // its default), the box's tip names it. Called at each capture start.
    void ShowUsedValues();
    // The decoder lists take typed values once they are first shown.
    void EnsureDecoderListsEditable();
    void ppMenuPopup();
    void sGridKeyPress();
    qmx5::OutputSelection Outputs() const;
    void ShowUnheardSound(qmx5::Sound sound);

    QString programPath_;
    qmx5::SteadyClock clock_;
    QtSerialPort* port_;
    std::unique_ptr<qmx5::Tool> tool_;
    LearnTableModel* model_ = nullptr;
    DeviceMonitor* deviceMonitor_;
    TfrmCom* comDialog_ = nullptr;
    SoundPlayer* sounds_;
    QTimer timers_[qmx5::kToolTimers];  // by qmx5::ToolTimer
    QTimer soundShown_;
    // The pulse count reaches pgBar once a frame: QProgressBar repaints at
    // once, inside setValue, whenever its bar grows by a pixel.
    QTimer progressFrame_;
    int progress_ = 0;
    QLabel* panels_[qmx5::kStatusPanels];
    bool firstShow_ = true;
    WaveView* waveView_ = nullptr;
    mutable TfrmWave* frmWave_ = nullptr;
    mutable TfrmMsgBox* frmMsgBox_ = nullptr;
    mutable TfrmWaveEdit* frmWaveEdit_ = nullptr;
    mutable TfrmTws* frmTws_ = nullptr;
    ExchangeActions* exchange_ = nullptr;
    mutable TfrmReadBack* frmReadBack_ = nullptr;
    ManualWindow* manual_ = nullptr;
};

// The caption: the title and the program file's date, "yyyymmdd".
QString MainCaption(const QString& programPath);

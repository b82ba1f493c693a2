// The main window's side of learning, the learning table, the waveform and
// the board commands: the LearningHost effects, the controls' wiring, the
// File menu and the table's pop-up menu.
#include <QApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QProgressBar>

#include "learning/sample_grid.h"
#include "link/qt_serial_port.h"
#include "programming/fire_test.h"
#include "programming/rom_dialog.h"
#include "programming/read_back_runner.h"
#include "programming/table_write_dialog.h"
#include "programming/wave_edit_dialog.h"
#include "shell/main_window.h"
#include "shell/notice_dialog.h"
#include "table/table_file_commands.h"
#include "table/wave_data_window.h"
#include "table/wave_print.h"
#include "table/wave_view.h"

namespace {

QString FilterList()
{
    QStringList filters;
    for (const auto& filter : qmx5::kTableFileFilters)
        filters << QString::fromUtf8(filter.text);
    return filters.join(";;");
}

QString FilterText(int index)
{
    return QString::fromUtf8(qmx5::kTableFileFilters[static_cast<std::size_t>(index - 1)].text);
}

}  // namespace

void TfrmMain::BuildTool()
{
    learning_ = std::make_unique<qmx5::LearningControl>(wave_, table_, settings_, decoderControls_,
                                                        learningControls_, *this);
    transmitHost_ = std::make_unique<qmx5::TransmitHost>(qmx5::TransmitHost{
        *this, [this] { return settings_.Port.PortOpen; }, [this](const std::string& line) { SendCommand(line); },
        [this](const std::string& line) { dispatcher_->Log(line); },
        [this] { learning_->ShowLearnState(false); }});

    // The windows created at start and kept for the run, in this order.
    frmWave_ = new TfrmWave(waveGrid_, this);
    frmMsgBox_ = new TfrmMsgBox(this);
    frmWaveEdit_ = new TfrmWaveEdit(
        table_, *transmitHost_,
        [this] {
            return qmx5::OutputSelection{ckTp1->isChecked(), ckTp2->isChecked(), ckTp3->isChecked(),
                                         ckTp4->isChecked()};
        },
        this);
    frmTws_ = new TfrmTws(table_, clock_, *transmitHost_, this);
    readBack_ = new ReadBackRunner(table_, clock_, *transmitHost_, this);

    qmx5::DispatchHooks& hooks = dispatcher_->Hooks();
    hooks.addWaveLine = [this](const std::string& line) { RunLearning([&] { learning_->AddWaveLine(line); }); };
    hooks.analyzeSummaryLine = [this](const std::string& line) {
        RunLearning([&] { learning_->AnalyzeSummaryLine(line); });
    };
    hooks.storeRfIdResult = [this](const std::string& line) {
        RunLearning([&] { learning_->StoreRfIdResult(line); });
    };
    hooks.transMode = [this] { RunLearning([&] { learning_->OnTransMode(); }); };
    hooks.analyzeMode = [this] { RunLearning([&] { learning_->OnAnalyzeMode(); }); };
    hooks.tableWriteVisible = [this] { return frmTws_->isVisible(); };
    hooks.ackReceived = [this] { frmTws_->OnAck(); };
    hooks.lineLogged = [this](const std::string& line) { readBack_->OnLine(line); };

    table_.onModifiedChanged = [this](bool on) { SetStatusPanel(1, on ? qmx5::kModifiedPanelText : ""); };
    table_.onFocusRequested = [this] { sGrid->setFocus(); };
    BuildPopupMenu();
    WireControls();
    ShowControls();
}

void TfrmMain::RunLearning(const std::function<void()>& action)
{
    action();
    ShowControls();
}

void TfrmMain::ShowControls()
{
    const QSignalBlocker b1(ckLearningMsg);
    const QSignalBlocker b2(ckCodeCheck);
    ckLearningMsg->setChecked(learningControls_.ckLearningMsg);
    ckCodeCheck->setChecked(learningControls_.ckCodeCheck);
    const QSignalBlocker b3(ckEiritsu);
    const QSignalBlocker b4(ckPhilips);
    const QSignalBlocker b5(ckSerial);
    ckEiritsu->setChecked(decoderControls_.Eiritsu);
    ckPhilips->setChecked(decoderControls_.Philips);
    ckSerial->setChecked(decoderControls_.Serial);
    for (QWidget* w : {static_cast<QWidget*>(lblTs), static_cast<QWidget*>(cmbTs), static_cast<QWidget*>(lblTw),
                       static_cast<QWidget*>(cmbTw), static_cast<QWidget*>(lblBt), static_cast<QWidget*>(cmbBt)})
        w->setVisible(decoderPanel_.Timing);
    lblSBit->setVisible(decoderPanel_.SBit);
    cmbSBit->setVisible(decoderPanel_.SBit);
}

void TfrmMain::WireControls()
{
    connect(ckCursor, &QCheckBox::toggled, this, [this](bool on) { learningControls_.ckCursor = on; });
    connect(ckLearningMsg, &QCheckBox::toggled, this, [this](bool on) { learningControls_.ckLearningMsg = on; });
    connect(ckCodeCheck, &QCheckBox::clicked, this, [this](bool on) {
        learningControls_.ckCodeCheck = on;
        RunLearning([&] { learning_->ckCodeCheckClick(); });
    });
    connect(ckRF_ID, &QCheckBox::clicked, this, [this](bool on) {
        learningControls_.ckRF_ID = on;
        RunLearning([&] { learning_->ckRF_IDClick(); });
    });
    connect(edtHrange, &QLineEdit::textChanged, this,
            [this](const QString& t) { learningControls_.edtHrange = t.toStdString(); });
    connect(edtWrange, &QLineEdit::textChanged, this,
            [this](const QString& t) { learningControls_.edtWrange = t.toStdString(); });
    connect(edtLtime, &QLineEdit::textChanged, this,
            [this](const QString& t) { learningControls_.edtLtime = t.toStdString(); });
    learningControls_.edtHrange = edtHrange->text().toStdString();
    learningControls_.edtWrange = edtWrange->text().toStdString();
    learningControls_.edtLtime = edtLtime->text().toStdString();
    connect(this, &TfrmMain::learnIndicatorClicked, this, [this] { RunLearning([&] { learning_->pnlAnalyzeClick(); }); });

    // Decoder modes and their lists.
    connect(ckMaxBits, &QCheckBox::toggled, this, [this](bool on) { decoderControls_.FullCode = on; });
    connect(ckPcode, &QCheckBox::toggled, this, [this](bool on) { decoderControls_.PCode = on; });
    const auto mode = [this](QCheckBox* box, qmx5::DecoderMode m) {
        connect(box, &QCheckBox::clicked, this, [this, m](bool on) {
            qmx5::SetDecoderMode(decoderControls_, decoderPanel_, m, on);
            ShowControls();
        });
    };
    mode(ckEiritsu, qmx5::DecoderMode::Eiritsu);
    mode(ckPhilips, qmx5::DecoderMode::Philips);
    mode(ckSerial, qmx5::DecoderMode::Serial);
    const auto list = [this](QComboBox* box, std::string qmx5::DecoderControls::*field) {
        box->setInsertPolicy(QComboBox::NoInsert);
        connect(box, &QComboBox::currentTextChanged, this,
                [this, field](const QString& t) { decoderControls_.*field = t.toStdString(); });
    };
    list(cmbTs, &qmx5::DecoderControls::Ts);
    list(cmbTw, &qmx5::DecoderControls::Tw);
    list(cmbBt, &qmx5::DecoderControls::Bits);
    list(cmbSBit, &qmx5::DecoderControls::SBit);
    const auto typed = [this](QComboBox* box, bool (*keyPress)(qmx5::DecoderCombos&, const qmx5::DecoderControls&, char),
                              std::vector<std::string> qmx5::DecoderCombos::*items) {
        connect(box->lineEdit(), &QLineEdit::returnPressed, this, [this, box, keyPress, items] {
            if (keyPress(decoderCombos_, decoderControls_, qmx5::kEnterKey))
                box->addItem(QString::fromStdString((decoderCombos_.*items).back()));
        });
    };
    typed(cmbTs, qmx5::cmbTsKeyPress, &qmx5::DecoderCombos::Ts);
    typed(cmbTw, qmx5::cmbTwKeyPress, &qmx5::DecoderCombos::Tw);

    // Waveform panel.
    connect(btnZoomLeft, &QPushButton::clicked, waveView_, &WaveView::btnZoomLeftClick);
    connect(btnZoomRight, &QPushButton::clicked, waveView_, &WaveView::btnZoomRightClick);
    connect(waveView_, &WaveView::zoomChanged, pnlZoom, &QLabel::setText);
    pnlZoom->setText(waveView_->ZoomText());
    connect(btnWaveClear, &QPushButton::clicked, this, [this] {
        waveView_->btnWaveClearClick();
        learning_->ClearWaveGrid(2);
        wave_.CurrentSlot = 2;
    });
    connect(btnWaveData, &QPushButton::clicked, frmWave_, &TfrmWave::btnWaveDataClick);
    connect(btnWavePrint, &QPushButton::clicked, this, [this] {
        PrintWaveWithDialog(this, {wave_, table_, waveView_->ZoomDivisor(), decoderControls_, memoRecv->font()});
    });
    connect(btnWaveSave, &QPushButton::clicked, this, [this] { SavePulseListWithDialog(this, wave_, table_); });

    // Board commands.
    connect(btnTest, &QPushButton::clicked, this, &TfrmMain::btnTestClick);
    connect(btnTableWrite, &QPushButton::clicked, frmTws_, &TfrmTws::Open);
    connect(btnTableLoad, &QPushButton::clicked, readBack_, &ReadBackRunner::btnTableLoadClick);

    // File menu.
    connect(mmCleate, &QAction::triggered, this, &TfrmMain::mmCleateClick);
    connect(mmFileOpen, &QAction::triggered, this, &TfrmMain::mmFileOpenClick);
    connect(mmFileSave, &QAction::triggered, this, &TfrmMain::mmFileSaveClick);
    connect(mmQMX5update, &QAction::triggered, this, &TfrmMain::mmQMX5updateClick);

    // The first showing reopens the last table file.
    connect(this, &TfrmMain::windowShownFirst, this, [this] {
        if (qmx5::ReopenTableFile(table_, settings_, *this, frmWave_->isVisible())) {
            ClearWaveLanes(2);
            SetCopyCaption("コピー (&Copy)");
        }
    });
}

void TfrmMain::BuildPopupMenu()
{
    ppMenu = new QMenu(sGrid);
    ppCopy = ppMenu->addAction("コピー　(&Copy)");
    ppPaste = ppMenu->addAction("貼付け (&Paste)");
    ppDelete = ppMenu->addAction("削除 (&Delete)");
    ppInsert = ppMenu->addAction("挿入 (&Insert)");
    ppMenu->addSeparator();
    ppWaveEdit = ppMenu->addAction("波形情報の編集");
    connect(ppMenu, &QMenu::aboutToShow, this, &TfrmMain::ppMenuPopup);
    connect(ppCopy, &QAction::triggered, this, [this] { table_.CopyRow(); ppPaste->setEnabled(true); });
    connect(ppPaste, &QAction::triggered, this, [this] { table_.PasteRow(); });
    connect(ppDelete, &QAction::triggered, this, [this] { learning_->ppDeleteClick(); });
    connect(ppInsert, &QAction::triggered, this, [this] { table_.InsertRow(); });
    connect(ppWaveEdit, &QAction::triggered, this, [this] {
        const QRect cell = sGrid->visualRect(sGrid->model()->index(table_.Row() - 1, 2));
        frmWaveEdit_->ppWaveEditClick(sGrid->viewport()->mapToGlobal(cell.topLeft()));
    });
    sGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(sGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { ppMenu->popup(sGrid->viewport()->mapToGlobal(at)); });
    // Selecting the Carry column selects whole rows; any other cell can be edited.
    connect(sGrid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        if (!current.isValid())
            return;
        rowMode_ = current.column() == 1;
        sGrid->setSelectionBehavior(rowMode_ ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
        sGrid->setEditTriggers(rowMode_ ? QAbstractItemView::NoEditTriggers
                                        : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                              | QAbstractItemView::AnyKeyPressed);
    });
    sGrid->installEventFilter(this);
    // Enter in an open Comments or Result editor moves on to the next row.
    connect(sGrid->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
                const int col = table_.Col();
                if (hint == QAbstractItemDelegate::SubmitModelCache && (col == 3 || col == 4)
                    && table_.Row() < qmx5::kTableRows)
                    table_.SetRow(table_.Row() + 1);
            });
}

void TfrmMain::ppMenuPopup()
{
    ppPaste->setEnabled(table_.CopySourceRow() != 0);
    ppWaveEdit->setVisible(expertMode_);
}

void TfrmMain::sGridKeyPress()
{
    if (rowMode_) {
        const QPoint at(sGrid->columnWidth(0) + sGrid->columnWidth(1), sGrid->height());
        ppMenu->popup(sGrid->mapToGlobal(at));
    }
}

void TfrmMain::SetCopyCaption(const std::string& caption)
{
    ppCopy->setText(QString::fromStdString(caption));
}

void TfrmMain::SendCommand(const std::string& text)
{
    link_->SendCommand(text);
    SchedulePoll();
}

bool TfrmMain::ShowNotice(const std::string& caption, const std::string& message)
{
    return frmMsgBox_->Show(QString::fromStdString(caption), QString::fromStdString(message));
}

void TfrmMain::ShowProgress()
{
    pgBar->setValue(0);
    pgBar->show();
}

void TfrmMain::SetProgress(int position)
{
    pgBar->setValue(position);
}

void TfrmMain::HideProgress()
{
    pgBar->hide();
}

void TfrmMain::DrawWaveSlot(int slot, int index)
{
    waveView_->DrawWaveSlot(slot, index);
}

void TfrmMain::ClearWaveLanes(int which)
{
    waveView_->ClearWaveLanes(which);
    SetStatusPanel(1, "");
}

void TfrmMain::DrawLaneCaption(int slot, const std::string& text)
{
    waveView_->DrawLaneCaption(slot, text);
}

void TfrmMain::DrawSampleGrid(int slot)
{
    waveView_->DrawSampleGrid(slot);
}

void TfrmMain::ShowPulseInGrid(int slot, int index)
{
    frmWave_->ShowPulseInGrid(slot, index);
}

void TfrmMain::ClearWaveGrid(int which)
{
    frmWave_->ClearWaveGrid(which);
}

void TfrmMain::SetLogicCell(int slot, int index, const std::string& text)
{
    frmWave_->SetLogicCell(slot, index, text);
}

void TfrmMain::btnTestClick()
{
    qmx5::FireTestControls controls;
    controls.outputs = {ckTp1->isChecked(), ckTp2->isChecked(), ckTp3->isChecked(), ckTp4->isChecked()};
    controls.cursorAuto = ckCursor->isChecked();
    controls.expertMode = expertMode_;
    qmx5::FireTest(table_, controls, *transmitHost_);
    ShowControls();
}

void TfrmMain::mmCleateClick()
{
    RunLearning([&] { learning_->New(); });
}

bool TfrmMain::OpenTable(const QString& path)
{
    if (!qmx5::OpenTableFile(path.toStdString(), table_, settings_, *this, frmWave_->isVisible()))
        return false;
    ClearWaveLanes(2);
    SetCopyCaption("コピー (&Copy)");
    return true;
}

bool TfrmMain::SaveTable(const QString& path, int filterIndex)
{
    return qmx5::SaveTableFile(path.toStdString(), filterIndex, table_, settings_, *this);
}

void TfrmMain::mmFileOpenClick()
{
    if (!qmx5::ConfirmTableFileOpen(table_, *this))
        return;
    QFileDialog dialog(this, QString(), QString::fromStdString(settings_.TableFileName), FilterList());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.selectNameFilter(FilterText(qmx5::kTableFileDialogFilter));
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        OpenTable(dialog.selectedFiles().first());
}

void TfrmMain::mmFileSaveClick()
{
    QFileDialog dialog(this, QString(), QString::fromStdString(settings_.TableFileName), FilterList());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(qmx5::kTableFileDefaultExt);
    dialog.selectNameFilter(FilterText(qmx5::kTableFileDialogFilter));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    SaveTable(dialog.selectedFiles().first(), qmx5::TableFileFilterIndex(dialog.selectedNameFilter().toStdString()));
}

void TfrmMain::mmQMX5updateClick()
{
    ClearLog();
    const qmx5::RS232C saved = settings_.Port;
    // The dialog exchanges raw bytes: no receive path while it runs.
    if (!link_->OpenPort(false)) {
        settings_.Port = saved;
        settings_.Port.PortOpen = false;
        settings_.Port.RecvThreadRunning = false;
        return;
    }
    bool completed = false;
    {
        TfrmRom dialog(*port_, settings_, *this, clock_, [](bool) {}, this);
        connect(port_, &QtSerialPort::pollNeeded, &dialog, &TfrmRom::PortReadable);
        completed = dialog.Run();
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    link_->ClosePort();
    settings_.Port = saved;
    settings_.Port.PortOpen = false;
    settings_.Port.RecvThreadRunning = false;
    link_->OpenPort(true);
    QApplication::restoreOverrideCursor();
    if (completed)
        SendCommand("Ver");
}

// The main window's side of learning, the learning table, the waveform and
// the board commands: the view effects of the learning, the controls' wiring, the
// File menu and the table's pop-up menu.
#include <QApplication>
#include <algorithm>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QProgressBar>
#include <climits>

#include "decode/sample_grid.h"
#include "app/link/qt_serial_port.h"
#include "programming/fire_test.h"
#include "app/link/com_dialog.h"
#include "app/programming/read_back_window.h"
#include "app/programming/rom_dialog.h"
#include "app/programming/table_write_dialog.h"
#include "app/programming/wave_edit_dialog.h"
#include "app/shell/main_window.h"
#include "app/shell/notice_dialog.h"
#include "table/table_file_commands.h"
#include "app/table/wave_data_window.h"
#include "app/table/wave_print.h"
#include "app/table/wave_view.h"
#include "app/table/code_render_dialog.h"
#include "app/table/exchange_actions.h"
#include "app/table/learn_table_model.h"

namespace {

// QFileDialog expects its filters in one string separated by ";;". The order is that of
// kTableFileFilters, which FilterText indexes as well.
QString FilterList()
{
    QStringList filters;
    for (const auto& filter : qmx5::kTableFileFilters)
        filters << QString::fromUtf8(filter.text);
    return filters.join(";;");
}

QString FilterText(int index)
{
    // `index` counts from 1, so 1 gives the first entry, kTableFileFilters[0]. An index of 0 would
    // wrap around in the cast and must not be passed.
    return QString::fromUtf8(qmx5::kTableFileFilters[static_cast<std::size_t>(index - 1)].text);
}

}  // namespace

// The File menu, the controls and the grid with its model must exist by now: the steps insert
// after mmFileSave and connect to the grid's selection model, which setModel would replace.
// ControlsChanged comes last and brings the widgets in line with the tool's state.
void TfrmMain::BuildTool()
{
    BuildExchangeItems();
    BuildPopupMenu();
    WireControls();
    ControlsChanged();
}

// The other windows are made when first needed and kept for the run: making
// them all at start would cost the start-up more than the main window itself.
TfrmWave* TfrmMain::frmWave() const
{
    // Making the window inside a const getter is why the pointer is mutable and `this` is cast.
    // Code that only wants to know whether the window is open tests frmWave_ itself, as OpenTable
    // does, because calling this would create it.
    if (!frmWave_)
        frmWave_ = new TfrmWave(tool_->WaveGrid(), [this](int col, int row) { tool_->SelectWaveCell(col, row); },
                                const_cast<TfrmMain*>(this));
    return frmWave_;
}

TfrmMsgBox* TfrmMain::frmMsgBox() const
{
    if (!frmMsgBox_)
        frmMsgBox_ = new TfrmMsgBox(const_cast<TfrmMain*>(this));
    return frmMsgBox_;
}

TfrmWaveEdit* TfrmMain::frmWaveEdit() const
{
    // The edit window gets a function rather than a value, so it reads the output boxes as they
    // stand at the time of each call.
    if (!frmWaveEdit_)
        frmWaveEdit_ = new TfrmWaveEdit(*tool_, [this] { return Outputs(); },
                                        const_cast<TfrmMain*>(this));
    return frmWaveEdit_;
}

TfrmTws* TfrmMain::frmTws() const
{
    if (!frmTws_)
        frmTws_ = new TfrmTws(*tool_, const_cast<TfrmMain*>(this));
    return frmTws_;
}

TfrmReadBack* TfrmMain::frmReadBack() const
{
    if (!frmReadBack_)
        frmReadBack_ = new TfrmReadBack(const_cast<TfrmMain*>(this));
    return frmReadBack_;
}

void TfrmMain::BuildExchangeItems()
{
    // Import and export of other IR tools' codes, after Save.
    exchange_ = new ExchangeActions(this, *tool_, *this);
    // Answers the selected table rows counted from 1, in ascending order and without repeats. The
    // selection holds one index per cell, so cells in model rows 2, 2 and 0 give 3, 3, 1 and
    // finally 1, 3.
    exchange_->SetSelection([this] {
        std::vector<int> rows;
        for (const QModelIndex& index : sGrid->selectionModel()->selectedIndexes())
            rows.push_back(index.row() + 1);
        std::sort(rows.begin(), rows.end());
        // std::unique only drops equal neighbours, so the sort has to come first.
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
        return rows;
    });
    // This is the action that follows Save, or null when Save is last, in which case QMenu
    // appends. Everything below is inserted before this same action, so the order becomes
    // separator, exchange actions, code generation.
    QAction* before = mmFile->actions().value(mmFile->actions().indexOf(mmFileSave) + 1);
    mmFile->insertSeparator(before);
    mmFile->insertActions(before, exchange_->Actions());
    // Codes made from a protocol and its parameters, into the cursor row.
    auto* render = new QAction(QStringLiteral("コード生成..."), this);
    render->setObjectName("mmCodeRender");
    render->setToolTip("プロトコルとパラメータからコードを作り、カーソル行に入れます");
    connect(render, &QAction::triggered, this, [this] { CodeRenderDialog(this, *tool_, *this).exec(); });
    mmFile->insertAction(before, render);
}

qmx5::OutputSelection TfrmMain::Outputs() const
{
    // The fields are filled by position, so the boxes must stay in the order of OutputSelection's
    // members.
    return {ckTp1->isChecked(), ckTp2->isChecked(), ckTp3->isChecked(), ckTp4->isChecked()};
}

void TfrmMain::EnsureDecoderListsEditable()
{
    // cmbTs stands for all four lists, which become editable together. Returning here also keeps
    // the returnPressed connections below from being made twice, which would handle one Enter two
    // times.
    if (cmbTs->isEditable())
        return;
    for (QComboBox* box : {cmbSBit, cmbTs, cmbTw, cmbBt}) {
        // Any text change caused by the switch to an editable box must not reach the tool through
        // SetBoxText as if the user had typed it.
        const QSignalBlocker blocker(box);
        box->setEditable(true);
    }
    // A value typed into Ts or Tw and taken with Enter joins its list.
    qmx5::Tool& tool = *tool_;
    // `items` picks the list inside DecoderCombos that belongs to the box. The connection needs
    // lineEdit(), which is null until the box is editable, so this has to follow the loop above.
    const auto typed = [this, &tool](QComboBox* box, qmx5::Tool::DecoderList list,
                                     std::vector<std::string> qmx5::DecoderCombos::*items) {
        // The tool decides whether the value is new to its list; when it says so, the last entry
        // of that list is copied to the box. The captures other than the tool are copies because
        // the slot outlives this call.
        connect(box->lineEdit(), &QLineEdit::returnPressed, this, [&tool, box, list, items] {
            if (tool.DecoderListEnter(list))
                box->addItem(QString::fromStdString((tool.DecoderComboItems().*items).back()));
        });
    };
    typed(cmbTs, qmx5::Tool::DecoderList::Ts, &qmx5::DecoderCombos::Ts);
    typed(cmbTw, qmx5::Tool::DecoderList::Tw, &qmx5::DecoderCombos::Tw);
}

// Copies the tool's state into the widgets, the reverse of WireControls. It can be called at any
// time after the tool and the controls exist, since it sends nothing back to the tool from the
// boxes it sets.
void TfrmMain::ControlsChanged()
{
    const qmx5::Tool& tool = *tool_;
    // setChecked emits toggled, which WireControls forwards to the tool for several of these
    // boxes. The blockers last to the end of the function, so showing a state is not taken for a
    // click. A new box set here needs one as well.
    const QSignalBlocker b0(ckCursor);
    const QSignalBlocker b1(ckLearningMsg);
    const QSignalBlocker b2(ckCodeCheck);
    const QSignalBlocker b3(ckEiritsu);
    const QSignalBlocker b4(ckPhilips);
    const QSignalBlocker b5(ckSerial);
    const QSignalBlocker b6(ckMaxBits);
    const QSignalBlocker b7(ckPcode);
    const QSignalBlocker b8(ckRF_ID);
    ckCursor->setChecked(tool.Controls().ckCursor);
    ckLearningMsg->setChecked(tool.Controls().ckLearningMsg);
    ckCodeCheck->setChecked(tool.Controls().ckCodeCheck);
    ckRF_ID->setChecked(tool.Controls().ckRF_ID);
    ckEiritsu->setChecked(tool.Decoders().Eiritsu);
    ckPhilips->setChecked(tool.Decoders().Philips);
    ckSerial->setChecked(tool.Decoders().Serial);
    ckMaxBits->setChecked(tool.Decoders().FullCode);
    ckPcode->setChecked(tool.Decoders().PCode);
    // A box that already shows the text is left alone, because setText moves the caret to the end
    // and would disturb a user who is typing in it.
    const auto showText = [](QLineEdit* box, const std::string& text) {
        const QString shown = QString::fromStdString(text);
        if (box->text() != shown) {
            const QSignalBlocker blocker(box);
            box->setText(shown);
        }
    };
    showText(edtHrange, tool.Controls().edtHrange);
    showText(edtWrange, tool.Controls().edtWrange);
    showText(edtLtime, tool.Controls().edtLtime);
    // The lists become editable before they are made visible below. Either group being shown is
    // enough to convert all four.
    if (tool.DecoderListsShown().Timing || tool.DecoderListsShown().SBit)
        EnsureDecoderListsEditable();
    for (QWidget* w : {static_cast<QWidget*>(lblTs), static_cast<QWidget*>(cmbTs), static_cast<QWidget*>(lblTw),
                       static_cast<QWidget*>(cmbTw), static_cast<QWidget*>(lblBt), static_cast<QWidget*>(cmbBt)})
        w->setVisible(tool.DecoderListsShown().Timing);
    lblSBit->setVisible(tool.DecoderListsShown().SBit);
    cmbSBit->setVisible(tool.DecoderListsShown().SBit);
}

void TfrmMain::WireControls()
{
    // The slots below hold a reference to the object tool_ points to, so tool_ must not be given
    // another Tool once the controls are wired.
    qmx5::Tool& tool = *tool_;
    using TextBox = qmx5::Tool::TextBox;
    connect(ckCursor, &QCheckBox::toggled, this, [&tool](bool on) { tool.ckCursorClick(on); });
    connect(ckLearningMsg, &QCheckBox::toggled, this, [&tool](bool on) { tool.ckLearningMsgClick(on); });
    // clicked comes only from the user, while toggled also follows a setChecked in code. That is
    // why the boxes wired with toggled depend on the blockers in ControlsChanged.
    connect(ckCodeCheck, &QCheckBox::clicked, this, [&tool](bool on) { tool.ckCodeCheckClick(on); });
    connect(ckRF_ID, &QCheckBox::clicked, this, [&tool](bool on) { tool.ckRF_IDClick(on); });
    // `which` is copied into the slot, as the helper's parameters are gone by the time the box
    // changes. Each edit goes to the tool at once, including half-typed numbers.
    const auto text = [this, &tool](QLineEdit* box, TextBox which) {
        connect(box, &QLineEdit::textChanged, this,
                [&tool, which](const QString& t) { tool.SetBoxText(which, t.toStdString()); });
    };
    text(edtHrange, TextBox::Hrange);
    text(edtWrange, TextBox::Wrange);
    text(edtLtime, TextBox::Ltime);
    connect(this, &TfrmMain::learnIndicatorClicked, this, [&tool] { tool.pnlAnalyzeClick(); });

    // Decoder modes and their lists.
    connect(ckMaxBits, &QCheckBox::toggled, this, [&tool](bool on) { tool.ckMaxBitsClick(on); });
    connect(ckPcode, &QCheckBox::toggled, this, [&tool](bool on) { tool.ckPcodeClick(on); });
    const auto mode = [this, &tool](QCheckBox* box, qmx5::DecoderMode m) {
        connect(box, &QCheckBox::clicked, this, [&tool, m](bool on) { tool.SetDecoderMode(m, on); });
    };
    mode(ckEiritsu, qmx5::DecoderMode::Eiritsu);
    mode(ckPhilips, qmx5::DecoderMode::Philips);
    mode(ckSerial, qmx5::DecoderMode::Serial);
    // currentTextChanged covers both an entry picked from the list and, once the box is editable,
    // typed text.
    const auto list = [this, &tool](QComboBox* box, TextBox which) {
        connect(box, &QComboBox::currentTextChanged, this,
                [&tool, which](const QString& t) { tool.SetBoxText(which, t.toStdString()); });
    };
    list(cmbTs, TextBox::Ts);
    list(cmbTw, TextBox::Tw);
    list(cmbBt, TextBox::Bits);
    list(cmbSBit, TextBox::SBit);

    // Waveform panel.
    connect(btnZoomLeft, &QPushButton::clicked, this, [&tool] { tool.ZoomFiner(); });
    connect(btnZoomRight, &QPushButton::clicked, this, [&tool] { tool.ZoomCoarser(); });
    // Sets the label for the starting zoom, before either button has been used.
    ZoomChanged();
    connect(btnWaveClear, &QPushButton::clicked, this, [&tool] { tool.btnWaveClearClick(); });
    // The window is fetched inside the slot, so it is made at the first click and not during
    // wiring. The table write window below works the same way.
    connect(btnWaveData, &QPushButton::clicked, this, [this] { frmWave()->btnWaveDataClick(); });
    connect(btnWavePrint, &QPushButton::clicked, this, [this, &tool] {
        PrintWaveWithDialog(this, {tool.Wave(), tool.Table(), tool.Lanes().ZoomDivisor(), tool.Decoders(), memoRecv->font()});
    });
    connect(btnWaveSave, &QPushButton::clicked, this, [this, &tool] { SavePulseListWithDialog(this, tool.Wave(), tool.Table()); });

    // Board commands.
    connect(btnTest, &QPushButton::clicked, this, &TfrmMain::btnTestClick);
    connect(btnTableWrite, &QPushButton::clicked, this, [this] { frmTws()->Open(); });
    connect(btnTableLoad, &QPushButton::clicked, this, [&tool] { tool.btnTableLoadClick(); });

    // File menu.
    connect(mmCleate, &QAction::triggered, this, &TfrmMain::mmCleateClick);
    connect(mmFileOpen, &QAction::triggered, this, &TfrmMain::mmFileOpenClick);
    connect(mmFileSave, &QAction::triggered, this, &TfrmMain::mmFileSaveClick);
    connect(mmQMX5update, &QAction::triggered, this, &TfrmMain::mmQMX5updateClick);

    // The first showing reopens the last table file.
    connect(this, &TfrmMain::windowShownFirst, this, [this, &tool] {
        // Whether the wave data window is open is passed on. The pointer is tested first, because
        // asking through frmWave() would make the window just for the question.
        tool.ReopenTable(frmWave_ && frmWave_->isVisible());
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
    qmx5::Tool& tool = *tool_;
    connect(ppCopy, &QAction::triggered, this, [this, &tool] {
        tool.ppCopyClick();
        // Copying can make pasting possible, so the item is refreshed here as well as when the
        // menu opens.
        ppPaste->setEnabled(tool.PasteEnabled());
    });
    connect(ppPaste, &QAction::triggered, this, [&tool] { tool.ppPasteClick(); });
    connect(ppDelete, &QAction::triggered, this, [&tool] { tool.ppDeleteClick(); });
    connect(ppInsert, &QAction::triggered, this, [&tool] { tool.ppInsertClick(); });
    connect(ppWaveEdit, &QAction::triggered, this, [this, &tool] {
        // The table counts rows from 1 and the model from 0, so Row() = 5 means model row 4.
        // visualRect answers in viewport coordinates, hence the mapping through the viewport, not
        // the grid.
        const QRect cell = sGrid->visualRect(sGrid->model()->index(tool.Table().Row() - 1, 2));
        frmWaveEdit()->ppWaveEditClick(sGrid->viewport()->mapToGlobal(cell.topLeft()));
    });
    sGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(sGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { ppMenu->popup(sGrid->viewport()->mapToGlobal(at)); });
    // Selecting the Carry column selects whole rows; any other cell can be edited.
    // Connected after the grid's own handler, which has moved the tool's
    // cursor to the new cell by now.
    connect(sGrid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this, &tool](const QModelIndex& current) {
        // The current index turns invalid when the model is reset or emptied; the grid then keeps
        // its last mode.
        if (!current.isValid())
            return;
        const bool rows = tool.Table().SelectsRows();
        // In row mode no key or double click opens an editor. In item mode a double click, the
        // edit key or any typed character does.
        sGrid->setSelectionBehavior(rows ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
        sGrid->setEditTriggers(rows ? QAbstractItemView::NoEditTriggers
                                    : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                          | QAbstractItemView::AnyKeyPressed);
    });
    sGrid->installEventFilter(this);
    // Enter in an open Comments or Result editor moves on to the next row.
    connect(sGrid->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [&tool](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
                // Qt's standard delegate gives this hint when Enter closes the editor. Tab, Escape
                // and loss of focus come with other hints and do not move the cursor here.
                if (hint == QAbstractItemDelegate::SubmitModelCache)
                    tool.CellEditSubmitted();
            });
}

void TfrmMain::ppMenuPopup()
{
    // Runs on aboutToShow, so both items match the tool's state each time the menu opens, whether
    // by mouse or through sGridKeyPress.
    ppPaste->setEnabled(tool_->PasteEnabled());
    ppWaveEdit->setVisible(tool_->ExpertMode());
}

void TfrmMain::sGridKeyPress()
{
    // The menu opens from the keyboard only while whole rows are selected; in a single cell the
    // key has no effect here.
    if (tool_->Table().SelectsRows()) {
        // The menu is placed at the grid's bottom edge, to the right of the first two columns:
        // widths of 60 and 40 in a grid 300 high give the point (100, 300).
        const QPoint at(sGrid->columnWidth(0) + sGrid->columnWidth(1), sGrid->height());
        ppMenu->popup(sGrid->mapToGlobal(at));
    }
}

void TfrmMain::SetCopyCaption(const std::string& caption)
{
    ppCopy->setText(QString::fromStdString(caption));
}

bool TfrmMain::ShowNotice(const std::string& caption, const std::string& message)
{
    return frmMsgBox()->Show(QString::fromStdString(caption), QString::fromStdString(message));
}

void TfrmMain::ShowProgress()
{
    // A frame still pending from an earlier run would put its old count on the fresh bar, so the
    // timer is stopped before the reset.
    progressFrame_.stop();
    progress_ = 0;
    pgBar->setValue(0);
    pgBar->show();
}

void TfrmMain::UsedValuesChanged()
{
    ShowUsedValues();
}

void TfrmMain::SetProgress(int position)
{
    progress_ = position;
    // A running timer is not started again: restarting it at each call would push its timeout back
    // for as long as calls come quickly. If 10, 11 and 12 arrive within one frame, only 12 is left
    // in progress_ for it to show.
    if (!progressFrame_.isActive())
        progressFrame_.start();
}

void TfrmMain::HideProgress()
{
    // Stopping the timer drops a count not yet drawn. The bar keeps its last value until
    // ShowProgress sets it to 0.
    progressFrame_.stop();
    pgBar->hide();
}

void TfrmMain::DrawWaveSlot(int slot, int index)
{
    waveView_->DrawWaveSlot(slot, index);
}

void TfrmMain::ClearWaveLanes(qmx5::LaneId which)
{
    waveView_->ClearWaveLanes(which);
}

void TfrmMain::DrawLaneCaption(int slot, const std::string& text)
{
    waveView_->DrawLaneCaption(slot, text);
}

void TfrmMain::DrawSampleGrid(int slot)
{
    waveView_->DrawSampleGrid(slot);
}

void TfrmMain::ZoomChanged()
{
    pnlZoom->setText(QString::fromStdString(qmx5::ZoomLabel(tool_->Lanes().ZoomDivisor())));
}

void TfrmMain::TableRowChanged(int row)
{
    // The tool may report a row before the table model has been made; there is nothing to refresh
    // then.
    if (model_)
        model_->RowChanged(row);
}

void TfrmMain::TableCursorChanged(int col, int row)
{
    const QModelIndex index = model_->index(LearnTableModel::ModelRow(row), col);
    // Moving the grid's current cell moves the tool's cursor in turn. Setting it only when it
    // differs keeps the two from calling each other in a loop.
    if (sGrid->currentIndex() != index)
        sGrid->setCurrentIndex(index);
}

void TfrmMain::TableFocusRequested()
{
    sGrid->setFocus();
}

void TfrmMain::TableWriteChanged()
{
    // frmTws() makes the window when there is none yet, so this must not be called before the main
    // window can act as its parent.
    frmTws()->ShowWriteState();
}

void TfrmMain::ReadBackChanged()
{
    const bool running = tool_->ReadBackRunning();
    btnTableLoad->setText(running ? "読込み中止" : "Q-MX読込み");
    // The replies are shown once the reading has stopped. A run that ends without any opens no
    // window.
    if (!running && !tool_->ReadBackReplies().empty())
        frmReadBack()->ShowReplies(tool_->ReadBackReplies());
}

void TfrmMain::PortSearchChanged()
{
    // The pointer is set only while RunComDialog has its dialog open; at other times a search
    // report has nowhere to go.
    if (comDialog_ != nullptr)
        comDialog_->ShowSearch();
}

void TfrmMain::ImportChanged()
{
    // Null until BuildExchangeItems has run.
    if (exchange_ != nullptr)
        exchange_->ShowImport();
}

void TfrmMain::StartTimer(qmx5::ToolTimer timer, std::uint32_t ms)
{
    // QTimer takes an int, so longer times are capped: 3000000000 ms becomes 2147483647 instead of
    // a negative number. Starting a running timer begins its time anew.
    timers_[static_cast<int>(timer)].start(static_cast<int>(std::min<std::uint32_t>(ms, INT32_MAX)));
}

void TfrmMain::StopTimer(qmx5::ToolTimer timer)
{
    timers_[static_cast<int>(timer)].stop();
}

void TfrmMain::btnTestClick()
{
    tool_->FireTest(Outputs());
}

void TfrmMain::mmCleateClick()
{
    tool_->New();
}

bool TfrmMain::OpenTable(const QString& path)
{
    return tool_->OpenTable(path.toStdString(), frmWave_ && frmWave_->isVisible());
}

bool TfrmMain::SaveTable(const QString& path, int filterIndex)
{
    return tool_->SaveTable(path.toStdString(), filterIndex);
}

void TfrmMain::mmFileOpenClick()
{
    // The question comes before the file dialog, and a refusal ends the command without showing
    // it.
    if (!tool_->ConfirmTableOpen())
        return;
    QFileDialog dialog(this, QString(), QString::fromStdString(tool_->Document().FileName()), FilterList());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // The preselected text must equal one of FilterList's entries, which holds because both are
    // built from the same table.
    dialog.selectNameFilter(FilterText(qmx5::kTableFileDialogFilter));
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        OpenTable(dialog.selectedFiles().first());
}

void TfrmMain::mmFileSaveClick()
{
    SaveTableWithDialog();
}

// Answers false both when the dialog is cancelled and when the tool fails to write, so a caller
// cannot tell the two apart. RecoverFromFault uses it as well as the menu.
bool TfrmMain::SaveTableWithDialog()
{
    QFileDialog dialog(this, QString(), QString::fromStdString(tool_->Document().FileName()), FilterList());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The suffix is added only to a name typed without one.
    dialog.setDefaultSuffix(qmx5::kTableFileDefaultExt);
    dialog.selectNameFilter(FilterText(qmx5::kTableFileDialogFilter));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    // The chosen filter's text is turned back into its index, so the tool learns which file type
    // was picked and not just the path.
    return SaveTable(dialog.selectedFiles().first(),
                     qmx5::TableFileFilterIndex(dialog.selectedNameFilter().toStdString()));
}

void TfrmMain::mmQMX5updateClick()
{
    qmx5::Tool& tool = *tool_;
    // A port that cannot be opened still shows the dialog, whose run then
    // reports the failed transfer.
    const bool opened = tool.BeginFirmwareUpdate();
    // Declared outside the block so that the result outlives the dialog, which is destroyed before
    // EndFirmwareUpdate is called.
    bool completed = false;
    {
        // The port's notification already reaches the tool, which runs the
        // update.
        TfrmRom dialog(tool, clock_, this);
        completed = dialog.Run();
    }
    // EndFirmwareUpdate is the counterpart of a successful BeginFirmwareUpdate and is skipped when
    // the port did not open.
    if (!opened)
        return;
    // Override cursors are stacked, so each set needs exactly one restore. A return added between
    // the two would leave the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    tool.EndFirmwareUpdate(completed);
    QApplication::restoreOverrideCursor();
}

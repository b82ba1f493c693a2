/*
 * Shows the wave data grid in a modeless tool window, with a protocol line above it and statistics
 * below. Data is read from the grid when a view asks for it; the model's part is to gather
 * reported changes into one rectangle and announce it from a timer. The window follows the grid's
 * current cell through a second timer, and in the other direction passes a cell chosen in the list
 * to selectCell_. Grid row 0 holds the headings, so model row 0 is grid row 1 throughout.
 */
#include "app/table/wave_data_window.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

#include "app/shell/window_fit.h"

using namespace qmx5;

namespace {

// One width a column, 352 pixels together, which fits the window's initial 396.
constexpr std::array<int, kWaveGridCols> kColumnWidths{32, 48, 48, 32, 32, 48, 48, 32, 32};

QString Text(const std::string& text) { return QString::fromStdString(text); }

QLabel* NewPanel(const char* name, QWidget* parent)
{
    auto* panel = new QLabel(parent);
    panel->setObjectName(name);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    panel->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    return panel;
}

}  // namespace

WaveGridModel::WaveGridModel(const WaveDataGrid& grid, QObject* parent) : QAbstractTableModel(parent), grid_(grid)
{
    announce_.setSingleShot(true);
    announce_.setInterval(kAnnounceMs);
    connect(&announce_, &QTimer::timeout, this, &WaveGridModel::AnnounceChanged);
}

int WaveGridModel::rowCount(const QModelIndex& parent) const
{
    // The heading row is not counted; headerData delivers it instead.
    return parent.isValid() ? 0 : kWaveGridRows - 1;
}

int WaveGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kWaveGridCols;
}

QVariant WaveGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        // The cells are padded to fixed widths; right alignment keeps the
        // columns lined up in narrow columns and a proportional font.
        return Text(grid_.Cell(index.column(), index.row() + 1)).trimmed();
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        // Column 0 is the fixed index column, drawn like a heading.
        return index.column() == 0 ? QVariant(QColor(Qt::lightGray)) : QVariant();
    default:
        return {};
    }
}

Qt::ItemFlags WaveGridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid() || index.column() == 0)
        return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

QVariant WaveGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    return Text(grid_.Cell(section, 0));
}

// Takes grid coordinates with both corners included. Columns 2 to 3 of rows 0 to 5 become model
// rows 0 to 4, as the heading row is cut off; a change to the headings alone is dropped.
void WaveGridModel::CellsChanged(int col0, int row0, int col1, int row1)
{
    row0 = std::max(row0, 1);
    if (row1 < row0)
        return;
    // A negative col1_ means that nothing is pending. Otherwise the rectangle grows to hold both
    // areas: model rows 2 to 2 in column 1 and rows 9 to 11 in column 5 become rows 2 to 11,
    // columns 1 to 5. Unchanged cells in between are merely drawn again.
    if (col1_ < 0) {
        col0_ = col0, row0_ = row0 - 1, col1_ = col1, row1_ = row1 - 1;
    } else {
        col0_ = std::min(col0_, col0);
        row0_ = std::min(row0_, row0 - 1);
        col1_ = std::max(col1_, col1);
        row1_ = std::max(row1_, row1 - 1);
    }
    // A running timer is left alone. Restarting it with every change would put the announcement
    // off for as long as changes keep coming.
    if (!announce_.isActive())
        announce_.start();
}

void WaveGridModel::AnnounceChanged()
{
    if (col1_ < 0)
        return;
    const QModelIndex first = index(row0_, col0_);
    const QModelIndex last = index(row1_, col1_);
    // Marked empty before the signal, so changes reported while views react start a new rectangle
    // instead of being lost.
    col1_ = -1;
    emit dataChanged(first, last, {Qt::DisplayRole});
}

TfrmWave::TfrmWave(const WaveDataGrid& grid, std::function<void(int, int)> selectCell, QWidget* parent)
    : QDialog(parent, Qt::Tool),
      grid_(grid),
      selectCell_(std::move(selectCell)),
      model_(new WaveGridModel(grid, this)),
      sGridWave_(new QTableView(this)),
      pnlPno_(NewPanel("pnlPno", this)),
      pnlHmin_(NewPanel("pnlHmin", this)),
      pnlHmax_(NewPanel("pnlHmax", this)),
      pnlWmin_(NewPanel("pnlWmin", this)),
      pnlWmax_(NewPanel("pnlWmax", this)),
      btnClose_(new QPushButton("Close", this)),
      lblProtocol_(new QLabel(this))
{
    setObjectName("frmWave");
    setWindowTitle("Wave Data");
    resize(396, 598);
    setModal(false);

    sGridWave_->setObjectName("sGridWave");
    // setModel also creates the view's selection model, so the currentChanged connection further
    // down must come after it.
    sGridWave_->setModel(model_);
    sGridWave_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sGridWave_->setSelectionMode(QAbstractItemView::SingleSelection);
    sGridWave_->setSelectionBehavior(QAbstractItemView::SelectItems);
    sGridWave_->verticalHeader()->hide();
    sGridWave_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    sGridWave_->verticalHeader()->setDefaultSectionSize(18);
    QFont gridFont = sGridWave_->font();
    gridFont.setPointSize(8);
    sGridWave_->setFont(gridFont);
    sGridWave_->horizontalHeader()->setFont(gridFont);
    sGridWave_->setTextElideMode(Qt::ElideNone);
    for (int col = 0; col < kWaveGridCols; ++col)
        sGridWave_->setColumnWidth(col, kColumnWidths[col]);
    btnClose_->setObjectName("btnClose");

    auto* stats = new QGridLayout;
    stats->addWidget(new QLabel("Pno", this), 0, 0, Qt::AlignHCenter);
    stats->addWidget(new QLabel("High", this), 0, 1, 1, 2, Qt::AlignHCenter);
    stats->addWidget(new QLabel("Width", this), 0, 3, 1, 2, Qt::AlignHCenter);
    stats->addWidget(pnlPno_, 1, 0);
    stats->addWidget(pnlHmin_, 1, 1);
    stats->addWidget(pnlHmax_, 1, 2);
    stats->addWidget(pnlWmin_, 1, 3);
    stats->addWidget(pnlWmax_, 1, 4);
    stats->addWidget(btnClose_, 1, 5);
    lblProtocol_->setObjectName("lblProtocol");
    lblProtocol_->setToolTip("各スロットの標準プロトコル (名前 D=機器 S=副機器 F=機能)");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblProtocol_);
    layout->addWidget(sGridWave_, 1);
    layout->addLayout(stats);

    follow_.setSingleShot(true);
    follow_.setInterval(kFollowIntervalMs);
    connect(&follow_, &QTimer::timeout, this, &TfrmWave::FollowCurrent);
    // Fires for the user's clicks and keys and also when FollowCurrent moves the current cell; in
    // that case selectCell_ gets the cell the grid already stands on.
    connect(sGridWave_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid() && selectCell_)
                    selectCell_(current.column(), current.row() + 1);
            });
    connect(btnClose_, &QPushButton::clicked, this, &TfrmWave::CloseClick);
    ShowStats();
    ShowProtocol();
}

void TfrmWave::ShowProtocol()
{
    QStringList parts;
    // With "NEC1 D=4 F=8" in slot 0 and an empty text in slot 1 the line reads "Slot0: NEC1 D=4
    // F=8    Slot1: 未解析".
    for (int slot = 0; slot < 2; ++slot) {
        const std::string& protocol = grid_.Protocol(slot);
        // Not analysed yet (no summary line), or no standard protocol fits.
        const QString shown = protocol.empty() ? "未解析" : protocol == "-" ? "該当なし" : Text(protocol);
        parts << QString("Slot%1: %2").arg(slot).arg(shown);
    }
    lblProtocol_->setText(parts.join("    "));
}

void TfrmWave::btnWaveDataClick()
{
    // First shown centred on the main window, on the screen and within it.
    if (!placed_) {
        // Done once, so that later clicks bring the window back where the user left it.
        FitOnScreen(this, parentWidget());
        placed_ = true;
    }
    show();
    raise();
    activateWindow();
}

// Hiding keeps the window with its model and position for the next click.
void TfrmWave::CloseClick() { hide(); }

// A capture moves the current cell with every pulse; scrolling the list for
// each would cost more than the pulse itself, so the list follows at most
// once a frame, and a hidden window only when it is shown again.
void TfrmWave::ShowCurrent()
{
    if (isVisible() && !follow_.isActive())
        follow_.start();
}

void TfrmWave::FollowCurrent()
{
    // The position is read when the timer fires, not when it was started, so the moves in between
    // are skipped and the list goes straight to the latest cell.
    const QModelIndex index = model_->index(grid_.Row() - 1, grid_.Col());
    if (sGridWave_->currentIndex() != index)
        sGridWave_->setCurrentIndex(index);
    // Scrolling repaints the whole list, so it turns a page at a time: once
    // the current cell leaves the view, its row becomes the top one.
    if (!sGridWave_->viewport()->rect().contains(sGridWave_->visualRect(index)))
        sGridWave_->scrollTo(index, QAbstractItemView::PositionAtTop);
}

void TfrmWave::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Called directly because ShowCurrent ignores a hidden window, so the cell may have moved
    // since it was last seen.
    FollowCurrent();
}

// Neither ShowCurrent nor showEvent refreshes these panels, so this must be called again whenever
// the statistics change.
void TfrmWave::ShowStats()
{
    const PatternStats& stats = grid_.Stats();
    pnlPno_->setText(Text(stats.Pno));
    pnlHmin_->setText(Text(stats.Hmin));
    pnlHmax_->setText(Text(stats.Hmax));
    pnlWmin_->setText(Text(stats.Wmin));
    pnlWmax_->setText(Text(stats.Wmax));
}

#pragma once
// TfrmWave, "Wave Data": the pulses of both capture slots as numbers, and
// the spread of one pattern's pulses under the list. It floats above the
// main window and is hidden, never destroyed, by its Close button.
#include <QAbstractTableModel>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <functional>
#include <string>

#include "wave/wave_data_grid.h"

// Shows the grid's pulse rows 1..512 as model rows 0..511; row 0 of the grid
// gives the headings.
class WaveGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit WaveGridModel(const qmx5::WaveDataGrid& grid, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Changed cells are announced together ten times a second, as fast as
    // anyone reads numbers: a capture changes a row with every pulse, and a
    // view repainting for each would cost more than the pulse. data() always
    // reads the grid, so reads are never stale.
    void CellsChanged(int col0, int row0, int col1, int row1);

private:
    static constexpr int kAnnounceMs = 100;
    void AnnounceChanged();

    const qmx5::WaveDataGrid& grid_;
    QTimer announce_;
    int col0_ = 0, row0_ = 0, col1_ = -1, row1_ = -1;  // pending model cells; empty when col1_ < 0
};

class TfrmWave : public QDialog {
    Q_OBJECT
public:
    // Shows `grid`, which the tool changes; a click on a cell is handed to
    // `selectCell` (the grid's coordinates), which selects it there.
    TfrmWave(const qmx5::WaveDataGrid& grid, std::function<void(int col, int row)> selectCell,
             QWidget* parent = nullptr);

    // The grid's changes, as the tool tells them.
    void CellsChanged(int col0, int row0, int col1, int row1) { model_->CellsChanged(col0, row0, col1, row1); }
    void CurrentChanged() { ShowCurrent(); }
    void StatsChanged() { ShowStats(); }
    void ProtocolChanged() { ShowProtocol(); }

    const qmx5::WaveDataGrid& grid() const { return grid_; }
    QTableView* sGridWave() const { return sGridWave_; }
    QLabel* pnlPno() const { return pnlPno_; }
    QLabel* pnlHmin() const { return pnlHmin_; }
    QLabel* pnlHmax() const { return pnlHmax_; }
    QLabel* pnlWmin() const { return pnlWmin_; }
    QLabel* pnlWmax() const { return pnlWmax_; }
    QPushButton* btnClose() const { return btnClose_; }
    QLabel* lblProtocol() const { return lblProtocol_; }

public slots:
    // The main window's "Data" button: shows the window with what it holds.
    void btnWaveDataClick();
    void CloseClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The list follows the current cell four times a second. At the board's
    // pace a page of rows fills in about a tenth of a second, and each turn
    // of the page repaints the whole list: following faster would cost a
    // capture more than its pulses, and pages turned faster than that are
    // no easier to read.
    static constexpr int kFollowIntervalMs = 250;
    void ShowCurrent();
    void FollowCurrent();
    void ShowStats();
    void ShowProtocol();

    const qmx5::WaveDataGrid& grid_;
    std::function<void(int col, int row)> selectCell_;
    WaveGridModel* model_;
    QTableView* sGridWave_;
    QLabel* pnlPno_;
    QLabel* pnlHmin_;
    QLabel* pnlHmax_;
    QLabel* pnlWmin_;
    QLabel* pnlWmax_;
    QPushButton* btnClose_;
    QLabel* lblProtocol_;
    QTimer follow_;
    bool placed_ = false;
};

// The "Wave Data" window: the grid filled live, the pattern statistics on a
// click in a " Pno" column, Close, and staying above the main window.
#include <QHeaderView>
#include <algorithm>
#include <climits>
#include <QTest>

#include "app/table/wave_data_window.h"

using namespace qmx5;

// The tests put pulses in the wave buffer, have the grid show them, and compare what the window's
// view displays. The grid turns the buffer into cell texts and calls back on changes, and the
// window passes those on to its view; init() renews them all.
class WaveDataWindowTest : public QObject {
    Q_OBJECT
    WaveBuffer wave;
    std::unique_ptr<WaveDataGrid> grid;
    std::unique_ptr<QWidget> mainWindow;
    // A plain pointer because mainWindow is its parent and deletes it; each init() makes a new
    // one.
    TfrmWave* window = nullptr;

    // The cell's text in the grid, and what the view shows of it.
    QString Shown(int col, int pulse) const
    {
        // The grid's row 0 is its heading, so pulse 0 is grid row 1 but view row 0. The view is
        // expected to show the text trimmed; if it shows something else, the marker returned fails
        // the comparison and tells what was seen.
        const QString cell = QString::fromStdString(grid->Cell(col, pulse + 1));
        const QString shown = window->sGridWave()->model()->index(pulse, col).data().toString();
        return shown == cell.trimmed() ? cell : "<view shows " + shown + ">";
    }
    void Capture(int slot, std::initializer_list<std::pair<Pulse, int>> pulses)
    {
        grid->ClearWaveGrid(slot);
        int k = 0;
        for (const auto& [pulse, symbol] : pulses) {
            // Pulse, symbol and LastIndex are in the buffer before the grid is told, since the
            // grid is built on that buffer. Two pulses leave LastIndex at 1.
            wave.Slots[slot].Pulses[k] = pulse;
            wave.Slots[slot].Symbols[k] = symbol;
            wave.Slots[slot].LastIndex = k;
            grid->ShowPulseInGrid(slot, k++);
        }
    }
    void Click(int col, int pulse)
    {
        QTableView* view = window->sGridWave();
        const QModelIndex index = view->model()->index(pulse, col);
        // A row outside the visible part has no place in the viewport to click, so it is scrolled
        // into view first.
        view->scrollTo(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    }

private slots:
    void init()
    {
        wave = WaveBuffer{};
        grid = std::make_unique<WaveDataGrid>(wave);
        mainWindow = std::make_unique<QWidget>();
        mainWindow->resize(900, 700);
        mainWindow->show();
        // The window on a grid of its own: the grid's changes reach it as the
        // tool's notices do, and its clicks select the grid's cells.
        window = new TfrmWave(*grid, [this](int col, int row) { grid->SelectCell(col, row); }, mainWindow.get());
        // The lambdas read the window member when called, so they reach the window of the current
        // test.
        grid->onCellsChanged = [this](int c0, int r0, int c1, int r1) { window->CellsChanged(c0, r0, c1, r1); };
        grid->onCurrentChanged = [this](int, int) { window->CurrentChanged(); };
        grid->onStatsChanged = [this] { window->StatsChanged(); };
        grid->onProtocolChanged = [this] { window->ProtocolChanged(); };
    }

    void setUpAsDesigned()
    {
        QCOMPARE(window->windowTitle(), QString("Wave Data"));
        QVERIFY(!window->isVisible());
        QVERIFY(window->windowFlags() & Qt::Tool);  // floats above the main window
        QCOMPARE(window->parentWidget(), mainWindow.get());
        QAbstractItemModel* model = window->sGridWave()->model();
        QCOMPARE(model->columnCount(), 9);
        QCOMPARE(model->rowCount(), 512);
        // Column 0 numbers the pulses; columns 1 to 4 belong to slot 0 and 5 to 8 to slot 1.
        const QStringList headings{" Wno", " High", " Width", " Pno", "Logic", " High", " Width", " Pno", "Logic"};
        for (int col = 0; col < 9; ++col)
            QCOMPARE(model->headerData(col, Qt::Horizontal).toString(), headings[col]);
        QCOMPARE(Shown(0, 511), QString("  511"));
        QVERIFY(!(model->flags(model->index(0, 1)) & Qt::ItemIsEditable));
        QCOMPARE(window->btnClose()->text(), QString("Close"));
        QCOMPARE(window->pnlPno()->text(), QString());
    }

    void filledLiveWhileHidden()
    {
        Capture(1, {{{560, 1120}, 0}});
        QCOMPARE(Shown(5, 0), QString("     560"));
        QCOMPARE(Shown(6, 0), QString("    1120"));
        QCOMPARE(Shown(7, 0), QString("   0"));
        grid->SetLogicCell(1, 0, "   1");
        QCOMPARE(Shown(8, 0), QString("   1"));
        // The current cell moves with each pulse; the hidden list follows it
        // when it is shown, not before.
        QCOMPARE(window->grid().Col(), 5);
        QCOMPARE(window->grid().Row(), 1);
        Capture(1, {{{560, 1120}, 0}, {{1690, 2250}, 1}});
        // Pulse 1 is now current in the grid, but the view must not move there until it is shown.
        QVERIFY(window->sGridWave()->currentIndex() != window->sGridWave()->model()->index(1, 5));
        window->btnWaveDataClick();
        QCOMPARE(window->sGridWave()->currentIndex(), window->sGridWave()->model()->index(1, 5));
        window->CloseClick();
    }

    void dataShowsAndCloseHidesKeepingTheContents()
    {
        Capture(0, {{{560, 1120}, 0}, {{1690, 2250}, 1}});
        window->btnWaveDataClick();
        // The position is measured once the window is exposed; the offsets in x and y together
        // must stay under 40 pixels.
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QPoint offCentre = window->frameGeometry().center() - mainWindow->frameGeometry().center();
        QVERIFY2(offCentre.manhattanLength() < 40, qPrintable(QString("%1,%2").arg(offCentre.x()).arg(offCentre.y())));
        QTest::mouseClick(window->btnClose(), Qt::LeftButton);
        QVERIFY(!window->isVisible());
        window->btnWaveDataClick();
        QVERIFY(window->isVisible());
        QCOMPARE(Shown(1, 1), QString("    1690"));
    }

    // While shown, the list follows a burst of pulses to the last one, and
    // scrolls to it, without being moved once per pulse.
    void aShownListFollowsToTheLastPulse()
    {
        window->btnWaveDataClick();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTableView* view = window->sGridWave();
        int moves = 0;
        connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this, [&moves] { ++moves; });
        grid->ClearWaveGrid(0);
        // The loop does not return to the event loop, so 200 pulses arrive as one burst;
        // QTRY_COMPARE below then lets the queued move happen.
        for (int k = 0; k < 200; ++k) {
            wave.Slots[0].Pulses[k] = {560, 1120};
            wave.Slots[0].LastIndex = k;
            grid->ShowPulseInGrid(0, k);
        }
        QTRY_COMPARE(view->currentIndex(), view->model()->index(199, 1));
        QVERIFY(view->viewport()->rect().contains(view->visualRect(view->currentIndex())));
        // Following each pulse would give about 200 moves; a few are allowed.
        QVERIFY2(moves < 10, qPrintable(QString::number(moves)));
        window->CloseClick();
    }

    // A burst of pulses reaches the view as one change covering every cell
    // it wrote, announced after the burst, not one repaint per pulse.
    void aBurstIsAnnouncedOnceCoveringAllItsCells()
    {
        window->btnWaveDataClick();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QAbstractItemModel* model = window->sGridWave()->model();
        QTest::qWait(50);  // let earlier announcements pass
        int announced = 0;
        int firstRow = INT_MAX, lastRow = -1;
        connect(model, &QAbstractItemModel::dataChanged, this,
                [&](const QModelIndex& first, const QModelIndex& last) {
                    ++announced;
                    firstRow = std::min(firstRow, first.row());
                    lastRow = std::max(lastRow, last.row());
                });
        for (int k = 0; k < 40; ++k) {
            wave.Slots[1].Pulses[k] = {560, 1690};
            wave.Slots[1].LastIndex = k;
            grid->ShowPulseInGrid(1, k);
        }
        // Nothing has run the event loop since the burst, so the change must still be pending,
        // although the grid and the model already give the new text.
        QCOMPARE(announced, 0);
        QCOMPARE(Shown(5, 39), QString::fromStdString(grid->Cell(5, 40)));  // reads are current at once
        QTRY_COMPARE(announced, 1);
        // 40 pulses fill view rows 0 to 39; a wider range passes, a narrower one would leave cells
        // out.
        QVERIFY2(firstRow <= 0 && lastRow >= 39, qPrintable(QString("%1..%2").arg(firstRow).arg(lastRow)));
        window->CloseClick();
    }

    void pnoClickShowsThePatternsSpread()
    {
        // Pattern 2 is pulses 1, 3, 4 and 5. Without the last, its highs are 600, 540 and 590 and
        // its widths 1690, 1700 and 1650, which gives 540 to 600 and 1650 to 1700. The last
        // pulse's high of 500 would otherwise be the minimum.
        Capture(0, {{{560, 1120}, 0}, {{600, 1690}, 2}, {{580, 2250}, 1}, {{540, 1700}, 2}, {{590, 1650}, 2},
                    {{500, 40000}, 2}});
        window->btnWaveDataClick();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        Click(3, 1);
        QCOMPARE(window->pnlPno()->text(), QString("   2"));
        QCOMPARE(window->pnlHmin()->text(), QString("     540"));
        QCOMPARE(window->pnlHmax()->text(), QString("     600"));
        QCOMPARE(window->pnlWmin()->text(), QString("    1650"));
        QCOMPARE(window->pnlWmax()->text(), QString("    1700"));  // the last pulse's 40000 left out
        // Pulse 2 has symbol 1, so the panel would change to 1 if a click in this column counted.
        Click(1, 2);  // a " High" cell
        QCOMPARE(window->pnlPno()->text(), QString("   2"));
        QCOMPARE(window->pnlWmax()->text(), QString("    1700"));
        // With 2, past the slots 0 and 1 used elsewhere, both the figures and slot 0's cells are
        // expected to go blank.
        grid->ClearWaveGrid(2);
        QCOMPARE(window->pnlPno()->text(), QString());
        QCOMPARE(window->pnlHmin()->text(), QString());
        QCOMPARE(Shown(1, 0), QString());
    }

    void namesWhatItsSlotsHold()
    {
        grid->SetProtocol(0, "NEC1 D=64 F=18");
        // A dash and an empty name are shown differently: the first as 該当なし, the second as 未解析.
        grid->SetProtocol(1, "-");
        QCOMPARE(window->lblProtocol()->text(), QString("Slot0: NEC1 D=64 F=18    Slot1: 該当なし"));
        grid->SetProtocol(1, "");
        QCOMPARE(window->lblProtocol()->text(), QString("Slot0: NEC1 D=64 F=18    Slot1: 未解析"));
    }
};

QTEST_MAIN(WaveDataWindowTest)
#include "wave_data_window.moc"

// The waveform view as the user sees it: lanes, zoom, markers, measurement,
// scrolling and the Clear button, checked on the rendered pixels.
#include <QSignalSpy>
#include <QTest>

#include "core/fakes.h"
#include "app/table/wave_view.h"
#include "tool/tool.h"

using namespace qmx5;

namespace {

const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kGreen = qRgb(0, 128, 0);
const QRgb kWhiteXorYellow = qRgb(0, 0, 255);
const QRgb kWhiteXorGreen = qRgb(255, 127, 255);

// A wave line as the board sends it: "[index],high,width" in microseconds.
std::string WaveLine(int index, const Pulse& pulse)
{
    char line[32];
    std::snprintf(line, sizeof line, "[%03d],%05d,%06d", index, static_cast<int>(pulse.High),
                  static_cast<int>(pulse.Width));
    return line;
}

// The tool's view, drawing into the waveform view under test.
class LaneView : public qmx5::testing::RecordingView {
public:
    WaveView* lanes = nullptr;
    QList<QPair<int, QString>> captions;
    int zoomChanges = 0;

    void DrawWaveSlot(int slot, int index) override { lanes->DrawWaveSlot(slot, index); }
    void ClearWaveLanes(qmx5::LaneId which) override { lanes->ClearWaveLanes(which); }
    void DrawLaneCaption(int slot, const std::string& text) override
    {
        captions.append({slot, QString::fromStdString(text)});
        lanes->DrawLaneCaption(slot, text);
    }
    void DrawSampleGrid(int slot) override { lanes->DrawSampleGrid(slot); }
    void ToggleMarkerLines(const std::vector<MarkerToggle>& lines) override { lanes->ToggleMarkerLines(lines); }
    void ZoomChanged() override { ++zoomChanges; }
};

}  // namespace

class WaveViewTest : public QObject {
    Q_OBJECT
    qmx5::testing::FakePort port;
    qmx5::testing::FakeClock clock;
    LaneView lanes;
    std::unique_ptr<Tool> tool;
    std::unique_ptr<WaveView> view;
    QStringList log;

    QString ZoomText() const { return QString::fromStdString(ZoomLabel(tool->Lanes().ZoomDivisor())); }
    QRgb Pixel(int x, int y) const { return view->Pixel(x, y) | 0xff000000; }
    // The pixel as rendered on screen, for image position (x, y).
    QRgb Shown(int x, int y) const
    {
        return view->grab().toImage().pixel(view->ImageLeft() + x, y) | 0xff000000;
    }
    // A capture in `slot` as the board sends it, pulse by pulse: a capture
    // moves on to the other slot with the cursor box ticked and stays in
    // its slot without (the first after a clear goes to slot 0).
    void Capture(int slot, std::initializer_list<Pulse> pulses)
    {
        const int current = tool->Wave().CurrentSlot;
        QVERIFY(current < 2 || slot == 0);
        tool->ckCursorClick(current < 2 && slot != current);
        int index = 0;
        for (const Pulse& pulse : pulses)
            tool->HandleLine(WaveLine(index++, pulse));
        QCOMPARE(tool->Wave().CurrentSlot, slot);
        QCOMPARE(tool->Wave().Slots[slot].LastIndex, index - 1);
    }
    // The board's summary of the capture in the current slot, stored into
    // table row `row`.
    void Summary(int row)
    {
        tool->MoveToRow(row);
        tool->HandleLine("Ave.  Freq:38.0kHz");
    }

private slots:
    void init()
    {
        log.clear();
        lanes.captions.clear();
        lanes.zoomChanges = 0;
        lanes.logClears = 0;
        tool = std::make_unique<Tool>(lanes, port, clock);
        view = std::make_unique<WaveView>(*tool, [this](const std::string& line) { log << QString::fromStdString(line); });
        lanes.lanes = view.get();
        view->resize(800, view->height());
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    }

    void twoPulsesAtStartScale()
    {
        QCOMPARE(ZoomText(), QString("1/200"));
        Capture(0, {{560, 1120}, {560, 1120}});
        QCOMPARE(Shown(5, 40), kGreen);    // lead-in
        QCOMPARE(Shown(10, 30), kGreen);   // rise at 10
        QCOMPARE(Shown(11, 15), kGreen);   // high until 12
        QCOMPARE(Shown(12, 30), kGreen);   // fall at 12
        QCOMPARE(Shown(14, 15), kWhite);
        QCOMPARE(Shown(14, 40), kGreen);   // low until 15
        QCOMPARE(Shown(15, 20), kGreen);   // second rise
        QCOMPARE(Shown(18, 20), kGreen);   // second fall
        QCOMPARE(Shown(20, 40), kGreen);
        QCOMPARE(Shown(23, 40), kWhite);   // ends at 21
        QCOMPARE(Shown(12, 90), kWhite);   // lane 1 untouched
    }

    void pulseZeroOfSlotOneWipesOnlyLaneOne()
    {
        Capture(0, {{560, 1120}, {560, 1120}});
        Capture(1, {{2000, 4000}, {560, 1120}});
        QCOMPARE(Pixel(19, 65), kGreen);   // high from 10 to 20
        Capture(1, {{560, 1120}, {560, 1120}});
        QCOMPARE(Pixel(14, 90), kGreen);   // the new capture's low
        QCOMPARE(Pixel(18, 65), kGreen);
        QCOMPARE(Pixel(19, 65), kWhite);   // the old capture's high is gone
        QCOMPARE(Pixel(11, 15), kGreen);   // lane 0 kept
        Capture(0, {{560, 1120}, {560, 1120}});
        QCOMPARE(Pixel(18, 65), kWhite);   // slot 0 wipes both lanes
    }

    void zoomButtonsStepAndStopAtTheEnds()
    {
        tool->ZoomCoarser();
        QCOMPARE(view->ZoomDivisor(), 250);
        QCOMPARE(lanes.zoomChanges, 1);
        QCOMPARE(ZoomText(), QString("1/250"));
        tool->ZoomFiner();
        tool->ZoomFiner();
        QCOMPARE(ZoomText(), QString("1/150"));
        for (int i = 0; i < 25; ++i)
            tool->ZoomFiner();
        QCOMPARE(view->ZoomDivisor(), 25);
        for (int i = 0; i < 25; ++i)
            tool->ZoomCoarser();
        QCOMPARE(view->ZoomDivisor(), 3000);
        QCOMPARE(ZoomText(), QString("1/3000"));
    }

    void zoomRedrawsCapturesAtTheNewScale()
    {
        Capture(0, {{560, 1120}, {560, 1120}});
        tool->SetZoom(100);
        QCOMPARE(Pixel(14, 15), kGreen);   // high until 560 / 100 + 10 = 15
        QCOMPARE(Pixel(18, 40), kGreen);   // low until 21
        QCOMPARE(Pixel(18, 15), kWhite);
        QCOMPARE(Pixel(24, 15), kGreen);   // second pulse high from 21 to 26
        QCOMPARE(Pixel(28, 15), kWhite);
    }

    void zoomLeavesASlotWithOnePulse()
    {
        Capture(0, {{560, 1120}});
        Capture(1, {{560, 1120}, {560, 1120}});
        tool->SetZoom(100);
        QCOMPARE(Pixel(11, 15), kGreen);   // slot 0 still at the old scale
        QCOMPARE(Pixel(14, 40), kGreen);
        QCOMPARE(Pixel(14, 65), kGreen);   // slot 1 redrawn: high until 15
    }

    void zoomRewritesCaptionsOfAnalysedSlots()
    {
        Capture(0, {{560, 1120}, {560, 1120}});
        Capture(1, {{560, 1120}, {560, 1120}});
        Summary(7);
        QCOMPARE(tool->Wave().Slots[1].SlotRow, 7);
        tool->EnterCell(ColResult, 7, "Tm:NEC-32A  d:01");
        lanes.captions.clear();
        tool->ZoomCoarser();
        // Slot 0 has no row.
        QCOMPARE(lanes.captions, (QList<QPair<int, QString>>{{1, "No.7: 38.0kHz Tm:NEC-32A  d:01"}}));
        tool->ckCodeCheckClick(true);
        tool->ZoomCoarser();
        QCOMPARE(lanes.captions.last(), (QPair<int, QString>{1, "No.7: 38.0kHz "}));
    }

    void markersAreExclusiveOrLines()
    {
        Capture(0, {{560, 1120}, {560, 1120}});
        QTest::mousePress(view.get(), Qt::RightButton, {}, QPoint(view->ImageLeft() + 50, 30));
        QCOMPARE(tool->Markers().StartMarker(), 50);
        QCOMPARE(Shown(50, 2), kWhiteXorYellow);
        QCOMPARE(Shown(50, 95), kWhiteXorYellow);
        QCOMPARE(Shown(50, 96), kWhite);
        QTest::mousePress(view.get(), Qt::LeftButton, {}, QPoint(view->ImageLeft() + 100, 30));
        QCOMPARE(tool->Markers().EndMarker(), 100);
        QCOMPARE(Shown(100, 60), kWhiteXorGreen);
        // Moving the StartMarker removes both old lines.
        QTest::mousePress(view.get(), Qt::RightButton, {}, QPoint(view->ImageLeft() + 70, 30));
        QCOMPARE(Shown(50, 60), kWhite);
        QCOMPARE(Shown(100, 60), kWhite);
        QCOMPARE(Shown(70, 60), kWhiteXorYellow);
        QCOMPARE(tool->Markers().EndMarker(), -1);
        // A lane clear takes the marker away.
        tool->btnWaveClearClick();
        QCOMPARE(Shown(70, 60), kWhite);
        QCOMPARE(tool->Markers().StartMarker(), -1);
    }

    void releaseMeasuresAndSelectsTheRow()
    {
        Capture(0, {{1005, 2000}, {560, 1120}});
        Capture(1, {{45, 3000}});
        QTest::mousePress(view.get(), Qt::LeftButton, {}, QPoint(view->ImageLeft() + 16, 30));
        QTest::mouseRelease(view.get(), Qt::LeftButton, {}, QPoint(view->ImageLeft() + 16, 30));
        QTest::mouseRelease(view.get(), Qt::LeftButton, {}, QPoint(view->ImageLeft() + 16, 70));
        QTest::mouseRelease(view.get(), Qt::RightButton, {}, QPoint(view->ImageLeft() + 16, 30));
        QCOMPARE(log, (QStringList{"tw:1.005mS", "tw:0.045mS"}));
        QCOMPARE(tool->WaveGrid().Row(), 1);
        QTest::mouseRelease(view.get(), Qt::LeftButton, {}, QPoint(view->ImageLeft() + 100, 30));
        QCOMPARE(log.last(), QString("tw:3.120mS"));
        QCOMPARE(tool->WaveGrid().Row(), 3);
    }

    void scrollBarMovesTheImage()
    {
        QCOMPARE(view->ScrollExtent(), view->scrBar()->width() - 20000 - 20);
        // Long gaps (the board's widths have six digits) reach the image's end:
        // the last pulse ends near x = 19980. Learning runs on that long.
        tool->SetBoxText(Tool::TextBox::Ltime, "9000");
        Capture(0, {{1000, 998000}, {1000, 998000}, {1000, 998000}, {1000, 998000}, {1000, 2000}});
        view->scrBar()->setValue(100);
        QCOMPARE(view->ImageLeft(), 1 + view->ScrollExtent());
        const QImage shown = view->grab().toImage();
        QCOMPARE(shown.pixel(view->ImageLeft() + 19975, 15) | 0xff000000, kGreen);
        view->scrBar()->setValue(0);
        QCOMPARE(view->ImageLeft(), 1);
    }

    void clearButtonEmptiesLogLanesAndGrid()
    {
        Capture(0, {{560, 1120}, {560, 1120}});
        Capture(1, {{560, 1120}, {560, 1120}});
        tool->Log("before");
        tool->btnWaveClearClick();
        QCOMPARE(lanes.logClears, 1);
        QVERIFY(tool->LogModel().Lines().empty());
        QCOMPARE(Pixel(11, 15), kWhite);
        QCOMPARE(Pixel(11, 65), kWhite);
        QCOMPARE(tool->WaveGrid().Cell(1, 1), std::string());
        QCOMPARE(tool->WaveGrid().Cell(5, 1), std::string());
        QCOMPARE(tool->Wave().Slots[0].LastIndex, 0);
        QCOMPARE(tool->Wave().Slots[1].LastIndex, 0);
        QCOMPARE(tool->Wave().CurrentSlot, 2);
    }

    void laneCaptionIsBlueInItsLane()
    {
        view->DrawLaneCaption(1, "No.3: 38.0kHz Tm:NEC-32A  d:01");
        int blueInLane1 = 0, otherInk = 0;
        for (int y = 0; y < 108; ++y)
            for (int x = 0; x < 400; ++x) {
                const QRgb p = Pixel(x, y);
                if (p == kWhite)
                    continue;
                // Blue ink blended into white keeps its full blue component.
                if (qBlue(p) != 255 || y < 52 || y >= 70)
                    ++otherInk;
                else if (qRed(p) < 128)
                    ++blueInLane1;
            }
        QVERIFY(blueInLane1 > 20);
        QCOMPARE(otherInk, 0);
    }

    void sampleGridOfTheCheckedModeAtFineScale()
    {
        Capture(0, {{2960, 4440}, {1480, 40000}});
        tool->SetDecoderMode(DecoderMode::Philips, true);
        tool->SetZoom(100);
        auto silverInColumn = [this](int x) {
            int n = 0;
            for (int y = 10; y < 50; ++y)
                n += Pixel(x, y) == qRgb(192, 192, 192);
            return n;
        };
        QVERIFY(silverInColumn(250 / 100 + 10) > 5);  // first sample at cmbTs = 250
        Summary(1);
        tool->EnterCell(ColResult, 1, "Tm:SONY12   d:01");
        tool->SetZoom(50);
        QCOMPARE(silverInColumn(250 / 50 + 10), 0);   // a pulse-distance result has no grid
    }
};

QTEST_MAIN(WaveViewTest)
#include "wave_view.moc"

/*
 * Paints both captures on one page and sends their pulse list to a file. PrintWave gets a list of
 * items in 600 dpi dots from the layout code and paints them in list order, under a scale that
 * fits the device. PrintWaveWithDialog hands that painting to the print module as a callback,
 * while SavePulseListWithDialog runs its own file dialog and passes the chosen path to the export.
 */
#include "app/table/wave_print.h"

#include <QPainter>
#include <QStringList>

#include "app/table/print_module.h"
#include "wave/pulse_list_export.h"
#include "table/table_file_commands.h"
#include "wave/wave_print_layout.h"

using namespace qmx5;

namespace {

constexpr const char* kAppTitle = "Q-MX5 Tool";
constexpr double kLayoutDpi = 600.0;

// The font as the printer sizes it: its point size in dots of the layout.
QFont LayoutFont(QFont font)
{
    // pointSizeF() is -1 for a font sized in pixels, so 9 points stand in: 9 * 600 / 72 = 75 dots.
    // The result is set in pixels because a point size would be converted at the device's
    // resolution and then scaled again by the painter.
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : 9.0;
    font.setPixelSize(qRound(points * kLayoutDpi / 72.0));
    return font;
}

}  // namespace

QString WavePrintJobName()
{
    return QString(kAppTitle) + kPrintJobSuffix;
}

bool PrintWave(QPaintDevice& device, const WavePrintSource& source)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const double scale = device.logicalDpiX() / kLayoutDpi;
    painter.scale(scale, scale);
    const QFont font = LayoutFont(source.Font);
    painter.setFont(font);
    const QFontMetrics metrics(font);

    WavePrintInput input;
    input.ZoomDivisor = source.ZoomDivisor;
    input.Controls = source.Decoders;
    input.TextHeight = metrics.height();
    // The device's width back in layout dots: 2400 pixels at 300 dpi have a scale of 0.5 and give
    // 4800.
    input.PageWidth = static_cast<int>(painter.device()->width() / scale);

    const QPen wavePen(QColor(0, 128, 0), PrintPenWidthFor(source.ZoomDivisor), Qt::SolidLine);
    const QPen samplePen(Qt::black, 1, Qt::DotLine);
    for (const PrintItem& item : LayOutWavePrint(source.Wave, source.Table, input)) {
        switch (item.Kind) {
        case PrintItemKind::WaveLine:
            painter.setPen(wavePen);
            painter.drawLine(item.X0, item.Y0, item.X1, item.Y1);
            break;
        case PrintItemKind::SampleLine:
            painter.setPen(samplePen);
            painter.drawLine(item.X0, item.Y0, item.X1, item.Y1);
            break;
        case PrintItemKind::Caption:
        case PrintItemKind::SampleText:
            painter.setPen(item.Kind == PrintItemKind::Caption ? QColor(Qt::black) : QColor(128, 128, 128));
            // drawText wants the baseline, so the ascent is added to the item's top edge.
            painter.drawText(QPoint(item.X0, item.Y0 + metrics.ascent()), QString::fromStdString(item.Text));
            break;
        }
    }
    return painter.end();
}

void PrintWaveWithDialog(QWidget* parent, const WavePrintSource& source)
{
    // The callback holds source by reference and must not be kept beyond its life.
    PrintWithDialog(parent, WavePrintJobName(), [&source](QPaintDevice& printer) { return PrintWave(printer, source); });
}

void SetUpPulseListDialog(QFileDialog& dialog)
{
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The table file's filters; the pulse list is the same text whichever is chosen.
    QStringList filters;
    for (const TableFileFilter& filter : kTableFileFilters)
        filters << QString::fromUtf8(filter.text);
    dialog.setNameFilters(filters);
    // front() needs at least one entry in kTableFileFilters.
    dialog.selectNameFilter(filters.front());
    dialog.setDefaultSuffix("Txt");
}

void SavePulseListWithDialog(QWidget* parent, const WaveBuffer& wave, const LearnTable& table)
{
    QFileDialog dialog(parent);
    SetUpPulseListDialog(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    ExportPulseList(dialog.selectedFiles().front().toLocal8Bit().toStdString(), wave, table);
}

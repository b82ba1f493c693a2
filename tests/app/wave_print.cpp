// Printing both waveforms into a PDF, and the pulse list behind the Save
// button's dialog.
#include <QApplication>
#include <QFile>
#include <QLibrary>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/table/print_module.h"
#include "app/table/wave_print.h"

using namespace qmx5;

namespace {

// Stores the pulses from index 0 and points LastIndex at the last one, so four pulses give 3.
// Entries of a longer earlier fill stay in the buffer past LastIndex, and SlotRow is not touched.
// Each pair is the high time and the whole width in microseconds: {560, 1120} is 560 high, then
// 560 low.
void Fill(WaveBuffer& wave, int slot, std::initializer_list<Pulse> pulses)
{
    int k = 0;
    for (const Pulse& p : pulses)
        wave.Slots[slot].Pulses[k++] = p;
    wave.Slots[slot].LastIndex = k - 1;
}

QString Run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // A program that cannot start, runs past 30 seconds or exits with a non-zero code yields a
    // marker text, which then shows up in the message of a failed check.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return "<" + program + " failed>";
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Rows of the rendered page that hold green ink, merged into bands.
QList<QPair<int, int>> GreenBands(const QString& pdf, const QString& dir)
{
    // With -singlefile the picture is named page.png without a page number, so each call
    // overwrites the picture of the one before.
    Run("pdftoppm", {"-r", "50", "-png", "-singlefile", pdf, dir + "/page"});
    const QImage page(dir + "/page.png");
    QList<QPair<int, int>> bands;
    for (int y = 0; y < page.height(); ++y) {
        bool green = false;
        for (int x = 0; x < page.width() && !green; ++x) {
            const QColor c = page.pixelColor(x, y);
            // Green must exceed both red and blue by more than 40, so white, grey and black, whose
            // channels are equal, do not count.
            green = c.green() > c.red() + 40 && c.green() > c.blue() + 40;
        }
        if (!green)
            continue;
        // One blank row does not split a band: after a band ending at row 10, green in row 12
        // extends it, while green in row 13 starts a new one.
        if (!bands.isEmpty() && bands.last().second >= y - 2)
            bands.last().second = y;
        else
            bands.append({y, y});
    }
    return bands;
}

}  // namespace

// The PDFs are checked from outside with the command-line tools pdftotext, pdfinfo and pdftoppm,
// which must be installed where QProcess finds them.
class WavePrintTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    WaveBuffer wave;
    LearnTable table;
    DecoderControls decoders;

    // Calls PrintWave directly, without the dialog or the module, and returns an empty path when
    // it reports failure.
    QString Print(int zoom, const QString& name)
    {
        const QString path = dir.filePath(name);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        QFont font("DejaVu Sans Mono");
        font.setPointSize(9);
        if (!PrintWave(printer, WavePrintSource{wave, table, zoom, decoders, font}))
            return {};
        return path;
    }

private slots:
    // Qt Test runs this before each test, so tests may change the wave, table and decoders freely.
    // The folder is not emptied: files of earlier tests stay in it.
    void init()
    {
        wave = WaveBuffer{};
        table = LearnTable{};
        decoders = DecoderControls{};
        Fill(wave, 0, {{560, 1120}, {560, 1120}, {1690, 2250}, {560, 40000}});
        Fill(wave, 1, {{9000, 13500}, {560, 1690}, {560, 40000}});
        // SlotRow ties a capture to its table row: slot 0 is captioned "No.3:" followed by the
        // comment and result of row 3.
        wave.Slots[0].SlotRow = 3;
        wave.Slots[1].SlotRow = 4;
        table.SetCell(ColComments, 3, "POWER");
        table.SetCell(ColResult, 3, "Tm:NEC-32A  d:01");
        table.SetCell(ColComments, 4, "VOL+");
        table.SetCell(ColResult, 4, "Tm:SONY12   d:12");
    }

    // Printing is a module loaded on first use; one that is not where the
    // tool looks, lacks its entry or loses the job name would leave the
    // Print button dead or the job nameless.
    void theButtonPrintsThroughThePrintModule()
    {
        // Loading the module by hand first makes a missing file or symbol fail here, with the
        // loader's own message.
        QLibrary module(PrintModulePath());
        QVERIFY2(module.load(), qPrintable(module.errorString()));
        QVERIFY(module.resolve(kPrintWithDialogSymbol) != nullptr);

        const QString path = dir.filePath("module.pdf");
        // PrintWithDialog blocks until its dialog closes, so the answer is queued beforehand and
        // runs inside the dialog's event loop.
        QTimer::singleShot(0, [path] {
            auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog != nullptr);
            dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
            dialog->printer()->setOutputFileName(path);
            dialog->done(QDialog::Accepted);
        });
        QFont font("DejaVu Sans Mono");
        font.setPointSize(9);
        const WavePrintSource source{wave, table, 200, decoders, font};
        QVERIFY(PrintWithDialog(nullptr, WavePrintJobName(),
                                [&source](QPaintDevice& printer) { return PrintWave(printer, source); }));
        // The job name ends up as the PDF's title, which pdfinfo prints.
        QVERIFY2(Run("pdfinfo", {path}).contains("Q-MX5 Tool[ Wave Date ]"), qPrintable(Run("pdfinfo", {path})));
        QVERIFY(Run("pdftotext", {"-layout", path, "-"}).simplified().contains("No.3:POWER Tm:NEC-32A d:01"));

        QTimer::singleShot(0, [] {
            auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog != nullptr);
            dialog->reject();
        });
        // The callback sets this flag if it is called at all, so it tells a cancelled print from a
        // failed one.
        bool painted = false;
        QVERIFY(!PrintWithDialog(nullptr, WavePrintJobName(), [&painted](QPaintDevice&) { return painted = true; }));
        QVERIFY2(!painted, "a cancelled dialog printed");
    }

    void pageHoldsBothWavesUnderTheirCaptions()
    {
        const QString pdf = Print(200, "both.pdf");
        QVERIFY(!pdf.isEmpty());
        QVERIFY(QFile(pdf).size() > 1000);
        const QString text = Run("pdftotext", {"-layout", pdf, "-"}).simplified();
        QVERIFY2(text.contains("No.3:POWER Tm:NEC-32A d:01"), qPrintable(text));
        QVERIFY2(text.contains("No.4:VOL+ Tm:SONY12 d:12"), qPrintable(text));
        QVERIFY(Run("pdfinfo", {pdf}).contains(QRegularExpression("Pages:\\s+1\\n")));
        const auto bands = GreenBands(pdf, dir.path());
        QCOMPARE(bands.size(), 2);  // one wave under each caption
        QVERIFY(text.indexOf("No.3:") < text.indexOf("No.4:"));
    }

    void eiritsuOverlayPrintsFrameValues()
    {
        // One Eiritsu frame of 32 slots of 833 us: spaces in slots 6 and 17.
        Fill(wave, 0, {{6 * 833, 7 * 833}, {10 * 833, 11 * 833}, {14 * 833, 14 * 833 + 30000}});
        // The refilled slot 0 covers 7 + 11 + 14 = 32 slots. Slots 0 to 5 are high and 6 is low, 7
        // to 16 are high and 17 is low, and 18 to 31 are high before the closing gap.
        decoders.Eiritsu = true;
        const QString coarse = Run("pdftotext", {Print(200, "coarse.pdf"), "-"});
        QVERIFY2(coarse.contains("k:81"), qPrintable(coarse));
        QVERIFY(!coarse.contains(QRegularExpression("^[01]$", QRegularExpression::MultilineOption)));
        // At 200 the value appears without digits; at 100 the same frame also prints its bits.
        const QString fine = Run("pdftotext", {Print(100, "fine.pdf"), "-"});
        QVERIFY(fine.contains("k:81"));
        // One digit per sample: the spaces of slots 6 and 17 read 1.
        QVERIFY2(fine.contains("00000010000000000100000000000000"), qPrintable(fine));
    }

    void clearedWavesGiveAnEmptyPage()
    {
        // The pulses and SlotRow from init remain, so LastIndex 0 alone must suppress both wave
        // and caption.
        wave.Slots[0].LastIndex = 0;
        wave.Slots[1].LastIndex = 0;
        const QString pdf = Print(200, "empty.pdf");
        QVERIFY(!pdf.isEmpty());
        QCOMPARE(Run("pdftotext", {pdf, "-"}).trimmed(), QString());
        QVERIFY(Run("pdfinfo", {pdf}).contains(QRegularExpression("Pages:\\s+1\\n")));
        QVERIFY(GreenBands(pdf, dir.path()).isEmpty());
    }

    void saveDialogOffersTheTableFiltersWithTxtChosen()
    {
        QFileDialog dialog;
        SetUpPulseListDialog(dialog);
        QCOMPARE(dialog.acceptMode(), QFileDialog::AcceptSave);
        QCOMPARE(dialog.nameFilters().size(), 4);
        QCOMPARE(dialog.selectedNameFilter(), QString::fromUtf8("ﾃｷｽﾄﾌｧｲﾙ (*.Txt)"));
        QCOMPARE(dialog.defaultSuffix(), QString("Txt"));
    }

    void saveWritesThePulseListUnderTheChosenName()
    {
        // The 38.0 expected in the file can only come from row 1, as init sets no carrier in rows
        // 3 and 4.
        table.SetCell(ColCarry, 1, "38.0");
        table.SetCell(ColComments, 1, "POWER");
        const QString path = dir.filePath("pulses");
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            dialog->selectFile(path);
            // QFileDialog declares accept() protected, so it is invoked by name through the
            // meta-object.
            QMetaObject::invokeMethod(dialog, "accept");
        });
        SavePulseListWithDialog(nullptr, wave, table);
        QFile file(path + ".Txt");
        // Opened without QIODevice::Text, so the CR LF line ends reach the comparison unchanged.
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.startsWith("38.0,POWER,\r\n[No.],   [H],   [L],   [W] (uS)\r\n[000],   560,   560,  1120\r\n"));
    }

    void cancelledSaveWritesNothing()
    {
        QTimer::singleShot(0, [] {
            if (QWidget* dialog = QApplication::activeModalWidget())
                qobject_cast<QDialog*>(dialog)->reject();
        });
        // Earlier tests may have left files here, so the listing is compared with itself, not with
        // an empty one.
        const QStringList before = QDir(dir.path()).entryList(QDir::Files);
        SavePulseListWithDialog(nullptr, wave, table);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), before);
    }
};

QTEST_MAIN(WavePrintTest)
#include "wave_print.moc"

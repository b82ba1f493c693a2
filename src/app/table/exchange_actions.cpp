/*
 * Turns the menu actions into file dialogs and passes the chosen path to ImportFile or ExportFile,
 * which can also be called directly. An import reads the file at once, gives its codes to the tool
 * as a running job and returns; ShowImport then has to be called as the job moves on, and it
 * drives the bar, takes the dialog down and emits finished(). An export runs to its end within one
 * call and tells its outcome in a message box. Both directions share folder_, so either one sets
 * where the next dialog opens.
 */
#include "exchange_actions.h"

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QTimer>
#include <QWidget>

#include "exchange/code_export.h"
#include "base/safe_file_writer.h"

namespace {

using qmx5::kImportCaption;
constexpr const char* kExportCaption = "エクスポート";

// File dialog filters, one a format; export writes the first pattern's
// extension.
struct FormatFilter {
    qmx5::ExchangeFormat format;
    const char* filter;
};
// The filter text is also a key: OnExport finds the format by comparing the whole string, so no
// two entries may be equal. OnImport cuts out the patterns, so each text needs a single pair of
// parentheses, and the closing one must be its last character.
constexpr FormatFilter kFilters[] = {
    {qmx5::ExchangeFormat::Pronto, "Pronto Hex (*.txt *.hex)"},
    {qmx5::ExchangeFormat::Flipper, "Flipper IR (*.ir)"},
    {qmx5::ExchangeFormat::Lirc, "LIRC (*.lircd.conf *.conf)"},
};

using qmx5::Listed;

}  // namespace

ExchangeActions::ExchangeActions(QWidget* parent, qmx5::Tool& tool, qmx5::Questions& view)
    : QObject(parent),
      parent_(parent),
      tool_(tool),
      view_(view),
      import_(new QAction(QStringLiteral("インポート(&I)..."), this)),
      exportAll_(new QAction(QStringLiteral("エクスポート(&E)..."), this)),
      exportSelection_(new QAction(QStringLiteral("選択行をエクスポート..."), this))
{
    import_->setObjectName("mmImport");
    exportAll_->setObjectName("mmExport");
    exportSelection_->setObjectName("mmExportSelection");
    exportSelection_->setEnabled(false);
    connect(import_, &QAction::triggered, this, &ExchangeActions::OnImport);
    connect(exportAll_, &QAction::triggered, this, [this] { OnExport(false); });
    connect(exportSelection_, &QAction::triggered, this, [this] { OnExport(true); });
}

ExchangeActions::~ExchangeActions() = default;

QList<QAction*> ExchangeActions::Actions() const
{
    return {import_, exportAll_, exportSelection_};
}

void ExchangeActions::SetSelection(std::function<std::vector<int>()> selectedRows)
{
    // The function is kept and called anew for each export, so it must stay callable as long as
    // this object holds it. Passing an empty one disables the menu item again.
    selection_ = std::move(selectedRows);
    exportSelection_->setEnabled(static_cast<bool>(selection_));
}

void ExchangeActions::OnImport()
{
    // Everything export writes, then each format, then any file.
    QString patterns, filters;
    for (const FormatFilter& entry : kFilters) {
        const QString filter = QString::fromUtf8(entry.filter);
        const qsizetype open = filter.indexOf('(');
        // Takes what stands between the parentheses. "Pronto Hex (*.txt *.hex)" has 24 characters
        // with "(" at 11, so mid(12, 11) gives "*.txt *.hex".
        patterns += (patterns.isEmpty() ? "" : " ") + filter.mid(open + 1, filter.size() - open - 2);
        filters += ";;" + filter;
    }
    const QString path = QFileDialog::getOpenFileName(parent_, QStringLiteral("コードのインポート"), folder_,
                                                      "IR codes (" + patterns + ")" + filters + ";;All files (*)");
    if (!path.isEmpty())
        ImportFile(path);
}

void ExchangeActions::OnExport(bool selectionOnly)
{
    QString filters;
    for (const FormatFilter& entry : kFilters)
        filters += (filters.isEmpty() ? "" : ";;") + QString::fromUtf8(entry.filter);
    QString chosen;
    const QString path =
        QFileDialog::getSaveFileName(parent_, QStringLiteral("コードのエクスポート"), folder_, filters, &chosen);
    if (path.isEmpty())
        return;
    // The dialog hands back only the text of the filter the user picked, so the format is looked
    // up by that text; Pronto stays when none matches.
    qmx5::ExchangeFormat format = qmx5::ExchangeFormat::Pronto;
    for (const FormatFilter& entry : kFilters) {
        if (chosen == QString::fromUtf8(entry.filter))
            format = entry.format;
    }
    // The rows are asked for after the dialog has closed, so a cancelled export never calls
    // selection_.
    ExportFile(path, format, selectionOnly && selection_ ? selection_() : qmx5::AllRows());
}

bool ExchangeActions::ImportFile(const QString& path, std::optional<qmx5::ExchangeFormat> format)
{
    // Tested before anything else, so a refused call neither reads the file nor moves folder_.
    if (tool_.ImportRunning())
        return false;
    const QString name = QFileInfo(path).fileName();
    folder_ = QFileInfo(path).absolutePath();
    qmx5::ExchangeReport report;
    // The file is read as a stream: only the codes that find a row are kept.
    qmx5::ImportSink sink(qmx5::RowsFor(tool_.Table().Row(), qmx5::kTableRows), report);
    qmx5::ReadCodeFile(QFile::encodeName(path).toStdString(), name.toStdString(), format, sink);
    // Read before the start, so that the end of this import shows as a rise: with 3 imports ended
    // so far, ShowImport emits finished() once the count is 4. It is stored only after a
    // successful start, so a declined import leaves nothing to wait for.
    const int endedBefore = tool_.ImportsEnded();
    if (!tool_.StartImport(name.toStdString(), std::move(sink.Codes()), std::move(report)))
        return false;
    importsEndedBefore_ = endedBefore;
    ShowProgressLater();
    return true;
}

// A window-modal dialog with a bar and Cancel, shown only when the import
// lasts long enough to be noticed. Its bar is set directly: a modal
// QProgressDialog would run the event loop inside every update.
void ExchangeActions::ShowProgressLater()
{
    // Built now but not yet opened, so ShowImport can set the bar during the delay and the dialog
    // appears with the right value.
    progress_ = new QDialog(parent_);
    progress_->setWindowTitle(QString::fromUtf8(kImportCaption));
    progress_->setWindowModality(Qt::WindowModal);
    auto* layout = new QVBoxLayout(progress_);
    layout->addWidget(new QLabel(QStringLiteral("コードを学習しています..."), progress_));
    bar_ = new QProgressBar(progress_);
    bar_->setRange(0, tool_.ImportTotal());
    layout->addWidget(bar_);
    auto* cancel = new QPushButton(QStringLiteral("キャンセル"), progress_);
    layout->addWidget(cancel, 0, Qt::AlignRight);
    // Cancel only asks the tool to stop. The dialog is taken down by ShowImport once the import no
    // longer runs.
    connect(cancel, &QPushButton::clicked, this, [this] { tool_.StopImport(); });
    connect(progress_, &QDialog::rejected, this, [this] { tool_.StopImport(); });
    // With the dialog as context, the timer's call is dropped when the dialog is destroyed first.
    // The test inside covers an import that has ended while its dialog still waits for deletion.
    QTimer::singleShot(kProgressDelay, progress_, [this] {
        if (tool_.ImportRunning())
            progress_->open();
    });
}

void ExchangeActions::ShowImport()
{
    if (tool_.ImportRunning()) {
        if (bar_)
            bar_->setValue(tool_.ImportDone());
        return;
    }
    if (progress_) {
        // Closing the dialog must not count as a cancel.
        progress_->disconnect(this);
        progress_->hide();
        // Deletion waits for the event loop, so a button whose click is still being handled is not
        // destroyed under its own signal.
        progress_->deleteLater();
    }
    if (importsEndedBefore_ && tool_.ImportsEnded() > *importsEndedBefore_) {
        // Cleared before the signal, so a slot that starts the next import from finished() keeps
        // the count stored for that one. The value is empty for imports started elsewhere, and
        // these emit nothing here.
        importsEndedBefore_.reset();
        emit finished();
    }
}

bool ExchangeActions::ExportFile(const QString& chosenPath, qmx5::ExchangeFormat format, const std::vector<int>& rows)
{
    // The extension comes first, so that the messages below name the file as it is really written.
    const QString path = QString::fromStdString(qmx5::WithExtension(chosenPath.toStdString(), format));
    const qmx5::ExportOutcome outcome = qmx5::ExportRows(tool_.Table(), rows, format);
    const std::string name = QFileInfo(path).fileName().toStdString();
    folder_ = QFileInfo(path).absolutePath();
    // Tested before the disk is touched, so an export without codes does not replace an existing
    // file with an empty one.
    if (outcome.Written == 0) {
        view_.MessageBox("書き出すコードがありません。" + Listed(outcome.Report), kExportCaption,
                         qmx5::MsgIcon::Warning, qmx5::MsgButtons::Ok);
        return false;
    }
    // An empty string means success; otherwise it holds the reason shown to the user.
    if (const std::string error = qmx5::SaveFileSafely(path.toStdString(), outcome.Text); !error.empty()) {
        view_.MessageBox(name + " に書き込めません: " + error, kExportCaption, qmx5::MsgIcon::Error,
                         qmx5::MsgButtons::Ok);
        return false;
    }
    // A partial export still counts as written and returns true; the rows left out are listed and
    // turn the icon into a warning.
    std::string text = name + " に " + std::to_string(outcome.Written) + " 件のコードを書き出しました。";
    if (!outcome.Report.Whole())
        text += "\n書き出せなかったもの:" + Listed(outcome.Report);
    view_.MessageBox(text, kExportCaption,
                     outcome.Report.Whole() ? qmx5::MsgIcon::Information : qmx5::MsgIcon::Warning,
                     qmx5::MsgButtons::Ok);
    return true;
}

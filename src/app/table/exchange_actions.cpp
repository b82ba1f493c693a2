#include "exchange_actions.h"

#include <QAction>
#include <QElapsedTimer>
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
#include "table/table_file_save.h"

namespace {

constexpr const char* kImportCaption = "インポート";
constexpr const char* kExportCaption = "エクスポート";

// File dialog filters, one a format; export writes the first pattern's
// extension.
struct FormatFilter {
    qmx5::ExchangeFormat format;
    const char* filter;
};
constexpr FormatFilter kFilters[] = {
    {qmx5::ExchangeFormat::Pronto, "Pronto Hex (*.txt *.hex)"},
    {qmx5::ExchangeFormat::Flipper, "Flipper IR (*.ir)"},
    {qmx5::ExchangeFormat::Lirc, "LIRC (*.lircd.conf *.conf)"},
};

std::string Listed(const qmx5::ExchangeReport& report)
{
    std::string text;
    for (const std::string& line : report.LinesJapanese())
        text += "\n" + line;
    return text;
}

}  // namespace

ExchangeActions::ExchangeActions(QWidget* parent, qmx5::LearnTable& table, qmx5::View& view)
    : QObject(parent),
      parent_(parent),
      table_(table),
      view_(view),
      import_(new QAction(QStringLiteral("インポート(&I)..."), this)),
      exportAll_(new QAction(QStringLiteral("エクスポート(&E)..."), this)),
      exportSelection_(new QAction(QStringLiteral("選択行をエクスポート..."), this)),
      step_(new QTimer(this))
{
    import_->setObjectName("mmImport");
    exportAll_->setObjectName("mmExport");
    exportSelection_->setObjectName("mmExportSelection");
    exportSelection_->setEnabled(false);
    step_->setInterval(0);
    connect(step_, &QTimer::timeout, this, &ExchangeActions::LearnStep);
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
        patterns += (patterns.isEmpty() ? "" : " ") + filter.mid(open + 1, filter.size() - open - 2);
        filters += ";;" + filter;
    }
    const QString path = QFileDialog::getOpenFileName(parent_, QStringLiteral("コードのインポート"), QString(),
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
        QFileDialog::getSaveFileName(parent_, QStringLiteral("コードのエクスポート"), QString(), filters, &chosen);
    if (path.isEmpty())
        return;
    qmx5::ExchangeFormat format = qmx5::ExchangeFormat::Pronto;
    for (const FormatFilter& entry : kFilters) {
        if (chosen == QString::fromUtf8(entry.filter))
            format = entry.format;
    }
    ExportFile(path, format, selectionOnly && selection_ ? selection_() : qmx5::AllRows());
}

bool ExchangeActions::ImportFile(const QString& path, std::optional<qmx5::ExchangeFormat> format)
{
    if (learning_)
        return false;
    importName_ = QFileInfo(path).fileName();
    report_ = qmx5::ExchangeReport();
    firstRow_ = table_.Row();
    // The file is read as a stream: only the codes that find a row are kept.
    qmx5::ImportSink sink(qmx5::RowsFor(firstRow_, qmx5::kTableRows), report_);
    qmx5::ReadCodeFile(QFile::encodeName(path).toStdString(), importName_.toStdString(), format, sink);
    std::vector<qmx5::SourcedCode> codes = std::move(sink.Codes());
    if (codes.empty()) {
        view_.MessageBox(importName_.toStdString() + " からはコードを取り込めません。" + Listed(report_),
                         kImportCaption, qmx5::MsgIcon::Error, qmx5::MsgButtons::Ok);
        return false;
    }
    const int count = static_cast<int>(codes.size());
    const int rows = qmx5::RowsFor(firstRow_, count);
    if (const int taken = qmx5::NonEmptyRows(table_, firstRow_, count); taken > 0) {
        const std::string question = std::to_string(firstRow_) + " 行目から " + std::to_string(rows)
                                     + " 行に取り込みます。コードのある " + std::to_string(taken)
                                     + " 行は上書きされます。よろしいですか？";
        if (view_.MessageBox(question, "確認", qmx5::MsgIcon::Question, qmx5::MsgButtons::YesNo)
            != qmx5::MsgAnswer::Yes)
            return false;
    }
    learning_ = std::make_unique<qmx5::CodeLearning>(std::move(codes), report_);
    ShowProgressLater();
    step_->start();
    return true;
}

// A window-modal dialog with a bar and Cancel, shown only when the import
// lasts long enough to be noticed. Its bar is set directly: a modal
// QProgressDialog would run the event loop inside every update.
void ExchangeActions::ShowProgressLater()
{
    progress_ = new QDialog(parent_);
    progress_->setWindowTitle(QString::fromUtf8(kImportCaption));
    progress_->setWindowModality(Qt::WindowModal);
    auto* layout = new QVBoxLayout(progress_);
    layout->addWidget(new QLabel(QStringLiteral("コードを学習しています..."), progress_));
    bar_ = new QProgressBar(progress_);
    bar_->setRange(0, learning_->Total());
    layout->addWidget(bar_);
    auto* cancel = new QPushButton(QStringLiteral("キャンセル"), progress_);
    layout->addWidget(cancel, 0, Qt::AlignRight);
    connect(cancel, &QPushButton::clicked, this, [this] { FinishImport(true); });
    connect(progress_, &QDialog::rejected, this, [this] { FinishImport(true); });
    QTimer::singleShot(kProgressDelay, progress_, [this] {
        if (learning_)
            progress_->open();
    });
}

void ExchangeActions::LearnStep()
{
    if (!learning_)
        return;
    // Code after code until the step has used its time, so that even codes
    // that take long to learn leave the window free to answer.
    QElapsedTimer step;
    step.start();
    bool more = true;
    while (more && step.elapsed() < kStepTime)
        more = learning_->LearnNext(1);
    if (bar_)
        bar_->setValue(learning_->Done());
    if (!more)
        FinishImport(false);
}

void ExchangeActions::FinishImport(bool cancelled)
{
    step_->stop();
    if (!learning_)
        return;
    std::unique_ptr<qmx5::CodeLearning> learning = std::move(learning_);
    if (progress_) {
        // Closing the dialog must not count as a cancel.
        progress_->disconnect(this);
        progress_->hide();
        progress_->deleteLater();
    }
    if (cancelled) {
        view_.MessageBox("インポートを中止しました。表は変わっていません。", kImportCaption,
                         qmx5::MsgIcon::Information, qmx5::MsgButtons::Ok);
        emit finished();
        return;
    }
    const int written = qmx5::PutLearnedCodes(table_, firstRow_, learning->Learned());
    if (written > 0)
        table_.SetModified(true);
    std::string text = importName_.toStdString() + " から " + std::to_string(written) + " 件のコードを "
                       + std::to_string(firstRow_) + " 行目から取り込みました。";
    if (!report_.Whole())
        text += "\n取り込めなかったもの:" + Listed(report_);
    view_.MessageBox(text, kImportCaption, report_.Whole() ? qmx5::MsgIcon::Information : qmx5::MsgIcon::Warning,
                     qmx5::MsgButtons::Ok);
    emit finished();
}

bool ExchangeActions::ExportFile(const QString& chosenPath, qmx5::ExchangeFormat format, const std::vector<int>& rows)
{
    const QString path = QString::fromStdString(qmx5::WithExtension(chosenPath.toStdString(), format));
    const qmx5::ExportOutcome outcome = qmx5::ExportRows(table_, rows, format);
    const std::string name = QFileInfo(path).fileName().toStdString();
    if (outcome.Written == 0) {
        view_.MessageBox("書き出すコードがありません。" + Listed(outcome.Report), kExportCaption,
                         qmx5::MsgIcon::Warning, qmx5::MsgButtons::Ok);
        return false;
    }
    if (const std::string error = qmx5::SaveFileSafely(path.toStdString(), outcome.Text); !error.empty()) {
        view_.MessageBox(name + " に書き込めません: " + error, kExportCaption, qmx5::MsgIcon::Error,
                         qmx5::MsgButtons::Ok);
        return false;
    }
    std::string text = name + " に " + std::to_string(outcome.Written) + " 件のコードを書き出しました。";
    if (!outcome.Report.Whole())
        text += "\n書き出せなかったもの:" + Listed(outcome.Report);
    view_.MessageBox(text, kExportCaption,
                     outcome.Report.Whole() ? qmx5::MsgIcon::Information : qmx5::MsgIcon::Warning,
                     qmx5::MsgButtons::Ok);
    return true;
}

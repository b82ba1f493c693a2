#pragma once
// The File menu's import and export of codes from and to other IR tools
// (Pronto Hex, Flipper IR files, lircd.conf). The window adds Actions() to
// its File menu and tells which rows are selected; the core reads, learns
// and writes, this class only chooses files and shows results.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "exchange/code_import.h"
#include "exchange/exchange_format.h"
#include "exchange/exchange_report.h"
#include "shell/view.h"
#include "table/learn_table.h"

class QAction;
class QDialog;
class QProgressBar;
class QTimer;
class QWidget;

class ExchangeActions : public QObject {
    Q_OBJECT
public:
    ExchangeActions(QWidget* parent, qmx5::LearnTable& table, qmx5::View& view);
    ~ExchangeActions() override;

    // Import, export of all rows, export of the selected rows.
    QList<QAction*> Actions() const;
    QAction* ImportAction() const { return import_; }
    QAction* ExportAllAction() const { return exportAll_; }
    QAction* ExportSelectionAction() const { return exportSelection_; }

    // Where the export of the selection asks for the selected entry rows
    // (1..250).
    void SetSelection(std::function<std::vector<int>()> selectedRows);

    // Imports the codes of `path` from the cursor row on, as the menu item
    // does after its file dialog. The learning goes on in steps on the event
    // loop; finished() follows. Returns false when nothing was started (the
    // file was refused or the user declined to overwrite rows).
    bool ImportFile(const QString& path, std::optional<qmx5::ExchangeFormat> format = std::nullopt);
    bool Importing() const { return learning_ != nullptr; }

    // Writes `rows` (their non-empty ones) to `path`, as the menu items do
    // after their file dialog, with the format's extension when the name has
    // none; returns whether a file was written.
    bool ExportFile(const QString& path, qmx5::ExchangeFormat format, const std::vector<int>& rows);

    // Milliseconds of learning per step of the event loop.
    static constexpr int kStepTime = 20;
    // Milliseconds an import runs before its progress shows.
    static constexpr int kProgressDelay = 300;

signals:
    void finished();

private:
    void OnImport();
    void OnExport(bool selectionOnly);
    void ShowProgressLater();
    void LearnStep();
    void FinishImport(bool cancelled);

    QWidget* parent_;
    qmx5::LearnTable& table_;
    qmx5::View& view_;
    QAction* import_;
    QAction* exportAll_;
    QAction* exportSelection_;
    std::function<std::vector<int>()> selection_;

    // The import in progress.
    std::unique_ptr<qmx5::CodeLearning> learning_;
    qmx5::ExchangeReport report_;
    QString importName_;
    int firstRow_ = 1;
    QPointer<QDialog> progress_;
    QPointer<QProgressBar> bar_;
    QTimer* step_;
};

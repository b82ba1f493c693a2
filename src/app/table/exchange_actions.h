#pragma once
// The File menu's import and export of codes from and to other IR tools
// (Pronto Hex, Flipper IR files, lircd.conf). The window adds Actions() to
// its File menu and tells which rows are selected; the core reads, learns
// and writes (the import is a job of the tool), this class only chooses
// files and draws the import's progress.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "tool/code_import.h"
#include "exchange/exchange_format.h"
#include "exchange/exchange_report.h"
#include "shell/view.h"
#include "tool/tool.h"

class QAction;
class QDialog;
class QProgressBar;
class QTimer;
class QWidget;

class ExchangeActions : public QObject {
    Q_OBJECT
public:
    ExchangeActions(QWidget* parent, qmx5::Tool& tool, qmx5::Questions& view);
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
    // does after its file dialog. The tool learns them in steps on the event
    // loop; finished() follows. Returns false when nothing was started (the
    // file was refused, another job runs or the user declined to overwrite
    // rows).
    bool ImportFile(const QString& path, std::optional<qmx5::ExchangeFormat> format = std::nullopt);
    bool Importing() const { return tool_.ImportRunning(); }
    // The tool's import moved on or ended (the view's ImportChanged).
    void ShowImport();

    // Writes `rows` (their non-empty ones) to `path`, as the menu items do
    // after their file dialog, with the format's extension when the name has
    // none; returns whether a file was written.
    bool ExportFile(const QString& path, qmx5::ExchangeFormat format, const std::vector<int>& rows);

    // Milliseconds an import runs before its progress shows.
    static constexpr int kProgressDelay = 300;

signals:
    void finished();

private:
    void OnImport();
    void OnExport(bool selectionOnly);
    void ShowProgressLater();

    QWidget* parent_;
    qmx5::Tool& tool_;
    qmx5::Questions& view_;
    QAction* import_;
    QAction* exportAll_;
    QAction* exportSelection_;
    std::function<std::vector<int>()> selection_;
    // Where the last imported or exported file lies: codes of one remote
    // usually come and go in one folder, so the next dialog starts there.
    QString folder_;

    // The import this window started and draws; its end emits finished().
    std::optional<int> importsEndedBefore_;
    QPointer<QDialog> progress_;
    QPointer<QProgressBar> bar_;
};

#pragma once
// The tool's own help window: shows the user manual (HTML or Markdown, with
// its pictures) in a text browser, so no outside viewer is needed.
#include <QDialog>
#include <QTextBrowser>

class ManualWindow : public QDialog {
    Q_OBJECT
public:
    explicit ManualWindow(QWidget* parent = nullptr);

    // Loads the manual at `path` and shows the window; false when the file
    // cannot be read.
    bool ShowManual(const QString& path);

    QTextBrowser* browser;
};

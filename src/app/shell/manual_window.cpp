#include "app/shell/manual_window.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>

#include "app/shell/window_fit.h"

ManualWindow::ManualWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmManual");
    setWindowTitle("取扱説明書");
    browser = new QTextBrowser(this);
    browser->setOpenExternalLinks(true);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* close = buttons->addButton("閉じる", QDialogButtonBox::RejectRole);
    close->setAutoDefault(false);
    connect(buttons, &QDialogButtonBox::rejected, this, &QWidget::hide);
    auto* column = new QVBoxLayout(this);
    column->addWidget(browser, 1);
    column->addWidget(buttons);
    resize(760, 900);
}

bool ManualWindow::ShowManual(const QString& path)
{
    const QFileInfo file(path);
    if (!file.isFile() || !file.isReadable())
        return false;
    // The type follows the suffix: ".md" is read as Markdown; pictures are
    // found beside the file.
    browser->setSource(QUrl::fromLocalFile(file.absoluteFilePath()),
                       file.suffix() == "md" ? QTextDocument::MarkdownResource : QTextDocument::HtmlResource);
    if (browser->document()->isEmpty())
        return false;
    FitOnScreen(this, parentWidget());
    show();
    raise();
    activateWindow();
    return true;
}

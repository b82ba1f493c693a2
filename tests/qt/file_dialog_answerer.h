#pragma once
// Answers a file dialog the test provokes, as a user would.
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <memory>

// Answers the next file dialog as a user does: the filter chosen, the
// directory of `path`, its name typed and Enter. On a busy machine the
// dialog may read its directory late, so the answer is given again until
// the dialog has closed.
inline void AnswerFileDialog(const QString& filter, const QString& path)
{
    auto* timer = new QTimer;
    auto answered = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [=] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            if (*answered > 0) {
                timer->stop();
                timer->deleteLater();
            }
            return;
        }
        if ((*answered)++ % 10 != 0)
            return;
        dialog->selectNameFilter(filter);
        dialog->setDirectory(QFileInfo(path).path());
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        if (name == nullptr)
            return;
        name->clear();
        QTest::keyClicks(name, QFileInfo(path).fileName());
        QTest::keyClick(name, Qt::Key_Return);
    });
    timer->start(20);
}

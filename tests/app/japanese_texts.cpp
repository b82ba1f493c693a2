// The window speaks Japanese, Qt's own dialogs included: the buttons of a
// Yes/No/Cancel box and the file dialog of Save come from Qt's Japanese
// translations (qt6-translations-l10n).
#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/shell/main_window.h"
#include "app/shell/translations.h"
#include "table/table_file_commands.h"

// Opens the main window with the Japanese translations installed and reads the texts of its modal
// dialogs while they are on screen. Such a dialog blocks the call that opens it, so each test arms
// OnNextModal first and only then closes the window or triggers Save. The timer fires inside the
// dialog's own event loop, collects the texts and dismisses the dialog, after which the blocked
// call returns and the texts are compared.
class JapaneseTexts : public QObject {
    Q_OBJECT

    static QString ProgramIn(const QTemporaryDir& dir)
    {
        // The INI lies beside the program path and names a port that does not exist, so no real
        // device is opened. The program file itself is not created.
        QFile ini(dir.filePath("QMX5.ini"));
        if (ini.open(QIODevice::WriteOnly))
            ini.write("[COMPORT]\r\nPortName=/nonexistent/port\r\n");
        return dir.filePath("QMX5");
    }

    // Runs `look` on the next modal widget of type T, then closes it with `close`.
    template <typename T>
    static void OnNextModal(std::function<void(T*)> look, std::function<void(T*)> close)
    {
        // The timer has to outlive this call, so it is on the heap and removes itself after use.
        // It holds copies of look and close, but what those capture by reference must live until
        // the dialog has closed.
        auto* timer = new QTimer;
        QObject::connect(timer, &QTimer::timeout, [=] {
            auto* widget = qobject_cast<T*>(QApplication::activeModalWidget());
            if (widget == nullptr)
                return;
            // Stopped before the callbacks, so that events they process cannot start them again.
            // deleteLater is needed because the timer's own signal is still being handled.
            timer->stop();
            timer->deleteLater();
            look(widget);
            close(widget);
        });
        timer->start(20);
    }

private slots:
    // If this fails, QtTest runs none of the tests.
    void initTestCase() { QVERIFY2(InstallJapaneseTranslations(*qApp), "qt6-translations-l10n is not installed"); }

    void theUnsavedTableQuestionAnswersInJapanese()
    {
        QTemporaryDir dir;
        TfrmMain window(ProgramIn(dir));
        window.show();
        // The edit leaves the table unsaved, which makes close() ask its question.
        window.tool().EnterCell(qmx5::ColCarry, 1, "38.0kHz");
        QStringList buttons;
        OnNextModal<QMessageBox>(
            [&](QMessageBox* box) {
                for (QAbstractButton* button : box->buttons())
                    buttons << button->text().remove('&');
            },
            [](QMessageBox* box) { box->button(QMessageBox::Cancel)->click(); });
        // Cancel must keep the window open, so close() returns false.
        QVERIFY(!window.close());
        buttons.sort();
        QVERIFY2(buttons.size() == 3, qPrintable(buttons.join(",")));
        for (const QString& english : {"Yes", "No", "Cancel"})
            QVERIFY2(!buttons.join(",").contains(english), qPrintable(buttons.join(",")));
        // Searches for the words instead of comparing whole labels, so a label may carry more,
        // such as a shortcut letter.
        QVERIFY2(buttons.join(",").contains("はい") && buttons.join(",").contains("いいえ")
                     && buttons.join(",").contains("キャンセル"),
                 qPrintable(buttons.join(",")));
        QVERIFY(window.tool().SaveTable(dir.filePath("t.csv").toStdString(), qmx5::kTableFileDialogFilter));
    }

    void theSaveDialogSpeaksJapanese()
    {
        QTemporaryDir dir;
        TfrmMain window(ProgramIn(dir));
        window.show();
        QStringList texts;
        OnNextModal<QFileDialog>(
            [&](QFileDialog* dialog) {
                for (QPushButton* button : dialog->findChildren<QPushButton*>())
                    texts << button->text().remove('&');
                texts << dialog->windowTitle();
            },
            [](QFileDialog* dialog) { dialog->reject(); });
        // Returns only after the dialog has been rejected, so texts is complete on the next line.
        window.mmFileSave->trigger();
        const QString all = texts.join(",");
        QVERIFY2(all.contains("保存"), qPrintable(all));
        QVERIFY2(!all.contains("Save") && !all.contains("Cancel"), qPrintable(all));
    }
};

QTEST_MAIN(JapaneseTexts)
#include "japanese_texts.moc"

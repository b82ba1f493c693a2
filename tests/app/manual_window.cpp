// Help → 取扱説明書 shows the manual in the tool's own window, with no
// desktop viewer (the tests run with none): the source's Markdown, or the
// HTML the build rendered, pictures and all.
#include <QFile>
#include <QMenuBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

#include "qt/modal_answerer.h"
#include "app/shell/main_window.h"
#include "app/shell/manual_window.h"

class ManualWindowTest : public QObject {
    Q_OBJECT

    static QString ProgramIn(const QString& folder)
    {
        QFile ini(folder + "/QMX5.ini");
        if (ini.open(QIODevice::WriteOnly))
            ini.write("[COMPORT]\r\nPortName=/nonexistent/port\r\n");
        return folder + "/QMX5";
    }

    // Opens the Help menu and chooses its item with the keyboard.
    static void ChooseManual(TfrmMain& window)
    {
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(&window, Qt::Key_H, Qt::AltModifier);
        QTRY_VERIFY(window.mmHelp->isVisible());
        QTest::keyClick(window.mmHelp, Qt::Key_M);
    }

private slots:
    void theManualOpensInTheToolsOwnWindow()
    {
        // A copy of the program in a source tree: the tree's docs/ manual.
        QTemporaryDir tree;
        QDir(tree.path()).mkpath("docs/images");
        QVERIFY(QFile::copy(QMX5_SOURCE_DIR "/docs/manual.md", tree.filePath("docs/manual.md")));
        QVERIFY(QFile::copy(QMX5_SOURCE_DIR "/docs/images/main.png", tree.filePath("docs/images/main.png")));
        QDir(tree.path()).mkpath("bin");
        TfrmMain window(ProgramIn(tree.filePath("bin")));
        window.show();
        ModalAnswerer answerer;
        ChooseManual(window);
        QTRY_VERIFY(window.manualWindow() != nullptr && window.manualWindow()->isVisible());
        QVERIFY(answerer.texts.isEmpty());
        const QTextDocument* document = window.manualWindow()->browser->document();
        QCOMPARE(document->firstBlock().text(), QString("Q-MX5 Tool: user manual"));
        QVERIFY(document->toPlainText().contains("通信の設定"));
        // Its pictures are found beside it.
        const QVariant picture = document->resource(QTextDocument::ImageResource, QUrl("images/main.png"));
        QVERIFY(!picture.isNull());
        // On the screen and within it.
        const QRect screen = window.screen()->availableGeometry();
        QVERIFY(screen.contains(window.manualWindow()->geometry()));
    }

    void theBuiltManualOpensToo()
    {
        // The build tree's own program path: share/doc/qmx5 beside bin/.
        TfrmMain window(QMX5_BIN_DIR "/QMX5");
        window.show();
        ChooseManual(window);
        QTRY_VERIFY(window.manualWindow() != nullptr && window.manualWindow()->isVisible());
        QVERIFY(window.manualWindow()->browser->document()->toPlainText().contains("Q-MX5"));
    }

    void noManualSaysSo()
    {
        QTemporaryDir dir;
        TfrmMain window(ProgramIn(dir.path()));
        window.show();
        ModalAnswerer answerer;
        ChooseManual(window);
        QTRY_COMPARE(answerer.texts, QStringList{"取扱説明書が見つかりません。"});
    }
};

QTEST_MAIN(ManualWindowTest)
#include "manual_window.moc"

// Finding the user manual from the program's path, installed or in the build.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "app/shell/manual_path.h"

// Checks where ManualPath() finds the manual by building small folder trees in temporary
// directories and asking from program paths inside them. The program file itself is not created
// there, so the answer has to come from the path and the manuals around it. The steps of a test
// build on each other: each new file is added beside the earlier ones to show which one wins. The
// last test looks at the real build folder, so the manual has to be built before it runs.
class ManualPathTest : public QObject {
    Q_OBJECT

    static void Touch(const QString& path)
    {
        // Opening for writing creates the empty file, but not its folder, which must be there
        // already.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

private slots:
    void prefersTheHtmlThenTheMarkdown()
    {
        QTemporaryDir prefix;
        QDir(prefix.path()).mkpath("bin");
        QDir(prefix.path()).mkpath("share/doc/qmx5");
        const QString program = prefix.filePath("bin/QMX5");
        // The folder alone is not enough: without a manual in it the result is empty.
        QCOMPARE(ManualPath(program), QString());
        Touch(prefix.filePath("share/doc/qmx5/manual.md"));
        // The canonical path is compared because the temporary folder may be reached through a
        // symbolic link.
        QCOMPARE(ManualPath(program), QDir(prefix.filePath("share/doc/qmx5")).canonicalPath() + "/manual.md");
        Touch(prefix.filePath("share/doc/qmx5/manual.html"));
        QCOMPARE(ManualPath(program), QDir(prefix.filePath("share/doc/qmx5")).canonicalPath() + "/manual.html");
    }

    void aPortableCopyInASourceTreeFindsTheTreesManual()
    {
        QTemporaryDir tree;
        QDir(tree.path()).mkpath("docs");
        QDir(tree.path()).mkpath("build/bin");
        Touch(tree.filePath("docs/manual.md"));
        const QString docs = QDir(tree.filePath("docs")).canonicalPath();
        // From the build folder, the tree's root, or beside the manual.
        for (const char* program : {"build/bin/QMX5", "QMX5", "docs/QMX5"})
            QCOMPARE(ManualPath(tree.filePath(program)), docs + "/manual.md");
        // An installed manual comes first.
        QDir(tree.path()).mkpath("build/share/doc/qmx5");
        Touch(tree.filePath("build/share/doc/qmx5/manual.md"));
        QCOMPARE(ManualPath(tree.filePath("build/bin/QMX5")),
                 QDir(tree.filePath("build/share/doc/qmx5")).canonicalPath() + "/manual.md");
    }

    void theBuiltToolFindsTheBuiltManual()
    {
        const QString path = ManualPath(QStringLiteral(QMX5_BIN_DIR "/QMX5"));
        QVERIFY2(!path.isEmpty(), "no manual under the build tree's share/doc/qmx5");
        QFile manual(path);
        QVERIFY(manual.open(QIODevice::ReadOnly));
        QVERIFY(manual.readAll().contains("Q-MX5"));
    }
};

QTEST_MAIN(ManualPathTest)
#include "manual_path_test.moc"

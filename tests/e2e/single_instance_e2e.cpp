// A second start of the tool raises the running one and ends by itself.
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class SingleInstanceE2e : public QObject {
    Q_OBJECT

private slots:
    void secondStartEndsWhileTheFirstRuns()
    {
        QTemporaryDir dir;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("TMPDIR", dir.path());
        env.insert("USER", "qmx5-instance-test-" + QString::number(QCoreApplication::applicationPid()));
        const QString program = QString(QMX5_BIN_DIR) + "/QMX5";

        QProcess first;
        first.setProcessEnvironment(env);
        first.start(program, {});
        QVERIFY(first.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(!QDir(dir.path()).entryList({"qmx5-tool-*.lock"}).isEmpty(), 10000);
        QTest::qWait(300);  // let it start listening

        QProcess second;
        second.setProcessEnvironment(env);
        second.start(program, {});
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(first.state(), QProcess::Running);

        first.terminate();
        first.waitForFinished(5000);
    }
};

QTEST_MAIN(SingleInstanceE2e)
#include "single_instance_e2e.moc"

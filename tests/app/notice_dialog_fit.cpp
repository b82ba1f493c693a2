// The notice's message area holds its whole text: the learning notice's
// second line is not cut, and a long message wraps into a taller area.
#include <QTest>
#include <QTimer>

#include "app/shell/notice_dialog.h"

class NoticeDialogFit : public QObject {
    Q_OBJECT

private slots:
    void messageFitsTheLabel_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("lines");
        QTest::newRow("learning notice") << QString("学習完了しました。\nリモコンのボタンを離して下さい。") << 2;
        QTest::newRow("one short line") << QString("x") << 1;
        QTest::newRow("long line wraps")
            << QString("とても長いお知らせの文です。").repeated(6) << 0;
    }

    void messageFitsTheLabel()
    {
        QFETCH(QString, message);
        QFETCH(int, lines);
        TfrmMsgBox notice;
        QRect label, dialog;
        QTimer::singleShot(50, [&] {
            label = notice.lblMsg->geometry();
            dialog = notice.rect();
            notice.btnOk->click();
        });
        notice.Show("確認", message);

        const QFontMetrics metrics(notice.lblMsg->font());
        const QRect needed = metrics.boundingRect(QRect(0, 0, label.width(), 1 << 16), Qt::TextWordWrap, message);
        QVERIFY2(label.height() >= needed.height(),
                 qPrintable(QString("label %1 high, text needs %2").arg(label.height()).arg(needed.height())));
        QVERIFY(label.width() >= 225 && label.height() >= 41);
        QVERIFY(dialog.contains(label));
        if (lines > 0) {
            // The lines as written, none of them broken again: one line more
            // would take another line spacing.
            QVERIFY2(needed.height() < (lines + 1) * metrics.lineSpacing(),
                     qPrintable(QString("%1 high at width %2, line %3").arg(needed.height()).arg(label.width()).arg(metrics.lineSpacing())));
        } else {
            QVERIFY(needed.height() > 2 * metrics.lineSpacing());
        }
    }

    void controlsHaveTooltips()
    {
        TfrmMsgBox notice;
        QVERIFY(!notice.btnOk->toolTip().isEmpty());
        QVERIFY(!notice.ckDispOff->toolTip().isEmpty());
    }
};

QTEST_MAIN(NoticeDialogFit)
#include "notice_dialog_fit.moc"

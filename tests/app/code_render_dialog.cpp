// "コード生成...": the dialog driven as the user does under the offscreen
// platform: searching the protocol list, typing parameters, the preview of
// the code, OK into the cursor row with the question before a code is
// overwritten, and "全ファンクション生成" stopping at the last row.
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QPushButton>
#include <QtTest>

#include "app/table/code_render_dialog.h"
#include "core/fakes.h"

namespace {

struct Message {
    std::string text;
    qmx5::MsgButtons buttons;
};

// The tool's view: the questions are recorded; nothing else is shown.
class RecordingView : public qmx5::View {
public:
    qmx5::MsgAnswer MessageBox(const std::string& text, const std::string&, qmx5::MsgIcon,
                               qmx5::MsgButtons buttons) override
    {
        messages.push_back({text, buttons});
        return buttons == qmx5::MsgButtons::Ok ? qmx5::MsgAnswer::Ok : answer;
    }
    void SetStatusPanel(qmx5::StatusPanelId, const std::string&) override {}
    void PlaySound(qmx5::Sound) override {}

    std::vector<Message> messages;
    qmx5::MsgAnswer answer = qmx5::MsgAnswer::No;
};

}  // namespace

class CodeRenderDialogTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void SearchNarrowsTheListAndShowsEachProtocolsParameters();
    void ThePreviewShowsTheLaneAndResultOrWhatIsWrong();
    void OkPutsTheCodeIntoTheCursorRowAskingBeforeAnOverwrite();
    void AllFunctionsFillRowsFromTheCursorAndStopAtTheLastRow();

private:
    template <typename T>
    T* Find(const char* name) const
    {
        T* widget = dialog_->findChild<T*>(name);
        if (!widget)
            qFatal("no %s", name);
        return widget;
    }
    void Choose(const QString& protocol);
    void Type(const char* field, const QString& text);

    qmx5::testing::FakePort port_;
    qmx5::testing::FakeClock clock_;
    std::unique_ptr<RecordingView> view_;
    std::unique_ptr<qmx5::Tool> tool_;
    const qmx5::LearnTable* table_ = nullptr;
    std::unique_ptr<CodeRenderDialog> dialog_;
};

void CodeRenderDialogTest::init()
{
    view_ = std::make_unique<RecordingView>();
    tool_ = std::make_unique<qmx5::Tool>(*view_, port_, clock_);
    table_ = &tool_->Table();
    dialog_ = std::make_unique<CodeRenderDialog>(nullptr, *tool_, *view_);
    dialog_->show();
}

void CodeRenderDialogTest::cleanup()
{
    dialog_.reset();
    table_ = nullptr;
    tool_.reset();
    view_.reset();
}

void CodeRenderDialogTest::Choose(const QString& protocol)
{
    auto* search = Find<QLineEdit>("edSearch");
    search->clear();
    QTest::keyClicks(search, protocol);
    auto* list = Find<QTreeWidget>("lbProtocols");
    const QList<QTreeWidgetItem*> items = list->findItems(protocol, Qt::MatchExactly, 0);
    QVERIFY2(!items.isEmpty(), qPrintable(protocol));
    list->setCurrentItem(items.front());
}

void CodeRenderDialogTest::Type(const char* field, const QString& text)
{
    auto* edit = Find<QLineEdit>(field);
    edit->clear();
    QTest::keyClicks(edit, text);
}

void CodeRenderDialogTest::SearchNarrowsTheListAndShowsEachProtocolsParameters()
{
    auto* list = Find<QTreeWidget>("lbProtocols");
    const int all = list->topLevelItemCount();
    QVERIFY(all > 20);
    QTest::keyClicks(Find<QLineEdit>("edSearch"), "sony");
    QVERIFY(list->topLevelItemCount() >= 3);
    QVERIFY(list->topLevelItemCount() < all);
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        QVERIFY2(list->topLevelItem(i)->text(0).contains("Sony"), qPrintable(list->topLevelItem(i)->text(0)));
    // Each protocol is listed with its parameters and their ranges.
    const QList<QTreeWidgetItem*> sony12 = list->findItems("Sony12", Qt::MatchExactly, 0);
    QCOMPARE(sony12.size(), 1);
    QCOMPARE(sony12.front()->text(1), QString("D 0..31, F 0..127"));
    Choose("Sony20");
    const QString ranges = Find<QLabel>("lbRanges")->text();
    QVERIFY2(ranges.contains("D 0..31") && ranges.contains("S 0..255") && ranges.contains("F 0..127"),
             qPrintable(ranges));
    QVERIFY(dialog_->findChild<QLineEdit*>("edParamS"));
    // "全ファンクション生成" offers the whole F range of the protocol.
    QCOMPARE(Find<QLineEdit>("edFirstF")->text(), QString("0"));
    QCOMPARE(Find<QLineEdit>("edLastF")->text(), QString("127"));
    Find<QLineEdit>("edSearch")->setText("no such protocol");
    QCOMPARE(list->topLevelItemCount(), 0);
    QVERIFY(!Find<QPushButton>("btOK")->isEnabled());
}

void CodeRenderDialogTest::ThePreviewShowsTheLaneAndResultOrWhatIsWrong()
{
    Choose("NEC1");
    Type("edParamD", "4");
    Type("edParamF", "8");
    const QString result = Find<QLabel>("lbResult")->text();
    QVERIFY2(result.startsWith("NEC1 D=4 F=8\n38."), qPrintable(result));
    // The Result of a learned NEC frame names the format and its data bytes.
    QVERIFY2(result.contains("04FB 08F7"), qPrintable(result));
    QVERIFY(Find<QPushButton>("btOK")->isEnabled());
    QWidget* lane = Find<QWidget>("pbLane");
    const QImage image = lane->grab().toImage();
    int marks = 0;
    for (int x = 0; x < image.width(); ++x)
        marks += image.pixelColor(x, 8) != QColor(Qt::white) ? 1 : 0;
    QVERIFY2(marks > 20, "the lane shows no marks");

    Type("edParamF", "300");
    const QString error = Find<QLabel>("lbResult")->text();
    QVERIFY2(error.contains("F") && error.contains("0..255"), qPrintable(error));
    QVERIFY(!Find<QPushButton>("btOK")->isEnabled());
}

void CodeRenderDialogTest::OkPutsTheCodeIntoTheCursorRowAskingBeforeAnOverwrite()
{
    tool_->MoveToRow(7);
    Choose("RC5");
    Type("edParamD", "0");
    Type("edParamF", "12");
    QTest::mouseClick(Find<QPushButton>("btOK"), Qt::LeftButton);
    QCOMPARE(dialog_->result(), int(QDialog::Accepted));
    QCOMPARE(table_->Cell(qmx5::ColComments, 7), std::string("RC5 D=0 F=12"));
    QVERIFY(!table_->Cell(qmx5::ColResult, 7).empty());
    QVERIFY(view_->messages.empty());

    dialog_->setResult(QDialog::Rejected);
    dialog_->show();
    Type("edParamF", "13");
    view_->answer = qmx5::MsgAnswer::No;
    QTest::mouseClick(Find<QPushButton>("btOK"), Qt::LeftButton);
    QCOMPARE(view_->messages.size(), std::size_t(1));
    QCOMPARE(view_->messages[0].buttons, qmx5::MsgButtons::YesNo);
    QCOMPARE(table_->Cell(qmx5::ColComments, 7), std::string("RC5 D=0 F=12"));
    QVERIFY(dialog_->isVisible());
    view_->answer = qmx5::MsgAnswer::Yes;
    QTest::mouseClick(Find<QPushButton>("btOK"), Qt::LeftButton);
    QCOMPARE(table_->Cell(qmx5::ColComments, 7), std::string("RC5 D=0 F=13"));
    QCOMPARE(dialog_->result(), int(QDialog::Accepted));
}

void CodeRenderDialogTest::AllFunctionsFillRowsFromTheCursorAndStopAtTheLastRow()
{
    tool_->MoveToRow(qmx5::kTableRows - 3);
    Choose("NEC1");
    Type("edParamD", "4");
    Type("edFirstF", "10");
    Type("edLastF", "19");
    QTest::mouseClick(Find<QPushButton>("btAllFunctions"), Qt::LeftButton);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(table_->Cell(qmx5::ColComments, qmx5::kTableRows - 3 + i),
                 "NEC1 D=4 F=" + std::to_string(10 + i));
    QVERIFY(table_->IsEmptyRow(qmx5::kTableRows - 4));
    QCOMPARE(view_->messages.size(), std::size_t(1));
    QCOMPARE(view_->messages[0].text, std::string("250 行目で止めました。残りの 6 件は書き込んでいません。"));

    // A range outside the protocol's is refused before any row changes.
    tool_->MoveToRow(1);
    Type("edLastF", "256");
    QTest::mouseClick(Find<QPushButton>("btAllFunctions"), Qt::LeftButton);
    QVERIFY(table_->IsEmptyRow(1));
    QCOMPARE(view_->messages.size(), std::size_t(2));
    QCOMPARE(view_->messages[1].text, std::string("NEC1 のパラメータ F (0..255) が範囲外です: 256"));
}

QTEST_MAIN(CodeRenderDialogTest)
#include "code_render_dialog.moc"

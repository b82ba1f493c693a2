#include "code_render_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QHeaderView>
#include <QTreeWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <map>

#include "tool/code_import.h"

namespace {

// What was made, or why not in the window's words.
template <class Made>
std::variant<Made, std::string> Worded(std::variant<Made, qmx5::RenderError> made)
{
    if (auto* error = std::get_if<qmx5::RenderError>(&made))
        return qmx5::RenderErrorMessage(*error);
    return std::get<Made>(std::move(made));
}

// How much of the held signal the lane shows.
constexpr std::int64_t kLaneSpan = 150'000;  // microseconds

std::optional<long long> Number(const QString& text)
{
    bool ok = false;
    const QString trimmed = text.trimmed();
    const long long value = trimmed.startsWith("0x", Qt::CaseInsensitive) ? trimmed.mid(2).toLongLong(&ok, 16)
                                                                          : trimmed.toLongLong(&ok, 10);
    return ok ? std::optional<long long>(value) : std::nullopt;
}

}  // namespace

// The lane of the code: marks high, spaces low, over the first part of what
// the board captures while the button is held.
class LanePreview : public QWidget {
public:
    explicit LanePreview(QWidget* parent) : QWidget(parent)
    {
        setObjectName("pbLane");
        setMinimumSize(480, 48);
    }
    void SetPulses(std::vector<qmx5::Pulse> pulses)
    {
        pulses_ = std::move(pulses);
        update();
    }
    const std::vector<qmx5::Pulse>& Pulses() const { return pulses_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.setPen(Qt::darkGreen);
        const int low = height() - 8, high = 8;
        const double scale = (width() - 4) / static_cast<double>(kLaneSpan);
        std::int64_t t = 0;
        QPoint at(2, low);
        for (const qmx5::Pulse& pulse : pulses_) {
            if (t >= kLaneSpan)
                break;
            const std::int64_t ends[] = {t + pulse.High, t + pulse.Width};
            for (int edge = 0; edge < 2; ++edge) {
                const int next = edge == 0 ? high : low;
                const QPoint rise(at.x(), next);
                painter.drawLine(at, rise);
                const QPoint run(2 + static_cast<int>(std::min(ends[edge], kLaneSpan) * scale), next);
                painter.drawLine(rise, run);
                at = run;
            }
            t += pulse.Width;
        }
    }

private:
    std::vector<qmx5::Pulse> pulses_;
};

CodeRenderDialog::CodeRenderDialog(QWidget* parent, qmx5::Tool& tool, qmx5::Questions& view)
    : QDialog(parent), tool_(tool), view_(view), protocols_(qmx5::ProtocolList())
{
    setWindowTitle(QString::fromUtf8(qmx5::kRenderCaption));
    setObjectName("frmCodeRender");
    auto* layout = new QVBoxLayout(this);
    auto* columns = new QHBoxLayout;
    layout->addLayout(columns);

    auto* left = new QVBoxLayout;
    columns->addLayout(left, 1);
    search_ = new QLineEdit(this);
    search_->setObjectName("edSearch");
    search_->setPlaceholderText(QStringLiteral("プロトコルを検索"));
    search_->setClearButtonEnabled(true);
    left->addWidget(search_);
    list_ = new QTreeWidget(this);
    list_->setObjectName("lbProtocols");
    list_->setRootIsDecorated(false);
    list_->setHeaderLabels({QStringLiteral("プロトコル"), QStringLiteral("パラメータ")});
    list_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    list_->setMinimumWidth(420);
    left->addWidget(list_);

    auto* right = new QVBoxLayout;
    columns->addLayout(right, 2);
    ranges_ = new QLabel(this);
    ranges_->setObjectName("lbRanges");
    ranges_->setWordWrap(true);
    right->addWidget(ranges_);
    auto* parameterBox = new QGroupBox(QStringLiteral("パラメータ"), this);
    fields_ = new QFormLayout(parameterBox);
    right->addWidget(parameterBox);
    auto* allBox = new QGroupBox(QStringLiteral("全ファンクション生成"), this);
    auto* allRow = new QHBoxLayout(allBox);
    first_ = new QLineEdit(QStringLiteral("0"), allBox);
    first_->setObjectName("edFirstF");
    last_ = new QLineEdit(QStringLiteral("255"), allBox);
    last_->setObjectName("edLastF");
    allRow->addWidget(new QLabel(QStringLiteral("F"), allBox));
    allRow->addWidget(first_);
    allRow->addWidget(new QLabel(QStringLiteral("から"), allBox));
    allRow->addWidget(last_);
    all_ = new QPushButton(QStringLiteral("全ファンクション生成"), allBox);
    all_->setObjectName("btAllFunctions");
    allRow->addWidget(all_);
    right->addWidget(allBox);
    right->addStretch();

    lane_ = new LanePreview(this);
    layout->addWidget(lane_);
    result_ = new QLabel(this);
    result_->setObjectName("lbResult");
    result_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(result_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    ok_->setObjectName("btOK");
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    layout->addWidget(buttons);

    connect(search_, &QLineEdit::textChanged, this, &CodeRenderDialog::FillList);
    connect(list_, &QTreeWidget::currentItemChanged, this, &CodeRenderDialog::ProtocolChosen);
    connect(buttons, &QDialogButtonBox::accepted, this, &CodeRenderDialog::PutOne);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(all_, &QPushButton::clicked, this, &CodeRenderDialog::PutAllFunctions);
    FillList();
}

void CodeRenderDialog::FillList()
{
    const QString before = list_->currentItem() ? list_->currentItem()->text(0) : QString();
    shown_ = qmx5::FindProtocols(protocols_, search_->text().toStdString());
    const QSignalBlocker block(list_);
    list_->clear();
    QTreeWidgetItem* first = nullptr;
    QTreeWidgetItem* kept = nullptr;  // the protocol chosen before, when it is still listed
    for (const qmx5::ProtocolInfo& protocol : shown_) {
        auto* item = new QTreeWidgetItem(
            list_, {QString::fromStdString(protocol.Name), QString::fromStdString(qmx5::ParameterRanges(protocol))});
        item->setToolTip(0, QString::fromStdString(protocol.Irp));
        item->setToolTip(1, QString::fromStdString(protocol.Irp));
        first = first ? first : item;
        kept = item->text(0) == before ? item : kept;
    }
    list_->setCurrentItem(kept ? kept : first);
    ProtocolChosen();
}

const qmx5::ProtocolInfo* CodeRenderDialog::Chosen() const
{
    const int row = list_->currentItem() ? list_->indexOfTopLevelItem(list_->currentItem()) : -1;
    return row >= 0 && row < static_cast<int>(shown_.size()) ? &shown_[row] : nullptr;
}

void CodeRenderDialog::ProtocolChosen()
{
    // Values typed for a parameter stay when another protocol takes it too.
    std::map<std::string, QString> typed;
    for (const auto& [name, edit] : parameters_)
        typed[name] = edit->text();
    while (fields_->rowCount() > 0)
        fields_->removeRow(0);
    parameters_.clear();
    const qmx5::ProtocolInfo* protocol = Chosen();
    ranges_->setText(protocol ? QString::fromStdString(protocol->Name + ": " + qmx5::ParameterRanges(*protocol))
                              : QStringLiteral("該当するプロトコルがありません"));
    if (protocol) {
        for (const qmx5::ProtocolParameterInfo& parameter : protocol->Parameters) {
            auto* edit = new QLineEdit(typed[parameter.Name], this);
            edit->setObjectName(QString::fromStdString("edParam" + parameter.Name));
            QString hint = QStringLiteral("%1..%2").arg(parameter.Min).arg(parameter.Max);
            if (parameter.Default)
                hint += QStringLiteral(" (省略時 %1)").arg(*parameter.Default);
            edit->setPlaceholderText(hint);
            connect(edit, &QLineEdit::textChanged, this, &CodeRenderDialog::UpdatePreview);
            fields_->addRow(QString::fromStdString(parameter.Name), edit);
            parameters_.emplace_back(parameter.Name, edit);
            if (parameter.Name == "F") {
                first_->setText(QString::number(parameter.Min));
                last_->setText(QString::number(parameter.Max));
            }
        }
    }
    UpdatePreview();
}

std::variant<qmx5::ProtocolCall, std::string> CodeRenderDialog::Call() const
{
    const qmx5::ProtocolInfo* protocol = Chosen();
    if (!protocol)
        return std::string("プロトコルを選んでください");
    qmx5::ProtocolCall call{protocol->Name, {}};
    for (const auto& [name, edit] : parameters_) {
        if (edit->text().trimmed().isEmpty())
            continue;
        const std::optional<long long> value = Number(edit->text());
        if (!value)
            return name + " は数値で入力してください";
        call.Parameters.emplace_back(name, *value);
    }
    return call;
}

void CodeRenderDialog::UpdatePreview()
{
    auto call = Call();
    std::variant<qmx5::ImportedCode, std::string> code = std::string();
    if (auto* error = std::get_if<std::string>(&call))
        code = *error;
    else
        code = Worded(qmx5::RenderCode(std::get<qmx5::ProtocolCall>(call)));
    if (auto* error = std::get_if<std::string>(&code)) {
        lane_->SetPulses({});
        result_->setStyleSheet("color: #c00000");
        result_->setText(QString::fromStdString(*error));
        ok_->setEnabled(false);
        return;
    }
    const qmx5::ImportedCode& made = std::get<qmx5::ImportedCode>(code);
    lane_->SetPulses(qmx5::HeldPulses(made.Signal));
    const std::vector<qmx5::LearnedCode> learned = qmx5::LearnCodes({made});
    result_->setStyleSheet(QString());
    result_->setText(QString::fromStdString(made.Name + "\n" + learned.front().Carry + "  " + learned.front().Frames
                                            + "  " + learned.front().Result));
    ok_->setEnabled(true);
}

void CodeRenderDialog::PutOne()
{
    auto call = Call();
    if (auto* error = std::get_if<std::string>(&call)) {
        view_.MessageBox(*error, qmx5::kRenderCaption, qmx5::MsgIcon::Warning, qmx5::MsgButtons::Ok);
        return;
    }
    auto code = Worded(qmx5::RenderCode(std::get<qmx5::ProtocolCall>(call)));
    if (auto* error = std::get_if<std::string>(&code)) {
        view_.MessageBox(*error, qmx5::kRenderCaption, qmx5::MsgIcon::Warning, qmx5::MsgButtons::Ok);
        return;
    }
    std::vector<qmx5::ImportedCode> codes;
    codes.push_back(std::get<qmx5::ImportedCode>(std::move(code)));
    if (tool_.PutRenderedCodes(std::move(codes)) > 0)
        accept();
}

void CodeRenderDialog::PutAllFunctions()
{
    auto call = Call();
    const std::optional<long long> first = Number(first_->text()), last = Number(last_->text());
    std::variant<std::vector<qmx5::ImportedCode>, std::string> codes = std::string();
    if (auto* error = std::get_if<std::string>(&call))
        codes = *error;
    else if (!first || !last)
        codes = std::string("F の範囲を数値で入力してください");
    else
        codes = Worded(qmx5::RenderFunctions(std::get<qmx5::ProtocolCall>(call), *first, *last));
    if (auto* error = std::get_if<std::string>(&codes)) {
        view_.MessageBox(*error, qmx5::kRenderCaption, qmx5::MsgIcon::Warning, qmx5::MsgButtons::Ok);
        return;
    }
    if (tool_.PutRenderedCodes(std::get<std::vector<qmx5::ImportedCode>>(std::move(codes))) > 0)
        accept();
}

#pragma once
// "コード生成...": a code made from a protocol and its parameters. The
// dialog lists the protocols (searchable, each with its parameters and their
// ranges), takes the parameters, shows the lane and the Result the code will
// get, and puts the code into the cursor row, or with "全ファンクション生成"
// every F from a first to a last value into rows from the cursor on. Making,
// learning and placing the codes is the core's (exchange/code_render.h);
// this class only shows and forwards.
#include <QDialog>
#include <optional>
#include <vector>

#include "tool/code_render.h"
#include "shell/view.h"
#include "tool/tool.h"

class QLabel;
class QLineEdit;
class QTreeWidget;
class QPushButton;
class QFormLayout;
class LanePreview;

class CodeRenderDialog : public QDialog {
    Q_OBJECT
public:
    CodeRenderDialog(QWidget* parent, qmx5::Tool& tool, qmx5::Questions& view);

    // The call the fields make ("NEC1 D=4 F=8"), or the reason there is none.
    std::variant<qmx5::ProtocolCall, std::string> Call() const;

private:
    void FillList();
    void ProtocolChosen();
    void UpdatePreview();
    void PutOne();
    void PutAllFunctions();
    const qmx5::ProtocolInfo* Chosen() const;

    qmx5::Tool& tool_;
    qmx5::Questions& view_;
    std::vector<qmx5::ProtocolInfo> protocols_;
    std::vector<qmx5::ProtocolInfo> shown_;
    QLineEdit* search_;
    QTreeWidget* list_;
    QLabel* ranges_;
    QFormLayout* fields_;
    std::vector<std::pair<std::string, QLineEdit*>> parameters_;
    LanePreview* lane_;
    QLabel* result_;
    QLineEdit* first_;
    QLineEdit* last_;
    QPushButton* ok_;
    QPushButton* all_;
};

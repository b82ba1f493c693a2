#include "app/programming/rom_dialog.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QVBoxLayout>
#include <algorithm>

#include "link/framing.h"
#include "programming/flash_inputs.h"
#include "programming/flash_protocol.h"

namespace {

const QStringList kFileFilters = {"S ﾌｧｲﾙ (*.S)", "Bin ﾌｧｲﾙ (*.Bin)", "全てのﾌｧｲﾙ (*.*)"};
constexpr int kFormWidth = 600;
// Between two attempts to open a file another program holds.
constexpr int kOpenRetryGapMs = 20;

QString Text(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

}  // namespace

TfrmRom::TfrmRom(qmx5::Tool& tool, const qmx5::Clock& clock, QWidget* parent)
    : QDialog(parent),
      tool_(tool),
      settings_(tool.CurrentSettings()),
      clock_(clock)
{
    setObjectName("frmRom");
    setWindowTitle("Q-MX5 Firmware Update");
    setModal(true);

    Label1 = new QLabel("Ｑ－ＭＸ５のファームウェアを更新します。", this);
    Label2 = new QLabel("①　ＩＲアダプターを外して下さい。", this);
    Label3 = new QLabel("②　ディップスイッチのＮｏ．７とＮｏ．８をＯＮにしてからリセットボタンを押して下さい。", this);
    Label4 = new QLabel("準備ができましたら、「更新実行」ボタンをクリックして下さい。", this);
    Label2->setStyleSheet("color: red;");
    Label3->setStyleSheet("color: red;");

    btnExecute = new QPushButton("更新実行", this);
    btnCancel = new QPushButton("中止", this);
    btnCancel->setAutoDefault(false);
    prgBar = new QProgressBar(this);
    prgBar->setTextVisible(false);
    prgBar->setMaximumHeight(16);

    pnlFiles = new QWidget(this);
    lblHexFile = new QLabel("Q-MX5ﾌｧｰﾑｳｪｱｰ", pnlFiles);
    edtHexFname = new QLineEdit(pnlFiles);
    btnOpenHex = new QPushButton("参照", pnlFiles);
    lblBinFname = new QLabel("書込み制御 Binﾌｧｲﾙ名", pnlFiles);
    edtBinFname = new QLineEdit(pnlFiles);
    edtBinFname->setEnabled(false);
    btnOpenBin = new QPushButton("参照", pnlFiles);
    for (QPushButton* button : {btnOpenHex, btnOpenBin})
        button->setAutoDefault(false);
    btnExecute->setToolTip("ファームウェアの更新を始めます");
    btnCancel->setToolTip("更新を中止します (更新中でなければ閉じます)");
    prgBar->setToolTip("更新の進み具合");
    edtHexFname->setToolTip("Q-MX5 のファームウェア (S ファイル)");
    btnOpenHex->setToolTip("ファームウェアのファイルを選びます");
    edtBinFname->setToolTip("書込み制御プログラム (Bin ファイル)");
    btnOpenBin->setToolTip("書込み制御プログラムのファイルを選びます");
    auto* files = new QGridLayout(pnlFiles);
    files->setContentsMargins(0, 0, 0, 0);
    files->setVerticalSpacing(2);
    files->addWidget(lblHexFile, 0, 0);
    files->addWidget(edtHexFname, 0, 1);
    files->addWidget(btnOpenHex, 0, 2);
    files->addWidget(lblBinFname, 1, 0);
    files->addWidget(edtBinFname, 1, 1);
    files->addWidget(btnOpenBin, 1, 2);

    sBar = new QStatusBar(this);
    sBar->setSizeGripEnabled(false);
    for (QLabel*& panel : sBarPanels) {
        panel = new QLabel(sBar);
        sBar->addWidget(panel, 1);
        panel->installEventFilter(this);
    }
    sBar->setToolTip("ダブルクリック: ファイル欄の表示切替");
    sBar->installEventFilter(this);

    auto* buttons = new QHBoxLayout();
    buttons->addWidget(prgBar, 1);
    buttons->addWidget(btnExecute);
    buttons->addWidget(btnCancel);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 4, 8, 0);
    column->setSpacing(2);
    for (QLabel* label : {Label1, Label2, Label3, Label4})
        column->addWidget(label);
    column->addLayout(buttons);
    column->addWidget(pnlFiles);
    column->addStretch(1);
    column->addWidget(sBar);

    connect(btnExecute, &QPushButton::clicked, this, &TfrmRom::btnExecuteClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmRom::btnCancelClick);
    connect(btnOpenHex, &QPushButton::clicked, this, &TfrmRom::btnOpenHexClick);
    connect(btnOpenBin, &QPushButton::clicked, this, &TfrmRom::btnOpenBinClick);
    retryTimer_.setSingleShot(true);
    connect(&retryTimer_, &QTimer::timeout, this, &TfrmRom::TryLoadInputs);

    // FormCreate
    edtHexFname->setText(Text(settings_.RomFile));
    edtBinFname->setText(Text(settings_.BinPFile));
    edtHexFname->setEnabled(true);
    btnOpenHex->setEnabled(true);
    pnlFiles->hide();
    setFixedSize(kFormWidth, kCompactHeight);
}

// An update still running is stopped quietly: nothing is drawn into a
// dialog that is going away.
TfrmRom::~TfrmRom()
{
    closing_ = true;
    tool_.StopFirmwareUpdate();
}

bool TfrmRom::Run()
{
    return exec() == QDialog::Accepted;
}

void TfrmRom::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TfrmRom::FormShow()
{
    btnExecute->setFocus();
    prgBar->setValue(0);
}

bool TfrmRom::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick &&
        (watched == sBar || std::find(std::begin(sBarPanels), std::end(sBarPanels), watched) != std::end(sBarPanels))) {
        sBarDblClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// The file rows are for those who know: a double click on the status bar
// shows them, the next hides them again.
void TfrmRom::sBarDblClick()
{
    full_ = !full_;
    pnlFiles->setVisible(full_);
    setFixedSize(kFormWidth, full_ ? kFullHeight : kCompactHeight);
}

QString TfrmRom::ChooseFile(const QString& current, const QString& title, const QString& suffix, int filter)
{
    QFileDialog dialog(this, title, QFileInfo(current).absolutePath());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(kFileFilters);
    dialog.selectNameFilter(kFileFilters[filter]);
    dialog.setDefaultSuffix(suffix);
    dialog.selectFile(current);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

void TfrmRom::btnOpenHexClick()
{
    const QString path = ChooseFile(Text(settings_.RomFile), "Q-MX5 Romﾌｧｲﾙ(S)の選択", "S", 0);
    if (!path.isEmpty()) {
        tool_.SetFirmwareFiles(path.toStdString(), settings_.BinPFile);
        btnExecute->setFocus();
    }
    edtHexFname->setText(Text(settings_.RomFile));
}

void TfrmRom::btnOpenBinClick()
{
    const QString path = ChooseFile(Text(settings_.BinPFile), "書込み制御ﾌｧｲﾙ(Bin)の選択", "Bin", 1);
    if (!path.isEmpty())
        tool_.SetFirmwareFiles(settings_.RomFile, path.toStdString());
    edtBinFname->setText(Text(settings_.BinPFile));
}

void TfrmRom::SetIdle(bool idle)
{
    btnExecute->setEnabled(idle);
    btnOpenHex->setEnabled(idle);
    btnOpenBin->setEnabled(idle);
    if (idle)
        QApplication::restoreOverrideCursor();
    else
        QApplication::setOverrideCursor(Qt::BusyCursor);
}

void TfrmRom::btnExecuteClick()
{
    SetIdle(false);
    for (QLabel* panel : sBarPanels)
        panel->clear();
    tool_.SetFirmwareFiles(edtHexFname->text().toStdString(), edtBinFname->text().toStdString());
    RunFlashUpdate();
}

void TfrmRom::RunFlashUpdate()
{
    loadStartMs_ = clock_.NowMs();
    TryLoadInputs();
}

// One attempt at both files. While one is held by another program the next
// attempt comes from a timer, so that the dialog goes on painting and
// taking 中止 in between.
void TfrmRom::TryLoadInputs()
{
    qmx5::FlashInputsResult inputs = qmx5::LoadFlashInputs(settings_.BinPFile, settings_.RomFile, clock_, {}, 0);
    if (!inputs.loaded && inputs.busy && clock_.NowMs() - loadStartMs_ < qmx5::kOpenRetryMs) {
        retryTimer_.start(kOpenRetryGapMs);
        return;
    }
    if (!inputs.loaded) {
        sBarPanels[2]->setText(Text(inputs.message));
        SetIdle(true);
        return;
    }
    // Refused while another of the tool's jobs runs; the tool has said so.
    if (!tool_.StartFirmwareUpdate(std::move(inputs.inputs), *this))
        SetIdle(true);
}

void TfrmRom::PortReadable()
{
    tool_.PortReadable();
}

void TfrmRom::Ended(const qmx5::FlashUpdate& update)
{
    if (closing_)
        return;
    SetIdle(true);
    if (update.End() == qmx5::FlashEnd::Completed)
        accept();
}

void TfrmRom::Show(const std::vector<qmx5::FlashAction>& actions)
{
    if (closing_)
        return;
    for (const qmx5::FlashAction& action : actions) {
        if (const auto* status = std::get_if<qmx5::FlashStatus>(&action)) {
            sBarPanels[status->panel]->setText(Text(status->text));
        } else if (const auto* range = std::get_if<qmx5::FlashProgressRange>(&action)) {
            prgBar->setRange(0, std::max(range->max, 1));
        } else if (const auto* progress = std::get_if<qmx5::FlashProgress>(&action)) {
            prgBar->setValue(progress->value);
        } else if (const auto* line = std::get_if<qmx5::FlashLog>(&action)) {
            tool_.Log(line->line);
        } else if (const auto* message = std::get_if<qmx5::FlashMessage>(&action)) {
            QMessageBox box(QMessageBox::Warning, qmx5::kFlashMessageCaption, Text(message->text), QMessageBox::Ok, this);
            box.exec();
        }
    }
}

void TfrmRom::btnCancelClick()
{
    if (btnExecute->isEnabled()) {
        QDialog::reject();
        return;
    }
    // A wait for a held file ends quietly: nothing has been sent.
    if (retryTimer_.isActive()) {
        retryTimer_.stop();
        SetIdle(true);
        return;
    }
    btnExecute->setEnabled(true);
    // Taken at once: a click is never in the middle of a byte.
    tool_.StopFirmwareUpdate();
}

void TfrmRom::reject()
{
    btnCancelClick();
}

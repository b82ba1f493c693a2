#pragma once
// The texts the core shows the user (captions and messages), in one place
// so that they are read, checked and changed together. All are UTF-8 and
// all can be written in Shift-JIS. A text with values in it is built by a
// small function here, so that its words stay in this file too.
#include <string>

namespace qmx5 {

// The caption of the boxes that ask or warn before something is done.
inline constexpr const char* kConfirmCaption = "確認";
// The caption of the boxes that warn of a loss or a fault.
inline constexpr const char* kWarningCaption = "警告";
// The caption of the boxes that carry the tool's own name.
inline constexpr const char* kToolCaption = "Q-MX5 Tool";
// A command for the board while no port is open.
inline constexpr const char* kPortNotSetText = "通信ポートを設定して下さい";

// The tool's jobs by name, and the end of "... の実行中です。".
inline constexpr const char* kTableWriteJobName = "テーブル登録";
inline constexpr const char* kReadBackJobName = "Q-MX読込み";
inline constexpr const char* kPortSearchJobName = "ポート検索";
inline constexpr const char* kImportJobName = "インポート";
inline constexpr const char* kFirmwareUpdateJobName = "Q-MX5 更新";
inline constexpr const char* kJobBusySuffix = "の実行中です。";

// The import of codes from another tool's file.
inline constexpr const char* kImportCaption = "インポート";
inline constexpr const char* kImportCancelledText = "インポートを中止しました。表は変わっていません。";

// The firmware update's closing message box.
inline constexpr const char* kFlashMessageCaption = "Q-MX5 Tool";

// ---- The link: opening, losing and finding the port ----

inline std::string PortClosedText(const std::string& portName)
{
    return portName + " が閉じられました。\n通信設定をやり直して下さい。";
}
// The first line of every "cannot open the port" text.
inline std::string PortRefusedText(const std::string& path)
{
    return path + " を開く権限がありません。\n";
}
// Nothing is known of the device's owner and mode.
inline std::string PortCheckAccessText(const std::string& path)
{
    return "デバイスの所有者と権限を確認して下さい (ls -l " + path + ")。";
}
// Joining the device's group gives access.
inline std::string PortJoinGroupText(const std::string& group)
{
    return "ユーザーをグループ \"" + group + "\" に加えて (sudo usermod -aG " + group + " $USER)、ログインし直して下さい。";
}
// Only the administrator can give access; `mode` in octal and as rwx.
inline std::string PortAskAdministratorText(const std::string& owner, const std::string& group,
                                            const std::string& octalMode, const std::string& rwxMode)
{
    return "所有者 \"" + owner + "\"、グループ \"" + group + "\"、モード " + octalMode + " (" + rwxMode
           + ") のデバイスです。グループに加わっても開けません。管理者に権限の設定 (udev の規則など) を依頼して下さい。";
}
inline std::string PortSearchFailedText(const std::string& portName)
{
    return "どのポートでも Q-MX5 が応答しませんでした。ポートの設定は " + portName + " のままです。";
}

// ---- Learning ----

inline constexpr const char* kLearnFailedText = "学習出来ません。";
inline std::string LearnUnreliableText(int holdMs)
{
    return "学習の信頼性が低いです。リモコンのボタンを " + std::to_string(holdMs) + " ミリ秒以上押して下さい。";
}
inline constexpr const char* kLearnDoneText = "学習完了しました。\nリモコンのボタンを離して下さい。";
inline std::string LearnOverwriteQuestion(int row)
{
    return std::to_string(row)
           + " 行目から先には学習済みのコードがあります。\n上書きして学習しますか？\n\n"
             "はい: 上書きする行のコメントを消します\nいいえ: コメントを残して上書きします\nキャンセル: 学習しません";
}
inline constexpr const char* kLearnLastRowText = "最終行 (250 行目) まで学習しました。\n学習を終了します。";

// ---- The learning table: its rows, cells and the file ----

inline constexpr const char* kNewTableQuestion = "学習情報を新規作成します。画面の学習情報を破棄してよろしいですか？";
inline constexpr const char* kDeleteRowQuestion = "現在の行を削除して前詰めにします。\nよろしいですか？";
inline constexpr const char* kDeleteRowCaption = "削除確認";
// The Copy item while nothing is copied.
inline constexpr const char* kCopyItemCaption = "コピー (&Copy)";
// The status panel while the table holds unsaved changes.
inline constexpr const char* kModifiedPanelText = "変更";
inline std::string CellNotStorableText(const std::string& missing)
{
    return "この文字はテーブルファイルに保存できません： " + missing;
}
// The file dialogs' filters, as the dialogs list them.
inline constexpr const char* kTextFileFilterText = "ﾃｷｽﾄﾌｧｲﾙ (*.Txt)";
inline constexpr const char* kCsvFileFilterText = "ｶﾝﾏ形式ﾃﾞｰﾀﾌｧｲﾙ (*.Csv)";
inline constexpr const char* kImageFileFilterText = "ﾘﾓｺﾝ波形ｲﾒｰｼﾞﾌｧｲﾙ (*.Bmp)";
inline constexpr const char* kAllFilesFilterText = "全てのﾌｧｲﾙ (*.*)";
inline constexpr const char* kDiscardChangesQuestion = "現在の学習情報を保存していません\n破棄してよろしいですか？";
inline constexpr const char* kNotTableFileQuestion = "Q-MX5のテーブルファイルでは有りません。\n強制的に開きますか？";
// `text` as the file holds it, converted to UTF-8.
inline std::string BadNumberText(const std::string& text)
{
    return "'" + text + "' は有効な数値ではありません。";
}
inline constexpr const char* kCannotSaveAsImageText = "選択されたファイル形式では保存出来ません。";
inline std::string TableNotSavedText(const std::string& path, const std::string& error)
{
    return "学習情報を保存出来ませんでした。\n" + path + "\n(" + error + ")";
}

// ---- Writing the table into the board ----

inline constexpr const char* kTableWriteCompletedText = "登録完了しました。  ";
inline constexpr const char* kTableWriteStoppedText = "登録を中止しました。  ";
// `slot` as the board numbers it, three digits.
inline std::string TableWriteNoAckText(const std::string& slot)
{
    return slot + "番の登録に応答(ACK)がありません。\n登録を中断しました。  ";
}

// ---- Reading the table back from the board ----

inline constexpr const char* kReadBackQuestion = "Ｑ－ＭＸ５のテーブル情報を読込みます。\nよろしいですか？";

// ---- The waveform editor ----

inline constexpr const char* kPatternCodeNotHexText = "Pattern Code には 0～9、A～F の文字だけを入力して下さい。";
inline std::string PatternCodeTooLongText(std::size_t length)
{
    return "Pattern Code は 512 文字までです。（現在 " + std::to_string(length) + " 文字）";
}
inline constexpr const char* kDataBitsOutOfRangeText = "DataBits は 0～512 にして下さい。";

// ---- The firmware update ----

inline constexpr const char* kFlashProgramPhaseText = "書込み制御プログラム転送中";
inline constexpr const char* kFlashImagePhaseText = "Q-MX5 更新中...";
inline constexpr const char* kFlashTransferFailedText = "転送に失敗しました。";
inline constexpr const char* kFlashWriteFailedText = "書込みに失敗しました。";
inline constexpr const char* kFlashCompletedText =
    "更新完了\nディップスイッチのＮｏ．７とＮｏ．８をＯＦＦにして\nリセットボタンを押して下さい。";

// ---- Code generation: made codes written into the table ----

inline constexpr const char* kRenderCaption = "コード生成";
inline std::string RowTakenQuestion(int row)
{
    return std::to_string(row) + " 行目にはコードがあります。上書きしてよろしいですか？";
}
// Before `rows` made codes from `firstRow` on replace `taken` codes.
inline std::string RenderRowsQuestion(int firstRow, int rows, int taken)
{
    return std::to_string(firstRow) + " 行目から " + std::to_string(firstRow + rows - 1) + " 行目まで（"
           + std::to_string(rows) + " 行）に書き込みます。コードのある " + std::to_string(taken)
           + " 行は上書きされます。よろしいですか？";
}
inline std::string RenderLeftOutText(int lastRow, int leftOut)
{
    return std::to_string(lastRow) + " 行目で止めました。残りの " + std::to_string(leftOut) + " 件は書き込んでいません。";
}

// ---- Importing codes from another tool's file ----

// Before `rows` imported codes from `firstRow` on replace `taken` codes.
inline std::string ImportRowsQuestion(int firstRow, int rows, int taken)
{
    return std::to_string(firstRow) + " 行目から " + std::to_string(firstRow + rows - 1) + " 行目まで（"
           + std::to_string(rows) + " 行）に取り込みます。コードのある " + std::to_string(taken)
           + " 行は上書きされます。よろしいですか？";
}
inline std::string ImportDoneText(const std::string& fileName, int written, int firstRow)
{
    return fileName + " から " + std::to_string(written) + " 件のコードを " + std::to_string(firstRow)
           + " 行目から取り込みました。";
}
// Followed by the report's lines, one a line.
inline constexpr const char* kImportMissedHeading = "\n取り込めなかったもの:";
// Followed by the report's lines, one a line.
inline std::string ImportNothingReadText(const std::string& fileName)
{
    return fileName + " からはコードを取り込めません。";
}

}  // namespace qmx5

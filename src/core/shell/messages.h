#pragma once
// The texts the core shows the user (captions and messages), in one place
// so that they are read, checked and changed together. All are UTF-8 and
// all can be written in Shift-JIS. A text with values in it is built by a
// small function here, so that its words stay in this file too.
#include <cstddef>
#include <cstdint>
#include <string>

namespace qmx5 {

// ---- Captions and texts of every part ----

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

// Closing the tool with a table that was not saved.
inline constexpr const char* kUnsavedTableQuestion = "学習情報が保存されていません。\n終了する前に保存しますか？";
// The settings file could not be written at the end of a run.
inline std::string SettingsSaveFailedQuestion(const std::string& path)
{
    return "設定ファイルに保存できませんでした。\n" + path + "\n\nもう一度保存しますか？\n(いいえ: 保存せずに終了します)";
}

// ---- The link: its settings, opening, losing and finding the port ----

// The header or delimiter setting that adds no byte, as the settings file
// stores it and the settings dialog lists it.
inline constexpr const char* kNoFramingByteName = "無し";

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
// Panel 3 at its end: how it ended (completed, ended by the board's "Error",
// stopped by the user, cut by a lost link), then slots answered of all and
// the lines that came back.
inline constexpr const char* kReadBackCompletedText = "読込み完了";
inline constexpr const char* kReadBackEndedText = "読込み終了";
inline constexpr const char* kReadBackStoppedText = "読込み中止";
inline constexpr const char* kReadBackInterruptedText = "読込み中断";
inline std::string ReadBackTallyText(int answered, int total, std::size_t replies)
{
    return std::to_string(answered) + "/" + std::to_string(total) + " (" + std::to_string(replies) + " 行)";
}

// ---- The waveform editor ----

inline constexpr const char* kPatternCodeNotHexText = "Pattern Code には 0～9、A～F の文字だけを入力して下さい。";
inline std::string PatternCodeTooLongText(std::size_t length)
{
    return "Pattern Code は 512 文字までです。（現在 " + std::to_string(length) + " 文字）";
}
inline constexpr const char* kDataBitsOutOfRangeText = "DataBits は 0～512 にして下さい。";

// ---- The firmware update ----

// The caption of its closing message box.
inline constexpr const char* kFlashMessageCaption = kToolCaption;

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
// Before `rows` codes from `firstRow` on replace `taken` codes; `doing`
// says what is done with the codes.
inline std::string RowsOverwriteQuestion(int firstRow, int rows, const char* doing, int taken)
{
    return std::to_string(firstRow) + " 行目から " + std::to_string(firstRow + rows - 1) + " 行目まで（"
           + std::to_string(rows) + " 行）に" + doing + "。コードのある " + std::to_string(taken)
           + " 行は上書きされます。よろしいですか？";
}
inline std::string RenderRowsQuestion(int firstRow, int rows, int taken)
{
    return RowsOverwriteQuestion(firstRow, rows, "書き込みます", taken);
}
inline std::string RenderLeftOutText(int lastRow, int leftOut)
{
    return std::to_string(lastRow) + " 行目で止めました。残りの " + std::to_string(leftOut) + " 件は書き込んでいません。";
}

// Why no code could be made from what was typed.
inline constexpr const char* kRenderNoProtocolText = "プロトコル名がありません (例: NEC1 D=4 F=8)";
inline std::string RenderNotNameNumberText(const std::string& token)
{
    return "「" + token + "」は 名前=数値 の形ではありません";
}
inline std::string RenderUnknownProtocolText(const std::string& protocol, const std::string& closest)
{
    return "プロトコル「" + protocol + "」はありません。近い名前: " + closest;
}
inline std::string RenderUnknownParameterText(const std::string& protocol, const std::string& name,
                                              const std::string& known)
{
    return protocol + " にパラメータ「" + name + "」はありません。使えるのは " + known + " です";
}
inline std::string RenderOutOfRangeText(const std::string& protocol, const std::string& parameter, long long value)
{
    return protocol + " のパラメータ " + parameter + " が範囲外です: " + std::to_string(value);
}
inline std::string RenderMissingParameterText(const std::string& protocol, const std::string& parameter)
{
    return protocol + " にはパラメータ " + parameter + " が要ります";
}
inline std::string RenderNotRenderableText(const std::string& protocol)
{
    return "プロトコル " + protocol + " はこのパラメータでは生成できません";
}
inline std::string RenderNoFunctionRangeText(long long first, long long last)
{
    return "F の " + std::to_string(first) + " から " + std::to_string(last) + " は範囲になっていません";
}

// ---- Importing codes from another tool's file ----

inline constexpr const char* kImportCaption = "インポート";
inline constexpr const char* kImportCancelledText = "インポートを中止しました。表は変わっていません。";

inline std::string ImportRowsQuestion(int firstRow, int rows, int taken)
{
    return RowsOverwriteQuestion(firstRow, rows, "取り込みます", taken);
}
inline std::string ImportDoneText(const std::string& fileName, int written, int firstRow)
{
    return fileName + " から " + std::to_string(written) + " 件のコードを " + std::to_string(firstRow)
           + " 行目から取り込みました。";
}
// Each followed by the report's lines, one a line.
inline constexpr const char* kImportMissedHeading = "\n取り込めなかったもの:";
inline std::string ImportNothingReadText(const std::string& fileName)
{
    return fileName + " からはコードを取り込めません。";
}

// ---- Exchange files: why a code is not taken (the Japanese half of each
// reason; the English half stays beside the check) ----

// The bounds of any signal, whatever file it came from.
inline std::string CarrierOutOfRangeText(std::int64_t hz)
{
    return "キャリア " + std::to_string(hz) + " Hz は 10 kHz から 500 kHz の範囲外です";
}
inline constexpr const char* kZeroDurationText = "長さ 0 のマークまたはスペースがあります";
inline std::string DurationTooLongText(std::int64_t us)
{
    return std::to_string(us) + " us のマークまたはスペースは 10 秒より長すぎます";
}
inline std::string TooManyPatternsText(const std::string& count)
{
    return "パルスが 60 us と 10 % の大きい方より離れた " + count + " 個のパターンになります (1 行は 16 個まで)";
}
inline constexpr const char* kUnknownFormatText = "Pronto Hex、Flipper の IR ファイル、lircd.conf のどれでもありません";
inline constexpr const char* kFileUnreadableText = "読めません";
inline constexpr const char* kFileNotReadToEndText = "最後まで読めませんでした";

// A learned row as a signal, for export and for the import's check.
inline constexpr const char* kNoCarrierText = "キャリアがありません";
inline constexpr const char* kNoCodeText = "コードがありません";
inline std::string SymbolWithoutPatternText(int symbol)
{
    return std::to_string(symbol) + " 番目のシンボルのパターンがありません";
}
// Put before the reason a pattern's times are refused.
inline std::string PatternPrefixText(int pattern)
{
    return "パターン " + std::to_string(pattern) + ": ";
}

// What a learned row would send, against the code it was learned from.
inline constexpr const char* kRowSendsNothingPrefix = "学習した行は何も送りません: ";
inline std::string RowShortOfFrameText(std::size_t firstFrame, std::size_t held)
{
    return "学習した行は最初のフレームの " + std::to_string(firstFrame) + " パルスのうち " + std::to_string(held)
           + " パルスしか持ちません";
}
// Pulse `number` of `wanted` would go out as `sent` (each "mark + space").
inline std::string PulseSentOtherwiseText(std::size_t number, const std::string& wanted, const std::string& sent)
{
    return std::to_string(number) + " 番目のパルスが " + wanted + " でなく " + sent + " で送られます";
}
inline std::string FirstFrameTooLongText(std::size_t pulses)
{
    return "最初のフレームの " + std::to_string(pulses) + " パルスは 1 行に入る 512 を越えます";
}
// `pulse` as "mark + space".
inline std::string PulseBeyondCaptureText(const std::string& pulse)
{
    return pulse + " のパルスはボードが取り込める長さ (マーク 99999 us、マークとスペースで 999999 us) を越えます";
}
inline constexpr const char* kPatternsTooCloseText = "パターンが近すぎて学習で区別できません";

// ---- Exchange reports: the lines listing what was not taken ----

inline std::string ReportRowText(int row)
{
    return std::to_string(row) + " 行目";
}
// After a file name.
inline std::string ReportLineText(int line)
{
    return " " + std::to_string(line) + " 行目";
}
// After the place, the code's name.
inline std::string ReportNameText(const std::string& name)
{
    return " 「" + name + "」";
}
inline std::string ReportUnlistedText(std::int64_t count)
{
    return "ほかに " + std::to_string(count) + " 件を取り込めません";
}
inline std::string ReportLeftOutText(std::int64_t count)
{
    return std::to_string(count) + " 件は表の最後の行を越えるため取り込みません";
}

// ---- Pronto Hex ----

inline std::string ProntoNotHexWordText(const std::string& word)
{
    return "「" + word + "」は 4 桁の 16 進数ではありません";
}
inline constexpr const char* kProntoUnmodulatedText =
    "Pronto の形式 0100 は無変調のコードです。ボードはキャリアのあるコードだけを送ります";
inline std::string ProntoFormNotTakenText(const std::string& form)
{
    return "Pronto の形式 " + form + " は取り込めません (学習コード 0000 のみ)";
}
inline constexpr const char* kProntoZeroFrequencyText = "周波数ワードが 0000 です";
// Put before the reason the frequency word `word` is refused.
inline std::string ProntoFrequencyPrefixText(const std::string& word)
{
    return "周波数ワード " + word + ": ";
}
inline std::string ProntoTooManyPairsText(std::int64_t pairs)
{
    return std::to_string(pairs) + " 組のバーストは 1 行に入る 512 パルスを越えます";
}
// Put before the reason a word's time is refused; `at` as "n (word): ".
inline std::string ProntoWordPrefixText(const std::string& at)
{
    return "ワード " + at;
}
inline constexpr const char* kProntoTooFewWordsText = "Pronto のコードには 4 ワード以上が要ります";
inline std::string ProntoWordCountText(std::int64_t expected, std::int64_t count)
{
    return "ワード数が合いません (" + std::to_string(expected) + " のはずが " + std::to_string(count) + ")";
}
inline constexpr const char* kProntoNoBurstsText = "バーストがありません";
inline constexpr const char* kProntoNoCodeText = "Pronto のコードがありません";

// ---- Flipper IR files ----

inline constexpr const char* kFlipperNotKeyValueText = "「キー: 値」の行ではありません";
inline std::string FlipperOutsideSignalText(const std::string& key)
{
    return "信号の外に「" + key + "」があります (信号は「name:」で始まります)";
}
inline constexpr const char* kFlipperNotIrFileText = "Flipper の IR ファイルではありません (Filetype の行がありません)";
inline constexpr const char* kFlipperNoSignalText = "信号がありません";
inline std::string FlipperDataNotDurationText(const std::string& value)
{
    return "data の「" + value + "」はマイクロ秒の長さではありません";
}
// Put before the reason value `at` of the data is refused.
inline std::string FlipperDataPrefixText(const std::string& at)
{
    return "data の " + at + " 番目: ";
}
inline std::string FlipperUnknownTypeText(const std::string& type)
{
    return "type「" + type + "」は raw でも parsed でもありません";
}
inline std::string FlipperBadFrequencyText(const std::string& frequency)
{
    return "frequency「" + frequency + "」は Hz のキャリアではありません";
}
inline constexpr const char* kFlipperNoDataText = "data がありません";
inline std::string FlipperTooManyPulsesText(const std::string& pulses)
{
    return pulses + " パルスは 1 行に入る 512 を越えます";
}
inline constexpr const char* kFlipperBadBytesText = "address と command は 16 進数のバイト (「07 00 00 00」) でなければなりません";
inline std::string FlipperUnknownProtocolText(const std::string& protocol)
{
    return "protocol「" + protocol + "」は知らないプロトコルです";
}

// ---- lircd.conf ----

inline constexpr const char* kLircIncludeText = "「include」のファイルは読みません: そのファイルを直接取り込んでください";
inline std::string LircRemoteNotEndedBeforeBeginText(const std::string& remote)
{
    return "リモコン「" + remote + "」の「end remote」がないまま「begin remote」があります";
}
inline std::string LircLineTooLongText(std::size_t longest)
{
    return "1 行が " + std::to_string(longest) + " 文字を超えています";
}
inline std::string LircRemoteNotEndedText(const std::string& remote)
{
    return "リモコン「" + remote + "」に「end remote」がありません";
}
inline constexpr const char* kLircNoRemoteText = "リモコンがありません";
inline std::string LircRemoteWithoutCodesText(const std::string& remote)
{
    return "リモコン「" + remote + "」にコードがありません";
}
inline std::string LircUnknownSettingText(const std::string& word)
{
    return "「" + word + "」は lircd.conf の設定ではありません";
}
// `pair`: the setting takes a mark and a space, else one value.
inline std::string LircSettingNeedsValueText(const std::string& word, bool pair)
{
    return "「" + word + "」には" + (pair ? "マークとスペース" : "値") + "が要ります";
}
inline std::string LircSettingAfterCodesText(const std::string& word, const std::string& remote)
{
    return "「" + word + "」がリモコン「" + remote + "」のコードの後にあり、コードには使われません: 「begin codes」の前に移してください";
}
inline constexpr const char* kLircCodesAgainText = "コードはすでに定義されています";
inline constexpr const char* kLircNoValueText = "値がありません";
inline std::string LircNotNumberText(const std::string& word)
{
    return "「" + word + "」は数値ではありません";
}
inline constexpr const char* kLircNameWithoutNameText = "「name」に名前がありません";
inline constexpr const char* kLircDurationsBeforeNameText = "raw_codes の最初の「name」より前に長さがあります";
inline std::string LircNotDurationText(const std::string& word)
{
    return "「" + word + "」はマイクロ秒の長さではありません";
}
inline std::string LircTooManyDurationsText(std::size_t most)
{
    return "長さが " + std::to_string(most) + " 個を超えています";
}
inline std::string LircEvenDurationsText(std::size_t count)
{
    return "長さが " + std::to_string(count) + " 個です。生のコードはマークで終わるため、長さは奇数個です";
}
// Put before the reason code `name` of `remote` is refused.
inline std::string LircCodePrefixText(const std::string& remote, const std::string& name)
{
    return "リモコン「" + remote + "」の「" + name + "」: ";
}
// After the remote's own problem, the line it is on.
inline std::string LircProblemLineText(const std::string& line)
{
    return " (" + line + " 行目)";
}
inline std::string LircUnknownFlagText(const std::string& flag)
{
    return "LIRC にフラグ「" + flag + "」はありません";
}
inline constexpr const char* kLircTwoEncodingsText = "flags に符号化方式が 2 つ以上あります";
inline constexpr const char* kLircRawFlagWithValuesText = "RAW_CODES ですが、コードは「raw_codes」でなく値です";
inline constexpr const char* kLircUnsentEncodingText = "GRUNDIG、BO、SERIAL のコードは LIRC 自身も送りません";
inline constexpr const char* kLircTooManyBitsText = "pre_data、コード、post_data で 64 ビットを越えます";
inline constexpr const char* kLircNoGapText = "「gap」がありません: フレームの後の無信号の長さがわかりません";
inline std::string LircKeyNotNumberText(const std::string& key, const std::string& value)
{
    return key + " の「" + value + "」は数値ではありません";
}
inline std::string LircKeyTooLargeText(const std::string& key, const std::string& value, std::uint64_t most)
{
    return key + " " + value + " は " + std::to_string(most) + " を越えます";
}
inline constexpr const char* kLircZeroFrequencyText = "frequency 0: キャリアなしで送るコードは取り込めません";
inline std::string LircNotCarrierText(std::uint64_t hz)
{
    return "frequency " + std::to_string(hz) + " Hz は赤外線のキャリア (10 kHz から 500 kHz) ではありません";
}

// lircd.conf frames: the times LIRC would send.
inline constexpr const char* kLircFrameText = "フレーム";
inline constexpr const char* kLircRepeatedFrameText = "繰り返しのフレーム";
// `frame`: one of the two above.
inline std::string LircFrameSendsNothingText(const std::string& frame)
{
    return frame + "は何も送りません";
}
// A time of a frame: a mark, a space, or the gap after the frame.
enum class LircTimeKind { Mark, Space, Gap };
inline std::string LircFrameBadTimeText(const std::string& frame, LircTimeKind kind, std::int64_t value)
{
    const char* kindText = kind == LircTimeKind::Gap ? "ギャップ" : kind == LircTimeKind::Mark ? "マーク" : "スペース";
    return frame + "の" + kindText + "が " + std::to_string(value) + " us です ("
           + (value <= 0 ? "長さがありません" : "10 秒を越えます") + ")";
}
inline std::string LircGapNotLongerText(std::int64_t gap, std::int64_t frame)
{
    return "CONST_LENGTH ではギャップ " + std::to_string(gap) + " がフレーム (" + std::to_string(frame)
           + " us) より長くなければなりません";
}
inline constexpr const char* kLircXmpBitsText =
    "XMP は 4 ビットずつ送るので、bits、pre_data_bits、post_data_bits は 4 の倍数でなければなりません";
inline constexpr const char* kLircXmpTimesText = "XMP には zero のマークとスペース、one のスペースが要ります";
inline constexpr const char* kLircRcmmBitsText =
    "RCMM は 2 ビットずつ送るので、bits、pre_data_bits、post_data_bits は偶数でなければなりません";
inline constexpr const char* kLircRcmmTimesText = "RCMM には zero、one、two、three の長さが要ります";
inline constexpr const char* kLircNoBitTimesText =
    "one と zero に長さがありません: 受信機が自分で解読するコードの名前だけのリモコンで、LIRC もパルスを送りません";
inline constexpr const char* kLircRawInOtherText = "flags が RAW_CODES でないリモコンに生のコードがあります";

}  // namespace qmx5

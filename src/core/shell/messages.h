#pragma once
// The texts the core shows the user (captions and messages), in one place
// so that they are read, checked and changed together. All are UTF-8.
namespace qmx5 {

// The caption of the boxes that ask or warn before something is done.
inline constexpr const char* kConfirmCaption = "確認";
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

}  // namespace qmx5

#pragma once
// The learning of codes: the wave intake, the learn switch and judgement,
// the move from row to row, code check and RF-ID, and the analysis summary
// that stores a learned code and runs the format recognition.
#include <array>
#include <functional>
#include <string>

#include "learning/learning_state.h"
#include "decode/recognition.h"
#include "learning/repeat_search.h"
#include "base/wave_buffer.h"
#include "shell/receive_log.h"
#include "shell/settings.h"
#include "shell/view.h"
#include "shell/link_state.h"
#include "table/learn_table.h"
#include "table/table_document.h"
#include "wave/wave_data_grid.h"
#include "wave/wave_view_markers.h"

namespace qmx5 {

class LearningControl : public DecodeSink {
public:
    LearningControl(WaveBuffer& wave, TableDocument& document, Settings& settings, const LinkState& link,
                    DecoderControls& decoders, LearningState& controls, WaveDataGrid* grid, View& view,
                    ReceiveLog& log,
                    std::function<void(const std::string&)> sendCommand);

    // Received lines, as the dispatcher routes them.
    void AddWaveLine(const std::string& line);         // "[": one pulse; sets WaveReceived
    void AnalyzeSummaryLine(const std::string& line);  // "Ave."
    void StoreRfIdResult(const std::string& line);     // "Tm:KORVEX-RF"
    void OnAnalyzeMode();                              // "Analyze Mode"
    void OnTransMode();                                // "Trans Mode"

    void ShowLearnState(bool on);
    void AdvanceAfterLearn();
    // Decides, when it can, which part of the capture in progress is the
    // learned code, stores the result (closing the intake) and reports it.
    void JudgeLearning();

    // User actions.
    void pnlAnalyzeClick();
    void ckCodeCheckClick();  // after controls.ckCodeCheck took its new value
    void ckRF_IDClick();      // after controls.ckRF_ID took its new value
    void New();               // mmCleateClick
    void ppDeleteClick();

    // Empties the wave data window's columns of `which` and the slots'
    // LastIndex.
    void ClearWaveGrid(LaneId which);

    // Format recognition of the capture in CurrentSlot for the current row.
    void RecogniseFormat();
    std::string FormatCodeText() const;

    // The lane caption of `slot` alone, as the decoders' output writes it;
    // a redraw after a zoom change uses it, so it neither compares nor sounds.
    void DrawResultCaption(int slot, const std::string& text);

    // The standard protocol found in `slot`'s capture by its summary line.
    const std::string& Protocol(int slot) const { return protocols_[slot & 1]; }
    // The wave data window's cells that list each pulse as it arrives; none
    // where no window shows them.
    void SetWaveGrid(WaveDataGrid* grid) { grid_ = grid; }
    // The measurement markers, forgotten with their lines whenever the
    // learning clears a lane; none where no lanes are drawn.
    void SetMarkers(WaveMarkers* markers) { markers_ = markers; }

    // DecodeSink: the common output of every decoder.
    void ShowDecodeResult(int slot, const std::string& text) override;
    void AppendLog(const std::string& line) override;
    void SetLogicCell(int slot, int index, const std::string& text) override;

private:
    void StartCapture();
    void ReportJudgement();
    // The learning notice of a success, once its row is filled.
    void ShowPendingNotice();
    void StoreLearning(int slot, int row, const std::string& carrierText);
    void ResetLearningResult();
    // Whether the automatic cursor may learn into `row`: a row that holds a
    // code is learned over only after the user agreed, asked once per run.
    bool MayLearnInto(int row);
    void AnalyzeProtocol(int slot, const std::string& carrierText);
    void ClearLanes(LaneId which);

    WaveBuffer& wave_;
    TableDocument& document_;
    LearnTable& table_;
    Settings& settings_;
    const LinkState& link_;
    DecoderControls& decoders_;
    LearningState& controls_;
    // The standard protocol of each slot's capture, for its lane caption.
    std::array<std::string, 2> protocols_{};
    // Carries the judgement's search from one pulse to the next.
    RepeatFinder repeatFinder_;
    bool noticePending_ = false;
    std::array<std::string, 2> protocolLogLines_{};  // the expert log's, with the runner-up
    WaveDataGrid* grid_;  // the wave data window's cells; none without that window
    WaveMarkers* markers_ = nullptr;
    // What the user chose for the rows with codes of this learning run.
    enum class Overwrite { NotAsked, ClearComments, KeepComments };
    Overwrite overwrite_ = Overwrite::NotAsked;
    // Every role of the view but its timers: questions, status, lanes,
    // notices and sounds.
    View& view_;
    ReceiveLog& log_;
    std::function<void(const std::string&)> sendCommand_;  // one command line to the board
};

}  // namespace qmx5

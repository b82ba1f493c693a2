#include "decode_command.h"
#include "decode_table.h"

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "tool/capture_learner.h"
#include "decode/decode_controls.h"
#include "base/text_number.h"
#include "learning/transcript.h"
#include "table/learn_table.h"

namespace qmx5::ctl {
namespace {

struct DecodeOptions {
    DecoderControls decoders;
    bool log = false;
    bool expert = false;
    bool protocol = false;  // --protocol: a fourth column, the standard protocol
    std::string tablePath;  // --table: where the learned codes are written
    std::vector<std::string> files;
};

bool ParseOptions(const Args& args, DecodeOptions& options, std::ostream& err)
{
    DecoderPanel panel;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::string* text = arg == "--ts" ? &options.decoders.Ts
                          : arg == "--tw" ? &options.decoders.Tw
                          : arg == "--bits" ? &options.decoders.Bits
                          : arg == "--sbit" ? &options.decoders.SBit
                          : arg == "--table" ? &options.tablePath
                          : nullptr;
        if (text) {
            if (++i == args.size()) {
                err << "qmx5ctl decode: " << arg << " needs a value\n";
                return false;
            }
            if (text != &options.tablePath && !ParseInt(args[i])) {
                err << "qmx5ctl decode: " << arg << " takes a whole number, not " << args[i] << "\n";
                return false;
            }
            *text = args[i];
        } else if (arg == "--eiritsu") {
            SetDecoderMode(options.decoders, panel, DecoderMode::Eiritsu, true);
        } else if (arg == "--philips") {
            SetDecoderMode(options.decoders, panel, DecoderMode::Philips, true);
        } else if (arg == "--serial") {
            SetDecoderMode(options.decoders, panel, DecoderMode::Serial, true);
        } else if (arg == "--full-code") {
            options.decoders.FullCode = true;
        } else if (arg == "--log") {
            options.log = true;
        } else if (arg == "--expert") {
            options.expert = true;
        } else if (arg == "--protocol") {
            options.protocol = true;
        } else if (arg.starts_with("--")) {
            err << "qmx5ctl decode: unknown option " << arg << "\n";
            return false;
        } else {
            options.files.push_back(arg);
        }
    }
    if (options.files.empty()) {
        err << "qmx5ctl decode: no transcript given\n";
        return false;
    }
    return true;
}

// One capture learned into the next row, as the board and the tool play it
// with "Cursor Auto" on, and its lines of output, each beginning with
// `prefix` (the file's name and a tab when several files are decoded).
// Returns false when the learned code did not fit into `learned`.
bool DecodeCapture(CaptureLearner& learner, const TranscriptCapture& capture, const DecodeOptions& options,
                   const std::string& prefix, std::ostream& out, LearnedTable& learned)
{
    const int row = learner.Learn(capture);
    const LearnTable& table = learner.Table();
    out << prefix << table.Cell(ColCarry, row) << '\t' << table.Cell(ColFrames, row) << '\t'
        << table.Cell(ColResult, row);
    if (options.protocol)
        out << '\t' << learner.Protocol();
    out << '\n';
    if (options.log) {
        for (const std::string& line : learner.Log())
            out << prefix << line << '\n';
    }
    return learned.Add(table, row);
}

}  // namespace

int RunDecodeTo(const Args& args, std::ostream& out, std::ostream& err)
{
    DecodeOptions options;
    if (!ParseOptions(args, options, err)) {
        err << "usage: qmx5ctl decode " << kDecodeUsage << "\n";
        return 2;
    }
    int status = 0;
    LearnedTable learned;
    bool fitted = true;
    for (const std::string& file : options.files) {
        // A file with errors gives no codes at all, so it is checked whole
        // before its first capture is learned; both readings hold one
        // capture at a time.
        const std::string prefix = options.files.size() > 1 ? file + '\t' : std::string();
        Transcript read = LoadTranscript(file, [](const TranscriptCapture&) {});
        if (read.Errors.empty()) {
            CaptureLearner learner(options.decoders, options.expert);
            read = LoadTranscript(file, [&](const TranscriptCapture& capture) {
                fitted = DecodeCapture(learner, capture, options, prefix, out, learned) && fitted;
            });
        }
        if (!read.Errors.empty()) {
            for (const std::string& line : TranscriptErrorLines(file, read))
                err << line << '\n';
            status = 1;
        }
    }
    if (!options.tablePath.empty() && learned.Empty()) {
        // An empty table would replace a good one for nothing.
        err << "qmx5ctl decode: no code was learned; " << options.tablePath << " is left as it was\n";
        status = 1;
    } else if (!options.tablePath.empty() && status != 0) {
        // A table missing the codes of a failed file is no result to keep.
        err << "qmx5ctl decode: a file could not be decoded; " << options.tablePath << " is left as it was\n";
    } else if (!options.tablePath.empty()) {
        if (!fitted) {
            err << "qmx5ctl decode: more codes were learned than the table's 250 rows hold; "
                   "the first 250 are written\n";
            status = 1;
        }
        if (const std::string error = learned.Write(options.tablePath); !error.empty()) {
            err << "qmx5ctl decode: cannot write " << options.tablePath << ": " << error << '\n';
            status = 1;
        }
    }
    return status;
}

int RunDecode(const Args& args)
{
    return RunDecodeTo(args, std::cout, std::cerr);
}

}  // namespace qmx5::ctl

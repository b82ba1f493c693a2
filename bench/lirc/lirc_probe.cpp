// What the LIRC reader makes of a lircd.conf, for the measuring scripts:
//   lirc_probe frames FILE  one line a code: "C line name<TAB>mark space ...
//                           gap" of one press, then a tab and the same of
//                           the frame repeated while held; or "E line reason"
//   lirc_probe memory FILE  reads the file through a sink that keeps
//                           nothing, then prints the codes, the errors and
//                           the peak resident memory in kB
#include <sys/resource.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "exchange/lirc_format.h"

namespace {

class PrintingSink : public qmx5::CodeSink {
    static void Print(const std::vector<qmx5::Pulse>& pulses)
    {
        for (std::size_t i = 0; i < pulses.size(); ++i)
            std::cout << (i ? " " : "") << pulses[i].High << ' ' << pulses[i].Width - pulses[i].High;
    }

public:
    void Code(qmx5::ImportedCode code) override
    {
        std::cout << "C " << code.Line << ' ' << code.Name << '\t';
        Print(code.Signal.Once);
        std::cout << '\t';
        Print(code.Signal.Repeat);
        std::cout << '\n';
    }
    void Error(qmx5::ImportError error) override { std::cout << "E " << error.Line << ' ' << error.Message << '\n'; }
};

class CountingSink : public qmx5::CodeSink {
public:
    long Codes = 0, Errors = 0;
    void Code(qmx5::ImportedCode) override { ++Codes; }
    void Error(qmx5::ImportError) override { ++Errors; }
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: lirc_probe frames|memory FILE\n");
        return 2;
    }
    std::ifstream in(argv[2], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot open %s\n", argv[2]);
        return 2;
    }
    const std::string mode = argv[1];
    if (mode == "frames") {
        PrintingSink sink;
        qmx5::ReadLirc(in, sink);
        return 0;
    }
    if (mode == "memory") {
        CountingSink sink;
        qmx5::ReadLirc(in, sink);
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("codes %ld errors %ld peak_kb %ld\n", sink.Codes, sink.Errors, usage.ru_maxrss);
        return 0;
    }
    std::fprintf(stderr, "unknown mode %s\n", argv[1]);
    return 2;
}

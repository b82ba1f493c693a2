#include "programming/read_back_runner.h"

ReadBackRunner::ReadBackRunner(qmx5::LearnTable& table, const qmx5::Clock& clock, qmx5::TransmitHost& host,
                               QObject* parent)
    : QObject(parent), host_(host), reader_(table, clock)
{
    waitTimer_.setSingleShot(true);
    waitTimer_.setTimerType(Qt::PreciseTimer);
    connect(&waitTimer_, &QTimer::timeout, this, &ReadBackRunner::OnTimer);
}

void ReadBackRunner::btnTableLoadClick()
{
    if (reader_.Running() || !qmx5::PrepareReadBack(host_))
        return;
    Apply(reader_.Start());
}

void ReadBackRunner::OnLine(const std::string& text)
{
    if (reader_.Running())
        reader_.OnLine(text);
}

void ReadBackRunner::OnTimer()
{
    Apply(reader_.OnTimer());
}

void ReadBackRunner::Apply(const qmx5::ReadBackStep& step)
{
    for (const std::string& line : step.lines)
        host_.sendCommand(line);
    if (step.wakeInMs)
        waitTimer_.start(static_cast<int>(*step.wakeInMs));
    if (step.ended)
        emit finished();
}

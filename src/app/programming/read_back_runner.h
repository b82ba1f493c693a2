#pragma once
// The read-back of the board's table (btnTableLoad "Q-MX読込み"): carries
// the core's ReadBack lines to the port and waits on a timer, so the window
// stays usable while the replies come in.
#include <QObject>
#include <QTimer>

#include "link/clock.h"
#include "programming/read_back.h"
#include "programming/transmit_host.h"
#include "table/learn_table.h"

class ReadBackRunner : public QObject {
    Q_OBJECT
public:
    ReadBackRunner(qmx5::LearnTable& table, const qmx5::Clock& clock, qmx5::TransmitHost& host,
                   QObject* parent = nullptr);

    // btnTableLoadClick: the port notice when closed, the question, then
    // slots 1 to 250. Nothing while a read-back is already running.
    void btnTableLoadClick();
    bool Running() const { return reader_.Running(); }

public slots:
    // Every line the receive log takes, in order.
    void OnLine(const std::string& text);
    void OnTimer();

signals:
    void finished();

private:
    void Apply(const qmx5::ReadBackStep& step);

    qmx5::TransmitHost& host_;
    qmx5::ReadBack reader_;
    QTimer waitTimer_;
};

#pragma once
// What the simulated board sends, at the pace a board sends it: every byte
// takes its time on the wire (ten bit times), and a line may be held back
// until a moment of its own (the end of the pulse it reports). I/O-free: the
// caller asks what is due and writes it.
#include <chrono>
#include <cstddef>
#include <deque>
#include <optional>
#include <string>

namespace qmx5::sim {

class PacedOutput {
public:
    using Clock = std::chrono::steady_clock;

    // Bits per second on the wire; 0 sends every byte as soon as it is due
    // (no wire time).
    void SetBaudRate(int baud);

    // Queues bytes behind those already queued, not to go out before
    // `notBefore`. Capture bytes can be withdrawn with DropCapture.
    void Add(std::string bytes, Clock::time_point notBefore, Clock::time_point now, bool capture = false);

    // Takes the bytes whose last bit has gone out by `now`.
    std::string TakeDue(Clock::time_point now);

    // When the next byte will be due; none when nothing is queued.
    std::optional<Clock::time_point> NextDue() const;

    // Withdraws the capture lines not begun yet (learning switched off).
    void DropCapture();

    bool Empty() const { return queue_.empty(); }

private:
    struct Chunk {
        std::string bytes;
        std::size_t sent = 0;
        Clock::time_point notBefore;
        bool capture = false;
    };

    Clock::duration byteTime_{};
    Clock::time_point wireFree_{};  // when the wire finished the last byte taken
    std::deque<Chunk> queue_;
};

// The line speed for a speed_t of <termios.h> (B115200 -> 115200); 0 when
// unknown.
int BaudOfSpeed(unsigned speed);

}  // namespace qmx5::sim

#pragma once
// Builds captures from a protocol's public IRP description, written out by
// hand here so the tests do not share the analyser's table.
#include <cstdint>
#include <random>
#include <vector>

#include "base/wave_buffer.h"

namespace qmx5::test {

using Symbol = std::vector<double>;  // signed units, + mark, - space

class Signal {
public:
    explicit Signal(double unitUs, bool msb = false) : unit_(unitUs), msb_(msb) {}

    Signal& Unit(double unitUs) { unit_ = unitUs; return *this; }

    // Durations in units; a mark after a mark (a space after a space) merges.
    Signal& Put(std::initializer_list<double> units)
    {
        for (double u : units)
            PutUs(u * unit_);
        return *this;
    }
    Signal& PutUs(double us)
    {
        if (!durations_.empty() && (durations_.back() > 0) == (us > 0))
            durations_.back() += us;
        else
            durations_.push_back(us);
        return *this;
    }
    // `width` bits of `value` in the signal's bit order, one symbol each.
    Signal& Bits(std::uint64_t value, int width, const Symbol& zero, const Symbol& one)
    {
        for (int i = 0; i < width; ++i) {
            const int bit = msb_ ? width - 1 - i : i;
            for (double u : ((value >> bit) & 1) ? one : zero)
                PutUs(u * unit_);
        }
        return *this;
    }
    // `count` symbols of `bitsEach` bits, most significant first.
    Signal& Symbols(std::uint64_t value, int count, int bitsEach, const std::vector<Symbol>& alphabet)
    {
        for (int i = count - 1; i >= 0; --i)
            for (double u : alphabet[(value >> (i * bitsEach)) & ((1u << bitsEach) - 1)])
                PutUs(u * unit_);
        return *this;
    }
    Signal& Gap(double us) { return PutUs(-us); }
    // IRP's ^: silence up to `us` after `start` (a Length() taken before the frame).
    Signal& Extent(double start, double us) { return Gap(us - (Length() - start)); }
    double Length() const
    {
        double sum = 0;
        for (double d : durations_)
            sum += d > 0 ? d : -d;
        return sum;
    }

    // The board's pulses: each mark with the space after it, every duration
    // off by up to `jitter` (a share), deterministically.
    std::vector<Pulse> Pulses(double jitter = 0.1, unsigned seed = 1) const
    {
        std::mt19937 random(seed);
        std::uniform_real_distribution<double> factor(1 - jitter, 1 + jitter);
        std::vector<Pulse> pulses;
        for (std::size_t i = 0; i < durations_.size(); i += 2) {
            const auto high = static_cast<std::int32_t>(durations_[i] * factor(random));
            const double space = i + 1 < durations_.size() ? -durations_[i + 1] : 100000;
            pulses.push_back({high, high + static_cast<std::int32_t>(space * factor(random))});
        }
        return pulses;
    }

private:
    double unit_;
    bool msb_;
    std::vector<double> durations_;
};

}  // namespace qmx5::test

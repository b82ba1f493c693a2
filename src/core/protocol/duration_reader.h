#pragma once
// Reads a capture as alternating mark (+) and space (-) durations and takes
// expected durations from it with the tolerance real receivers need. Bi-phase
// halves and a frame's last space merge with their neighbours in a capture,
// so a duration may be taken out of a longer one.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>

namespace qmx5 {

// How far a measured duration may be from the expected one: receivers stretch
// marks and shorten spaces by some tens of microseconds, and remotes drift by
// a few percent.
constexpr double kToleranceUs = 120;
constexpr double kToleranceShare = 0.2;

inline double Tolerance(double us) { return std::fmax(kToleranceUs, kToleranceShare * us); }

class DurationReader {
public:
    explicit DurationReader(std::span<const std::int32_t> durations) : durations_(durations) {}

    bool AtEnd() const { return index_ >= durations_.size(); }
    bool AtBoundary() const { return used_ == 0; }
    bool AtLast() const { return index_ + 1 == durations_.size(); }
    std::size_t Index() const { return index_; }
    std::size_t Size() const { return durations_.size(); }
    // The rest of the current duration, signed.
    double Rest() const
    {
        const std::int32_t d = durations_[index_];
        return d > 0 ? d - used_ : d + used_;
    }

    // Takes `us` (signed). When the current duration is longer by at least
    // `minRest`, only `us` of it is taken. Adds the mismatch to `error`.
    bool Take(double us, double minRest, double& error)
    {
        if (AtEnd())
            return false;
        const double rest = Rest();
        if ((rest > 0) != (us > 0))
            return false;
        const double have = std::fabs(rest), want = std::fabs(us);
        // The last piece of a split duration carries the drift of the whole.
        if (std::fabs(have - want) <= Tolerance(want) + kToleranceShare * used_) {
            error += std::fabs(have - want);
            ++index_;
            used_ = 0;
            return true;
        }
        if (have - want >= minRest) {
            used_ += static_cast<std::int32_t>(want);
            return true;
        }
        return false;
    }

    // Takes the whole current duration.
    void Skip()
    {
        ++index_;
        used_ = 0;
    }

private:
    std::span<const std::int32_t> durations_;
    std::size_t index_ = 0;
    std::int32_t used_ = 0;
};

}  // namespace qmx5

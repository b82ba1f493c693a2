#pragma once
// Reads a capture as alternating mark (+) and space (-) durations and takes
// expected durations from it with the tolerance real receivers need. Bi-phase
// halves and a frame's last space merge with their neighbours in a capture,
// so a duration may be taken out of a longer one.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>

namespace qmx5 {

// How far a measured duration may be from the expected one: receivers stretch
// marks and shorten spaces by some tens of microseconds, and remotes drift by
// a few percent.
constexpr double kToleranceUs = 200;
constexpr double kToleranceShare = 0.2;

// How far a receiver may move the edge between a mark and its space.
constexpr double kStretchMostUs = 450;
constexpr double kLeaderUs = 1500;

// Short durations (bi-phase halves of 200 us, XMP's marks) keep within half
// their length.
inline double Tolerance(double us) { return std::max(std::min(kToleranceUs, 0.45 * us), kToleranceShare * us); }

class DurationReader {
public:
    // `stretch`: marks may be stretched (not for bi-phase codes, whose
    // halves a stretch would turn into one another).
    explicit DurationReader(std::span<const std::int32_t> durations, bool stretch = true)
        : durations_(durations), stretch_(stretch) {}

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
    //
    // Receivers lengthen marks and shorten the spaces after them by the same
    // time (or the other way round): a whole mark may be off by that much
    // when the space after it makes up for it.
    bool Take(double us, double minRest, double& error)
    {
        if (AtEnd())
            return false;
        const double rest = Rest();
        if ((rest > 0) != (us > 0))
            return false;
        const bool mark = us > 0;
        const bool whole = used_ == 0;
        const double want = std::fabs(us);
        const double have = std::fabs(rest);
        // A space may make up for its mark, or simply be jittered itself;
        // after a stretched mark it must make up for it.
        const double compensated = std::fabs(have + carry_ - want);
        const double drift = !mark && whole ? (mustCompensate_ ? compensated : std::min(std::fabs(have - want), compensated))
                                            : std::fabs(have - want);
        // The last piece of a split duration carries the drift of the whole.
        const bool fits = drift <= Tolerance(want) + kToleranceShare * used_;
        const bool stretched = stretch_ && mark && whole && drift <= kStretchMostUs && have - want < minRest;
        if (fits || stretched) {
            error += drift;
            if (mark && whole) {
                // The edge a receiver moves, it moves alike for every mark:
                // the space after a mark within tolerance makes up for the
                // average so far, after a stretched one for that mark.
                // A leader's space makes up for the leader; the short marks of
                // bits share one edge shift.
                if (want < kLeaderUs) {
                    driftSum_ += have - want;
                    ++marks_;
                }
                carry_ = !fits || want >= kLeaderUs ? have - want : driftSum_ / marks_;
                mustCompensate_ = !fits;
            } else {
                carry_ = 0;
                mustCompensate_ = false;
            }
            ++index_;
            used_ = 0;
            return true;
        }
        if (have - want >= minRest ) {
            used_ += static_cast<std::int32_t>(want);
            carry_ = 0;
            mustCompensate_ = false;
            return true;
        }
        return false;
    }

    // Goes on at duration `index`, as at the start of a frame.
    void JumpTo(std::size_t index)
    {
        index_ = index;
        used_ = 0;
        carry_ = 0;
        mustCompensate_ = false;
    }

    // Takes the whole current duration.
    void Skip()
    {
        ++index_;
        used_ = 0;
        carry_ = 0;
        mustCompensate_ = false;
    }

private:
    std::span<const std::int32_t> durations_;
    bool stretch_ = true;
    std::size_t index_ = 0;
    std::int32_t used_ = 0;
    double carry_ = 0;  // how much longer the last whole mark was than expected
    bool mustCompensate_ = false;  // that mark was stretched beyond tolerance
    double driftSum_ = 0;  // how much longer the whole marks were, in all
    int marks_ = 0;
};

}  // namespace qmx5

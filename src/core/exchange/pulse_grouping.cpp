#include "exchange/pulse_grouping.h"

#include "shell/messages.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace qmx5 {
namespace {

// Durations this close are one duration measured twice (a Pronto unit is
// 26 us at 38 kHz; a recording jitters by a few percent).
double NoiseUnit(std::int64_t us)
{
    return std::max(30.0, 0.04 * static_cast<double>(us));
}

double ToleranceUnit(std::int64_t us)
{
    return std::max(60.0, 0.1 * static_cast<double>(us));
}

struct Shape {
    std::int64_t Mark = 0, Space = 0;
    std::int64_t Count = 0;
    int First = 0;  // index of its first pulse
};

struct Group {
    std::vector<int> Shapes;
    std::int64_t Mark = 0, Space = 0;  // the pattern
    int First = 0;
    bool Alive = true;
};

std::int64_t RoundTen(double us)
{
    return std::max<std::int64_t>(10, std::llround(us / 10.0) * 10);
}

// The count-weighted mean of the shapes in tens of microseconds; the space
// never rounds away.
void SetPattern(Group& group, const std::vector<Shape>& shapes)
{
    double marks = 0, periods = 0, count = 0;
    for (int s : group.Shapes) {
        const Shape& shape = shapes[s];
        marks += static_cast<double>(shape.Mark * shape.Count);
        periods += static_cast<double>((shape.Mark + shape.Space) * shape.Count);
        count += static_cast<double>(shape.Count);
    }
    group.Mark = RoundTen(marks / count);
    group.Space = std::max<std::int64_t>(10, RoundTen(periods / count) - group.Mark);
}

bool Fits(const Group& group, const std::vector<Shape>& shapes)
{
    return std::all_of(group.Shapes.begin(), group.Shapes.end(), [&](int s) {
        return Faithful(shapes[s].Mark, group.Mark) && Faithful(shapes[s].Space, group.Space);
    });
}

// How far apart two patterns are, in units of `unit` of the shorter one.
using Measure = double (*)(const Group&, const Group&);

template <double (*Unit)(std::int64_t)>
double Distance(const Group& a, const Group& b)
{
    const double mark = static_cast<double>(std::abs(a.Mark - b.Mark)) / Unit(std::min(a.Mark, b.Mark));
    const double space = static_cast<double>(std::abs(a.Space - b.Space)) / Unit(std::min(a.Space, b.Space));
    return std::max(mark, space);
}

// The learning tells patterns apart by windows of at least 1 % of mark and
// period (exclusive, in whole microseconds): 0 for patterns it would take
// for one, 2 for any others.
bool InWindow(std::int64_t pattern, std::int64_t value)
{
    return pattern * 99 / 100 < value && value < pattern * 101 / 100;
}

double Confusion(const Group& a, const Group& b)
{
    const auto covers = [](const Group& p, const Group& q) {
        return InWindow(p.Mark, q.Mark) && InWindow(p.Mark + p.Space, q.Mark + q.Space);
    };
    return covers(a, b) || covers(b, a) ? 0.0 : 2.0;
}

class Grouping {
public:
    explicit Grouping(const std::vector<Pulse>& pulses)
    {
        std::map<std::pair<std::int64_t, std::int64_t>, int> index;
        for (int i = 0; i < static_cast<int>(pulses.size()); ++i) {
            const std::pair<std::int64_t, std::int64_t> key{pulses[i].High,
                                                            std::int64_t{pulses[i].Width} - pulses[i].High};
            const auto [at, added] = index.try_emplace(key, static_cast<int>(shapes_.size()));
            if (added)
                shapes_.push_back({key.first, key.second, 0, i});
            ++shapes_[at->second].Count;
            shapeOf_.push_back(at->second);
        }
        for (int s = 0; s < static_cast<int>(shapes_.size()); ++s) {
            Group group{{s}, 0, 0, shapes_[s].First, true};
            SetPattern(group, shapes_);
            groups_.push_back(std::move(group));
        }
        blocked_.assign(groups_.size(), std::vector<char>(groups_.size(), 0));
    }

    // Joins the closest two groups within `limit` units whose joint pattern
    // still stands for all their durations; false when none can be joined.
    bool JoinClosest(Measure distance, double limit)
    {
        for (;;) {
            int bestA = -1, bestB = -1;
            double best = std::numeric_limits<double>::infinity();
            for (int a = 0; a < static_cast<int>(groups_.size()); ++a) {
                if (!groups_[a].Alive)
                    continue;
                for (int b = a + 1; b < static_cast<int>(groups_.size()); ++b) {
                    if (!groups_[b].Alive || blocked_[a][b])
                        continue;
                    const double d = distance(groups_[a], groups_[b]);
                    if (d <= limit && d < best) {
                        best = d;
                        bestA = a;
                        bestB = b;
                    }
                }
            }
            if (bestA < 0)
                return false;
            Group joined = groups_[bestA];
            joined.Shapes.insert(joined.Shapes.end(), groups_[bestB].Shapes.begin(), groups_[bestB].Shapes.end());
            joined.First = std::min(joined.First, groups_[bestB].First);
            SetPattern(joined, shapes_);
            if (!Fits(joined, shapes_)) {
                blocked_[bestA][bestB] = 1;
                continue;
            }
            groups_[bestA] = std::move(joined);
            groups_[bestB].Alive = false;
            for (std::size_t g = 0; g < groups_.size(); ++g)
                blocked_[bestA][g] = blocked_[g][bestA] = 0;
            return true;
        }
    }

    int Alive() const
    {
        return static_cast<int>(std::count_if(groups_.begin(), groups_.end(), [](const Group& g) { return g.Alive; }));
    }

    // Groups whose patterns came out the same are one pattern.
    PulseGroups Result()
    {
        std::vector<int> order;
        for (int g = 0; g < static_cast<int>(groups_.size()); ++g) {
            if (groups_[g].Alive)
                order.push_back(g);
        }
        std::sort(order.begin(), order.end(), [&](int a, int b) { return groups_[a].First < groups_[b].First; });
        std::vector<int> patternOfGroup(groups_.size(), -1);
        PulseGroups result;
        for (int g : order) {
            const Pulse pattern{static_cast<std::int32_t>(groups_[g].Mark),
                                static_cast<std::int32_t>(groups_[g].Mark + groups_[g].Space)};
            const auto same = std::find_if(result.Patterns.begin(), result.Patterns.end(), [&](const Pulse& p) {
                return p.High == pattern.High && p.Width == pattern.Width;
            });
            patternOfGroup[g] = static_cast<int>(same - result.Patterns.begin());
            if (same == result.Patterns.end())
                result.Patterns.push_back(pattern);
        }
        std::vector<int> patternOfShape(shapes_.size(), -1);
        for (int g : order) {
            for (int s : groups_[g].Shapes)
                patternOfShape[s] = patternOfGroup[g];
        }
        result.Symbols.reserve(shapeOf_.size());
        for (int s : shapeOf_)
            result.Symbols.push_back(patternOfShape[s]);
        return result;
    }

private:
    std::vector<Shape> shapes_;
    std::vector<int> shapeOf_;  // the shape of each pulse
    std::vector<Group> groups_;
    std::vector<std::vector<char>> blocked_;  // pairs whose joint pattern would not fit
};

}  // namespace

bool Faithful(std::int64_t source, std::int64_t sent)
{
    return static_cast<double>(std::abs(sent - source)) <= ToleranceUnit(source);
}

std::optional<PulseGroups> GroupPulses(const std::vector<Pulse>& pulses, Reason& why)
{
    Grouping grouping(pulses);
    while (grouping.JoinClosest(Distance<NoiseUnit>, 1.0)) {
    }
    // Two patterns within the tolerance of each other can be at most two
    // tolerances apart.
    while (grouping.Alive() > kPatterns && grouping.JoinClosest(Distance<ToleranceUnit>, 2.0)) {
    }
    while (grouping.JoinClosest(Confusion, 1.0)) {
    }
    PulseGroups groups = grouping.Result();
    if (static_cast<int>(groups.Patterns.size()) > kPatterns) {
        const std::string count = std::to_string(groups.Patterns.size());
        why = {"its pulses take " + count + " patterns that differ by more than max(60 us, 10 %); a row holds 16",
               TooManyPatternsText(count)};
        return std::nullopt;
    }
    return groups;
}

}  // namespace qmx5

// The judgement's repeat search carried from pulse to pulse answers, after
// every pulse, exactly what a search from scratch answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "core/learning/repeat_search_reference.h"
#include "learning/repeat_search.h"

namespace qmx5::testing {
namespace {

// One pulse as the intake writes it: its symbol, the 0 after it, and the
// slot's last index.
struct Write {
    int Slot;
    int Index;
    int Symbol;
};

// Plays the writes into two slots and, after each, asks the carried finder
// and the search from scratch; returns the number of answers with a repeat
// found, so a case can show that it reached the interesting answers.
int ExpectSameAnswers(const std::vector<Write>& writes, const std::string& what)
{
    std::array<Symbols, 2> slots{};
    std::array<std::int32_t, 2> lastIndex{};
    RepeatFinder finder;
    int found = 0;
    for (std::size_t step = 0; step < writes.size(); ++step) {
        const Write& w = writes[step];
        Symbols& symbols = slots[w.Slot];
        symbols[w.Index] = w.Symbol;
        symbols[w.Index + 1] = 0;
        lastIndex[w.Slot] = w.Index;
        const RepeatSearch want = SearchFromScratch(symbols, w.Index);
        const RepeatSearch got = finder.Find(symbols, w.Index);
        if (got.Start != want.Start || got.Period != want.Period || got.Count != want.Count) {
            ADD_FAILURE() << what << ", step " << step << " (slot " << w.Slot << ", index " << w.Index
                          << "): carried " << got.Start << "/" << got.Period << "/" << got.Count
                          << ", from scratch " << want.Start << "/" << want.Period << "/" << want.Count;
            return found;
        }
        found += want.Count > 0;
    }
    return found;
}

std::vector<Write> InOrder(const std::vector<int>& symbols, int slot = 0)
{
    std::vector<Write> writes;
    for (std::size_t i = 0; i < symbols.size() && i < kSlotPulses; ++i)
        writes.push_back({slot, static_cast<int>(i), symbols[i]});
    return writes;
}

std::vector<int> Random(std::mt19937& random, int length, int alphabet)
{
    std::uniform_int_distribution<int> symbol(0, alphabet - 1);
    std::vector<int> symbols(length);
    for (int& s : symbols)
        s = symbol(random);
    return symbols;
}

// A random head, then a random frame repeated to the end, with now and then
// one symbol of a repeat changed.
std::vector<int> Periodic(std::mt19937& random, int length)
{
    std::uniform_int_distribution<int> headLength(0, 40), period(1, 40), alphabet(2, 17), percent(0, 99);
    std::vector<int> symbols = Random(random, headLength(random), alphabet(random));
    const std::vector<int> frame = Random(random, period(random), alphabet(random));
    const bool glitches = percent(random) < 30;
    while (static_cast<int>(symbols.size()) < length) {
        for (int s : frame)
            symbols.push_back(glitches && percent(random) == 0 ? s + 1 : s);
    }
    symbols.resize(length);
    return symbols;
}

TEST(RepeatFinderTest, RandomSequencesOfEveryAlphabet)
{
    std::mt19937 random(7);
    for (int alphabet : {1, 2, 3, 16, 17}) {
        ExpectSameAnswers(InOrder(Random(random, kSlotPulses, alphabet)), "alphabet " + std::to_string(alphabet));
    }
}

TEST(RepeatFinderTest, PeriodicSequencesWithHeadsAndGlitches)
{
    std::mt19937 random(11);
    int found = 0;
    for (int trial = 0; trial < 60; ++trial)
        found += ExpectSameAnswers(InOrder(Periodic(random, 160)), "periodic trial " + std::to_string(trial));
    EXPECT_GT(found, 1000);  // most answers after the head are repeats
}

TEST(RepeatFinderTest, AFullSlotOfAHeldCode)
{
    std::mt19937 random(13);
    ExpectSameAnswers(InOrder(Periodic(random, kSlotPulses)), "full slot");
}

// Indices as a faulty line stream brings them: repeated, skipped, going
// back, a new capture at index 0 in the middle, the other slot in between.
TEST(RepeatFinderTest, IndicesOutOfOrderAndSlotsInTurn)
{
    std::mt19937 random(17);
    std::uniform_int_distribution<int> percent(0, 99), jump(1, 30);
    for (int trial = 0; trial < 20; ++trial) {
        const std::vector<int> source = Periodic(random, kSlotPulses);
        std::vector<Write> writes;
        std::array<int, 2> next{};
        int slot = 0;
        for (int step = 0; step < 300; ++step) {
            const int roll = percent(random);
            int& index = next[slot];
            if (roll < 3)
                index = 0;
            else if (roll < 8)
                index = std::max(0, index - jump(random));
            else if (roll < 11)
                index = std::min(kSlotPulses - 1, index + jump(random));
            else if (roll < 14 && index > 0)
                --index;  // the same index again
            else if (roll < 17)
                slot = 1 - slot;
            int& at = next[slot];
            // Now and then a symbol other than the sequence's: an earlier
            // symbol changes under the search.
            const int symbol = percent(random) < 5 ? source[at] + 1 : source[at];
            writes.push_back({slot, at, symbol});
            at = std::min(kSlotPulses - 1, at + 1);
        }
        ExpectSameAnswers(writes, "out of order trial " + std::to_string(trial));
    }
}

}  // namespace
}  // namespace qmx5::testing

// The random source's ranges and the number formats the HUD relies on.
#include <gtest/gtest.h>

#include <set>

#include "platform/random.h"
#include "platform/text.h"

namespace zd {
namespace {

TEST(Random, IntegerRangeExcludesUpperBoundAndCoversTheRest) {
    Random r(7);
    std::set<int> seen;
    // The seed is fixed, so a pass repeats. With nine possible values, 5000 draws leave
    // practically no chance of missing one.
    for (int i = 0; i < 5000; ++i) {
        int v = r.range(1, 10);
        ASSERT_GE(v, 1);
        ASSERT_LT(v, 10);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 9u);
    EXPECT_EQ(r.range(3, 3), 3);  // an empty range gives its lower bound
    EXPECT_EQ(r.range(0, 1), 0);
}

TEST(Random, FloatRangeIncludesBothBounds) {
    Random r(11);
    float lo = 1e9f, hi = -1e9f;
    // About 20 of the 20000 draws should fall within 0.001 of each end, which the checks after the
    // loop rely on.
    for (int i = 0; i < 20000; ++i) {
        float v = r.range(2.0f, 3.0f);
        ASSERT_GE(v, 2.0f);
        ASSERT_LE(v, 3.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_LT(lo, 2.001f);
    EXPECT_GT(hi, 2.999f);
    EXPECT_EQ(r.range(5.0f, 5.0f), 5.0f);
}

TEST(Random, SameSeedSameSequence) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        uint32_t x = a.next_u32();
        EXPECT_EQ(x, b.next_u32());
        // The |= does not short-circuit, so c draws in every round and stays in step with a; one
        // differing draw is enough.
        differs |= x != c.next_u32();
    }
    EXPECT_TRUE(differs);
}

TEST(Numbers, RoundingSendsHalvesToTheEvenNeighbour) {
    struct Case {
        float in;
        int out;
    };
    // Halves are exact in binary floats, so these are true ties: 2.5 goes down to 2 but 3.5 up to
    // 4. 2.4999 and 2.5001 are not ties and go to the nearest integer.
    for (Case c : {Case{0.5f, 0},
                   {1.5f, 2},
                   {2.5f, 2},
                   {3.5f, 4},
                   {-0.5f, 0},
                   {-1.5f, -2},
                   {2.4999f, 2},
                   {2.5001f, 3},
                   {98.0f, 98}})
        EXPECT_EQ(round_half_even(c.in), c.out) << c.in;
}

TEST(Numbers, LabelsUsePlainIntegersAndShortestFloats) {
    EXPECT_EQ(label(12), "12");
    EXPECT_EQ(label(57), "57");
    EXPECT_EQ(label(-3), "-3");
    EXPECT_EQ(label(12.0f), "12");
    EXPECT_EQ(label(0.7f), "0.7");
    EXPECT_EQ(label(37.5f), "37.5");
    EXPECT_EQ(label(1.5f * 25.0f), "37.5");
}

// A label rewritten in place reads as the one built anew, whatever it held before, and keeps its
// room when the new text fits.
TEST(Numbers, LabelsRewrittenInPlaceMatchNewOnes) {
    // Longer than every label below, so its buffer can hold them all and data() should not move.
    std::string text = "an older text, longer than any of the labels written over it below";
    const char* const room = text.data();
    // The smallest int is spelled as a subtraction because 2147483648 does not fit an int literal.
    for (int v : {0, 7, -3, 57, 2147483647, -2147483647 - 1}) {
        set_label(text, "Ngày ", v);
        EXPECT_EQ(text, "Ngày " + label(v));
        set_label(text, "Hòm tiếp tế cách bạn: ", v, "m");
        EXPECT_EQ(text, "Hòm tiếp tế cách bạn: " + label(v) + "m");
    }
    EXPECT_EQ(text.data(), room);
}

TEST(Numbers, TruncationGoesTowardZeroAndSaturates) {
    EXPECT_EQ(trunc_to_int(7.9f), 7);
    EXPECT_EQ(trunc_to_int(-7.9f), -7);
    // A plain cast of a float outside int's range is undefined behaviour, so the limits have to be
    // handled before converting.
    EXPECT_EQ(trunc_to_int(1e20f), 2147483647);
    EXPECT_EQ(trunc_to_int(-1e20f), -2147483647 - 1);
}

}  // namespace
}  // namespace zd

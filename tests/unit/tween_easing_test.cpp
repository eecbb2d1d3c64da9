// Easing curves at known points, and keyed Hermite curves between their keys.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/easing.h"

namespace platform {
namespace {

// One sample of a curve: the input t and the value expected there. The name becomes part of the
// test's name, so it must be unique and made of letters, digits or underscores.
struct EasePoint {
  const char* name;
  Ease ease;
  float t;
  float expected;
};

// Reference values worked out by hand from the usual closed forms.
const EasePoint kEasePoints[] = {
    {"Linear", Ease::Linear, 0.25f, 0.25f},
    {"InQuad", Ease::InQuad, 0.5f, 0.25f},
    {"OutQuad", Ease::OutQuad, 0.5f, 0.75f},
    {"OutQuadQuarter", Ease::OutQuad, 0.25f, 0.4375f},
    {"InOutQuadFirstHalf", Ease::InOutQuad, 0.25f, 0.125f},
    {"InOutQuadSecondHalf", Ease::InOutQuad, 0.75f, 0.875f},
    {"InCubic", Ease::InCubic, 0.5f, 0.125f},
    {"OutCubic", Ease::OutCubic, 0.5f, 0.875f},
    {"InOutCubic", Ease::InOutCubic, 0.25f, 0.0625f},
    {"InQuart", Ease::InQuart, 0.5f, 0.0625f},
    {"OutQuart", Ease::OutQuart, 0.5f, 0.9375f},
    {"InQuint", Ease::InQuint, 0.5f, 0.03125f},
    {"OutQuint", Ease::OutQuint, 0.5f, 0.96875f},
    {"InSine", Ease::InSine, 0.5f, 1.0f - std::sqrt(0.5f)},
    {"OutSine", Ease::OutSine, 0.5f, std::sqrt(0.5f)},
    {"InOutSine", Ease::InOutSine, 0.25f, (1.0f - std::sqrt(0.5f)) / 2.0f},
    {"InExpo", Ease::InExpo, 0.5f, 1.0f / 32.0f},
    {"OutExpo", Ease::OutExpo, 0.5f, 1.0f - 1.0f / 32.0f},
    {"InOutExpo", Ease::InOutExpo, 0.25f, 1.0f / 64.0f},
    {"InCirc", Ease::InCirc, 0.5f, 1.0f - std::sqrt(0.75f)},
    {"OutCirc", Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
    // Period 0.3: at t = 0.5 the sine term is sin(-2π/0.3 · 0.425) rounded to the closed form.
    {"OutElastic", Ease::OutElastic, 0.5f, 1.0f + std::pow(2.0f, -5.0f) * std::sin((0.5f - 0.075f) * 6.2831853f / 0.3f)},
    {"InElastic", Ease::InElastic, 0.5f, -(std::pow(2.0f, -5.0f) * std::sin((-0.5f - 0.075f) * 6.2831853f / 0.3f))},
    {"InBack", Ease::InBack, 0.5f, 0.25f * (2.70158f * 0.5f - 1.70158f)},
    {"OutBack", Ease::OutBack, 0.5f, 1.0f + 0.25f * (2.70158f * -0.5f + 1.70158f)},
    {"OutBounceFirstArc", Ease::OutBounce, 0.2f, 7.5625f * 0.04f},
    {"OutBounceLastArc", Ease::OutBounce, 0.95f, 7.5625f * (0.95f - 2.625f / 2.75f) * (0.95f - 2.625f / 2.75f) + 0.984375f},
    {"InBounce", Ease::InBounce, 0.5f, 1.0f - (7.5625f * (0.5f - 1.5f / 2.75f) * (0.5f - 1.5f / 2.75f) + 0.75f)},
};

// Runs the check below once for each row of the table, so a wrong curve fails under its own name
// and does not hide the others.
class EaseAtKnownPoints : public testing::TestWithParam<EasePoint> {};

TEST_P(EaseAtKnownPoints, MatchesTheClosedForm) {
  const EasePoint& p = GetParam();
  // The tolerance leaves room for float rounding in the powers, sines and roots on both sides.
  EXPECT_NEAR(Evaluate(p.ease, p.t), p.expected, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Curves, EaseAtKnownPoints, testing::ValuesIn(kEasePoints),
                         [](const testing::TestParamInfo<EasePoint>& info) { return info.param.name; });

TEST(Easing, EveryCurveRunsFromZeroToOne) {
  // Walks the enum by number, which relies on Linear being first, InOutBounce last and no gaps in
  // between. A curve added after InOutBounce is not reached until this bound moves.
  for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
    const Ease ease = static_cast<Ease>(e);
    EXPECT_NEAR(Evaluate(ease, 0.0f), 0.0f, 1e-6f) << "curve " << e;
    EXPECT_NEAR(Evaluate(ease, 1.0f), 1.0f, 1e-6f) << "curve " << e;
  }
}

TEST(Easing, InOutCurvesPassThroughTheMiddle) {
  // An in-out curve joins two halves at t = 0.5. A wrong scale or offset in either half would show
  // as a jump there, away from 0.5.
  for (Ease e : {Ease::InOutQuad, Ease::InOutCubic, Ease::InOutQuart, Ease::InOutQuint, Ease::InOutSine,
                 Ease::InOutExpo, Ease::InOutCirc, Ease::InOutElastic, Ease::InOutBack, Ease::InOutBounce})
    EXPECT_NEAR(Evaluate(e, 0.5f), 0.5f, 1e-5f) << static_cast<int>(e);
}

TEST(Easing, OutCurvesMirrorTheirInCurves) {
  // An out curve is its in curve turned by half a turn: Out(t) = 1 - In(1 - t). For the quad at t
  // = 0.1, In(0.9) is 0.81, so Out(0.1) must be 0.19.
  const std::pair<Ease, Ease> pairs[] = {{Ease::InQuad, Ease::OutQuad},     {Ease::InCubic, Ease::OutCubic},
                                         {Ease::InCirc, Ease::OutCirc},     {Ease::InSine, Ease::OutSine},
                                         {Ease::InElastic, Ease::OutElastic}, {Ease::InBounce, Ease::OutBounce},
                                         {Ease::InBack, Ease::OutBack}};
  for (auto [in, out] : pairs)
    for (float t : {0.1f, 0.3f, 0.6f, 0.9f}) EXPECT_NEAR(Evaluate(out, t), 1.0f - Evaluate(in, 1.0f - t), 1e-5f);
}

TEST(Easing, ElasticAndBackOvershoot) {
  // These curves leave the range 0 to 1 on purpose, so a clamp on the result would break them. By
  // the closed forms OutBack(0.7) is about 1.08, InBack(0.2) about -0.046 and OutElastic(0.1) is
  // 1.25.
  EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1.0f);
  EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0.0f);
  EXPECT_GT(Evaluate(Ease::OutElastic, 0.1f), 1.0f);
}

// --- keyed curves ---

TEST(AnimationCurve, HermiteBetweenKeysUsesTheSlopesScaledByTheInterval) {
  // Keys (0, 0) out-slope 2 and (2, 1) in-slope -1: the segment is 2 long, so the scaled slopes are
  // 4 and -2. At s = 0.5: h00 = 0.5, h10 = 0.125, h01 = 0.5, h11 = -0.125.
  AnimationCurve curve({{0.0f, 0.0f, 0.0f, 2.0f}, {2.0f, 1.0f, -1.0f, 0.0f}});
  // Time 1 is s = 0.5 of the segment, and the sum is 0.5 + 0.5 + 0.25 = 1.25, above both keys.
  // Without scaling the slopes by the length 2 it would be 0.875.
  EXPECT_NEAR(curve.Evaluate(1.0f), 0.125f * 4.0f + 0.5f * 1.0f + -0.125f * -2.0f, 1e-6f);
  // At s = 0.25: h00 = 0.84375, h10 = 0.140625, h01 = 0.15625, h11 = -0.046875.
  EXPECT_NEAR(curve.Evaluate(0.5f), 0.140625f * 4.0f + 0.15625f * 1.0f + -0.046875f * -2.0f, 1e-6f);
  // At a key the curve gives the key's own value, whatever its slopes.
  EXPECT_FLOAT_EQ(curve.Evaluate(0.0f), 0.0f);
  EXPECT_FLOAT_EQ(curve.Evaluate(2.0f), 1.0f);
}

TEST(AnimationCurve, HoldsTheEndValuesOutsideTheKeys) {
  // The slopes of 5 face into the segment. If its polynomial were simply continued outside the
  // keys, the value would run far away from 3 and -1.
  AnimationCurve curve({{0.2f, 3.0f, 0.0f, 5.0f}, {0.8f, -1.0f, 5.0f, 0.0f}});
  EXPECT_FLOAT_EQ(curve.Evaluate(-4.0f), 3.0f);
  EXPECT_FLOAT_EQ(curve.Evaluate(0.2f), 3.0f);
  EXPECT_FLOAT_EQ(curve.Evaluate(0.8f), -1.0f);
  EXPECT_FLOAT_EQ(curve.Evaluate(9.0f), -1.0f);
}

TEST(AnimationCurve, ThreeKeysPickTheRightSegment) {
  AnimationCurve curve({{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f, 0.0f}});
  // Flat slopes: smoothstep up, then smoothstep down.
  EXPECT_NEAR(curve.Evaluate(0.5f), 0.5f, 1e-6f);
  // Both midpoints are 0.5, so these two checks alone can't tell the falling segment from the
  // rising one. The next one can: 1.25 is s = 0.25 of the second segment, where smoothstep is 3/16
  // - 1/32 = 0.15625, taken down from 1.
  EXPECT_NEAR(curve.Evaluate(1.5f), 0.5f, 1e-6f);
  EXPECT_NEAR(curve.Evaluate(1.25f), 1.0f - 0.15625f, 1e-6f);
}

TEST(AnimationCurve, LinearCurveIsAStraightLine) {
  // The arguments are start time, start value, end time and end value: from 1 to 3 over one
  // second, a slope of 2.
  const AnimationCurve line = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 3.0f);
  for (float t : {0.0f, 0.1f, 0.5f, 0.77f, 1.0f}) EXPECT_NEAR(line.Evaluate(t), 1.0f + 2.0f * t, 1e-5f);
  // Coinciding times make a step, not a division by zero.
  const AnimationCurve step = AnimationCurve::Linear(0.5f, 1.0f, 0.5f, 2.0f);
  // Either value would do at the shared time; what matters is that the slope 1/0 doesn't get into
  // the result.
  EXPECT_TRUE(std::isfinite(step.Evaluate(0.5f)));
}

TEST(AnimationCurve, MoveKeyKeepsTheKeysInTimeOrder) {
  AnimationCurve curve({{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 2.0f}});
  // The moved key is taken out and put back by time. Keys at 0.5 and 1.0 remain, 0.75 falls
  // between them, and the returned index, 1, is its new place. A caller must go on with that
  // index, since the old one now names another key.
  const int index = curve.MoveKey(0, {0.75f, 9.0f});
  EXPECT_EQ(index, 1);
  ASSERT_EQ(curve.Length(), 3);
  EXPECT_FLOAT_EQ(curve.Keys()[0].time, 0.5f);
  EXPECT_FLOAT_EQ(curve.Keys()[1].time, 0.75f);
  EXPECT_FLOAT_EQ(curve.Keys()[1].value, 9.0f);
  EXPECT_FLOAT_EQ(curve.Keys()[2].time, 1.0f);
  EXPECT_EQ(curve.MoveKey(7, {0.1f, 0.0f}), -1);  // no such key: nothing changes
  EXPECT_EQ(curve.Length(), 3);
  // AddKey also inserts by time: 0.6 goes between 0.5 and 0.75 and pushes the later keys up by
  // one.
  curve.AddKey({0.6f, 4.0f});
  EXPECT_FLOAT_EQ(curve.Keys()[1].time, 0.6f);
}

}  // namespace
}  // namespace platform

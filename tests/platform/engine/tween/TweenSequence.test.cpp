/*
 * Checks the easing curves at chosen points and how a TweenSequence moves with the engine's
 * frames: waiting, passing values to its setter, completing, being killed and being destroyed. The
 * sequences have no update call of their own here; Play starts them and RunFrame carries them on.
 */
#include "platform/engine/tween/TweenSequence.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/tween/Easing.h"

using platform::Ease;
using platform::Easing;
using platform::TweenSequence;

TEST(Easing, CurvesAtTheirKeyPoints) {
    struct Case {
        Ease ease;
        float t;
        int flashes;
        float expected;
    };
    // With 2 flashes the curve reaches 1 at half time and returns to 0. At 0.75 it is halfway
    // down, 1 - 0.5 * 0.5 = 0.75. With 1 or 3 flashes it ends at 1. Times outside 0 to 1 clamp, so
    // 1.5 counts as 1 and -1 as 0.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 1, 0.25f},  {Ease::InQuad, 0.5f, 1, 0.25f},  {Ease::InFlash, 0.5f, 1, 0.25f},
        {Ease::InFlash, 1.0f, 1, 1.0f},   {Ease::InFlash, 0.0f, 1, 0.0f},  {Ease::InFlash, 0.5f, 2, 1.0f},
        {Ease::InFlash, 0.75f, 2, 0.75f}, {Ease::InFlash, 1.0f, 2, 0.0f},  {Ease::InFlash, 1.0f, 3, 1.0f},
        {Ease::Linear, 1.5f, 1, 1.0f},    {Ease::InFlash, -1.0f, 1, 0.0f},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(Easing::Evaluate(c.ease, c.t, c.flashes), c.expected)
            << static_cast<int>(c.ease) << " at " << c.t << " with " << c.flashes;
    }
}

TEST(TweenSequence, WaitsThenTweensOnTheFrameClockAndCompletesAfterTheEndValue) {
    platform::Engine engine;
    std::vector<float> values;
    int completed = 0;
    TweenSequence sequence;
    // Binary fractions, so that the frame times meet the step ends exactly.
    sequence.AppendInterval(0.25f)
        .Append(0.0f, 1.0f, 0.5f, Ease::Linear, [&](float v) { values.push_back(v); })
        .OnComplete([&] {
            EXPECT_EQ(values.back(), 1.0f);
            ++completed;
        })
        .Play();
    EXPECT_TRUE(sequence.IsPlaying());
    engine.RunFrames(2, 0.125);
    ASSERT_EQ(values.size(), 1u) << "the tween starts in the frame the wait ends";
    EXPECT_EQ(values[0], 0.0f);
    // These frames deliver 0.25, 0.5 and 0.75; the next one delivers 1 and completes in the same
    // frame.
    engine.RunFrames(3, 0.125);
    EXPECT_EQ(completed, 0);
    engine.RunFrame(0.125);
    ASSERT_EQ(values.size(), 5u);
    EXPECT_EQ(values[2], 0.5f);
    EXPECT_EQ(values[4], 1.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(sequence.IsPlaying());
    engine.RunFrames(3, 0.125);
    EXPECT_EQ(values.size(), 5u);
}

TEST(TweenSequence, KillAndDestructionStopWithoutCompletion) {
    platform::Engine engine;
    int completed = 0;
    float value = -1;
    {
        TweenSequence sequence;
        sequence.Append(0.0f, 1.0f, 1.0f, Ease::Linear, [&](float v) { value = v; }).OnComplete([&] { ++completed; });
        sequence.Play();
        engine.RunFrames(2, 0.1);
        sequence.Kill();
        const float stopped = value;
        // 2 seconds outlast the 1 second tween, so a sequence still running would have completed.
        engine.RunFrames(20, 0.1);
        EXPECT_EQ(value, stopped);
        sequence.Play();  // plays again from the start
        // With no wait in front, Play sets the start value within the call.
        EXPECT_EQ(value, 0.0f);
    }
    // The sequence was destroyed while playing, and its setter must not be called again.
    engine.RunFrames(20, 0.1);
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(completed, 0);
}

TEST(TweenSequence, AnInstantSequenceCompletesInTheNextFrameSoItsCompletionMayDestroyIt) {
    platform::Engine engine;
    auto sequence = std::make_unique<TweenSequence>();
    float value = -1;
    sequence->Append(0.0f, 1.0f, 0.0f, Ease::Linear, [&](float v) { value = v; }).OnComplete([&] { sequence.reset(); });
    sequence->Play();
    // A tween of zero length sets its end value inside Play, but completion waits for a frame.
    // Completing inside Play would destroy the sequence while its own method is still running.
    EXPECT_EQ(value, 1.0f);
    ASSERT_NE(sequence, nullptr);
    engine.RunFrame(0.1);
    EXPECT_EQ(sequence, nullptr);
}

/*
 * Checks a dialog service that keeps its alerts so that a test can press their buttons. Press
 * answers the oldest open alert by button index and runs its callback, so presses must follow the
 * order in which the alerts were raised.
 */
#include "platform/testing/RecordingDialogService.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Exceptions.h"

namespace {

TEST(RecordingDialogServiceTest, RecordsAlertsAndAnswersThemOldestFirst) {
    platform::RecordingDialogService dialogs;
    std::vector<int> answers;
    int closed = 0;
    dialogs.ShowDialog("Positioning", "Positioning cannot be used.", "OK", [&closed] { ++closed; });
    dialogs.ShowDialog("Delete the map cache", "The stored map will be removed.", "Delete", "Cancel",
                       [&answers](int index) { answers.push_back(index); });
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[1].buttons, (std::vector<std::string>{"Delete", "Cancel"}));
    EXPECT_EQ(dialogs.OpenCount(), 2u);

    // The refused press leaves the alert open, so the next one still reaches it.
    EXPECT_THROW(dialogs.Press(1), platform::ArgumentException) << "the oldest alert has one button";
    dialogs.Press(0);
    EXPECT_EQ(closed, 1);
    dialogs.Press(1);
    EXPECT_EQ(answers, std::vector<int>{1});
    EXPECT_EQ(dialogs.OpenCount(), 0u);
    // With no alert open the call itself is wrong, not its index, hence the other exception type.
    EXPECT_THROW(dialogs.Press(0), platform::InvalidOperationException);
}

}  // namespace

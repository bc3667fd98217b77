/*
 * Drives real message boxes through the event loop: a test asks the service for a dialog, looks
 * the box up among the top-level widgets, presses a button or key, and checks what reached the
 * callback. The fixture makes the application first, because widgets cannot exist without one.
 * Events are processed after showing and again after answering, so a service may defer either
 * step.
 */
#include "platform/qt/QtDialogService.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <vector>

#include "platform/qt/QtTestApplication.h"

namespace {

QMessageBox* OpenBox() {
    QCoreApplication::processEvents();
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // A closed box can stay a top-level widget until it is deleted; the visibility test keeps
        // an earlier answer's box from being found again.
        if (auto* box = qobject_cast<QMessageBox*>(widget); box != nullptr && box->isVisible()) {
            return box;
        }
    }
    return nullptr;
}

QPushButton* ButtonOf(QMessageBox& box, const QString& text) {
    for (QAbstractButton* button : box.buttons()) {
        if (button->text() == text) {
            return qobject_cast<QPushButton*>(button);
        }
    }
    return nullptr;
}

class QtDialogServiceTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(testsupport::QtTestApplication::Ensure()) << "dialogs need an X display"; }

    // Opens the two-button alert and answers it with what answer does to the box.
    int Answer(const std::function<void(QMessageBox&)>& answer) {
        // A list rather than a single number, so a callback that runs twice shows up as a size of
        // 2.
        std::vector<int> answers;
        dialogs.ShowDialog("Delete the map cache", "The stored map will be removed.", "Delete", "Cancel",
                           [&answers](int index) { answers.push_back(index); });
        QMessageBox* box = OpenBox();
        EXPECT_NE(box, nullptr);
        // A fatal assertion cannot be used in a function that returns a value, so the null box is
        // left by hand; -1 is no button's index and fails the caller's comparison too.
        if (box == nullptr) {
            return -1;
        }
        EXPECT_EQ(box->windowTitle(), "Delete the map cache");
        EXPECT_EQ(box->text(), "The stored map will be removed.");
        EXPECT_TRUE(answers.empty()) << "showing does not wait for the answer";
        answer(*box);
        QCoreApplication::processEvents();
        EXPECT_EQ(answers.size(), 1u);
        return answers.empty() ? -1 : answers.front();
    }

    platform::QtDialogService dialogs;
};

TEST_F(QtDialogServiceTest, TwoButtonsReportThePressedIndexAndEscapeTheSecond) {
    EXPECT_EQ(Answer([](QMessageBox& box) { ButtonOf(box, "Delete")->click(); }), 0);
    EXPECT_EQ(Answer([](QMessageBox& box) { ButtonOf(box, "Cancel")->click(); }), 1);
    EXPECT_EQ(Answer([](QMessageBox& box) {
                  // Sent straight to the box, so the test does not depend on the window having
                  // keyboard focus.
                  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                  QCoreApplication::sendEvent(&box, &escape);
              }),
              1);
}

TEST_F(QtDialogServiceTest, OneButtonRunsItsCallbackWhenClosed) {
    int closed = 0;
    dialogs.ShowDialog("Positioning", "Positioning cannot be used.", "OK", [&closed] { ++closed; });
    QMessageBox* box = OpenBox();
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->buttons().size(), 1);
    EXPECT_EQ(closed, 0);
    ButtonOf(*box, "OK")->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(closed, 1);
}

}  // namespace

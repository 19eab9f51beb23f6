/*
 * Follows two text fields through gaining and losing the keyboard, and checks what typing and
 * deleting report. The fixture listens for keyboard frame notices and stores each end frame and
 * duration, so a test can tell how often the keyboard moved. Only the first field has a delegate,
 * whose flags decide whether editing may begin or end.
 */
#include "AppSideTestSupport.h"

#include <NotificationCenter.h>
#include <UIGeometryValue.h>
#include <UIKeyboard.h>
#include <UITextField.h>

namespace vantle::test {
namespace {

class Refusing : public UITextFieldDelegate {
public:
    bool textFieldShouldBeginEditing(UITextField&) override { return allowBegin; }
    bool textFieldShouldEndEditing(UITextField&) override { return allowEnd; }
    bool textFieldShouldReturn(UITextField&) override {
        ++returns;
        return false;
    }
    bool allowBegin = true;
    bool allowEnd = true;
    int returns = 0;
};

class TextFieldTest : public AppSideTest {
protected:
    void SetUp() override {
        AppSideTest::SetUp();
        // The center outlives the fixture and the handler captures this, so the observer has to be
        // removed again in TearDown.
        NotificationCenter::defaultCenter().addObserver(
            this, UIKeyboardWillChangeFrameNotification, [this](const Notification& n) {
                frames.push_back(*CGRectFromValue(*n.userInfo.find(UIKeyboardFrameEndUserInfoKey)));
                durations.push_back(n.userInfo.find(UIKeyboardAnimationDurationUserInfoKey)->doubleValue());
            });
        first->setDelegate(&delegate);
        window->addSubview(first);
        window->addSubview(second);
    }
    void TearDown() override {
        NotificationCenter::defaultCenter().removeObserver(this);
        AppSideTest::TearDown();
    }
    std::shared_ptr<UITextField> first = std::make_shared<UITextField>(CGRectMake(10, 10, 200, 30));
    std::shared_ptr<UITextField> second = std::make_shared<UITextField>(CGRectMake(10, 60, 200, 30));
    Refusing delegate;
    std::vector<CGRect> frames;
    std::vector<double> durations;
};

TEST_F(TextFieldTest, TheKeyboardRisesForTheFirstResponderAndDropsBelowTheScreenWhenItResigns) {
    EXPECT_TRUE(first->becomeFirstResponder());
    EXPECT_TRUE(first->isFirstResponder());
    EXPECT_TRUE(first->isEditing());
    // Another field taking over keeps the keyboard where it is.
    EXPECT_TRUE(second->becomeFirstResponder());
    EXPECT_FALSE(first->isFirstResponder());
    EXPECT_TRUE(second->resignFirstResponder());
    EXPECT_EQ(UIResponder::currentFirstResponder(), nullptr);
    // Three changes of responder give only two notices: up to 480 - 216 = 264, and down to 480,
    // just below the screen.
    EXPECT_EQ(frames, (std::vector<CGRect>{CGRectMake(0, 480 - 216, 320, 216), CGRectMake(0, 480, 320, 216)}));
    EXPECT_EQ(durations, (std::vector<double>{0.25, 0.25}));
}

TEST_F(TextFieldTest, ATapBeginsEditingUnlessTheDelegateRefuses) {
    delegate.allowBegin = false;
    down({50, 20});
    up({50, 20});
    EXPECT_FALSE(first->isFirstResponder());
    delegate.allowBegin = true;
    down({50, 20});
    up({50, 20});
    EXPECT_TRUE(first->isFirstResponder());
    // The delegate keeps it from ending, and answers the return key.
    delegate.allowEnd = false;
    EXPECT_FALSE(first->resignFirstResponder());
    // The second field cannot take over while the first one refuses to end its editing.
    EXPECT_FALSE(second->becomeFirstResponder());
    first->returnKeyPressed();
    EXPECT_EQ(delegate.returns, 1);
    // Only the successful tap raised the keyboard; the refused tap and the refused resignations
    // sent no notice.
    EXPECT_EQ(frames.size(), 1u);
}

TEST_F(TextFieldTest, TypedTextGrowsAndADeleteTakesOneWholeCharacter) {
    std::vector<std::string> changes;
    first->addTarget(this, [&](UIControl& c, const UIEvent*) {
        changes.push_back(static_cast<UITextField&>(c).text());
    }, UIControlEventEditingChanged);
    first->insertText("ok ");
    first->insertText("\U0001F44D\U0001F3FD"); // one thumb of one skin tone
    // Removes the thumb and its skin tone together, two code points. The next delete takes the
    // space and leaves "ok".
    first->deleteBackward();
    first->deleteBackward();
    first->setText("set by code"); // no editing notice
    // Two insertions and two deletions make four entries; the text set by code adds none.
    EXPECT_EQ(changes, (std::vector<std::string>{"ok ", "ok \U0001F44D\U0001F3FD", "ok ", "ok"}));
}

} // namespace
} // namespace vantle::test

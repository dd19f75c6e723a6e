/*
 * Drives the tab toggles, the slider and the name field through a headless UI world and checks
 * what their listeners hear. Each fixture builds a small canvas from JSON and hooks up listeners
 * that record changes in a vector. The tests then queue pointer events, text or keys, and the
 * input takes effect when Frame runs. Setters called from code, such as SetValue and SetText, act
 * at once without a frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/ui/input_field.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_fixture.h"
#include "engine/ui/utf8.h"

namespace {

using engine::Vec2;

// Three tabs in a group, as the costume screen uses them.
class Tabs : public test::UiFixture {
 protected:
  // The base SetUp comes first, because Build and Find work on its world. The layout group sets
  // the three 200 wide tabs side by side in the 600 wide row, so each centre hits a different tab.
  void SetUp() override {
    UiFixture::SetUp();
    Build(R"({"name": "C", "components": [{"type": "Canvas"}], "children": [
      {"name": "Tabs", "components": [{"type": "RectTransform", "sizeDelta": [600, 100]},
        {"type": "ToggleGroup"}, {"type": "HorizontalLayoutGroup"}], "children": [
        {"name": "Mask", "components": [{"type": "RectTransform", "sizeDelta": [200, 100]},
          {"type": "Toggle", "isOn": true, "graphic": "On"}], "children": [{"name": "On"}]},
        {"name": "Tights", "components": [{"type": "RectTransform", "sizeDelta": [200, 100]},
          {"type": "Toggle", "graphic": "On"}], "children": [{"name": "On"}]},
        {"name": "Motion", "components": [{"type": "RectTransform", "sizeDelta": [200, 100]},
          {"type": "Toggle", "graphic": "On"}], "children": [{"name": "On"}]}]}]})");
    for (const char* name : {"Mask", "Tights", "Motion"}) {
      auto* t = engine::Find(*world, std::string("C/Tabs/") + name)->GetComponent<engine::Toggle>();
      // Listeners are added after the build, so Mask starting on leaves no entry in the journal.
      // name points to a string literal, which lives as long as the program, so keeping the
      // pointer in the lambda is fine.
      t->onValueChanged().AddListener(
          [this, name](bool on) { journal.push_back(std::string(name) + (on ? " on" : " off")); });
    }
  }
  // Press and release at the same point within one frame make a click. Centre lays the UI out
  // first, so this works even before any frame has run.
  void Click(const std::string& name) {
    const Vec2 p = Centre("C/Tabs/" + name);
    Frame({Down(p), Up(p)});
  }
  bool On(const std::string& name) {
    return engine::Find(*world, "C/Tabs/" + name)->GetComponent<engine::Toggle>()->isOn();
  }
  std::vector<std::string> journal;
};

// The journal keeps the order of the calls, so a listener told that a tab is on can rely on the
// old one having been switched off already. The child named by "graphic" follows its toggle's
// state.
TEST_F(Tabs, SwitchingTabsTurnsTheOldOneOffBeforeTheNewOneOn) {
  Click("Tights");
  EXPECT_EQ(journal, (std::vector<std::string>{"Mask off", "Tights on"}));
  EXPECT_FALSE(On("Mask"));
  EXPECT_TRUE(On("Tights"));
  EXPECT_FALSE(engine::Find(*world, "C/Tabs/Mask/On")->activeSelf());
  EXPECT_TRUE(engine::Find(*world, "C/Tabs/Tights/On")->activeSelf());
}

TEST_F(Tabs, ClickingTheTabThatIsOnChangesNothing) {
  Click("Mask");
  EXPECT_TRUE(journal.empty());
  EXPECT_TRUE(On("Mask"));
}

// Motion comes twice in a row to cover a click on the tab that is already on, and Mask is left and
// returned to. The bools add up as integers, so a sum of 1 rules out both no tab and two tabs.
TEST_F(Tabs, ExactlyOneTabStaysOnWhateverIsClicked) {
  for (const char* name : {"Motion", "Motion", "Mask", "Tights", "Mask"}) {
    Click(name);
    EXPECT_EQ(On("Mask") + On("Tights") + On("Motion"), 1) << name;
    EXPECT_TRUE(On(name));
  }
}

class Widgets : public test::UiFixture {};

// The fill starts at the left edge and the slider moves its right anchor to the value, so the
// fill's width is the value times the slider's 400.
TEST_F(Widgets, SliderClampsMovesItsFillAndFollowsTheFinger) {
  Build(R"({"name": "C", "components": [{"type": "Canvas"}], "children": [
    {"name": "Slider", "components": [{"type": "RectTransform", "sizeDelta": [400, 40]},
      {"type": "Slider", "value": 0.25, "fillRect": "Fill"}], "children": [
      {"name": "Fill", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
        "anchorMax": [0, 1], "sizeDelta": [0, 0]}, {"type": "Image"}]}]}]})");
  auto* slider = engine::Find(*world, "C/Slider")->GetComponent<engine::Slider>();
  std::vector<float> changes;
  slider->onValueChanged().AddListener([&](float v) { changes.push_back(v); });
  Frame();
  EXPECT_FLOAT_EQ(Rt("C/Slider/Fill")->anchorMax().x, 0.25f);
  // The listener gets the clamped value, not the one passed in: 1.5 arrives as 1 and -2 as 0.
  for (float v : {1.5f, -2.0f, 0.5f}) slider->SetValue(v);
  EXPECT_EQ(changes, (std::vector<float>{1.0f, 0.0f, 0.5f}));
  // SetValue alone does not refresh the screen rectangles, so the layout runs before the width is
  // read: 0.5 of 400 is 200.
  ui->Layout();
  EXPECT_NEAR(Rt("C/Slider/Fill")->ScreenRect().width, 200, 0.01f);

  const engine::Rect r = Rt("C/Slider")->ScreenRect();
  // A press sets the value from its place along the width at once: 40 of 400 gives 0.1. The later
  // move ends 200 away from the centre line of a slider only 40 high, so it counts only because
  // the press is still held.
  Frame({Down({r.x + r.width * 0.1f, r.center().y})});
  EXPECT_NEAR(slider->value(), 0.1f, 1e-4f);
  Frame({Move({r.x + r.width * 0.8f, r.center().y + 200})});  // still held: keeps sliding
  EXPECT_NEAR(slider->value(), 0.8f, 1e-4f);
  // Ends the drag, so the press below is a new one and not part of the old hold.
  Frame({Up({r.x + r.width * 0.8f, r.center().y + 200})});

  slider->SetInteractable(false);  // a progress bar
  // A press at the left edge would set 0 if the slider still took input.
  Frame({Down({r.x, r.center().y}), Up({r.x, r.center().y})});
  EXPECT_NEAR(slider->value(), 0.8f, 1e-4f);
}

// A name field with a limit of 8 characters.
class NameField : public test::UiFixture {
 protected:
  // ended collects each finished edit, so a test can tell an edit that ended with empty text from
  // one that never ended.
  void SetUp() override {
    UiFixture::SetUp();
    Build(R"({"name": "C", "components": [{"type": "Canvas"}], "children": [
      {"name": "Name", "components": [{"type": "RectTransform", "sizeDelta": [400, 80]},
        {"type": "InputField", "characterLimit": 8}], "children": [
        {"name": "Text", "components": [{"type": "Text"}]},
        {"name": "Placeholder", "components": [{"type": "Text", "text": "Your name"}]}]}]})");
    field = engine::Find(*world, "C/Name")->GetComponent<engine::InputField>();
    field->onEndEdit().AddListener([this](const std::string& s) { ended.push_back(s); });
    Frame();
  }
  engine::InputField* field = nullptr;
  std::vector<std::string> ended;
};

// The limit counts characters, not bytes: eight kana take 24 bytes, and the four-byte emoji is the
// eighth character after seven digits. Each broken sequence here turns into a single U+FFFD, the
// bytes EF BF BD, even when it is two or three bytes long.
TEST_F(NameField, TextIsRepairedAndCutAtACharacterBoundary) {
  // Some literals are split because a hex escape takes in every hex digit after it: a c or b right
  // behind it would become part of the number.
  struct Case {
    const char* name;
    std::string in;
    std::string out;
  } cases[] = {
      {"short ascii", "Mika", "Mika"},
      {"long ascii", "ABCDEFGHIJKL", "ABCDEFGH"},
      {"japanese past the limit", "すべりこみランナーです", "すべりこみランナ"},
      {"emoji at the cut", "1234567\xF0\x9F\x98\x80Z", "1234567\xF0\x9F\x98\x80"},
      {"stray continuation byte",
       "Ab\x80"
       "c",
       "Ab\xEF\xBF\xBD"
       "c"},
      {"cut-off sequence at the end", "Ab\xE3\x81", "Ab\xEF\xBF\xBD"},
      {"overlong slash",
       "a\xC0\xAF"
       "b",
       "a\xEF\xBF\xBD"
       "b"},
      {"surrogate", "x\xED\xA0\x80y", "x\xEF\xBF\xBDy"},
      {"line break dropped", "Mi\nka", "Mika"},
  };
  for (const Case& c : cases) {
    field->SetText(c.in);
    EXPECT_EQ(field->text(), c.out) << c.name;
    EXPECT_TRUE(engine::utf8::IsValid(field->text())) << c.name;
    EXPECT_LE(engine::utf8::CharacterCount(field->text()), 8u) << c.name;
  }
  EXPECT_TRUE(ended.empty());  // setting from code is no edit
}

// Composed text shows in the label and hides the placeholder before it is committed. The commit
// replaces it, so the text is not doubled, and Backspace removes one whole character, three bytes
// here, leaving two of the three.
TEST_F(NameField, ClickFocusesTypingAppendsAndReturnEndsTheEdit) {
  const Vec2 p = Centre("C/Name");
  Frame({Down(p), Up(p)});
  ASSERT_TRUE(field->isFocused());
  EXPECT_TRUE(ui->textInputActive());
  ui->QueueComposition("な");
  Frame();
  EXPECT_EQ(engine::Find(*world, "C/Name/Text")->GetComponent<engine::Text>()->text(), "な");
  EXPECT_FALSE(engine::Find(*world, "C/Name/Placeholder")->activeSelf());
  ui->QueueTextInput("なまえ");
  ui->QueueKey(engine::UiKey::Backspace);
  Frame();
  EXPECT_EQ(field->text(), "なま");
  ui->QueueKey(engine::UiKey::Return);
  Frame();
  EXPECT_FALSE(field->isFocused());
  EXPECT_FALSE(ui->textInputActive());
  EXPECT_EQ(ended, (std::vector<std::string>{"なま"}));
}

// A phone's keyboard can deliver a whole edit within one frame: it applies in the order typed.
TEST_F(NameField, EditsOfOneFrameApplyInTheOrderTheyCame) {
  const Vec2 p = Centre("C/Name");
  Frame({Down(p), Up(p)});
  ASSERT_TRUE(field->isFocused());
  field->SetText("Player");
  // Six presses empty "Player" before "Mika" goes in. The empty composition then drops the
  // unfinished kana, so only the committed character follows. The queued Return closes the edit,
  // and the text after it has no field to go to.
  for (int i = 0; i < 6; ++i) ui->QueueKey(engine::UiKey::Backspace);
  ui->QueueTextInput("Mika");
  ui->QueueComposition("さくら");
  ui->QueueComposition("");
  ui->QueueTextInput("桜");
  ui->QueueKey(engine::UiKey::Return);
  ui->QueueTextInput("lost");  // after the edit ended
  Frame();
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended, (std::vector<std::string>{"Mika桜"}));
}

// Ending an edit reports the text even if nothing was typed, so the listener hears exactly one
// empty string.
TEST_F(NameField, APressElsewhereEndsTheEditEvenWithoutAChange) {
  const Vec2 p = Centre("C/Name");
  Frame({Down(p), Up(p)});
  Frame({Down({20, 20}), Up({20, 20})});
  EXPECT_EQ(ended, (std::vector<std::string>{""}));
}

// A single queued call does the whole edit, from focus to end, in one frame. The bad byte becomes
// one character and counts towards the limit: 3 letters, the replacement and 4 more letters make
// 8, so "-san!!" is cut.
TEST_F(NameField, ScriptedTextTypesRepairsCutsAndEndsTheEdit) {
  engine::PointerInput::Of(*world).QueueText("C/Name", "Ren\xFFgoku-san!!");
  Frame();
  EXPECT_EQ(ended, (std::vector<std::string>{"Ren\xEF\xBF\xBDgoku"}));
  EXPECT_FALSE(field->isFocused());
  // Capturing starts only now, so the error can come only from the path that names no field.
  engine::LogCapture log;
  engine::PointerInput::Of(*world).QueueText("C/Nobody", "x");
  Frame();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no active text field"));
}

}  // namespace

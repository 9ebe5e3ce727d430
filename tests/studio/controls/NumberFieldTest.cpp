#include "controls/NumberField.h"

#include "controls/Layout.h"
#include "framework/properties/PropertyFormBase.h"
#include "support/studio/ScriptedPrompts.h"
#include "support/studio/Windows.h"

#include <gmock/gmock.h>
#include <wx/spinbutt.h>

using namespace Veltrane::TalvekStudio;
using namespace Veltrane::Testing;

namespace
{

/// A dialog with one field, labelled "Value", that logs what the field reports.
template <class Field>
struct Form : wxDialog, PropertyFormBase
{
    explicit Form(const NumberFormat& format) : wxDialog(nullptr, wxID_ANY, "Form"), field(new Field(this, format))
    {
        field->OnChange([this] { log += "change "; });
        field->OnCommit([this] { log += "commit "; });
        Ui::LayOut(this, Ui::Row({"Value", field}));
        Show();
        Pump();
    }

    void ApplyToHandler() override { log += "apply "; }
    void UpdateFromHandler() override { log += "refresh "; }
    std::string Text() { return TextOf(*this, "Value"); }
    std::string TakeLog() { return std::exchange(log, {}); }

    Field* field;
    std::string log;
};

class NumberFieldTest : public testing::Test
{
protected:
    ScriptedPrompts m_prompts;
};

TEST_F(NumberFieldTest, ReportsEachEditOnceAndNothingThatCodeSets)
{
    Form<CFloatEdit> form({.value = 2});
    form.field->SetValue(3, 0.5f);
    EXPECT_EQ(form.Text(), "0.500");
    form.field->SetValue(1234567.f);
    EXPECT_EQ(form.Text(), "1.23457e+06");
    EXPECT_EQ(form.TakeLog(), "");

    for (const char* text : {"7", "7.", "-", "", "1e99"})
        Type(form, "Value", text);
    EXPECT_EQ(form.field->GetValue(), 7);
    form.field->Commit();
    form.field->Commit();
    EXPECT_EQ(form.TakeLog(), "change commit ");

    form.field->OnChange([&] { form.field->SetValue(2, form.field->GetValue()); });
    Type(form, "Value", "1.5");
    EXPECT_EQ(form.Text(), "1.5") << "writing back what was typed must not disturb the typing";
}

TEST_F(NumberFieldTest, EnterAppliesAndEscapeRefreshesItsForm)
{
    Form<CNumberEdit> form({});
    form.InitializeForm();
    form.field->SetForm(&form);
    form.TakeLog();
    Enter(form, "Value", "12");
    PressKey(*form.field->Edit(), WXK_ESCAPE);
    EXPECT_EQ(form.TakeLog(), "change commit apply refresh refresh ");
    EXPECT_TRUE(form.IsShown());
}

TEST_F(NumberFieldTest, TakesOnlyTheKeysThatCanStillMakeANumber)
{
    // Types key by key into a text whose selection runs from `from` to `to`, as a user does: a key that the field
    // takes replaces the selection with its character, one that it refuses beeps and leaves the text alone.
    const auto typed = [&](NumberField* field, const std::string& keys, const char* text = "", long from = 0,
                           long to = 0) {
        field->Edit()->ChangeValue(text);
        field->Edit()->SetSelection(from, to);
        for (const char key : keys)
        {
            const int beeps = m_prompts.Beeps();
            PressKey(*field->Edit(), key);
            if (m_prompts.Beeps() == beeps)
                field->Edit()->WriteText(wxString(key));
        }
        return std::string(field->Edit()->GetValue().utf8_str());
    };
    Form<CFloatEdit> any({});
    Form<CFloatEdit> positive({.minimum = 0, .maximum = 10, .clamp = true});
    Form<CFloatEdit> negative({.minimum = -5, .maximum = 10, .clamp = true});
    Form<CNumberEdit> count({});
    Form<CNumberEdit> offset({.minimum = -10});
    const struct
    {
        NumberField* field;
        const char* keys;
        const char* text;
    } cases[] = {{any.field, "-1e-5", "-1e-5"},   {any.field, "1.5e-3", "1.5e-3"},   {any.field, "--1-2", "-12"},
                 {any.field, "1e--5e", "1e-5"},   {any.field, "1.2.3", "1.23"},      {any.field, "1e2.5", "1e25"},
                 {any.field, "1E-2+,x", "12"},    {positive.field, "-1e-5", "1e-5"}, {negative.field, "-2.5", "-2.5"},
                 {count.field, "-1.2e-3", "123"}, {offset.field, "-1-2e", "-12"}};
    for (const auto& c : cases)
        EXPECT_EQ(typed(c.field, c.keys), c.text) << c.keys;

    // Where the caret stands decides, and a selection counts as gone.
    EXPECT_EQ(typed(any.field, "-", "1e5", 2, 2), "1e-5");
    EXPECT_EQ(typed(any.field, "-", "1e5", 1, 1), "1e5");
    EXPECT_EQ(typed(any.field, "-", "-2", 0, 0), "-2");
    EXPECT_EQ(typed(any.field, "-", "-2", 0, 1), "-2");
    EXPECT_EQ(typed(any.field, ".", "1.5", 0, 3), ".");
    EXPECT_EQ(typed(any.field, "e", "1.5", 1, 1), "1.5");
    EXPECT_EQ(typed(offset.field, "-", "12", 0, 0), "-12");
}

TEST_F(NumberFieldTest, SpinStepsFromTheTextAndStaysInsideItsLimits)
{
    const struct
    {
        int decimals, step;
        const char* from;
        int clicks;
        const char* to;
    } cases[] = {{2, 1, "0.5", 1, "0.51"},    {2, 10, "0.5", 5, "1.0"},     {2, 1, "0.3", -1, "0.29"},
                 {1, 1, "399.9", 3, "400.0"}, {1, 10, "399.5", 1, "399.5"}, {0, 10, "100", -2, "80"}};
    Form<CFloatEdit> real({.spin = true});
    for (const auto& c : cases)
    {
        real.field->Init({.minimum = -400, .maximum = 400, .decimals = c.decimals, .step = c.step});
        Type(real, "Value", c.from);
        Spin(real, "Value", c.clicks);
        EXPECT_EQ(real.Text(), c.to) << c.from;
    }

    Form<CNumberEdit> whole({.maximum = 70001, .value = 70000, .spin = true});
    Spin(whole, "Value", 3);
    EXPECT_EQ(whole.field->GetValue(), 70001);
    EXPECT_EQ(whole.TakeLog(), "change commit ");
}

// The theme eases a button into its new padding, so that a size measured at once would be that of the theme's.
TEST_F(NumberFieldTest, ASpinMadeInAShownWindowIsAsNarrowAsOneMadeBeforeIt)
{
    const WithAnimations animations;
    Form<CNumberEdit> form({.spin = true});
    auto* later = new CNumberEdit(&form, {.spin = true});
    form.GetSizer()->Add(later);
    form.Fit();
    Pump();
    EXPECT_EQ(later->Spin()->GetSize(), form.field->Spin()->GetSize());
}

TEST_F(NumberFieldTest, ClampsTypedIntegers)
{
    Form<CNumberEdit> form({.minimum = 1, .maximum = 512, .clamp = true});
    for (const auto& [typed, shown] : {std::pair{"51", "51"}, {"5123", "512"}, {"0", "1"}, {"99999999999", "512"}})
    {
        Type(form, "Value", typed);
        EXPECT_EQ(form.Text(), shown);
        EXPECT_EQ(form.TakeLog(), "change ");
    }
    for (const auto& [typed, shown] : {std::pair{"255", "255"}, {"300", "255"}, {"-5", "255"}, {"abc", "abc"}})
    {
        form.field->Edit()->ChangeValue(typed);
        EXPECT_EQ(ClampEditToByte(form.field->Edit()), std::string(typed) != shown);
        EXPECT_EQ(form.Text(), shown);
    }
}

TEST(NumberText, RoundsToOneTwoOrFiveTimesAPowerOfTen)
{
    for (const auto& [value, nice] : {std::pair{1.4f, 1.f},
                                      {1.5f, 2},
                                      {3.2f, 5},
                                      {7.0f, 5},
                                      {7.1f, 10},
                                      {0.03f, 0.02f},
                                      {4e5f, 5e5f},
                                      {0, 1},
                                      {-3, 1}})
        EXPECT_FLOAT_EQ(RoundToNiceValue(value), nice) << value;
}

// The rule of the fields that take a size or a place in pixels: a text is taken whole, or not at all.
TEST(NumberText, AWholeNumberIsTakenOnlyWhenTheWholeTextWritesOneWithinTheLimits)
{
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"12", 12},    {" 12", 12},
        {"12 ", 12},   {"+3", 3},
        {"12.0", 12},  {"1e2", 100},
        {"-0", {}},    {"32767", 32767},
        {"1", 1},      {"-1", std::nullopt},
        {"0", {}},     {"1e9", {}},
        {"32768", {}}, {"99999999999", {}},
        {"12x", {}},   {"12.5", {}},
        {"1e", {}},    {"", {}},
        {" ", {}},     {"-", {}},
        {"+", {}},     {"+-3", {}},
        {"- 3", {}},   {"1,5", {}},
        {"0x10", {}},  {"inf", {}},
        {"nan", {}},   {"1 2", {}},
        {".", {}},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(ParseWholeInteger(text, 1, 32767), value) << '"' << text << '"';
    EXPECT_EQ(ParseWholeInteger("-32768", -32768, 32767), -32768);
    EXPECT_EQ(ParseWholeInteger("-32769", -32768, 32767), std::nullopt);
    EXPECT_EQ(WholeIntegerMessage("image width", 1, 32767), "The image width must be a whole number from 1 to 32767.");
}

// A field that takes its text whole keeps every key: "-1" stays "-1" for its owner to refuse, not "1".
TEST_F(NumberFieldTest, AFieldThatTakesItsTextWholeDropsNoKey)
{
    Form<CNumberEdit> form({.minimum = 1, .maximum = 32767, .value = 5, .wholeText = true});
    TypeThroughDisplay(form, "ctrl+a BackSpace minus 1 e 9 x");
    EXPECT_TRUE(WaitUntil([&] { return form.Text() == "-1e9x"; }, 5000)) << form.Text();
    EXPECT_EQ(form.TakeLog(), "change change "); // for -1 and -1e9, numbers though not within the limits
}

} // namespace

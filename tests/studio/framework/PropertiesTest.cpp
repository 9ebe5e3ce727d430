#include "framework/Script.h"
#include "framework/ScriptGenerator.h"
#include "framework/VeraZizoviException.h"
#include "framework/properties/ObjectHandlerBase.h"
#include "framework/properties/PropertyFormBase.h"

#include <gmock/gmock.h>

namespace Veltrane::TalvekStudio
{
namespace
{

using namespace AbxVeraZizovi;
using testing::HasSubstr;

struct Tool
{
    unsigned GetCount() const { return count; }
    void SetCount(unsigned value) { count = value; }

    unsigned count = 1;
    float width = 1;
    int mode = 0;
    int subpixel = 0;
};

struct Handler : ObjectHandlerBase
{
    Handler() : ObjectHandlerBase("tool")
    {
        Bind("Count", tool, &Tool::GetCount, &Tool::SetCount);
        Bind<float>(
            "PixelDimensions::Width", [this] { return tool.width; }, [this](float width) { tool.width = width; });
        Bind<float>(
            "PixelDimensions::Height", [] { return 3.f; }, [](float) {});
        BindEnum(
            "Mode", {{0, "Coarse", "EMode_Coarse"}, {5, "Fine", "EMode_Fine"}}, [this] { return tool.mode; },
            [this](int mode) { tool.mode = mode; });
        BindBOOL(
            "Accurate", [this] { return tool.subpixel; }, [this](int flag) { tool.subpixel = flag; });
    }

    Tool tool;
};

TEST(ObjectHandlerBase, RecordsWhatTheUserChangedOnceAndInNameOrder)
{
    const Script script;
    Handler handler;
    for (const char* path : {"PixelDimensions::Width", "Mode", "Accurate"})
        handler.MarkPropertyChanged(path);
    handler.SetFloatIfChanged("PixelDimensions::Width", 2.5f);
    handler.SetEnumIfChanged("Mode", "Fine");
    handler.SetIntIfChanged("Accurate", 2);
    handler.SetUInt32IfChanged("Count", 9);
    handler.EmitChangedProperties();
    handler.EmitChangedProperties();

    EXPECT_THAT(script.GetText(ScriptPane::Operations),
                HasSubstr("{\n    tool.SetAccurate(FALSE);\n    tool.SetMode(EMode_Fine);\n"
                          "    tool.SetPixelDimensions(2.50f, 3.00f);\n}"));
    EXPECT_EQ(handler.GetUInt32("Count"), 1u);
    EXPECT_EQ(handler.GetEnum("Mode", false), "Fine");
    EXPECT_TRUE(handler.IsModified());
    EXPECT_THROW(handler.GetFloat("Count"), VeraZizoviException);
}

TEST(ObjectHandlerBase, ForgetsChangesAlsoWhileRecordingIsOff)
{
    const NoRecordingPelk silence;
    Handler handler;
    handler.MarkPropertyChanged("Count");
    handler.EmitChangedProperties();
    EXPECT_FALSE(handler.IsPropertyChanged("Count"));
}

TEST(PropertyFormBase, ActsOnlyOnceInitializedAndOnCompleteNumbers)
{
    struct Form : PropertyFormBase
    {
        void ApplyToHandler() override { log += "apply "; }
        void UpdateFromHandler() override { log += IsUpdating() ? "update " : "unguarded "; }
        std::string log;
    } form;
    form.ApplyForm();
    EXPECT_FALSE(form.CanApplyEdit("1"));

    form.InitializeForm();
    form.ApplyForm();
    EXPECT_EQ(form.log, "update apply update ");
    EXPECT_FALSE(form.IsUpdating());
    EXPECT_TRUE(form.CanApplyEdit("-12.5"));
    for (const char* incomplete : {"", "-", "12."})
        EXPECT_FALSE(form.CanApplyEdit(incomplete)) << incomplete;
}

} // namespace
} // namespace Veltrane::TalvekStudio

#include "core/Core.h"
#include "core/engine/IPPEngine.h"
#include "core/engine/Solvers.h"
#include "support/Images.h"

#include <gmock/gmock.h>

#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <fstream>
#include <numbers>
#include <thread>

using namespace Veltrane::Ambrix;
using namespace Veltrane::Testing;
using testing::FloatNear;
using testing::Pointwise;

TEST(Zarn, VersionHasFourNumbers)
{
    EXPECT_THAT(Zarn::GetVersion(), testing::MatchesRegex("1\\.2\\.[0-9]+\\.[0-9]+"));
}

TEST(Zarn, EachThreadHasItsOwnAngleUnit)
{
    const AngleUnitPelk grades(EAngleUnit_Grades);
    std::thread([] {
        EXPECT_EQ(Zarn::GetAngleUnitName(), "Deg");
        Zarn::SetAngleUnit(EAngleUnit_Revolutions);
        EXPECT_FLOAT_EQ(Zarn::FromRadians(std::numbers::pi_v<float>), 0.5f);
    }).join();

    EXPECT_FLOAT_EQ(Zarn::ToRadians(200), std::numbers::pi_v<float>);
    EXPECT_ERROR(Zarn::SetAngleUnit(static_cast<EAngleUnit>(4)), EError_Parameter1OutOfRange);
    EXPECT_EQ(Zarn::GetAngleUnit(), EAngleUnit_Grades);
}

TEST(Zarn, TimersCountElapsedTime)
{
    TimeoutTimer timer;
    Zarn::StartTiming();
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    EXPECT_GE(Zarn::StopTiming(1000000), 3000);
    EXPECT_ERROR(timer.Check(3000), EError_TimeoutReached);
    EXPECT_EQ(timer.Check(TimeoutTimer::kNoLimit), 0u);
}

TEST(CpuInfo, AnswersAsTheSystemDoes)
{
    std::ifstream cpuinfo("/proc/cpuinfo");
    if (!cpuinfo)
        GTEST_SKIP() << "The system does not describe its processor.";
    std::string line;
    bool listsSSE2 = false;
    while (std::getline(cpuinfo, line))
        listsSSE2 |= line.starts_with("flags") && (line + ' ').find(" sse2 ") != std::string::npos;
    EXPECT_EQ(CpuInfo::HasSSE2(), listsSSE2);
}

TEST(EException, TellsItsMessageOrTheTextOfItsCode)
{
    EXPECT_EQ(EException(EError_ImageSizeMismatch).What(), "Images not of the same size - Adjust image size(s)");
    EXPECT_EQ(EException(static_cast<EError>(30036)).What(), "Internal error 36");
    EXPECT_EQ(EException("No lens").What(), "No lens");
}

// A count that 2 GB cannot hold is refused before anything is allocated, which for eight-byte elements would take
// 16 GB of the machine; the vector keeps what it held.
TEST(Vectors, RefuseACountBeyondTwoGigabytesAndKeepTheirElements)
{
    EBW8Vector bytes;
    EPeakVector peaks;
    EBW32Vector levels;
    levels.AddElement(7);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_ERROR(levels.SetNumElements(std::numeric_limits<int>::max()), EError_Parameter1OutOfRange);
    EXPECT_ERROR(levels.Realloc(std::numeric_limits<int>::max() / 4 + 1, true), EError_Parameter1OutOfRange);
    EXPECT_ERROR(peaks.SetNumElements(std::numeric_limits<int>::max() / int{sizeof(EPeak)} + 1),
                 EError_Parameter1OutOfRange);
    EXPECT_ERROR(bytes.SetNumElements(-1), EError_Parameter1OutOfRange);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
    EXPECT_THAT(ErrorText([&] { levels.SetNumElements(std::numeric_limits<int>::max()); }),
                testing::HasSubstr("SetNumElements takes at most 536870911"));
    ASSERT_EQ(levels.GetNumElements(), 1);
    EXPECT_EQ(levels[0], 7u);

    for (int element = 0; element < 100; ++element)
        peaks.AddElement(EPeak{});
    EXPECT_EQ(peaks.GetNumElements(), 100);
}

// The sanitizers reserve far more address space than a limit on it would leave.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define AMBRIX_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define AMBRIX_SANITIZED 1
#endif
#endif

// A vector that holds as much as 2 GB allows refuses one more element, where it would have moved its elements into a
// larger block. Elements of 2 GiB are refused from the first, whose copy is never read: the element lies in pages of
// zeros that only the address space holds. In a plain build the process may then take little more, so that growing
// past the bound would fail at once instead of taking gigabytes.
TEST(Vectors, NeverGrowPastTwoGigabytes)
{
    struct Huge
    {
        std::array<uint8_t, size_t{1} << 31> bytes;
    };
    void* const zeros = mmap(nullptr, sizeof(Huge), PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(zeros, MAP_FAILED);
    VectorTemplate<Huge> huge;
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &saved), 0);
#ifndef AMBRIX_SANITIZED
    size_t pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    rlimit tight = saved;
    tight.rlim_cur = std::min<rlim_t>(pages * sysconf(_SC_PAGESIZE) + (64 << 20), saved.rlim_cur);
    setrlimit(RLIMIT_AS, &tight);
#endif
    EError error = EError_Ok;
    bool leaked = false;
    try
    {
        error = ErrorOf([&] { huge.AddElement(*static_cast<const Huge*>(zeros)); });
    }
    catch (const std::bad_alloc&)
    {
        leaked = true;
    }
    setrlimit(RLIMIT_AS, &saved);
    munmap(zeros, sizeof(Huge));
    EXPECT_FALSE(leaked);
    EXPECT_EQ(error, EError_NotEnoughMemory);
    EXPECT_EQ(huge.GetNumElements(), 0);
}

// The owner's own listener comes first, then each further one once, in order; one that is forgotten, also by another
// as they are told, hears nothing, and a copy tells nobody.
TEST(DestroyNotifier, TellsEachListenerOnceInOrder)
{
    struct Heard
    {
        std::vector<int>* log;
        int name;
        DestroyNotifier* forgetIn = nullptr;
        Heard* forget = nullptr;
    };
    static constexpr DestroyNotifier::Callback tell = [](void* listener) {
        auto& heard = *static_cast<Heard*>(listener);
        heard.log->push_back(heard.name);
        if (heard.forgetIn)
            heard.forgetIn->RemoveListener(tell, heard.forget);
    };
    std::vector<int> log;
    Heard own{&log, 0}, first{&log, 1}, second{&log, 2}, third{&log, 3}, fourth{&log, 4}, fifth{&log, 5};
    auto notifier = std::make_unique<DestroyNotifier>();
    second.forgetIn = notifier.get();
    second.forget = &fourth;
    notifier->AddListener(tell, &first);
    notifier->SetCallback(tell, &own);
    for (Heard* heard : {&second, &third, &fourth, &fifth})
        notifier->AddListener(tell, heard);
    notifier->RemoveListener(tell, &third);
    {
        const DestroyNotifier copy = *notifier;
    }
    EXPECT_TRUE(log.empty());
    notifier.reset();
    EXPECT_EQ(log, (std::vector<int>{0, 1, 2, 5}));
}

TEST(Rounding, IsDefinedForEveryValue)
{
    EXPECT_EQ(FloorToInt(-0.25), -1);
    EXPECT_EQ(Math::CeilToInt(0.25), 1);
    EXPECT_EQ(RoundToNearest(-2.5), -3);
    EXPECT_EQ(FloorToInt(-1e30), INT32_MIN);
    EXPECT_EQ(Math::CeilToInt(INFINITY), INT32_MAX);
    EXPECT_EQ(RoundToNearest(NAN), INT32_MIN);
}

TEST(Solvers, SolveAKnownSystemAndRefuseASingularOne)
{
    const std::vector<float> solution = {1, -2, 3};

    // Rows (0 2 1), (3 1 0), (1 0 4): the first pivot is not on the diagonal.
    std::vector<float> byColumns = {0, 3, 1, 2, 1, 0, 1, 0, 4}, vector = {-1, 1, 13};
    Math::Solve3x3(byColumns.data(), 3, vector.data());
    EXPECT_THAT(vector, Pointwise(FloatNear(1e-5f), solution));

    std::vector<float> byRows = {0, 2, 1, 3, 1, 0, 1, 0, 4};
    vector = {-1, 1, 13};
    Math::GaussJordanSolveFloat(byRows.data(), 3, vector.data(), 3);
    EXPECT_THAT(vector, Pointwise(FloatNear(1e-5f), solution));
    EXPECT_THAT(byRows,
                Pointwise(FloatNear(1e-5f), {-0.16f, 0.32f, 0.04f, 0.48f, 0.04f, -0.12f, 0.04f, -0.08f, 0.24f}));

    std::vector<double> lowerTriangle = {4, 0, 0, 2, 5, 0, 1, 1, 3}, doubles = {3, -5, 8};
    Math::CholeskySolve(lowerTriangle.data(), 3, doubles.data(), 3);
    EXPECT_THAT(doubles, Pointwise(testing::DoubleNear(1e-12), solution));

    std::vector<float> ones(9, 1);
    std::vector<double> nearlyOnes = {1, 1, 1, 1 + 1e-14};
    EXPECT_ERROR(Math::Solve3x3(ones.data(), 3, vector.data()), EError_SingularSystem);
    EXPECT_ERROR(Math::CholeskySolve(nearlyOnes.data(), 2, doubles.data(), 2), EError_SingularSystem);
    EXPECT_ERROR(Math::GaussJordanSolveFloat(ones.data(), 3, vector.data(), 3), EError_SingularSystem);
}

TEST(IPPEngine, FloatPixelsTruncateAndSaturateOnEveryInstructionSet)
{
    const EImageBW8 source = MakeImage(37, 7, [](int x, int y) { return x * 7 + y / 2; });
    const EImageBW8 expected =
        MakeImage(37, 7, [](int x, int y) { return SaturateToByte((x * 7 + y / 2) * 3 / 2 - 20); });
    ForEachInstructionSet([&] {
        const EImageBW32 floats(37, 7);
        const EImageBW8 result(37, 7);
        IPPEngine::ConvertBW8ToFloat(PixelView(source), PixelView(floats));
        IPPEngine::MultiplyConstantFloat(PixelView(floats), 1.5f);
        IPPEngine::AddConstantFloat(PixelView(floats), -20);
        IPPEngine::ConvertFloatToBW8(PixelView(floats), PixelView(result));
        EXPECT_TRUE(SamePixels(result, expected));
    });
}

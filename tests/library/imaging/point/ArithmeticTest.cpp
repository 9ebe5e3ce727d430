#include "imaging/point/Arithmetic.h"

#include "support/Images.h"

#include <cmath>
#include <cstring>

using namespace Veltrane::Ambrix;
using namespace Veltrane::Testing;
using ZarnImage::Oper;

namespace
{

using Operation = EArithmeticLogicOperation;

/// A formula's answer where the destination keeps its pixel.
constexpr int kKeep = -1000;

struct Formula
{
    Operation operation;
    char group; ///< Copy, Invert, sHift, Logical, Set, Arithmetic or Overlay.
    int (*of)(int a, int b);
};

// clang-format off
#define FORMULA(name, group, result) {EArithmeticLogicOperation_##name, group, []([[maybe_unused]] int a, [[maybe_unused]] int b) -> int { return result; }}
// clang-format on

const Formula kFormulas[] = {
    FORMULA(Copy, 'C', a),
    FORMULA(Invert, 'I', 255 - a),
    FORMULA(Add, 'A', a + b),
    FORMULA(Subtract, 'A', a - b),
    FORMULA(Multiply, 'A', (a * b)),
    FORMULA(Divide, 'A', b ? a / b : 255),
    FORMULA(Modulo, 'A', b ? a % b : 0),
    FORMULA(ShiftLeft, 'H', std::min(std::ldexp(a, b), 255.0)),
    FORMULA(ShiftRight, 'H', std::ldexp(a, -b)),
    FORMULA(ScaledAdd, 'A', (a + b) / 2),
    FORMULA(ScaledSubtract, 'A', (255 + a - b) / 2),
    FORMULA(ScaledMultiply, 'A', (a * b) / 255),
    FORMULA(ScaledDivide, 'A', b ? 255 * a / b : 255),
    FORMULA(BitwiseAnd, 'A', (a & b)),
    FORMULA(BitwiseOr, 'A', a | b),
    FORMULA(BitwiseXor, 'A', a ^ b),
    FORMULA(LogicalAnd, 'L', a > 0 && b > 0 ? 255 : 0),
    FORMULA(LogicalOr, 'L', a > 0 || b > 0 ? 255 : 0),
    FORMULA(LogicalXor, 'L', (a > 0) != (b > 0) ? 255 : 0),
    FORMULA(Min, 'A', a < b ? a : b),
    FORMULA(Max, 'A', a > b ? a : b),
    FORMULA(SetZero, 'S', a == 0 ? b : kKeep),
    FORMULA(SetNonZero, 'S', a != 0 ? b : kKeep),
    FORMULA(Equal, 'A', a == b ? 255 : 0),
    FORMULA(NotEqual, 'A', a != b ? 255 : 0),
    FORMULA(GreaterOrEqual, 'A', a >= b ? 255 : 0),
    FORMULA(LesserOrEqual, 'A', a <= b ? 255 : 0),
    FORMULA(Greater, 'A', a > b ? 255 : 0),
    FORMULA(Lesser, 'A', a < b ? 255 : 0),
    FORMULA(Compare, 'A', std::abs(a - b)),
    FORMULA(Overlay, 'O', b ? b : a),
};

// The first operand changes along a row and the second from row to row, so that every pair of levels occurs.
// The width leaves work for every size of vector and for the scalar loop.
constexpr int kWidth = 256 + 16 + 5, kHeight = 256, kLeft = 3, kTop = 1;

template <class Pixel>
Pixel Sample(int index)
{
    if constexpr (std::is_same_v<Pixel, EC24>)
        return EC24(index, 3 * index, index % 3 == 0 ? 0 : 255 - index);
    else
        return static_cast<uint8_t>(index);
}

/// An unaligned ROI in a random image.
template <class Pixel>
struct Canvas
{
    EImage<Pixel> image = RandomImage<Pixel>(kWidth + 2 * kLeft, kHeight + 2 * kTop);
    EROI<Pixel> roi{&image, kLeft, kTop, kWidth, kHeight};

    Canvas() = default;
    explicit Canvas(bool isFirst)
    {
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                roi.SetPixel(Sample<Pixel>(isFirst ? x : y), x, y);
    }

    EROI<Pixel> Row(int y) { return {&roi, 0, y, kWidth, 1}; }
};

enum class Shape
{
    OneImage,
    TwoImages,
    ConstantFirst,
    ConstantSecond
};

template <class First, class Second, class Result, Shape shape>
class Form
{
public:
    void Check(const std::string& groups)
    {
        for (const Formula& formula : kFormulas)
        {
            SCOPED_TRACE(testing::Message() << "operation " << formula.operation << " in the form with " << groups);
            if (groups.find(formula.group) == std::string::npos)
            {
                EXPECT_ERROR(Run(formula.operation), EError_InvalidOperation);
                EXPECT_TRUE(SamePixels(m_result.image, m_blank.image));
                continue;
            }
            const EImage<Result> expected = Expected(formula);
            ForEachInstructionSet([&] {
                Run(formula.operation);
                EXPECT_TRUE(SamePixels(m_result.image, expected));
            });
        }
    }

private:
    static bool DividesByZero(Operation operation, int y)
    {
        const Second constant = Sample<Second>(y);
        return shape == Shape::ConstantSecond && std::memchr(&constant, 0, sizeof constant) &&
               (operation == EArithmeticLogicOperation_Divide || operation == EArithmeticLogicOperation_Modulo ||
                operation == EArithmeticLogicOperation_ScaledDivide);
    }

    void Run(Operation operation)
    {
        m_result.image = m_blank.image;
        if constexpr (shape == Shape::OneImage)
            return Oper(operation, &m_first.roi, &m_result.roi);
        if constexpr (shape == Shape::TwoImages)
            return Oper(operation, &m_first.roi, &m_second.roi, &m_result.roi);
        for (int y = 0; y < kHeight; ++y)
        {
            EROI<First> source = m_first.Row(y);
            EROI<Result> destination = m_result.Row(y);
            if constexpr (shape == Shape::ConstantFirst)
                Oper(operation, Sample<Second>(y), &source, &destination);
            if constexpr (shape == Shape::ConstantSecond)
            {
                const auto call = [&] { Oper(operation, &source, Sample<Second>(y), &destination); };
                if (DividesByZero(operation, y))
                    EXPECT_EQ(ErrorOf(call), EError_NullConstant);
                else
                    call();
            }
        }
    }

    EImage<Result> Expected(const Formula& formula)
    {
        EImage<Result> expected = m_blank.image;
        for (int y = 0; y < kHeight; ++y)
        {
            if (DividesByZero(formula.operation, y))
                continue;
            const uint8_t *first = m_first.roi.PixelAt(0, y), *second = m_second.roi.PixelAt(0, y);
            uint8_t* pixel = expected.PixelAt(kLeft, kTop + y);
            for (int x = 0; x < kWidth; ++x, first += sizeof(First), second += sizeof(Second), pixel += sizeof(Result))
                Apply(formula, first, second, pixel);
        }
        return expected;
    }

    static void Apply(const Formula& formula, const uint8_t* first, const uint8_t* second, uint8_t* pixel)
    {
        if (formula.group == 'O')
        {
            const bool alone = shape == Shape::OneImage;
            const uint8_t *top = alone ? first : second, *bottom = alone ? pixel : first;
            const size_t topSize = alone ? sizeof(First) : sizeof(Second),
                         bottomSize = alone ? sizeof(Result) : sizeof(First);
            const bool covers = top[0] || top[1 % topSize] || top[2 % topSize];
            for (size_t i = 0; i < sizeof(Result); ++i)
                pixel[i] = covers ? top[i % topSize] : bottom[i % bottomSize];
            return;
        }
        for (size_t i = 0; i < sizeof(Result); ++i)
        {
            const int a = first[i % sizeof(First)], b = second[i % sizeof(Second)];
            const int value = shape == Shape::ConstantFirst ? formula.of(b, a) : formula.of(a, b);
            pixel[i] = value == kKeep ? pixel[i] : value < 0 ? 0 : value > 255 ? 255 : value;
        }
    }

    Canvas<First> m_first{true};
    Canvas<Second> m_second{false};
    Canvas<Result> m_blank;
    Canvas<Result> m_result;
};

} // namespace

TEST(Oper, FollowsItsFormulasOnOneImage)
{
    Form<EBW8, EBW8, EBW8, Shape::OneImage>().Check("CIO");
    Form<EBW8, EBW8, EC24, Shape::OneImage>().Check("CIO");
    Form<EC24, EBW8, EC24, Shape::OneImage>().Check("CIO");
}

TEST(Oper, FollowsItsFormulasWithAConstant)
{
    Form<EBW8, EBW8, EBW8, Shape::ConstantFirst>().Check("A");
    Form<EC24, EC24, EC24, Shape::ConstantFirst>().Check("A");
    Form<EBW8, EBW8, EBW8, Shape::ConstantSecond>().Check("AHS");
    Form<EC24, EC24, EC24, Shape::ConstantSecond>().Check("AH");
}

TEST(Oper, FollowsItsFormulasOnTwoImages)
{
    Form<EBW8, EBW8, EBW8, Shape::TwoImages>().Check("ALS");
    Form<EBW8, EC24, EC24, Shape::TwoImages>().Check("ALSO");
    Form<EC24, EBW8, EC24, Shape::TwoImages>().Check("ALO");
    Form<EC24, EC24, EC24, Shape::TwoImages>().Check("ALO");
    Form<EBW8, EBW8, EC24, Shape::TwoImages>().Check("O");
}

TEST(Oper, FillsARoiAndNothingAroundIt)
{
    const auto check = []<class Pixel>(Pixel constant) {
        EImage<Pixel> image(9, 4);
        EROI<Pixel> roi(&image, 1, 1, 7, 2);
        EXPECT_ERROR(Oper(EArithmeticLogicOperation_Add, constant, &roi), EError_InvalidOperation);
        Oper(EArithmeticLogicOperation_Copy, constant, &roi);
        const auto expected = [&](int x, int y) { return x % 8 && y % 3 ? constant : Pixel(); };
        EXPECT_TRUE(SamePixels(image, MakeImage<Pixel>(9, 4, expected)));
    };
    check(EBW8(200));
    check(EBW16(0x1234));
    check(EC24(1, 2, 3));
}

TEST(Oper, TakesAPlainZeroForAConstant)
{
    EImageBW8 image(3, 2);
    Oper(EArithmeticLogicOperation_Copy, 9, &image);
    Oper(EArithmeticLogicOperation_Subtract, &image, 0, &image);
    Oper(EArithmeticLogicOperation_Compare, 0, &image, &image);
    EXPECT_EQ(image.GetPixel(2, 1), EBW8(9));
    Oper(EArithmeticLogicOperation_Copy, 0, &image);
    EXPECT_EQ(image.GetPixel(2, 1), EBW8(0));
    EXPECT_ERROR(Oper(EArithmeticLogicOperation_Add, &image, 256, &image), EError_Parameter3OutOfRange);
}

TEST(Oper, WorksInPlaceAndOnOverlappingRois)
{
    for (const auto& [x, y] : {std::pair{2, 2}, {0, 2}, {4, 2}, {3, 0}, {1, 4}})
    {
        EImageBW8 image = RandomImage(104, 12), expected(100, 8);
        EROIBW8 first(&image, 2, 2, 100, 8), second(&image, 3, 3, 100, 8), destination(&image, x, y, 100, 8);
        Oper(EArithmeticLogicOperation_Compare, &first, &second, &expected);
        Oper(EArithmeticLogicOperation_Compare, &first, &second, &destination);
        EXPECT_TRUE(SamePixels(destination, expected)) << x << ", " << y;
    }
}

TEST(Oper, GivesTheSameOnWholeImagesAsOnRois)
{
    // Rows of 64 grey or 32 colour pixels follow one another without a gap, and are done in one call; the same pixels
    // as ROIs of wider images are done row by row.
    const auto asRoi = []<class Pixel>(const EImage<Pixel>& image, EImage<Pixel>& wider) {
        wider.SetSize(image.GetWidth() + 40, image.GetHeight());
        EROI<Pixel> roi(&wider, 0, 0, image.GetWidth(), image.GetHeight());
        ZarnImage::Copy(&image, &roi);
        return roi;
    };
    const EImageBW8 grey = RandomImage(64, 5, 1), otherGrey = RandomImage(64, 5, 2), narrowGrey = RandomImage(32, 5, 3);
    const EImageC24 color = RandomImage<EC24>(32, 5, 4);
    EImageBW8 wideGrey, wideOtherGrey, wideResult, narrowWide;
    EImageC24 wideColor, wideColorResult;
    for (const auto operation : {EArithmeticLogicOperation_Add, EArithmeticLogicOperation_Compare,
                                 EArithmeticLogicOperation_ScaledSubtract, EArithmeticLogicOperation_LogicalXor})
    {
        SCOPED_TRACE(operation);
        EImageBW8 whole = grey, inPlace = grey;
        const EROIBW8 first = asRoi(grey, wideGrey), second = asRoi(otherGrey, wideOtherGrey);
        EROIBW8 rowByRow = asRoi(grey, wideResult);
        Oper(operation, &grey, &otherGrey, &whole);
        Oper(operation, &inPlace, &otherGrey, &inPlace);
        Oper(operation, &first, &second, &rowByRow);
        EXPECT_TRUE(SamePixels(whole, rowByRow));
        EXPECT_TRUE(SamePixels(inPlace, rowByRow));

        // A grey operand of a colour destination is widened row by row.
        EImageC24 colorWhole = color;
        EROIC24 colorRowByRow = asRoi(color, wideColorResult);
        const EROIBW8 narrow = asRoi(narrowGrey, narrowWide);
        Oper(operation, &color, &narrowGrey, &colorWhole);
        Oper(operation, &color, &narrow, &colorRowByRow);
        EXPECT_TRUE(SamePixels(colorWhole, colorRowByRow));
    }
}

TEST(Oper, RefusesBadRoisBeforeWriting)
{
    EImageBW8 source = RandomImage(8, 8), destination(8, 8), empty, other(8, 9);
    EROIBW8 loose, outside(&other, 1, 0, 8, 8);
    const std::pair<EROIBW8*, EError> cases[] = {{nullptr, EError_NullPointer},
                                                 {&empty, EError_NoImageMemory},
                                                 {&loose, EError_NoImageMemory},
                                                 {&outside, EError_RoiOutsideImage},
                                                 {&other, EError_ImageSizeMismatch}};
    for (const auto& bad : cases)
    {
        EXPECT_ERROR(Oper(EArithmeticLogicOperation_Add, &source, bad.first, &destination), bad.second);
        EXPECT_ERROR(Oper(EArithmeticLogicOperation_Add, &source, 1, bad.first), bad.second);
        EXPECT_ERROR(ZarnImage::Copy(bad.first, &destination), bad.second);
    }
    for (int code : {-1, 29, 32, 35})
        EXPECT_ERROR(Oper(static_cast<Operation>(code), &source, &source, &destination), EError_InvalidOperation);
    EXPECT_ERROR(ZarnImage::OperCopyBW8(&destination, &other), EError_ImageProcessingFailed);
    EXPECT_ERROR(ZarnImage::InvertBW8(&empty, &source), EError_Ok);
    EXPECT_TRUE(SamePixels(destination, EImageBW8(8, 8)));
}

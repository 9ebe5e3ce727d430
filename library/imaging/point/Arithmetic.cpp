#include "imaging/point/Arithmetic.h"

#include "core/engine/IPPEngine.h"
#include "imaging/color/Conversions.h"
#include "imaging/color/engine/ColorRows.h"
#include "imaging/point/engine/PointOperands.h"
#include "imaging/point/engine/PointRows.h"

#include <cstring>
#include <optional>

namespace Veltrane::Ambrix
{
namespace
{

using Operation = EArithmeticLogicOperation;

/// The families of operations on two operands, of which each form of Oper has some.
enum Family : unsigned
{
    kNoFamily = 0,
    kArithmetic = 1,
    kShift = 2,
    kLogical = 4,
    kSet = 8,
    kOverlay = 16
};

Family FamilyOf(Operation operation)
{
    switch (operation)
    {
    case EArithmeticLogicOperation_ShiftLeft:
    case EArithmeticLogicOperation_ShiftRight: return kShift;
    case EArithmeticLogicOperation_LogicalAnd:
    case EArithmeticLogicOperation_LogicalOr:
    case EArithmeticLogicOperation_LogicalXor: return kLogical;
    case EArithmeticLogicOperation_SetZero:
    case EArithmeticLogicOperation_SetNonZero: return kSet;
    case EArithmeticLogicOperation_Overlay: return kOverlay;
    case EArithmeticLogicOperation_Compare: return kArithmetic;
    default:
        const bool known = operation >= EArithmeticLogicOperation_Add && operation <= EArithmeticLogicOperation_Lesser;
        return known ? kArithmetic : kNoFamily;
    }
}

bool Divides(Operation operation)
{
    return operation == EArithmeticLogicOperation_Divide || operation == EArithmeticLogicOperation_Modulo ||
           operation == EArithmeticLogicOperation_ScaledDivide;
}

EBW8 CheckedLevel(int constant, EError error)
{
    CheckRange(constant, 0, 255, error);
    return static_cast<uint8_t>(constant);
}

/// An image or a constant, seen as rows of the destination's pixel type.
class Operand
{
public:
    Operand(const EBaseROI* image, const EBaseROI* destination)
    {
        CheckOperands({image, destination});
        m_image.emplace(*image, *destination);
        if (image->GetType() != destination->GetType())
            m_row = WorkRow(destination->GetWidth(), destination->GetBitsPerPixel());
    }

    template <class Pixel>
    Operand(Pixel constant, const EROI<Pixel>* destination)
        : m_row(WorkRow::Filled(CheckedView(destination).width, constant))
    {
    }

    /// Valid until the next call.
    const uint8_t* Row(int y) const
    {
        if (!m_row.Bytes())
            return m_image->Row(y);
        if (m_image)
            IPPEngine::GreyToColorRow(m_image->Row(y), m_row.Bytes(), m_row.View().width);
        return m_row.Bytes();
    }

private:
    std::optional<PointSource> m_image;
    WorkRow m_row;
};

template <class First, class Second, class Pixel>
void Combine(Operation operation, unsigned families, First first, Second second, EROI<Pixel>* destination)
{
    const Operand a(first, destination), b(second, destination);
    Check(FamilyOf(operation) & families, EError_InvalidOperation);

    const PixelView output(*destination);
    const bool wholePixels = operation == EArithmeticLogicOperation_Overlay && Pixel::kType == EImageType_C24;

    // Where all three lie in memory without gaps between their rows, as whole images do, one call does every row.
    const int rows = output.RowCount(), length = output.RowBytes();
    const auto spanned = [&](const uint8_t* first, const uint8_t* last) {
        return last - first == static_cast<ptrdiff_t>(rows - 1) * length;
    };
    if (!wholePixels && rows > 1 && int64_t{rows} * length <= INT32_MAX &&
        spanned(output.Row(0), output.Row(rows - 1)) && spanned(a.Row(0), a.Row(rows - 1)) &&
        spanned(b.Row(0), b.Row(rows - 1)))
        return IPPEngine::CombineRow(operation, a.Row(0), b.Row(0), output.Row(0), rows * length);

    for (int y = 0; y < output.RowCount(); ++y)
    {
        if (wholePixels)
            IPPEngine::OverlayColorRow(a.Row(y), b.Row(y), output.Row(y), output.width);
        else
            IPPEngine::CombineRow(operation, a.Row(y), b.Row(y), output.Row(y), output.RowBytes());
    }
}

template <class Source, class Pixel>
void OperOnOneSource(Operation operation, const EROI<Source>* source, EROI<Pixel>* destination, Pixel white)
{
    if (operation == EArithmeticLogicOperation_Invert)
        Combine(EArithmeticLogicOperation_Subtract, kArithmetic, white, source, destination);
    else if (operation != EArithmeticLogicOperation_Copy)
        Combine(operation, kOverlay, destination, source, destination);
    else if constexpr (std::is_same_v<Source, Pixel>)
        ZarnImage::Copy(source, destination);
    else
        ZarnImage::Convert(source, destination);
}

template <class Pixel>
void OperOnConstant(Operation operation, Pixel constant, EROI<Pixel>* destination)
{
    CheckedView(destination);
    Check(operation == EArithmeticLogicOperation_Copy, EError_InvalidOperation);
    ZarnImage::Fill(destination, constant);
}

void CopyPixels(const EBaseROI* source, const EBaseROI* destination)
{
    CheckOperands({source, destination});
    IPPEngine::CopyBlock(PixelView(*source), PixelView(*destination));
}

template <class Pixel>
void FillRows(const PixelView& output, Pixel constant)
{
    const WorkRow row = WorkRow::Filled(output.width, constant);
    for (int y = 0; y < output.RowCount(); ++y)
        std::memcpy(output.Row(y), row.Bytes(), output.RowBytes());
}

constexpr EBW8 kWhiteLevel(255);
constexpr EC24 kWhite(255, 255, 255);

} // namespace

namespace ZarnImage
{

void Oper(Operation operation, EBW8 constant, EROIBW8* destination)
{
    OperOnConstant(operation, constant, destination);
}

void Oper(Operation operation, int constant, EROIBW8* destination)
{
    Oper(operation, CheckedLevel(constant, EError_Parameter2OutOfRange), destination);
}

void Oper(Operation operation, EBW16 constant, EROIBW16* destination)
{
    OperOnConstant(operation, constant, destination);
}

void Oper(Operation operation, EC24 constant, EROIC24* destination)
{
    OperOnConstant(operation, constant, destination);
}

void Oper(Operation operation, const EROIBW8* source, EROIBW8* destination)
{
    OperOnOneSource(operation, source, destination, kWhiteLevel);
}

void Oper(Operation operation, const EROIBW8* source, EROIC24* destination)
{
    OperOnOneSource(operation, source, destination, kWhite);
}

void Oper(Operation operation, const EROIC24* source, EROIC24* destination)
{
    OperOnOneSource(operation, source, destination, kWhite);
}

void Oper(Operation operation, EBW8 constant, const EROIBW8* source, EROIBW8* destination)
{
    Combine(operation, kArithmetic, constant, source, destination);
}

void Oper(Operation operation, int constant, const EROIBW8* source, EROIBW8* destination)
{
    Oper(operation, CheckedLevel(constant, EError_Parameter2OutOfRange), source, destination);
}

void Oper(Operation operation, EC24 constant, const EROIC24* source, EROIC24* destination)
{
    Combine(operation, kArithmetic, constant, source, destination);
}

void Oper(Operation operation, const EROIBW8* source, EBW8 constant, EROIBW8* destination)
{
    Check(!Divides(operation) || constant.Value != 0, EError_NullConstant);
    Combine(operation, kArithmetic | kShift | kSet, source, constant, destination);
}

void Oper(Operation operation, const EROIBW8* source, int constant, EROIBW8* destination)
{
    Oper(operation, source, CheckedLevel(constant, EError_Parameter3OutOfRange), destination);
}

void Oper(Operation operation, const EROIC24* source, EC24 constant, EROIC24* destination)
{
    Check(!Divides(operation) || (constant.C0 != 0 && constant.C1 != 0 && constant.C2 != 0), EError_NullConstant);
    Combine(operation, kArithmetic | kShift, source, constant, destination);
}

void Oper(Operation operation, const EROIBW8* source0, const EROIBW8* source1, EROIBW8* destination)
{
    Combine(operation, kArithmetic | kLogical | kSet, source0, source1, destination);
}

void Oper(Operation operation, const EROIBW8* source0, const EROIC24* source1, EROIC24* destination)
{
    Combine(operation, kArithmetic | kLogical | kSet | kOverlay, source0, source1, destination);
}

void Oper(Operation operation, const EROIC24* source0, const EROIBW8* source1, EROIC24* destination)
{
    Combine(operation, kArithmetic | kLogical | kOverlay, source0, source1, destination);
}

void Oper(Operation operation, const EROIC24* source0, const EROIC24* source1, EROIC24* destination)
{
    Combine(operation, kArithmetic | kLogical | kOverlay, source0, source1, destination);
}

void Oper(Operation operation, const EROIBW8* source0, const EROIBW8* source1, EROIC24* destination)
{
    Combine(operation, kOverlay, source0, source1, destination);
}

void Copy(const EROIBW8* source, EROIBW8* destination)
{
    CopyPixels(source, destination);
}

void Copy(const EROIC24* source, EROIC24* destination)
{
    CopyPixels(source, destination);
}

void Fill(EROIBW8* destination, EBW8 constant)
{
    IPPEngine::SetBlock(constant.Value, CheckedView(destination));
}

void Fill(EROIBW16* destination, EBW16 constant)
{
    FillRows(CheckedView(destination), constant);
}

void Fill(EROIC24* destination, EC24 constant)
{
    FillRows(CheckedView(destination), constant);
}

void OperCopyBW8(EROIBW8* destination, const EROIBW8* source)
{
    if (HasPixelsToWrite(destination, source))
        Copy(source, destination);
}

void OperCopyC24(EROIC24* destination, const EROIC24* source)
{
    if (HasPixelsToWrite(destination, source))
        Copy(source, destination);
}

void InvertBW8(EROIBW8* destination, const EROIBW8* source)
{
    if (HasPixelsToWrite(destination, source))
        Oper(EArithmeticLogicOperation_Invert, source, destination);
}

} // namespace ZarnImage
} // namespace Veltrane::Ambrix

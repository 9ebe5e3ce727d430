#include "core/Rounding.h"
#include "imaging/point/engine/PointRows.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "imaging/point/engine/CombineRow.cpp"
#include "core/engine/Simd.h"
#include "imaging/point/engine/VectorLoop.h"

HWY_BEFORE_NAMESPACE();
namespace Veltrane::Ambrix::HWY_NAMESPACE
{
namespace
{

using Operation = EArithmeticLogicOperation;

/// A longer shift changes nothing more.
constexpr int kLongestShift = 8;

/// The result before saturation.
template <Operation operation>
HWY_INLINE int CombineLevels(int a, int b, int previous)
{
    switch (operation)
    {
    case EArithmeticLogicOperation_Add: return a + b;
    case EArithmeticLogicOperation_Subtract: return a - b;
    case EArithmeticLogicOperation_Multiply: return a * b;
    case EArithmeticLogicOperation_Divide: return b ? a / b : 255;
    case EArithmeticLogicOperation_Modulo: return b ? a % b : 0;
    case EArithmeticLogicOperation_ShiftLeft: return a << std::min(b, kLongestShift);
    case EArithmeticLogicOperation_ShiftRight: return a >> std::min(b, kLongestShift);
    case EArithmeticLogicOperation_ScaledAdd: return (a + b) / 2;
    case EArithmeticLogicOperation_ScaledSubtract: return (255 + a - b) / 2;
    case EArithmeticLogicOperation_ScaledMultiply: return a * b / 255;
    case EArithmeticLogicOperation_ScaledDivide: return b ? 255 * a / b : 255;
    case EArithmeticLogicOperation_BitwiseAnd: return a & b;
    case EArithmeticLogicOperation_BitwiseOr: return a | b;
    case EArithmeticLogicOperation_BitwiseXor: return a ^ b;
    case EArithmeticLogicOperation_LogicalAnd: return 255 * (a && b);
    case EArithmeticLogicOperation_LogicalOr: return 255 * (a || b);
    case EArithmeticLogicOperation_LogicalXor: return 255 * (!a != !b);
    case EArithmeticLogicOperation_Min: return std::min(a, b);
    case EArithmeticLogicOperation_Max: return std::max(a, b);
    case EArithmeticLogicOperation_SetZero: return a ? previous : b;
    case EArithmeticLogicOperation_SetNonZero: return a ? b : previous;
    case EArithmeticLogicOperation_Equal: return 255 * (a == b);
    case EArithmeticLogicOperation_NotEqual: return 255 * (a != b);
    case EArithmeticLogicOperation_GreaterOrEqual: return 255 * (a >= b);
    case EArithmeticLogicOperation_LesserOrEqual: return 255 * (a <= b);
    case EArithmeticLogicOperation_Greater: return 255 * (a > b);
    case EArithmeticLogicOperation_Lesser: return 255 * (a < b);
    case EArithmeticLogicOperation_Compare: return std::abs(a - b);
    case EArithmeticLogicOperation_Overlay: return b ? b : a;
    default: return previous;
    }
}

/// The operations that never leave the range of a byte.
template <Operation operation, class Tag, class Vector>
HWY_INLINE Vector CombineBytes(Tag tag, Vector a, Vector b, Vector previous)
{
    const Vector zero = hn::Zero(tag), white = hn::Set(tag, 255);
    switch (operation)
    {
    case EArithmeticLogicOperation_Add: return hn::SaturatedAdd(a, b);
    case EArithmeticLogicOperation_Subtract: return hn::SaturatedSub(a, b);
    // The average of two vectors rounds up, so that of their complements rounds down.
    case EArithmeticLogicOperation_ScaledAdd: return hn::Not(hn::AverageRound(hn::Not(a), hn::Not(b)));
    case EArithmeticLogicOperation_ScaledSubtract: return hn::Not(hn::AverageRound(hn::Not(a), b));
    case EArithmeticLogicOperation_BitwiseAnd: return hn::And(a, b);
    case EArithmeticLogicOperation_BitwiseOr: return hn::Or(a, b);
    case EArithmeticLogicOperation_BitwiseXor: return hn::Xor(a, b);
    case EArithmeticLogicOperation_LogicalAnd: return hn::IfThenZeroElse(hn::Min(a, b) == zero, white);
    case EArithmeticLogicOperation_LogicalOr: return hn::IfThenZeroElse(hn::Or(a, b) == zero, white);
    case EArithmeticLogicOperation_LogicalXor: return hn::VecFromMask(tag, hn::Xor(a == zero, b == zero));
    case EArithmeticLogicOperation_Min: return hn::Min(a, b);
    case EArithmeticLogicOperation_Max: return hn::Max(a, b);
    case EArithmeticLogicOperation_SetZero: return hn::IfThenElse(a == zero, b, previous);
    case EArithmeticLogicOperation_SetNonZero: return hn::IfThenElse(a == zero, previous, b);
    case EArithmeticLogicOperation_Equal: return hn::VecFromMask(tag, a == b);
    case EArithmeticLogicOperation_NotEqual: return hn::IfThenZeroElse(a == b, white);
    case EArithmeticLogicOperation_GreaterOrEqual: return hn::IfThenZeroElse(a < b, white);
    case EArithmeticLogicOperation_LesserOrEqual: return hn::IfThenZeroElse(a > b, white);
    case EArithmeticLogicOperation_Greater: return hn::VecFromMask(tag, a > b);
    case EArithmeticLogicOperation_Lesser: return hn::VecFromMask(tag, a < b);
    case EArithmeticLogicOperation_Compare: return hn::Or(hn::SaturatedSub(a, b), hn::SaturatedSub(b, a));
    case EArithmeticLogicOperation_Overlay: return hn::IfThenElse(b == zero, a, b);
    default: return previous;
    }
}

constexpr bool NeedsWideLanes(Operation operation)
{
    return (operation >= EArithmeticLogicOperation_Multiply && operation <= EArithmeticLogicOperation_ShiftRight) ||
           operation == EArithmeticLogicOperation_ScaledMultiply || operation == EArithmeticLogicOperation_ScaledDivide;
}

template <Operation operation, class Tag, class Vector>
HWY_INLINE Vector CombineWideLanes(Tag tag, Vector a, Vector b)
{
    const Vector white = hn::Set(tag, 255), shift = hn::Min(b, hn::Set(tag, kLongestShift));
    switch (operation)
    {
    case EArithmeticLogicOperation_Multiply: return hn::Min(a * b, white);
    case EArithmeticLogicOperation_Divide: return Quotient(tag, a, b, white);
    case EArithmeticLogicOperation_Modulo:
        return hn::IfThenZeroElse(b == hn::Zero(tag), a - Quotient(tag, a, b, a) * b);
    case EArithmeticLogicOperation_ShiftLeft: return hn::Min(a << shift, white);
    case EArithmeticLogicOperation_ShiftRight: return a >> shift;
    case EArithmeticLogicOperation_ScaledMultiply: return Quotient(tag, a * b, white, white);
    default: return hn::Min(Quotient(tag, white * a, b, white), white);
    }
}

template <Operation operation>
void CombineWith(const uint8_t* first, const uint8_t* second, uint8_t* destination, int count)
{
    int x = 0;
    if constexpr (NeedsWideLanes(operation))
    {
        x = ForEachVector<int32_t>(count, [=](auto tag, int i) HWY_ATTR {
            const auto a = LoadLevels(tag, first + i), b = LoadLevels(tag, second + i);
            StoreLevels(CombineWideLanes<operation>(tag, a, b), tag, destination + i);
        });
    }
    else
    {
        x = ForEachVector(count, [=](auto tag, int i) HWY_ATTR {
            const auto a = hn::LoadU(tag, first + i), b = hn::LoadU(tag, second + i);
            hn::StoreU(CombineBytes<operation>(tag, a, b, hn::LoadU(tag, destination + i)), tag, destination + i);
        });
    }
    for (; x < count; ++x)
        destination[x] = SaturateToByte(CombineLevels<operation>(first[x], second[x], destination[x]));
}

template <int... codes>
constexpr auto MakeKernels(std::integer_sequence<int, codes...>)
{
    return std::array{&CombineWith<static_cast<Operation>(codes)>...};
}

void CombineAny(Operation operation, const uint8_t* first, const uint8_t* second, uint8_t* destination, int count)
{
    static constexpr auto kKernels =
        MakeKernels(std::make_integer_sequence<int, EArithmeticLogicOperation_Overlay + 1>());
    kKernels[operation](first, second, destination, count);
}

} // namespace
} // namespace Veltrane::Ambrix::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace Veltrane::Ambrix
{

HWY_EXPORT(CombineAny);

void IPPEngine::CombineRow(EArithmeticLogicOperation operation, const uint8_t* first, const uint8_t* second,
                           uint8_t* destination, int count)
{
    AMBRIX_DISPATCH(CombineAny)(operation, first, second, destination, count);
}

} // namespace Veltrane::Ambrix
#endif

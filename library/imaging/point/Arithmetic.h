#pragma once

#include "core/EImage.h"

namespace Veltrane::Ambrix
{

/// What ZarnImage::Oper makes of its operands a and b. It works on each component, truncates quotients and saturates
/// to 0..255. Zero is false, and a true result is 255.
enum EArithmeticLogicOperation : int
{
    EArithmeticLogicOperation_Copy = 0,            ///< a
    EArithmeticLogicOperation_Invert = 1,          ///< 255 - a
    EArithmeticLogicOperation_Add = 2,             ///< a + b
    EArithmeticLogicOperation_Subtract = 3,        ///< a - b
    EArithmeticLogicOperation_Multiply = 4,        ///< a b
    EArithmeticLogicOperation_Divide = 5,          ///< a / b, or 255 where b is 0
    EArithmeticLogicOperation_Modulo = 6,          ///< a mod b, or 0 where b is 0
    EArithmeticLogicOperation_ShiftLeft = 7,       ///< a 2^b
    EArithmeticLogicOperation_ShiftRight = 8,      ///< a / 2^b
    EArithmeticLogicOperation_ScaledAdd = 9,       ///< (a + b) / 2
    EArithmeticLogicOperation_ScaledSubtract = 10, ///< (255 + a - b) / 2
    EArithmeticLogicOperation_ScaledMultiply = 11, ///< a b / 255
    EArithmeticLogicOperation_ScaledDivide = 12,   ///< 255 a / b, or 255 where b is 0
    EArithmeticLogicOperation_BitwiseAnd = 13,
    EArithmeticLogicOperation_BitwiseOr = 14,
    EArithmeticLogicOperation_BitwiseXor = 15,
    EArithmeticLogicOperation_LogicalAnd = 16,
    EArithmeticLogicOperation_LogicalOr = 17,
    EArithmeticLogicOperation_LogicalXor = 18,
    EArithmeticLogicOperation_Min = 19,
    EArithmeticLogicOperation_Max = 20,
    EArithmeticLogicOperation_SetZero = 21,    ///< b where a is 0; elsewhere the destination is left as it is
    EArithmeticLogicOperation_SetNonZero = 22, ///< b where a is not 0; elsewhere the destination is left as it is
    EArithmeticLogicOperation_Equal = 23,
    EArithmeticLogicOperation_NotEqual = 24,
    EArithmeticLogicOperation_GreaterOrEqual = 25,
    EArithmeticLogicOperation_LesserOrEqual = 26,
    EArithmeticLogicOperation_Greater = 27,
    EArithmeticLogicOperation_Lesser = 28,
    EArithmeticLogicOperation_Compare = 33, ///< |a - b|
    EArithmeticLogicOperation_Overlay = 34  ///< the pixel b where any of its components is not 0, else the pixel a
};

namespace ZarnImage
{

// In every form of Oper a grey operand counts for all three components of a colour destination, and an operation that
// the form lacks throws EError_InvalidOperation. The "arithmetic" operations are Add to Modulo, the scaled and the
// bitwise ones, Min, Max, the six comparisons and Compare. A constant may be given as an int, so that 0 is not taken
// for a null ROI; outside 0..255 it throws the out-of-range error of that parameter.

/// @name A constant: Copy, which fills the destination
/// @{
void Oper(EArithmeticLogicOperation operation, EBW8 constant, EROIBW8* destination);
void Oper(EArithmeticLogicOperation operation, int constant, EROIBW8* destination);
void Oper(EArithmeticLogicOperation operation, EBW16 constant, EROIBW16* destination);
void Oper(EArithmeticLogicOperation operation, EC24 constant, EROIC24* destination);
/// @}

/// @name An image: Copy, Invert, and Overlay, which lays the source over the destination
/// @{
void Oper(EArithmeticLogicOperation operation, const EROIBW8* source, EROIBW8* destination);
void Oper(EArithmeticLogicOperation operation, const EROIBW8* source, EROIC24* destination);
void Oper(EArithmeticLogicOperation operation, const EROIC24* source, EROIC24* destination);
/// @}

/// @name A constant and an image: arithmetic
/// @{
void Oper(EArithmeticLogicOperation operation, EBW8 constant, const EROIBW8* source, EROIBW8* destination);
void Oper(EArithmeticLogicOperation operation, int constant, const EROIBW8* source, EROIBW8* destination);
void Oper(EArithmeticLogicOperation operation, EC24 constant, const EROIC24* source, EROIC24* destination);
/// @}

/// @name An image and a constant: arithmetic and the shifts; in grey also SetZero and SetNonZero
/// A divisor with a component of 0 throws EError_NullConstant.
/// @{
void Oper(EArithmeticLogicOperation operation, const EROIBW8* source, EBW8 constant, EROIBW8* destination);
void Oper(EArithmeticLogicOperation operation, const EROIBW8* source, int constant, EROIBW8* destination);
void Oper(EArithmeticLogicOperation operation, const EROIC24* source, EC24 constant, EROIC24* destination);
/// @}

/// @name Two images
/// Arithmetic and the logical operations; SetZero and SetNonZero if the first source is grey; Overlay into a colour
/// destination. Two grey sources into a colour destination have Overlay alone.
/// @{
void Oper(EArithmeticLogicOperation operation, const EROIBW8* source0, const EROIBW8* source1, EROIBW8* destination);
void Oper(EArithmeticLogicOperation operation, const EROIBW8* source0, const EROIC24* source1, EROIC24* destination);
void Oper(EArithmeticLogicOperation operation, const EROIC24* source0, const EROIBW8* source1, EROIC24* destination);
void Oper(EArithmeticLogicOperation operation, const EROIC24* source0, const EROIC24* source1, EROIC24* destination);
void Oper(EArithmeticLogicOperation operation, const EROIBW8* source0, const EROIBW8* source1, EROIC24* destination);
/// @}

/// Copies the pixels into a destination of the same size; the two may overlap. Throws EError_NullPointer,
/// EError_NoImageMemory or EError_RoiOutsideImage for either, then EError_ImageSizeMismatch, before it writes anything.
void Copy(const EROIBW8* source, EROIBW8* destination);
void Copy(const EROIC24* source, EROIC24* destination);

/// Sets every pixel to the constant. Throws EError_NullPointer, EError_NoImageMemory or EError_RoiOutsideImage.
void Fill(EROIBW8* destination, EBW8 constant);
void Fill(EROIBW16* destination, EBW16 constant);
void Fill(EROIC24* destination, EC24 constant);

/// @name Building blocks, which take the destination first
/// An empty destination is left alone, and a source of another size throws EError_ImageProcessingFailed.
/// @{
void OperCopyBW8(EROIBW8* destination, const EROIBW8* source);
void OperCopyC24(EROIC24* destination, const EROIC24* source);
void InvertBW8(EROIBW8* destination, const EROIBW8* source);
/// @}

} // namespace ZarnImage
} // namespace Veltrane::Ambrix

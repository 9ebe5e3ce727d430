#pragma once

#include "framework/ScriptArgument.h"
#include "imaging/point/Arithmetic.h"

#include <span>
#include <variant>

namespace Veltrane::TalvekStudio
{

/// The operations of a group take the same operands.
enum ArithLogicGroup : unsigned
{
    ArithLogicGroup_Copy = 1,
    ArithLogicGroup_Invert = 2,
    ArithLogicGroup_Shift = 4,
    ArithLogicGroup_Logical = 8,
    ArithLogicGroup_Set = 16,
    ArithLogicGroup_Arithmetic = 32, ///< With the bitwise operations and the comparisons.
    ArithLogicGroup_Overlay = 64
};

/// What the dialog offers for a source. That is more than it accepts in every combination.
struct OperandOffer
{
    bool image = false;
    bool greyConstant = false;
    bool colorConstant = false;

    bool HasConstant() const { return greyConstant || colorConstant; }
};

struct ArithLogicOperation
{
    const char* label;
    const char* literal;
    Ambrix::EArithmeticLogicOperation code;
    ArithLogicGroup group = ArithLogicGroup_Arithmetic;

    /// For source 0 or 1.
    OperandOffer Offer(int source) const;
};

/// In the order of the dialog's list.
std::span<const ArithLogicOperation> ArithLogicOperations();

/// Nothing, a constant or an image.
using ArithLogicOperand = std::variant<std::monostate, Ambrix::EBW8, Ambrix::EC24, Ambrix::EROIBW8*, Ambrix::EROIC24*>;

/// One call of ZarnImage::Oper.
struct ArithLogicCall
{
    const ArithLogicOperation& operation;
    ArithLogicOperand source0;
    ArithLogicOperand source1;
    ArithLogicOperand destination;

    bool IsAccepted() const;

    /// @name For a call that is accepted. An overlay onto source 0 itself takes the form with one source
    /// @{
    void Run() const;
    AbxVeraZizovi::ScriptArguments Arguments() const;
    std::string BasicName() const;
    /// @}
};

} // namespace Veltrane::TalvekStudio

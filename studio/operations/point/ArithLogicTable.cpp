#include "operations/point/ArithLogicTable.h"

#include "core/EException.h"
#include "operations/controls/PixelEdits.h"

#include <algorithm>

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;
using namespace AbxVeraZizovi;

namespace
{

constexpr auto kCopy = ArithLogicGroup_Copy, kInvert = ArithLogicGroup_Invert, kShift = ArithLogicGroup_Shift,
               kLogical = ArithLogicGroup_Logical, kSet = ArithLogicGroup_Set, kArithmetic = ArithLogicGroup_Arithmetic,
               kOverlay = ArithLogicGroup_Overlay;

#define CODE(name) "EArithmeticLogicOperation_" #name, EArithmeticLogicOperation_##name
constexpr ArithLogicOperation kOperations[] = {
    {"Copy", CODE(Copy), kCopy},
    {"Invert", CODE(Invert), kInvert},
    {"Add", CODE(Add)},
    {"Subtract", CODE(Subtract)},
    {"Compare", CODE(Compare)},
    {"Multiply", CODE(Multiply)},
    {"Divide", CODE(Divide)},
    {"Modulo", CODE(Modulo)},
    {"Scaled Add", CODE(ScaledAdd)},
    {"Scaled Subtract", CODE(ScaledSubtract)},
    {"Scaled Multiply", CODE(ScaledMultiply)},
    {"Scaled Divide", CODE(ScaledDivide)},
    {"Shift Left", CODE(ShiftLeft), kShift},
    {"Shift Right", CODE(ShiftRight), kShift},
    {"Bitwise AND", CODE(BitwiseAnd)},
    {"Bitwise OR", CODE(BitwiseOr)},
    {"Bitwise XOR", CODE(BitwiseXor)},
    {"Logical AND", CODE(LogicalAnd), kLogical},
    {"Logical OR", CODE(LogicalOr), kLogical},
    {"Logical XOR", CODE(LogicalXor), kLogical},
    {"Minimum", CODE(Min)},
    {"Maximum", CODE(Max)},
    {"Set Zero", CODE(SetZero), kSet},
    {"Set Non Zero", CODE(SetNonZero), kSet},
    {"Equal", CODE(Equal)},
    {"Not Equal", CODE(NotEqual)},
    {"Greater or Equal", CODE(GreaterOrEqual)},
    {"Lesser or Equal", CODE(LesserOrEqual)},
    {"Greater", CODE(Greater)},
    {"Lesser", CODE(Lesser)},
    {"Overlay", CODE(Overlay), kOverlay},
};
#undef CODE

/// In the order of ArithLogicOperand's alternatives.
enum OperandKind : size_t
{
    None,
    GreyConstant,
    ColorConstant,
    GreyImage,
    ColorImage
};

struct OperandCase
{
    OperandKind source0, source1, destination;
    unsigned groups;
};

/// Any other combination is refused.
constexpr OperandCase kCompatibility[] = {
    {GreyConstant, None, GreyImage, kCopy},
    {ColorConstant, None, ColorImage, kCopy},
    {GreyImage, None, GreyImage, kCopy | kInvert},
    {GreyImage, None, ColorImage, kCopy | kInvert},
    {ColorImage, None, ColorImage, kCopy | kInvert},
    {GreyConstant, GreyImage, GreyImage, kArithmetic},
    {ColorConstant, ColorImage, ColorImage, kArithmetic},
    {GreyImage, GreyConstant, GreyImage, kShift | kSet | kArithmetic},
    {GreyImage, GreyImage, GreyImage, kLogical | kSet | kArithmetic},
    {GreyImage, ColorImage, ColorImage, kLogical | kSet | kArithmetic | kOverlay},
    {ColorImage, ColorConstant, ColorImage, kShift | kArithmetic},
    {ColorImage, GreyImage, ColorImage, kLogical | kArithmetic | kOverlay},
    {ColorImage, ColorImage, ColorImage, kLogical | kArithmetic | kOverlay},
    {GreyImage, GreyImage, ColorImage, kOverlay},
};

/// The one or two sources that the library is given.
std::vector<ArithLogicOperand> PassedSources(const ArithLogicCall& call)
{
    if (call.source1.index() == None)
        return {call.source0};
    if (call.operation.group == kOverlay && call.source0 == call.destination)
        return {call.source1};
    return {call.source0, call.source1};
}

ScriptArgument ArgumentOf(const ArithLogicOperand& operand)
{
    switch (operand.index())
    {
    case GreyConstant: return PixelArgument(std::get<GreyConstant>(operand));
    case ColorConstant: return PixelArgument(std::get<ColorConstant>(operand));
    case GreyImage: return Arg::Address(std::get<GreyImage>(operand)->GetTitle());
    default: return Arg::Address(std::get<ColorImage>(operand)->GetTitle());
    }
}

} // namespace

std::span<const ArithLogicOperation> ArithLogicOperations()
{
    return kOperations;
}

OperandOffer ArithLogicOperation::Offer(int source) const
{
    constexpr OperandOffer kNothing, kImage{.image = true}, kAll{true, true, true};
    const auto offer = [source](OperandOffer first, OperandOffer second) { return source == 0 ? first : second; };
    if (code == EArithmeticLogicOperation_SetNonZero)
        return offer(kImage, {.image = true, .greyConstant = true});
    switch (group)
    {
    case kCopy: return offer(kAll, kNothing);
    case kInvert: return offer(kImage, kNothing);
    case kShift: return offer(kImage, {.greyConstant = true, .colorConstant = true});
    case kLogical: return offer({.image = true, .colorConstant = true}, kImage);
    case kOverlay: return kImage;
    default: return kAll;
    }
}

bool ArithLogicCall::IsAccepted() const
{
    return std::ranges::any_of(kCompatibility, [this](const OperandCase& row) {
        return row.source0 == source0.index() && row.source1 == source1.index() &&
               row.destination == destination.index() && (row.groups & operation.group) != 0;
    });
}

void ArithLogicCall::Run() const
{
    // The library has an overload for each accepted combination, and for few of the others.
    const auto call = [code = operation.code](auto... operands) {
        if constexpr (requires { ZarnImage::Oper(code, operands...); })
            ZarnImage::Oper(code, operands...);
        else
            throw EException(EError_InvalidOperation);
    };
    if (const std::vector<ArithLogicOperand> sources = PassedSources(*this); sources.size() == 1)
        std::visit(call, sources[0], destination);
    else
        std::visit(call, sources[0], sources[1], destination);
}

ScriptArguments ArithLogicCall::Arguments() const
{
    ScriptArguments arguments{Arg::Enum(operation.literal)};
    for (const ArithLogicOperand& source : PassedSources(*this))
        arguments.push_back(ArgumentOf(source));
    arguments.push_back(ArgumentOf(destination));
    return arguments;
}

std::string ArithLogicCall::BasicName() const
{
    std::string name = "ZarnImage::Oper";
    for (const ArithLogicOperand& source : PassedSources(*this))
        name += source.index() >= GreyImage ? "Image" : "Pixel";
    return name;
}

} // namespace Veltrane::TalvekStudio

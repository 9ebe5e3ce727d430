#pragma once

namespace Veltrane::Ambrix
{

// In each enumeration the Unknown value also stands for "all of them" when it is added to the search parameters.

/// The size of a Data Matrix symbol in modules, rows by columns.
enum ELogicalSize : int
{
    // ECC 000 to 140
    ELogicalSize_9x9,
    ELogicalSize_11x11,
    ELogicalSize_13x13,
    ELogicalSize_15x15,
    ELogicalSize_17x17,
    ELogicalSize_19x19,
    ELogicalSize_21x21,
    ELogicalSize_23x23,
    ELogicalSize_25x25,
    ELogicalSize_27x27,
    ELogicalSize_29x29,
    ELogicalSize_31x31,
    ELogicalSize_33x33,
    ELogicalSize_35x35,
    ELogicalSize_37x37,
    ELogicalSize_39x39,
    ELogicalSize_41x41,
    ELogicalSize_43x43,
    ELogicalSize_45x45,
    ELogicalSize_47x47,
    ELogicalSize_49x49,

    // ECC 200, square
    ELogicalSize_10x10,
    ELogicalSize_12x12,
    ELogicalSize_14x14,
    ELogicalSize_16x16,
    ELogicalSize_18x18,
    ELogicalSize_20x20,
    ELogicalSize_22x22,
    ELogicalSize_24x24,
    ELogicalSize_26x26,
    ELogicalSize_32x32,
    ELogicalSize_36x36,
    ELogicalSize_40x40,
    ELogicalSize_44x44,
    ELogicalSize_48x48,
    ELogicalSize_52x52,
    ELogicalSize_64x64,
    ELogicalSize_72x72,
    ELogicalSize_80x80,
    ELogicalSize_88x88,
    ELogicalSize_96x96,
    ELogicalSize_104x104,
    ELogicalSize_120x120,
    ELogicalSize_132x132,
    ELogicalSize_144x144,

    // ECC 200, rectangular
    ELogicalSize_8x18,
    ELogicalSize_8x32,
    ELogicalSize_12x26,
    ELogicalSize_12x36,
    ELogicalSize_16x36,
    ELogicalSize_16x48,

    ELogicalSize_Unknown = 0x7FFFFFFF
};

/// Whether the modules of ink are dark or light.
enum EMatrixCodeContrastMode : int
{
    EMatrixCodeContrastMode_BlackOnWhite,
    EMatrixCodeContrastMode_WhiteOnBlack,
    EMatrixCodeContrastMode_Unknown = 0x7FFFFFFF
};

/// Whether a symbol is seen mirrored.
enum EFlipping : int
{
    EFlipping_Yes,
    EFlipping_No,
    EFlipping_Unknown = 0x7FFFFFFF
};

/// The error-correction scheme. Symbols of ECC 200 have even sizes, the others odd ones.
enum EFamily : int
{
    EFamily_ECC000,
    EFamily_ECC050,
    EFamily_ECC080,
    EFamily_ECC100,
    EFamily_ECC140,
    EFamily_ECC200,
    EFamily_Unknown = 0x7FFFFFFF
};

/// The search parameters that learning can narrow.
enum LearnParam : int
{
    LearnParam_LogicalSize,
    LearnParam_ContrastType,
    LearnParam_Flipping,
    LearnParam_Family
};

} // namespace Veltrane::Ambrix

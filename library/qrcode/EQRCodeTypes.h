#pragma once

namespace Veltrane::Ambrix
{

/// The kind of QR symbol.
enum EQRCodeModel : int
{
    EQRCodeModel_Model1,
    EQRCodeModel_Model2,
    EQRCodeModel_Micro ///< Never reported: Micro QR symbols are not read.
};

/// The error-correction level, from the weakest to the strongest.
enum EQRCodeLevel : int
{
    EQRCodeLevel_L,
    EQRCodeLevel_M,
    EQRCodeLevel_Q,
    EQRCodeLevel_H
};

/// The convention that the data follow.
enum EQRCodeCoding : int
{
    EQRCodeCoding_Basic, ///< No FNC1 indicator.
    EQRCodeCoding_Gs1,   ///< FNC1 in first position.
    EQRCodeCoding_Aim    ///< FNC1 in second position, with an application indicator.
};

/// How the characters of one part of the message were packed.
enum EQRCodeEncoding : int
{
    EQRCodeEncoding_Numeric,
    EQRCodeEncoding_Alphanumeric,
    EQRCodeEncoding_Byte,
    EQRCodeEncoding_Kanji
};

/// Which rows and columns are scanned for finder patterns.
enum EQRCodeScanPrecision : int
{
    EQRCodeScanPrecision_Automatic, ///< Fine for a search field of up to 640 x 480 pixels, else coarse.
    EQRCodeScanPrecision_Fine,      ///< All of them.
    EQRCodeScanPrecision_Coarse     ///< Every second one.
};

/// The shape that a finder pattern is taken to have.
enum EQRCodePerspectiveMode : int
{
    EQRCodePerspectiveMode_Basic,   ///< A rectangle.
    EQRCodePerspectiveMode_Improved ///< A parallelogram, for symbols that are sheared or seen at a slant.
};

} // namespace Veltrane::Ambrix
